// The commands with the desktop's own dialogs, driven as a user would drive them.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <QWindow>

#include "app/Application.h"
#include "app/DesktopFiles.h"
#include "app/FileCommands.h"
#include "app/OpenDocument.h"
#include "file/Writer.h"
#include "support/WindowFixture.h"

namespace {

// Answers whatever modal window comes up, one at a time, and notes what came.
class DialogDriver {
public:
    std::function<void(QFileDialog&)> onFileDialog;
    // If this is not set, a box is noted but stays open, so a test that expects one must supply
    // the answer.
    std::function<void(QMessageBox&)> onMessageBox;
    int fileDialogs = 0;
    QStringList boxTexts;

    // A modal dialog runs its own event loop, which keeps delivering this timer; that is how the
    // driver gets a turn while the command under test is still blocked.
    DialogDriver() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Step(); });
        timer_.start(20);
    }

private:
    void Step() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == handled_ || !modal->isVisible()) return;
        // Marked before the answer is queued, because the timer keeps firing and would otherwise
        // queue a second one. With the window as context, the queued call is dropped if the window
        // is destroyed first.
        handled_ = modal;
        // Answered from a fresh event, so that a window the answer opens is seen by the next step.
        QTimer::singleShot(0, modal, [this, modal] { Answer(modal); });
    }

    void Answer(QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            ++fileDialogs;
            // A file dialog shown again means the first one took the name back: close it.
            if (fileDialogs > 1 || !onFileDialog)
                dialog->reject();
            else
                onFileDialog(*dialog);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // Noted before the callback, whose click normally closes the box.
            boxTexts << box->text();
            if (onMessageBox) onMessageBox(*box);
        } else {
            modal->close();
        }
    }

    QTimer timer_;
    // A QPointer becomes null when its window is destroyed, so a later dialog that happens to get
    // the same address is not taken for one already answered.
    QPointer<QWidget> handled_;
};

// Qt's own widget dialogs, the same on every desktop, for as long as it lives.
class WidgetDialogs {
public:
    // Both old settings are read in the initializers, before the body changes them. DialogDriver
    // depends on this class, as a native dialog has no Qt child widgets to find and click.
    WidgetDialogs()
        : previous_(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs)),
          previousPlatform_(&CurrentPlatform()) {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
        SetPlatform(nullptr);
    }
    // Puts both settings back, so a test should keep the object in a block around the command and
    // let it end there.
    ~WidgetDialogs() {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, previous_);
        SetPlatform(previousPlatform_);
    }
    // A copy would restore the settings a second time, perhaps after someone else had changed
    // them.
    WidgetDialogs(const WidgetDialogs&) = delete;
    WidgetDialogs& operator=(const WidgetDialogs&) = delete;

private:
    bool previous_;
    // Not owned; the platform it points to must outlive this object.
    Platform* previousPlatform_;
};

class RealDialogTest : public WindowFixture {};

// Types `path` into a file dialog's name and takes it, as a user would.
void ChooseInDialog(QFileDialog& dialog, const QString& path) {
    // "fileNameEdit" is the object name Qt gives the name field of its widget dialog, so this
    // works just while WidgetDialogs is in force.
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    // Put in whole: the test's key clicks know no Cyrillic letters.
    name->setText(path);
    // The completer's list of names would take the Return.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QTest::keyClick(name, Qt::Key_Return);
}

// A file that cannot be opened gives an empty array, which still fails a comparison with the
// non-empty contents the tests expect.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes a file of the start record with `fstk` as the first stop set-point holds.
QByteArray ConfigurationBytes(uint16_t fstk) {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    // Set last, so the defaults cannot overwrite it. The field counts tenths: 333 is shown as
    // "33,3".
    cfg.BFST.fstk = fstk;
    const std::vector<uint8_t> bytes = ConfigFileBytes(cfg);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A window that shows file "Колонна 1.lcfg" (33,3 as the first set-point) and holds a change, 45,6,
// typed into it; beside it "Колонна 2.lcfg" (22,2).
class UnsavedChangesTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        first = dir.filePath(QStringLiteral("Колонна 1.lcfg"));
        second = dir.filePath(QStringLiteral("Колонна 2.lcfg"));
        for (const auto& [path, bytes] :
             {std::pair{first, ConfigurationBytes(333)}, {second, ConfigurationBytes(222)}}) {
            // The file object ends with each pass of the loop, which closes and flushes the file
            // before OpenFile() reads it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(bytes), bytes.size());
        }
        // Must come before ShownTitle() is used, since windowHandle() is null until the native
        // window exists.
        window->show();
        ASSERT_TRUE(OpenFile(*window, WindowPath(first)));
    }

    void TypeChange() {
        // With the old text selected, the key clicks replace it instead of adding to it.
        window->Edit14->selectAll();
        QTest::keyClicks(window->Edit14, QStringLiteral("45,6"));
    }

    // The title as the desktop shows it, the mark of changes put in.
    QString ShownTitle() const { return window->windowHandle()->title(); }

    QTemporaryDir dir;
    QString first;
    QString second;
};

// The question names the file on show; a window without a file asks about "Без имени" instead.
const QString FirstQuestion = QStringLiteral("Сохранить изменения в \"Колонна 1.lcfg\"?");

TEST_F(UnsavedChangesTest, TheTitleNamesTheFileOnShowAndMarksAChange) {
    // windowTitle() keeps the [*] placeholder, while the native window's title has it replaced by
    // an asterisk or by nothing, so the two are compared separately.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Колонна 1.lcfg[*] — ЛИРВ конфигуратор 1.08"));
    EXPECT_EQ(ShownTitle(), QStringLiteral("Колонна 1.lcfg — ЛИРВ конфигуратор 1.08"));
    TypeChange();
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(ShownTitle(), QStringLiteral("Колонна 1.lcfg* — ЛИРВ конфигуратор 1.08"));
    // Typed back, it is what the file holds.
    window->Edit14->selectAll();
    QTest::keyClicks(window->Edit14, QStringLiteral("33,3"));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(ShownTitle(), QStringLiteral("Колонна 1.lcfg — ЛИРВ конфигуратор 1.08"));
}

// Does not use the fixture, which already has a file open, and so sets the global record itself at
// the start and again at the end.
TEST(UnsavedChangesStartTest, BeforeAnyFileTheTitleIsTheProgramsAndOpenNamesTheFile) {
    DeviceConfig = ProgramStartConfig();
    ScopedTestPlatform quiet;
    MainWindow form;
    ASSERT_TRUE(ShowAndFinishStart(form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ЛИРВ конфигуратор 1.08"));
    EXPECT_EQ(form.windowHandle()->title(), QStringLiteral("ЛИРВ конфигуратор 1.08"));
    QTest::keyClicks(form.Edit15, QStringLiteral("1"));
    EXPECT_EQ(form.windowHandle()->title(), QStringLiteral("ЛИРВ конфигуратор 1.08*"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Колонна 1.lcfg"));
    {
        QFile file(path);
        // The enclosing block closes the file before the dialog opens it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ConfigurationBytes(333));
    }
    DialogDriver driver;
    driver.onMessageBox = [](QMessageBox& box) { box.button(QMessageBox::Discard)->click(); };
    driver.onFileDialog = [&](QFileDialog& dialog) { ChooseInDialog(dialog, path); };
    {
        WidgetDialogs widgetDialogs;
        // The click returns after the question and the file dialog are both over, because each
        // runs its event loop inside the handler. The checks can therefore follow at once.
        QTest::mouseClick(form.Button3, Qt::LeftButton);
    }
    EXPECT_EQ(driver.boxTexts, QStringList{QStringLiteral("Сохранить изменения в \"Без имени\"?")});
    EXPECT_EQ(form.Edit14->text(), QStringLiteral("33,3"));
    EXPECT_EQ(form.windowHandle()->title(), QStringLiteral("Колонна 1.lcfg — ЛИРВ конфигуратор 1.08"));
    DeviceConfig = ProgramStartConfig();
}

TEST_F(UnsavedChangesTest, ClosingWithChangesAsksOnceAndEachAnswerDoesWhatItSays) {
    struct Case {
        QMessageBox::StandardButton answer;
        bool closes;
        uint16_t stored; // fstk in the file afterwards
        QStringList boxes;
        int fileDialogs;
    };
    const QString overwrite = QStringLiteral("Файл существует, перезаписать?");
    // Save writes 45,6 as 456 and meets the overwrite question too, since the offered file already
    // exists. Discard closes and Cancel stays, and both leave 333 in the file without a file
    // dialog.
    const Case cases[] = {
        {QMessageBox::Save, true, 456, {FirstQuestion, overwrite}, 1},
        {QMessageBox::Discard, true, 333, {FirstQuestion}, 0},
        {QMessageBox::Cancel, false, 333, {FirstQuestion}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each answer gets a fresh window, since the one before may have been closed.
        window = std::make_unique<MainWindow>();
        // The assignment above destroyed the previous window, so the global pointer has to move on
        // to the new one.
        Form1 = window.get();
        ASSERT_TRUE(ShowAndFinishStart(*window));
        ASSERT_TRUE(OpenFile(*window, WindowPath(first)));
        TypeChange();
        QString offered;
        DialogDriver driver;
        // One callback serves both boxes and tells them apart by text: the overwrite question gets
        // Yes, the other the answer of this case.
        driver.onMessageBox = [&](QMessageBox& box) {
            box.button(box.text() == overwrite ? QMessageBox::Yes : c.answer)->click();
        };
        driver.onFileDialog = [&](QFileDialog& dialog) {
            // The dialog starts at the file on show: saving it again is one key.
            offered = dialog.selectedFiles().value(0);
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            // No name is typed, so the save can succeed just because the dialog was already filled
            // in.
            QTest::keyClick(name, Qt::Key_Return);
        };
        bool closed = false;
        {
            WidgetDialogs widgetDialogs;
            closed = window->close();
        }
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(window->isVisible(), !c.closes);
        EXPECT_EQ(driver.boxTexts, c.boxes);
        EXPECT_EQ(driver.fileDialogs, c.fileDialogs);
        if (c.fileDialogs > 0) {
            // Canonical paths resolve links, so two spellings of the temporary directory still
            // compare equal.
            EXPECT_EQ(QFileInfo(offered).canonicalFilePath(), QFileInfo(first).canonicalFilePath());
        }
        EXPECT_EQ(ReadAll(first), ConfigurationBytes(c.stored));
        // The fixture owns the window, so a closed one is hidden but can still be read, and the
        // typed text must not have been altered.
        EXPECT_EQ(window->Edit14->text(), QStringLiteral("45,6"));
        // Put back for the next answer.
        QFile file(first);
        // The next case opens this file at its start and expects 33,3, while the Save case has
        // left 45,6 in it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ConfigurationBytes(333));
    }
}

// Save is chosen but the file dialog is then dismissed. That must count as cancelling the close,
// otherwise the typed change would be lost.
TEST_F(UnsavedChangesTest, ASaveThatDoesNotHappenKeepsTheWindowOpen) {
    TypeChange();
    DialogDriver driver;
    driver.onMessageBox = [](QMessageBox& box) { box.button(QMessageBox::Save)->click(); };
    driver.onFileDialog = [](QFileDialog& dialog) { dialog.reject(); };
    // Starts as true, the opposite of what is expected, so the check depends on the value close()
    // returns.
    bool closed = true;
    {
        WidgetDialogs widgetDialogs;
        closed = window->close();
    }
    EXPECT_FALSE(closed);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(driver.fileDialogs, 1);
    EXPECT_EQ(ReadAll(first), ConfigurationBytes(333));
    EXPECT_TRUE(window->isWindowModified());
}

TEST_F(UnsavedChangesTest, OpenWithChangesAsksBeforeTheDialog) {
    struct Case {
        QMessageBox::StandardButton answer;
        int fileDialogs;
        QString shown; // Edit14 afterwards
        QString title;
    };
    const Case cases[] = {
        {QMessageBox::Cancel, 0, QStringLiteral("45,6"),
         QStringLiteral("Колонна 1.lcfg* — ЛИРВ конфигуратор 1.08")},
        {QMessageBox::Discard, 1, QStringLiteral("22,2"),
         QStringLiteral("Колонна 2.lcfg — ЛИРВ конфигуратор 1.08")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // After the Cancel case the window still holds 45,6, so the first file is loaded afresh to
        // give each case the same start.
        ASSERT_TRUE(OpenFile(*window, WindowPath(first)));
        TypeChange();
        DialogDriver driver;
        driver.onMessageBox = [&](QMessageBox& box) { box.button(c.answer)->click(); };
        driver.onFileDialog = [&](QFileDialog& dialog) { ChooseInDialog(dialog, second); };
        {
            WidgetDialogs widgetDialogs;
            QTest::mouseClick(window->Button3, Qt::LeftButton);
        }
        EXPECT_EQ(driver.boxTexts, QStringList{FirstQuestion});
        EXPECT_EQ(driver.fileDialogs, c.fileDialogs);
        EXPECT_EQ(window->Edit14->text(), c.shown);
        EXPECT_EQ(ShownTitle(), c.title);
        // Neither answer may write to the file that was on show.
        EXPECT_EQ(ReadAll(first), ConfigurationBytes(333));
    }
}

TEST_F(UnsavedChangesTest, ADropWithChangesAsksFirst) {
    struct Case {
        QMessageBox::StandardButton answer;
        QString shown;
    };
    const Case cases[] = {{QMessageBox::Cancel, QStringLiteral("45,6")},
                          {QMessageBox::Discard, QStringLiteral("22,2")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(OpenFile(*window, WindowPath(first)));
        TypeChange();
        DialogDriver driver;
        driver.onMessageBox = [&](QMessageBox& box) { box.button(c.answer)->click(); };
        {
            WidgetDialogs widgetDialogs;
            // The events hold a pointer to this object, so it has to outlive both of them.
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(second)});
            // The target is an input field, not the window itself, so a file dropped over a field
            // must be opened and not entered as text.
            const QPoint at = window->Edit75->rect().center();
            // The drop goes where the drag entered.
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window->Edit75, &enter);
            QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window->Edit75, &drop);
            QApplication::processEvents(); // the file opens once the drop is over
        }
        EXPECT_EQ(driver.boxTexts, QStringList{FirstQuestion});
        EXPECT_EQ(window->Edit14->text(), c.shown);
    }
}

TEST_F(UnsavedChangesTest, NothingChangedNothingAsked) {
    // Typed and typed back, a list moved and moved back: the window holds what the file holds.
    TypeChange();
    window->Edit14->selectAll();
    QTest::keyClicks(window->Edit14, QStringLiteral("33,3"));
    // Index 2 is what the file's record shows; ending on another index would count as a change and
    // bring up the question.
    window->ComboBox17->setCurrentIndex(5);
    window->ComboBox17->setCurrentIndex(2);
    DialogDriver driver;
    driver.onFileDialog = [&](QFileDialog& dialog) { ChooseInDialog(dialog, second); };
    {
        WidgetDialogs widgetDialogs;
        QTest::mouseClick(window->Button3, Qt::LeftButton);
        EXPECT_EQ(window->Edit14->text(), QStringLiteral("22,2"));
        // The second file has just been opened and nothing typed since, so closing must not ask
        // either.
        EXPECT_TRUE(window->close());
    }
    // No box callback is set, so an unexpected question would be noted here but left unanswered.
    EXPECT_EQ(driver.boxTexts, QStringList());
    EXPECT_EQ(driver.fileDialogs, 1);
}

TEST_F(RealDialogTest, SavingOverAFileAsksOnceAndNoWritesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("existing.lcfg"));
    // These bytes are no configuration, so any write by the command would show in the final
    // comparison.
    const QByteArray before("not a configuration, and it must stay so");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(before), before.size());
    }

    bool result = true;
    DialogDriver driver;
    driver.onFileDialog = [&](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->clear();
        QTest::keyClicks(name, path);
        // The completer's list of names would take the Return.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        QTest::keyClick(name, Qt::Key_Return);
    };
    driver.onMessageBox = [](QMessageBox& box) {
        // A box without a No button is dismissed instead, so that it cannot hold up the test.
        QAbstractButton* no = box.button(QMessageBox::No);
        if (no != nullptr)
            no->click();
        else
            box.reject();
    };
    {
        WidgetDialogs widgetDialogs;
        result = SaveCommand(*window);
    }

    EXPECT_FALSE(result);
    // A second file dialog after the No would be closed by the driver but still counted, making
    // this 2.
    EXPECT_EQ(driver.fileDialogs, 1);
    EXPECT_EQ(driver.boxTexts, QStringList{QStringLiteral("Файл существует, перезаписать?")});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

#if !defined(_WIN32)
// A name that looks like markup is shown as the characters it holds.
TEST_F(RealDialogTest, AFileThatCannotBeOpenedIsNamedInTheBoxAsItIs) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The slash of the closing tag would act as a directory separator, so it is replaced in the
    // name before the directory is added, giving "<b>B<|b>.lcfg". Windows does not allow these
    // characters in file names, hence the condition around the test.
    const QString path =
        dir.filePath(QStringLiteral("<b>B</b>.lcfg").replace(QLatin1Char('/'), QLatin1Char('|')));
    // Starts as a value other than the expected one, so the test also fails if the label is not
    // found.
    Qt::TextFormat format = Qt::AutoText;
    DialogDriver driver;
    driver.onMessageBox = [&](QMessageBox& box) {
        // The label's name is the one Qt gives the text of a message box. Its format is read
        // before the click, while the box is still open.
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            format = label->textFormat();
        box.button(QMessageBox::Ok)->click();
    };
    {
        WidgetDialogs widgetDialogs;
        EXPECT_FALSE(OpenFileFromDesktop(*window, WindowPath(path)));
    }
    EXPECT_EQ(driver.boxTexts,
              QStringList{QStringLiteral("Файл \"%1\" не открыт: No such file or directory").arg(path)});
    EXPECT_EQ(format, Qt::PlainText);
}
#endif

// Qt's own texts follow the user's language; the file comes with Debian's qt6-translations-l10n.
TEST(QtTranslationTest, MessageBoxButtonsSpeakTheLocale) {
    struct Case {
        QLocale locale;
        bool needsFile; // English needs none: Qt's texts are English
        QString yes;
        QString no;
    };
    const Case cases[] = {
        {QLocale(QLocale::Russian, QLocale::Russia), true, QStringLiteral("Да"), QStringLiteral("Нет")},
        {QLocale(QLocale::English, QLocale::UnitedStates), false, QStringLiteral("Yes"),
         QStringLiteral("No")},
    };
    for (const Case& c : cases) {
        QTranslator translator;
        const bool loaded = LoadQtTranslation(translator, c.locale);
        if (c.needsFile) {
            ASSERT_TRUE(loaded) << "no Qt translation for " << c.locale.name().toStdString();
        }
        // Installed before the box is built, because the standard buttons get their texts when
        // they are created.
        if (loaded) QCoreApplication::installTranslator(&translator);
        QMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No);
        // A button text may carry an ampersand marking its shortcut letter, as in "&Yes", so it is
        // removed before comparing.
        EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), c.yes);
        EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), c.no);
        // Removed before the next case, so that the Russian texts do not reach the English one;
        // for a translator that was not installed the call has no effect.
        QCoreApplication::removeTranslator(&translator);
    }
}

} // namespace
