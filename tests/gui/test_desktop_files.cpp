// Files the desktop hands the window: named at start or dropped onto it.
#if defined(_WIN32)
#include <windows.h>
#endif
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "app/DesktopFiles.h"
#include "app/FileCommands.h"
#include "file/Writer.h"
#include "support/WindowFixture.h"

namespace {

// Adds a scratch folder to the window fixture. The tests write real files into it, then check the
// window, the global DeviceConfig and the messages kept in platform.
class DesktopFileTest : public WindowFixture {
protected:
    // A file that loads with 33,3 as the first stop set-point, unlike the defaults.
    QString SavedFile(const char* name) {
        // Works on a copy, so the global DeviceConfig keeps its own value, and a 333 found there
        // later must have come from loading the file.
        DeviceConfig_t cfg = DeviceConfig;
        cfg.BFST.fstk = 333;
        const std::vector<uint8_t> bytes = ConfigFileBytes(cfg);
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        // An EXPECT, because an ASSERT returns without a value and would not compile in a function
        // that returns a QString.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        // The local QFile is destroyed on return, which closes it and writes out its buffered
        // bytes, so the caller can open the path at once.
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(DesktopFileTest, AFileNamedAtStartOpensAsOpenDoes) {
    const QString path = SavedFile("start.lcfg");
    // A different text goes into the edit first, so that the 33,3 below proves the window was
    // refreshed and not just the record.
    window->Edit14->setText(QStringLiteral("1,5"));
    EXPECT_TRUE(OpenFileFromDesktop(*window, WindowPath(path)));
    EXPECT_EQ(DeviceConfig.BFST.fstk, 333);
    EXPECT_EQ(window->Edit14->text(), QStringLiteral("33,3"));
    EXPECT_TRUE(platform.errors.isEmpty());
    EXPECT_TRUE(platform.openFilters.isEmpty()) << "no dialog";
}

TEST_F(DesktopFileTest, AFileThatCannotBeOpenedKeepsTheDefaultsAndSaysWhy) {
    const DeviceConfig_t before = DeviceConfig;
    const QString missing = dir.filePath(QStringLiteral("missing.lcfg"));
    struct Case {
        QString path;
        QString reason;
    };
#if defined(_WIN32)
    // The system's own words for a missing file, in its language, without the full stop.
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call allocates the text and writes its address
    // through the buffer argument, hence the cast of &text. LocalFree has to release it, but not
    // before the copy into notFound is made.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, ERROR_FILE_NOT_FOUND, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // System messages end with a line break, so trimming comes before the loop; the other way
    // round the loop would meet the line break and leave the full stop in place.
    QString notFound = QString::fromWCharArray(text).trimmed();
    LocalFree(text);
    while (notFound.endsWith(QLatin1Char('.')))
        notFound.chop(1);
    const Case cases[] = {
        {missing, notFound},
        {dir.path(), QStringLiteral("это папка, а не файл")},
        {QStringLiteral("NUL"), QStringLiteral("это не обычный файл")},
    };
#else
    // /dev/zero exists and can be read without ever reaching an end, so it has to be refused for
    // its kind and not after an attempt to read it whole.
    const Case cases[] = {
        {missing, QStringLiteral("No such file or directory")},
        {dir.path(), QStringLiteral("это папка, а не файл")},
        {QStringLiteral("/dev/zero"), QStringLiteral("это не обычный файл")},
    };
#endif
    for (const Case& c : cases) {
        // Messages pile up in the list from case to case, so it is emptied before each one.
        platform.errors.clear();
        EXPECT_FALSE(OpenFileFromDesktop(*window, WindowPath(c.path))) << c.path.toStdString();
        // Comparing with a list of one item also fails if a second message appears. Both values go
        // into a single arg call, so a "%2" inside the path would not be replaced by the reason.
        EXPECT_EQ(platform.errors,
                  QStringList{QStringLiteral("Файл \"%1\" не открыт: %2").arg(c.path, c.reason)});
        EXPECT_EQ(ConfigFileBytes(DeviceConfig), ConfigFileBytes(before)) << c.path.toStdString();
    }
}

TEST_F(DesktopFileTest, OnlyOneLocalLcfgFileIsTakenFromADrag) {
    struct Case {
        QList<QUrl> urls;
        QString taken;
    };
    // None of these files is created, so the answer rests on the URLs alone. An empty taken means
    // refused: two files give nothing, not the first of them. The ending matches in either case,
    // and B.LCFG keeps its capitals in the result.
    const Case cases[] = {
        {{QUrl::fromLocalFile(QStringLiteral("/tmp/a.lcfg"))}, QStringLiteral("/tmp/a.lcfg")},
        {{QUrl::fromLocalFile(QStringLiteral("/tmp/B.LCFG"))}, QStringLiteral("/tmp/B.LCFG")},
        {{QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))}, QString()},
        {{QUrl::fromLocalFile(QStringLiteral("/tmp/a.lcfg")),
          QUrl::fromLocalFile(QStringLiteral("/tmp/b.lcfg"))},
         QString()},
        {{QUrl(QStringLiteral("https://example.org/a.lcfg"))}, QString()},
        {{}, QString()},
    };
    for (const Case& c : cases) {
        QMimeData data;
        data.setUrls(c.urls);
        EXPECT_EQ(QString::fromStdString(DraggedConfigurationFile(&data).native()), c.taken)
            << QUrl::toStringList(c.urls).join(' ').toStdString();
    }
    // A path offered as plain text carries no URL list, so it must stay available to the edits as
    // ordinary text.
    QMimeData text;
    text.setText(QStringLiteral("/tmp/a.lcfg"));
    EXPECT_TRUE(DraggedConfigurationFile(&text).empty()) << "plain text is no file";
    EXPECT_TRUE(DraggedConfigurationFile(nullptr).empty());
}

TEST(CommandLineNames, AreTheArgumentsThatAreNoOptionsAsTheBytesGiven) {
    struct Case {
        std::vector<const char*> argv;
        std::vector<std::string> names;
    };
    // The program's own name is skipped. The first "--" ends the options and is dropped, so
    // "-dash.lcfg" and even a second "--" after it count as names. A lone "-" is a name too, while
    // "--x" is an option and disappears. No null pointer follows the last argument here, so the
    // function must go by the count.
    const Case cases[] = {
        {{"lirv-config"}, {}},
        {{"lirv-config", "bad\xFF.lcfg"}, {"bad\xFF.lcfg"}},
        {{"lirv-config", "Колонна 1.lcfg"}, {"Колонна 1.lcfg"}},
        {{"lirv-config", "--", "-dash.lcfg"}, {"-dash.lcfg"}},
        {{"lirv-config", "-", "--x"}, {"-"}},
        {{"lirv-config", "--", "--", "a"}, {"--", "a"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NamesOnCommandLine(static_cast<int>(c.argv.size()), c.argv.data()), c.names);
}

#if !defined(_WIN32)
// The name in a drag is percent-encoded: a name that is not UTF-8 reaches the file as its own bytes.
TEST_F(DesktopFileTest, ADroppedFileWhoseNameIsNotUtf8Opens) {
    // SavedFile cannot make this file: its path is a QString, which has no dependable form for the
    // lone byte FF. The file is therefore written through fopen with the raw bytes.
    DeviceConfig_t cfg = DeviceConfig;
    cfg.BFST.fstk = 333;
    const std::vector<uint8_t> bytes = ConfigFileBytes(cfg);
    const std::string path = QFile::encodeName(dir.path()).toStdString() + "/bad\xFF.lcfg";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    QMimeData data;
    // The list is written by hand so that byte FF travels as "%FF". Slashes are excluded from the
    // encoding to keep the folder's path readable as a path, and CR LF ends the entry as the
    // uri-list format asks.
    data.setData(QStringLiteral("text/uri-list"),
                 "file://" + QUrl::toPercentEncoding(QFile::encodeName(dir.path()), "/") +
                     "/bad%FF.lcfg\r\n");
    EXPECT_EQ(DraggedConfigurationFile(&data).native(), path);
    window->show();
    const QPoint at = window->Edit75->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->Edit75, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->Edit75, &drop);
    // Work that the drop left in the event queue runs here, while the file still exists; removing
    // the file must come after it.
    QApplication::processEvents();
    std::remove(path.c_str()); // Qt lists no such name, so the temporary folder would keep it

    EXPECT_TRUE(platform.errors.isEmpty()) << platform.errors.join(' ').toStdString();
    EXPECT_EQ(window->Edit14->text(), QStringLiteral("33,3"));
    // The byte that has no character is shown as the four characters \xFF. "[*]" is Qt's place for
    // the modified mark, and windowTitle returns it unreplaced.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("bad\\xFF.lcfg[*] — ЛИРВ конфигуратор 1.08"));
}

TEST_F(DesktopFileTest, AMissingFileWhoseNameIsNotUtf8IsNamedByItsBytes) {
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    EXPECT_FALSE(OpenFileFromDesktop(*window, FilePath(folder + "/bad\xFF.lcfg")));
    EXPECT_EQ(platform.errors,
              QStringList{QStringLiteral("Файл \"%1/bad\\xFF.lcfg\" не открыт: No such file or directory")
                              .arg(dir.path())});
    // A failed opening leaves the title without any file name.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ЛИРВ конфигуратор 1.08"));
}
#endif

// Dropped onto an edit, which would otherwise take the file's name as text.
TEST_F(DesktopFileTest, AFileDroppedOntoTheWindowOpens) {
    const QString path = SavedFile("dropped.lcfg");
    window->show();
    QLineEdit* target = window->Edit75;
    const QString typed = target->text();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = target->rect().center();

    // Copy and move are both on offer. The window has to settle on copy, since a source told that
    // its file was moved may delete it.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    QApplication::processEvents();

    EXPECT_EQ(DeviceConfig.BFST.fstk, 333);
    EXPECT_EQ(window->Edit14->text(), QStringLiteral("33,3"));
    EXPECT_EQ(target->text(), typed) << "the file's name went into the edit";
}

// The file holds a good configuration with 333 in it and only its ending is wrong, so a window
// that opened it anyway would change DeviceConfig. What the edit does with the drop is not
// checked.
TEST_F(DesktopFileTest, AnotherFileDroppedIsLeftToTheEdit) {
    const QString path = SavedFile("dropped.txt");
    window->show();
    const DeviceConfig_t before = DeviceConfig;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDropEvent drop(QPointF(window->Edit75->rect().center()), Qt::CopyAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(window->Edit75, &drop);
    QApplication::processEvents();
    EXPECT_EQ(ConfigFileBytes(DeviceConfig), ConfigFileBytes(before));
}

} // namespace
