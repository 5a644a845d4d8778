// What the window counts as a change not saved, when it asks about one, and how it names its file.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "app/DesktopFiles.h"
#include "app/FileCommands.h"
#include "app/OpenDocument.h"
#include "app/UnsavedChanges.h"
#include "file/Writer.h"
#include "support/WindowFixture.h"

namespace {

// A list choice as the user makes it from the opened list.
void PickFromList(QComboBox* list, int index) {
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand. It comes last, so that its handlers already find the new index.
    list->showPopup();
    list->hidePopup();
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// The first key replaces the selected text. Unlike setText, key clicks pass through the edit's own
// input handling and emit textEdited.
void Retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Shows the window, because the titles are read from its native window, and keeps a list of the
// files it makes so that TearDown can remove them by their bytes.
class OpenDocumentTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // windowHandle has nothing to return before the native window exists, and ShownTitle
        // depends on it.
        window->show();
    }

    void TearDown() override {
        // Qt lists no name that is not UTF-8 on Linux, so QTemporaryDir would leave such a file behind.
        for (const FilePath& made : files)
            std::remove(made.native().c_str());
        WindowFixture::TearDown();
    }

    // A file of the defaults with 33,3 as the first stop set-point, under `name` (bytes).
    FilePath SavedFile(const QByteArray& name) {
        // A record of its own, written straight to disk, so that making a file touches neither the
        // window nor its document.
        DeviceConfig_t cfg = ProgramStartConfig();
        SetDefaults(cfg);
        cfg.BFST.fstk = 333;
        const std::vector<uint8_t> bytes = ConfigFileBytes(cfg);
        // The name is appended as bytes and never becomes a QString, which could not carry a name
        // that is not UTF-8.
        const FilePath path(WindowPath(dir.path()).native() + "/" + name.toStdString());
        EXPECT_EQ(ReplaceFile(path, bytes).status, WriteStatus::Written) << name.toStdString();
        files.push_back(path);
        return path;
    }

    bool Changed() const { return window->Document->Changed(); }
    // The native window holds the title as the user sees it, with the [*] placeholder already
    // replaced by a star or by nothing. The widget's windowTitle would still contain the
    // placeholder.
    QString ShownTitle() const { return window->windowHandle()->title(); }

    QTemporaryDir dir;
    std::vector<FilePath> files;
};

// Each case starts from the freshly opened file, acts on the window, and then has to agree in
// three places: the document, the window's modified flag and the star in the title. The state
// follows from comparing contents, so typing 33,3 back ends the change, while 33,30 remains one
// because the text differs.
TEST_F(OpenDocumentTest, WhatCountsAsAChange) {
    struct Case {
        const char* what;
        std::function<void(MainWindow&)> act;
        bool changed;
    };
    const Case cases[] = {
        {"nothing", [](MainWindow&) {}, false},
        {"a value typed", [](MainWindow& w) { Retype(w.Edit14, QStringLiteral("1,0")); }, true},
        {"a value typed and typed back",
         [](MainWindow& w) {
             // A flag that is merely set by the first edit would fail this case: after the second
             // typing the window has to count as unchanged again.
             Retype(w.Edit14, QStringLiteral("1,0"));
             Retype(w.Edit14, QStringLiteral("33,3"));
         },
         false},
        {"the same value in other words", [](MainWindow& w) { Retype(w.Edit14, QStringLiteral("33,30")); },
         true},
        {"an item chosen", [](MainWindow& w) { w.ComboBox17->setCurrentIndex(5); }, true},
        {"an item chosen and chosen back",
         [](MainWindow& w) {
             const int was = w.ComboBox17->currentIndex();
             w.ComboBox17->setCurrentIndex(5);
             w.ComboBox17->setCurrentIndex(was);
         },
         false},
        {"a text typed into a list", [](MainWindow& w) { w.ComboBox9->setEditText(QStringLiteral("7")); },
         true},
        {"a box ticked", [](MainWindow& w) { w.CheckBox3->toggle(); }, true},
        {"a box ticked and cleared",
         [](MainWindow& w) {
             w.CheckBox3->toggle();
             w.CheckBox3->toggle();
         },
         false},
        {"a calculation input, which no file holds",
         [](MainWindow& w) { Retype(w.Edit64, QStringLiteral("5,00")); }, false},
        {"the voltmeter's send switch and another page",
         [](MainWindow& w) {
             // Neither the switch nor the page on show is part of what a file stores, so they must
             // not count.
             w.CheckBox1->toggle();
             w.PageControl1->setCurrentIndex(7);
         },
         false},
        {"a stage changed and left",
         [](MainWindow& w) {
             // Edit23 belongs to the stage chosen in ComboBox19. After the move to stage 1 the 77
             // is no longer on show, so the comparison has to include stages other than the
             // visible one.
             Retype(w.Edit23, QStringLiteral("77"));
             PickFromList(w.ComboBox19, 1);
         },
         true},
        {"a stage changed, left, and typed back on coming back",
         [](MainWindow& w) {
             const QString was = w.Edit23->text();
             Retype(w.Edit23, QStringLiteral("77"));
             // Leaving hands the 77 to stage 0 and coming back shows it again, so typing the old
             // text has to undo a change that had already left the edit.
             PickFromList(w.ComboBox19, 1);
             PickFromList(w.ComboBox19, 0);
             Retype(w.Edit23, was);
         },
         false},
        {"another stage changed there",
         [](MainWindow& w) {
             PickFromList(w.ComboBox19, 2);
             Retype(w.Edit23, QStringLiteral("77"));
         },
         true},
        {"another stage changed and typed back there",
         [](MainWindow& w) {
             PickFromList(w.ComboBox19, 2);
             const QString was = w.Edit23->text();
             Retype(w.Edit23, QStringLiteral("77"));
             Retype(w.Edit23, was);
         },
         false},
        {"an end condition chosen, which the stage takes at once",
         [](MainWindow& w) {
             // No edit is left here: the choice has to be kept when the window moves on to stage
             // 1.
             PickFromList(w.ComboBox23, 3);
             PickFromList(w.ComboBox19, 1);
         },
         true},
    };
    const FilePath file = SavedFile("Колонна 1.lcfg");
    for (const Case& c : cases) {
        // Opening the file again drops the edits of the previous case. It asks nothing, as the
        // empty list of questions after the loop shows.
        ASSERT_TRUE(OpenFile(*window, file)) << c.what;
        ASSERT_FALSE(Changed()) << c.what;
        c.act(*window);
        EXPECT_EQ(Changed(), c.changed) << c.what;
        EXPECT_EQ(window->isWindowModified(), c.changed) << c.what;
        EXPECT_EQ(ShownTitle(), QStringLiteral("Колонна 1.lcfg%1 — ЛИРВ конфигуратор 1.08")
                                    .arg(c.changed ? QStringLiteral("*") : QString()))
            << c.what;
    }
    EXPECT_TRUE(platform.saveChangesQuestions.isEmpty()) << "opening over no change asks nothing";
}

TEST_F(OpenDocumentTest, ASaveNamesTheFileAndEndsTheChange) {
    Retype(window->Edit14, QStringLiteral("12,3"));
    // The window starts without a file name, so the title and the path checked below can only come
    // from this save.
    const QString path = dir.filePath(QStringLiteral("new.lcfg"));
    platform.saveFileNames.push_back(path);
    ASSERT_TRUE(SaveCommand(*window));
    EXPECT_FALSE(Changed());
    EXPECT_EQ(ShownTitle(), QStringLiteral("new.lcfg — ЛИРВ конфигуратор 1.08"));
    EXPECT_EQ(window->windowFilePath(), path) << "where the next save dialog starts";
}

TEST_F(OpenDocumentTest, ASaveThatWritesNothingKeepsTheChangeAndTheName) {
    const FilePath file = SavedFile("Колонна 1.lcfg");
    const QString other = dir.filePath(QStringLiteral("other.lcfg"));
    {
        // Creates an empty file, so that choosing this name leads to the overwrite question.
        QFile existing(other);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* what;
        QString typed;
        QString chosen; // empty: the dialog cancelled
    };
    const Case cases[] = {
        {"the dialog cancelled", QStringLiteral("12,3"), QString()},
        {"the overwrite declined", QStringLiteral("12,3"), other},
        {"a value refused", QStringLiteral("abc"), other},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenFile(*window, file));
        Retype(window->Edit14, c.typed);
        if (!c.chosen.isEmpty()) platform.saveFileNames.push_back(c.chosen);
        // Queued for each case although only the declined overwrite uses it. Both queues are
        // cleared after the save, so nothing left over reaches the next case.
        platform.answers.push_back(false);
        // The result is not checked because it differs between the cases: a cancelled dialog
        // returns true, a declined overwrite or a refused value false.
        SaveCommand(*window);
        platform.saveFileNames.clear();
        platform.answers.clear();
        EXPECT_TRUE(Changed()) << c.what;
        EXPECT_EQ(ShownTitle(), QStringLiteral("Колонна 1.lcfg* — ЛИРВ конфигуратор 1.08")) << c.what;
    }
}

// The close asks, the answer Save starts a save, and the save stops at abc. The close has to be
// given up then, or the typed values would be lost with the window.
TEST_F(OpenDocumentTest, CloseWaitsForASaveThatIsRefused) {
    Retype(window->Edit14, QStringLiteral("abc"));
    platform.saveChangesAnswers.push_back(SaveChangesAnswer::Save);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(platform.saveChangesQuestions,
              QStringList{QStringLiteral("Сохранить изменения в \"Без имени\"?")});
    EXPECT_TRUE(platform.saveFilters.isEmpty()) << "a bad value stops the save before its dialog";
    EXPECT_EQ(platform.errorBeeps, 1);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(OpenDocumentTest, OpenAfterTheAnswerSaveOpensOnlyOnceTheChangesAreWritten) {
    const FilePath other = SavedFile("other.lcfg");
    const QString written = dir.filePath(QStringLiteral("written.lcfg"));
    struct Case {
        const char* what;
        QString saveAs; // empty: the save dialog cancelled
        bool opened;
    };
    const Case cases[] = {
        {"the save dialog cancelled", QString(), false},
        {"saved under a new name", written, true},
    };
    for (const Case& c : cases) {
        // Puts the window back to its start state, so that the second case does not inherit the
        // 12,3 left unsaved by the first.
        window->FormCreate();
        Retype(window->Edit14, QStringLiteral("12,3"));
        platform.saveChangesAnswers.push_back(SaveChangesAnswer::Save);
        if (!c.saveAs.isEmpty()) platform.saveFileNames.push_back(c.saveAs);
        platform.openFileNames.push_back(QString::fromStdString(other.native()));
        // Cleared in each pass, so the size checked below tells whether the open dialog appeared
        // this time: once after a finished save, not at all after a cancelled one.
        platform.openFilters.clear();
        window->Button3Click();
        platform.openFileNames.clear();
        EXPECT_EQ(platform.openFilters.size(), c.opened ? 1 : 0) << c.what;
        EXPECT_EQ(window->Edit14->text(), c.opened ? QStringLiteral("33,3") : QStringLiteral("12,3"))
            << c.what;
        EXPECT_EQ(Changed(), !c.opened) << c.what;
    }
    QFile saved(written);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Built apart from the window: the defaults with 12,3 as 123 tenths. The file must hold the
    // values from before the Open and not the 33,3 loaded after it.
    DeviceConfig_t expected = ProgramStartConfig();
    SetDefaults(expected);
    expected.BFST.fstk = 123;
    const std::vector<uint8_t> bytes = ConfigFileBytes(expected);
    EXPECT_EQ(saved.readAll(),
              QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
}

TEST_F(OpenDocumentTest, TheEndOfASessionAsksOnlyWhereItMay) {
    EXPECT_TRUE(MayEndSession(*window, true)) << "nothing changed";
    Retype(window->Edit14, QStringLiteral("12,3"));
    // The second argument says whether the user may be asked. Without that leave the unsaved
    // change does not hold up the session.
    EXPECT_TRUE(MayEndSession(*window, false)) << "no leave to ask: the session ends";
    EXPECT_TRUE(platform.saveChangesQuestions.isEmpty());

    // Taken in order: Cancel keeps the session, and Discard lets it end and also answers for the
    // close that follows.
    platform.saveChangesAnswers = {SaveChangesAnswer::Cancel, SaveChangesAnswer::Discard};
    EXPECT_FALSE(MayEndSession(*window, true));
    EXPECT_TRUE(MayEndSession(*window, true));
    EXPECT_EQ(platform.saveChangesQuestions.size(), 2);
    // The window then closes with the session, without the same question again.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(platform.saveChangesQuestions.size(), 2);
}

// A Discard holds only for the changes it was given for. The edit in Edit15 comes later, so the
// close asks a second time, and the Cancel keeps the window open.
TEST_F(OpenDocumentTest, AChangeAfterTheSessionGoesOnIsAskedAboutAgain) {
    Retype(window->Edit14, QStringLiteral("12,3"));
    platform.saveChangesAnswers = {SaveChangesAnswer::Discard, SaveChangesAnswer::Cancel};
    EXPECT_TRUE(MayEndSession(*window, true));
    // Another program kept the session: the user goes on typing.
    Retype(window->Edit15, QStringLiteral("1,0"));
    EXPECT_FALSE(window->close());
    EXPECT_EQ(platform.saveChangesQuestions.size(), 2);
}

#if !defined(_WIN32)
// A name shows as the characters it holds: no mark from its own "[*]", no markup, and a byte that is
// not UTF-8 as \xFF, in the title and in the question.
TEST_F(OpenDocumentTest, TheFileNameShowsAsItIs) {
    struct Case {
        QByteArray name;
        QString shown;
    };
    // Qt reads [*] in a title as the place for the modified mark, so a name that contains it has
    // to be escaped to appear literally. The byte FF never occurs in UTF-8 and is shown as the
    // four characters \xFF.
    const Case cases[] = {
        {"a[*]&<b>x<i>.lcfg", QStringLiteral("a[*]&<b>x<i>.lcfg")},
        {"bad\xFF.lcfg", QStringLiteral("bad\\xFF.lcfg")},
        {"[*][*]", QStringLiteral("[*][*]")},
    };
    for (const Case& c : cases) {
        const FilePath file = SavedFile(c.name);
        ASSERT_TRUE(OpenFileFromDesktop(*window, file)) << c.name.toStdString();
        EXPECT_EQ(window->Edit14->text(), QStringLiteral("33,3"));
        EXPECT_EQ(ShownTitle(), c.shown + QStringLiteral(" — ЛИРВ конфигуратор 1.08"));
        // Makes the star appear, which has to follow the whole name even when the name itself
        // contains [*].
        Retype(window->Edit14, QStringLiteral("1,0"));
        EXPECT_EQ(ShownTitle(), c.shown + QStringLiteral("* — ЛИРВ конфигуратор 1.08"));
        platform.saveChangesQuestions.clear();
        platform.saveChangesAnswers.push_back(SaveChangesAnswer::Discard);
        EXPECT_TRUE(window->close());
        EXPECT_EQ(platform.saveChangesQuestions,
                  QStringList{QStringLiteral("Сохранить изменения в \"%1\"?").arg(c.shown)});
        // The close has hidden the window; it is shown again for the next name.
        window->show();
    }
}
#endif

} // namespace
