/*
 * Drives the Save and Open commands of a real window against real files in a temporary folder,
 * while a scripted platform stands in for the dialogs, questions, beeps and error boxes. A test
 * queues file names and answers, runs the command, and then compares the bytes on disk, the
 * DeviceConfig record and the texts on show. The record is shared by the window and the tests, so
 * a test may overwrite it directly to prove that an Open reloads it or that a refused one leaves
 * it alone. Cases about permissions, devices and full disks are compiled per system; on POSIX,
 * rights are dropped for one block and the results are checked after it.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <optional>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/FileCommands.h"
#include "app/FromDataToEdit.h"
#include "convert/NumberText.h"
#include "file/Writer.h"
#include "support/WindowFixture.h"
#if defined(_WIN32)
#include "tests/unit/file/WindowsAccess.h"
#else
#include "tests/unit/file/FileTestSupport.h"
#endif

namespace {

// Compared whole with what the platform recorded, so a change of wording in the application has to
// be repeated here.
const QString Filter = QStringLiteral("Файл конфигурации ЛИРВ (*.lcfg);;Все (*.*)");
const QString Question = QStringLiteral("Файл существует, перезаписать?");

// A file that cannot be opened gives the same empty array as an empty file, so callers compare
// with contents known not to be empty.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

// A failed ASSERT returns from this helper only: the test is marked as failed but goes on running
// after the call.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Gives the file image that a save of this record is expected to produce. The tests also compare
// two records through it, by comparing their images.
QByteArray RecordBytes(const DeviceConfig_t& cfg) {
    const std::vector<uint8_t> bytes = ConfigFileBytes(cfg);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

#if !defined(_WIN32)
// The mask drops the file type and keeps the permission bits: a regular file with st_mode 0100640
// gives 0640. The result is 0 when stat fails, and a link is followed to its target.
mode_t ModeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// Root passes every permission check; for the checks to mean anything, become "nobody" meanwhile.
// The saved user id stays root, so root can be taken back.
class Unprivileged {
public:
    // The arguments are the real, effective and saved ids; the 0 in third place is what the
    // destructor relies on. A process that is not root already lacks the rights, so nothing
    // changes for it and dropped_ stays false.
    Unprivileged() {
        if (::geteuid() == 0) dropped_ = ::setresuid(65534, 65534, 0) == 0;
    }
    // Runs at the end of the block that holds the object, before the checks that read the files as
    // their owner again. EXPECT is used because a fatal assertion returns a value expression,
    // which a destructor does not allow.
    ~Unprivileged() {
        if (dropped_) {
            EXPECT_EQ(::setresuid(0, 0, 0), 0);
        }
    }
    // False where root could not give up its rights: permission checks then test nothing.
    bool Effective() const { return ::geteuid() != 0; }
    // With a copy, the first of the two destructors would take root back while the other object
    // still stood for dropped rights.
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    // True only if this object gave up root itself, so that a run started without root never tries
    // to regain it.
    bool dropped_ = false;
};

using filetest::FileSizeLimit;

#endif

// Adds a temporary folder and one-call Save and Open helpers to the window fixture. The commands
// run on the window itself; platform supplies the chosen names and answers and records the
// filters, questions, beeps and error boxes.
class FileCommandTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
#if !defined(_WIN32)
        // other users may pass through, for the tests that drop root
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        // The mask belongs to the whole process, so the old one is kept for TearDown. A fixed 022
        // makes the modes independent of the shell that starts the tests: a pipe made with 0666
        // gets 0644.
        previousMask = ::umask(022);
#endif
    }
    // Some tests take write permission away from the folder. It has to be given back here, because
    // QTemporaryDir removes the folder's contents when the fixture is destroyed, and it could not
    // do so in a folder of mode 0555.
    void TearDown() override {
#if !defined(_WIN32)
        ::umask(previousMask);
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
#endif
        WindowFixture::TearDown();
    }

    // Reads the name as Latin-1, which suits the ASCII names passed here. Tests with Cyrillic
    // names call dir.filePath with a QString instead.
    QString PathOf(const char* name) const {
        return dir.filePath(QString::fromLatin1(name));
    }

    // The answer is queued even when no question will come, so what is left over has to be
    // cleared. Otherwise a first save to a new name would leave its true in the queue, and a
    // following SaveTo(path, false) would find that true in front of its own false.
    bool SaveTo(const QString& path, bool answer = true) {
        platform.saveFileNames.push_back(path);
        platform.answers.push_back(answer);
        const bool result = SaveCommand(*window);
        platform.answers.clear();
        return result;
    }

    // Queues the name for the open dialog and returns what OpenCommand reports: true when the file
    // was loaded, false when it was refused.
    bool OpenFrom(const QString& path) {
        platform.openFileNames.push_back(path);
        return OpenCommand(*window);
    }

    QTemporaryDir dir;
#if !defined(_WIN32)
    mode_t previousMask = 0;
#endif
};

// Clicks the button instead of calling SaveCommand, so the button's connection is covered too. The
// set-point is kept in tenths: 12,34 is stored as 123, and after the save the window shows it
// again as 12,3.
TEST_F(FileCommandTest, SaveWritesTheRecordAndShowsItAgain) {
    window->Edit14->setText("12,34");
    window->Edit73->setText("Home");
    const QString path = PathOf("a.lcfg");
    platform.saveFileNames.push_back(path);
    window->Button4->click();

    // One save dialog adds two entries, the filter and the default suffix. Other tests rely on
    // this when they take a size of 2 to mean one dialog.
    EXPECT_EQ(platform.saveFilters, QStringList({Filter, QStringLiteral("lcfg")}));
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_EQ(DeviceConfig.BFST.fstk, 123);
    EXPECT_EQ(window->Edit14->text(), QStringLiteral("12,3"));

    const QByteArray bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), static_cast<qsizetype>(ConfigFileSize));
    EXPECT_TRUE(bytes.startsWith("[BTCH]\r"));
    EXPECT_TRUE(bytes.endsWith("[/BMQT]\r\r"));
    // The length is given because the value holds a zero byte, at which a plain C string would
    // end. 123 is stored as 7B 00, low byte first, and 15 covers the opening tag, the value and
    // the closing tag: 6 + 2 + 7.
    EXPECT_NE(bytes.indexOf(QByteArray("[fstk]\x7B\x00[/fstk]\r", 15)), -1);
    // The text field has a fixed width of 14 bytes, filled up with zeros: 4 letters and 10 zeros.
    // With the tags and the carriage return that makes 6 + 14 + 7 + 1 = 28.
    EXPECT_NE(bytes.indexOf(QByteArray("[mqlw]Home\0\0\0\0\0\0\0\0\0\0[/mqlw]\r", 28)), -1);
    EXPECT_EQ(bytes, RecordBytes(DeviceConfig));
}

// The check before writing loads the bytes back; that must not move the window's stage list.
TEST_F(FileCommandTest, SaveKeepsTheStageOnShow) {
    window->ComboBox19->setCurrentIndex(4);
    window->Edit23->setText("7");
    platform.saveFileNames.push_back(PathOf("stage.lcfg"));
    ASSERT_TRUE(SaveCommand(*window));
    EXPECT_EQ(window->ComboBox19->count(), 8);
    EXPECT_EQ(window->ComboBox19->currentIndex(), 4);
    EXPECT_EQ(window->Edit23->text(), QStringLiteral("7"));
    // The index in the stage list is the index in BOTx, so the 7 typed while item 4 was on show
    // has to land in element 4.
    EXPECT_EQ(DeviceConfig.BOTx[4].oper, 7);
}

// The values are checked before the dialog is shown. The z in Edit44 stops the save with one error
// beep and page 6 on show, and the queued file name is never used, so no file appears.
TEST_F(FileCommandTest, NoDialogWhenAValueIsBad) {
    window->Edit44->setText("z");
    platform.saveFileNames.push_back(PathOf("bad.lcfg"));
    EXPECT_FALSE(SaveCommand(*window));
    EXPECT_TRUE(platform.saveFilters.isEmpty());
    EXPECT_EQ(platform.errorBeeps, 1);
    EXPECT_EQ(window->PageControl1->currentIndex(), 6);
    EXPECT_FALSE(QFile::exists(PathOf("bad.lcfg")));
}

// No file name is queued, which counts as a cancelled dialog. SaveCommand still returns true, and
// the values have already gone through the record by then, so 12,34 comes back as 12,3 although
// nothing was written.
TEST_F(FileCommandTest, CancelledDialogStillShowsTheRecord) {
    window->Edit14->setText("12,34");
    EXPECT_TRUE(SaveCommand(*window));
    EXPECT_EQ(platform.saveFilters.size(), 2);
    EXPECT_EQ(window->Edit14->text(), QStringLiteral("12,3"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(FileCommandTest, OverwriteOnlyWhenTheAnswerIsYes) {
    const QString path = PathOf("same.lcfg");
    ASSERT_TRUE(SaveTo(path));
    EXPECT_TRUE(platform.questions.isEmpty());
    const QByteArray first = ReadAll(path);

    // Two decimals on purpose: a refresh from the record would show only one, so finding 55,55
    // unchanged later proves that the window was left alone.
    window->Edit14->setText("55,55");
    EXPECT_FALSE(SaveTo(path, false));
    EXPECT_EQ(platform.questions, QStringList({Question}));
    EXPECT_EQ(ReadAll(path), first);
    // declined: the window is not shown again
    EXPECT_EQ(window->Edit14->text(), QStringLiteral("55,55"));

    EXPECT_TRUE(SaveTo(path, true));
    // The list is not cleared between the saves, so 2 means the declined question and this one.
    EXPECT_EQ(platform.questions.size(), 2);
    EXPECT_NE(ReadAll(path), first);
    EXPECT_EQ(ReadAll(path), RecordBytes(DeviceConfig));
}

#if !defined(_WIN32)
// A file of mode 0 exists although it cannot be opened. If the check for an existing file tried to
// read it, the file would pass for a new one and be replaced without a question.
TEST_F(FileCommandTest, QuestionAlsoForAFileThatCannotBeRead) {
    const QString path = PathOf("locked.lcfg");
    WriteAll(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    {
        // The block limits the loss of rights to the save alone; the chmod and the read that
        // follow need the owner's rights again.
        const Unprivileged nobody;
        if (!nobody.Effective()) GTEST_SKIP() << "running as root without the right to drop it";
        EXPECT_FALSE(SaveTo(path, false));
    }
    EXPECT_EQ(platform.questions, QStringList({Question}));
    ::chmod(QFile::encodeName(path).constData(), 0600);
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
}
#endif

#if !defined(_WIN32)
// Two saves fail in turn, so two beeps mean one for each, and this cause brings no error box. The
// existing file has mode 0666 and could be overwritten in place; that its save fails too shows
// that saving needs to create a new name in the folder.
TEST_F(FileCommandTest, FolderWithoutWritePermissionGivesOneBeep) {
    const QString existing = PathOf("kept.lcfg");
    WriteAll(existing, "previous contents");
    // the file itself may be written; only its folder refuses a new name
    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    // Both start as the opposite of what is expected, so a save that did not run cannot pass for
    // one that failed.
    bool savedExisting = true;
    bool savedNew = true;
    {
        const Unprivileged nobody;
        if (!nobody.Effective()) GTEST_SKIP() << "running as root without the right to drop it";
        savedExisting = SaveTo(existing, true);
        savedNew = SaveTo(PathOf("new.lcfg"));
    }
    EXPECT_FALSE(savedExisting);
    EXPECT_FALSE(savedNew);
    EXPECT_EQ(platform.beeps, 2);
    EXPECT_TRUE(platform.errors.isEmpty());
    EXPECT_EQ(ReadAll(existing), QByteArray("previous contents"));
    EXPECT_FALSE(QFile::exists(PathOf("new.lcfg")));
}
#endif

#if !defined(_WIN32)
// A folder that may be written and entered but not read cannot be synced after the write: the file
// is written all the same, so the Save succeeds without a beep or a box.
TEST_F(FileCommandTest, FolderThatCannotBeReadIsSavedInto) {
    const QString blind = PathOf("blind");
    ASSERT_TRUE(QDir().mkdir(blind));
    // 0333 lets the unprivileged user create and enter but not list. It is set with chmod because
    // the mode given by mkdir is cut by the mask.
    ASSERT_EQ(::chmod(QFile::encodeName(blind).constData(), 0333), 0);
    const QString path = blind + QStringLiteral("/new.lcfg");
    bool saved = false;
    {
        const Unprivileged nobody;
        if (!nobody.Effective()) GTEST_SKIP() << "running as root without the right to drop it";
        saved = SaveTo(path);
    }
    ::chmod(QFile::encodeName(blind).constData(), 0755);
    EXPECT_TRUE(saved);
    EXPECT_EQ(platform.beeps, 0);
    EXPECT_TRUE(platform.errors.isEmpty()) << platform.errors.join('\n').toStdString();
    EXPECT_EQ(ReadAll(path), RecordBytes(DeviceConfig));
}

// A link that another user planted in a sticky folder everyone may write is not written through,
// even after a Yes: the file it names stays as it was, and the box says why.
TEST_F(FileCommandTest, AnotherUsersLinkInASharedFolderIsNotWrittenThrough) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
    const QString victim = PathOf("victim.lcfg");
    WriteAll(victim, "root's own");
    const QString shared = PathOf("shared");
    ASSERT_TRUE(QDir().mkdir(shared));
    // 01777 is the usual mode of a shared temporary folder: everyone may create names in it, but
    // the sticky bit keeps users from removing each other's.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString link = shared + QStringLiteral("/planted.lcfg");
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(link).constData()), 0);
    // lchown changes the link itself. chown would follow it and give the victim file to user 1234,
    // and the link would still belong to root.
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 1234, 1234), 0);
    EXPECT_FALSE(SaveTo(link, true));
    // The link leads to an existing file, so the question comes as usual; the refusal follows only
    // after the Yes.
    EXPECT_EQ(platform.questions, QStringList({Question}));
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_EQ(
        platform.errors,
        QStringList({QStringLiteral("Файл \"%1\" не записан: это ссылка другого пользователя в общей папке")
                         .arg(link)}));
    EXPECT_EQ(ReadAll(victim), QByteArray("root's own"));
}
#endif

#if !defined(_WIN32)
// Replacing a file by renaming a new one over it needs rights on the folder only, so a file of
// mode 0444 would not be protected by the system. The test holds the save to honouring the file's
// own mode as well.
TEST_F(FileCommandTest, ReadOnlyFileIsNotReplaced) {
    const QString path = PathOf("readonly.lcfg");
    WriteAll(path, "read only");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    // the folder itself is writable, so only the file's own mode protects it
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    bool saved = true;
    {
        const Unprivileged nobody;
        if (!nobody.Effective()) GTEST_SKIP() << "running as root without the right to drop it";
        saved = SaveTo(path, true);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_EQ(ReadAll(path), QByteArray("read only"));
}
#endif

#if !defined(_WIN32)
TEST_F(FileCommandTest, WriteFailingPartWayKeepsTheOldFile) {
    const QString path = PathOf("full.lcfg");
    // The old contents are a complete record that differs from the one being saved in the
    // set-point, so a partly or wholly replaced file would show in the comparison.
    const QByteArray old = RecordBytes(ProgramStartConfig());
    WriteAll(path, old);
    window->Edit14->setText("77,7");
    bool saved = true;
    {
        // The old file is written before the limit applies and read after it has ended, so only
        // the save meets it. The image has to be longer than 3000 bytes for the write to break off
        // part way.
        const FileSizeLimit limit(3000);
        saved = SaveTo(path, true);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(platform.beeps, 1);
    // the system's reason, not "Unknown error"
    EXPECT_EQ(platform.errors,
              QStringList({QStringLiteral("Файл \"%1\" не записан: File too large").arg(path)}));
    EXPECT_EQ(ReadAll(path), old);
    // no half-written file is left beside it
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("full.lcfg")}));
}
#endif

#if !defined(_WIN32)
// With the mask at 022 a plainly created file would get 0644, so 0600 has to come from the save
// itself. An existing file keeps its own mode: if the 0640 one came back as 0600, its group would
// lose access.
TEST_F(FileCommandTest, NewFileIsPrivateAndAnExistingOneKeepsItsMode) {
    const QString fresh = PathOf("fresh.lcfg");
    ASSERT_TRUE(SaveTo(fresh));
    EXPECT_EQ(ModeOf(fresh), 0600u);

    const QString shared = PathOf("shared.lcfg");
    WriteAll(shared, "x");
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0640), 0);
    ASSERT_TRUE(SaveTo(shared, true));
    EXPECT_EQ(ModeOf(shared), 0640u);
    EXPECT_EQ(ReadAll(shared).size(), static_cast<qsizetype>(ConfigFileSize));
}
#endif

// Saves a record, moves both the record and the window away from it, and opens the file again. The
// file images before and after have to be equal, and the widgets have to follow.
TEST_F(FileCommandTest, SavedFileOpensToTheSameRecord) {
    window->Edit14->setText("45,6");
    window->ComboBox17->setCurrentIndex(4);
    window->Edit2->setText("0000000000000000");
    window->Edit76->setText("1883");
    window->ComboBox29->setCurrentIndex(1); // "НЗ"
    const QString path = PathOf("round.lcfg");
    ASSERT_TRUE(SaveTo(path));
    const QByteArray saved = RecordBytes(DeviceConfig);

    // Without these changes an Open that did nothing would pass, since the record would still hold
    // the saved values.
    DeviceConfig.BFST.fstk = 1;
    DeviceConfig.BDIS.dico = 0;
    FromDataToEdit(*window);
    // Not a number, so it cannot come from the record. The Open has to overwrite it with the text
    // made from fstc.
    window->Edit15->setText("unsaved");
    EXPECT_TRUE(OpenFrom(path));
    EXPECT_EQ(platform.openFilters, QStringList({Filter}));
    EXPECT_EQ(RecordBytes(DeviceConfig), saved);
    EXPECT_EQ(window->Edit14->text(), QStringLiteral("45,6"));
    EXPECT_EQ(window->Edit15->text(), QString::fromStdString(TenthsText(DeviceConfig.BFST.fstc, ",")));
    EXPECT_EQ(window->ComboBox17->currentIndex(), 4);
    // The labels follow the item of ComboBox29: item 1 gives р and then з, while item 0 gives them
    // the other way round.
    EXPECT_EQ(window->Label106->text(), QStringLiteral("\"р\""));
    EXPECT_EQ(window->Label107->text(), QStringLiteral("\"з\""));
}

#if !defined(_WIN32)
TEST_F(FileCommandTest, ReadOnlyFileLoads) {
    window->Edit14->setText("33,3");
    const QString path = PathOf("ro.lcfg");
    ASSERT_TRUE(SaveTo(path));
    // A save creates the file as 0600, which would shut out the unprivileged user. 0444 lets
    // everyone read it and leaves only the missing write permission to be tested.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    DeviceConfig.BFST.fstk = 1;
    bool opened = false;
    {
        const Unprivileged nobody;
        if (!nobody.Effective()) GTEST_SKIP() << "running as root without the right to drop it";
        opened = OpenFrom(path);
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(DeviceConfig.BFST.fstk, 333);
}
#endif

// The window and the record disagree on purpose: 1,5 on show would be 15 in the record, which
// holds 42. A refresh in either direction would therefore be noticed. A path that names a folder
// has to be refused in the same way.
TEST_F(FileCommandTest, MissingFileChangesNothing) {
    window->Edit14->setText("1,5");
    window->ComboBox27->setCurrentIndex(1);
    const QString label = window->Label104->text();
    DeviceConfig.BFST.fstk = 42;
    const QByteArray before = RecordBytes(DeviceConfig);
    EXPECT_FALSE(OpenFrom(PathOf("nothing-here.lcfg")));
    EXPECT_EQ(RecordBytes(DeviceConfig), before);
    EXPECT_EQ(window->Edit14->text(), QStringLiteral("1,5"));
    EXPECT_EQ(window->Label104->text(), label);
    EXPECT_FALSE(OpenFrom(dir.path()));
    EXPECT_EQ(RecordBytes(DeviceConfig), before);
}

#if !defined(_WIN32)
// With file A on show, an Open of B that cannot be read says why and leaves A on show, under A's
// name: a Save that follows cannot put A's values under B's name unasked.
TEST_F(FileCommandTest, AnOpenThatCannotReadSaysWhyAndKeepsTheFileOnShow) {
    window->Edit14->setText("33,3");
    const QString shown = PathOf("A.lcfg");
    ASSERT_TRUE(SaveTo(shown));
    const QByteArray before = RecordBytes(DeviceConfig);
    const QString title = window->windowTitle();

    const QString locked = PathOf("B.lcfg");
    // B holds a complete record, so its mode is the only thing that keeps it from loading.
    WriteAll(locked, RecordBytes(ProgramStartConfig()));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0600), 0);
    const QString big = PathOf("big.lcfg");
    // One byte over the limit is the smallest size that has to be refused. A sparse file has this
    // length while taking up hardly any disk space.
    ASSERT_TRUE(
        filetest::SparseFile(QFile::encodeName(big).toStdString(), static_cast<off_t>(MaxInputBytes) + 1));
    struct Case {
        QString path;
        QString reason;
        // Set where the refusal depends on missing rights, which root would not notice; the other
        // paths are refused for root too.
        bool asNobody;
    };
    const Case cases[] = {
        {locked, QStringLiteral("Permission denied"), true},
        {big, QStringLiteral("файл больше 64 МиБ"), false},
        {PathOf("missing.lcfg"), QStringLiteral("No such file or directory"), false},
        {dir.path(), QStringLiteral("это папка, а не файл"), false},
        {QStringLiteral("/dev/null"), QStringLiteral("это не обычный файл"), false},
    };
    for (const Case& c : cases) {
        platform.errors.clear();
        // The optional lets the drop depend on the case and lets it end before the checks by
        // reset. The continue below also destroys it, so the next case starts with full rights.
        std::optional<Unprivileged> nobody;
        if (c.asNobody) {
            nobody.emplace();
            if (!nobody->Effective()) continue; // root that cannot give up its rights reads it
        }
        const bool opened = OpenFrom(c.path);
        nobody.reset();
        EXPECT_FALSE(opened) << c.path.toStdString();
        EXPECT_EQ(platform.errors,
                  QStringList{QStringLiteral("Файл \"%1\" не открыт: %2").arg(c.path, c.reason)});
        EXPECT_EQ(RecordBytes(DeviceConfig), before) << c.path.toStdString();
        EXPECT_EQ(window->Edit14->text(), QStringLiteral("33,3"));
        EXPECT_EQ(window->windowTitle(), title) << "the window still names A";
        EXPECT_EQ(window->windowFilePath(), shown) << "the save dialog starts at A";
    }
}

#endif

#if !defined(_WIN32)
// Ends the test program if what it guards has not ended in time: a hang fails instead of waiting.
class Deadline {
public:
    // When the time is up, SIGALRM ends the process by its default action. A process has one alarm
    // only, so a second Deadline inside the first would replace its time, and its destructor would
    // cancel both.
    explicit Deadline(unsigned seconds) { ::alarm(seconds); }
    ~Deadline() { ::alarm(0); }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
};

// A pipe or a device never ends: reading it to its end would hang the window or exhaust memory.
TEST_F(FileCommandTest, PipesAndDevicesAreNotOpened) {
    DeviceConfig.BFST.fstk = 42;
    const QByteArray before = RecordBytes(DeviceConfig);
    const QString fifo = PathOf("pipe.lcfg");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening a pipe for reading waits for a writer, and /dev/zero has no end. /dev/null ends at
    // once, but read as a file it would count as empty, load the defaults and change the 42.
    for (const QString& path : {fifo, QStringLiteral("/dev/zero"), QStringLiteral("/dev/null")}) {
        // Created inside the loop, so each path has ten seconds of its own.
        const Deadline deadline(10);
        EXPECT_FALSE(OpenFrom(path)) << path.toStdString();
    }
    EXPECT_EQ(RecordBytes(DeviceConfig), before);
}
#endif

#if !defined(_WIN32)
TEST_F(FileCommandTest, OpenTakesUpToSixtyFourMebibytes) {
    const QString path = PathOf("big.lcfg");
    DeviceConfig.BFST.fstk = 42;
    const QByteArray before = RecordBytes(DeviceConfig);
    ASSERT_TRUE(
        filetest::SparseFile(QFile::encodeName(path).toStdString(), static_cast<off_t>(MaxInputBytes) + 1));
    EXPECT_FALSE(OpenFrom(path));
    EXPECT_EQ(RecordBytes(DeviceConfig), before);
    // The same path now has exactly MaxInputBytes, so the two calls test both sides of the limit:
    // the limit itself is allowed, one byte more is not.
    ASSERT_TRUE(
        filetest::SparseFile(QFile::encodeName(path).toStdString(), static_cast<off_t>(MaxInputBytes)));
    EXPECT_TRUE(OpenFrom(path)); // zero bytes only: the defaults
    // The default set-point in tenths, shown in the window as 99,1.
    EXPECT_EQ(DeviceConfig.BFST.fstk, 991);
}
#endif

#if !defined(_WIN32)
// The save replaces nothing that is not a regular file, and says so besides the beep.
TEST_F(FileCommandTest, SaveOntoAPipeOrADeviceReplacesNothing) {
    const QString fifo = PathOf("pipe.lcfg");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    QStringList targets{fifo};
    const QString device = PathOf("null");
    // Making a device node needs privileges, so this target is added only where mknod succeeds. It
    // is a node of its own with the numbers of the Linux null device, so a save that did replace
    // it would not harm the system's /dev/null.
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0) targets << device;
    for (const QString& target : targets) {
        // lstat describes the entry itself. The same type, mode and inode number afterwards mean
        // that the same entry is still there, and not a new file under its name.
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &before), 0);
        platform.errors.clear();
        platform.beeps = 0;
        {
            // Opening a pipe for writing waits for a reader, and none ever comes here.
            const Deadline deadline(10);
            EXPECT_FALSE(SaveTo(target, true));
        }
        EXPECT_EQ(platform.beeps, 1);
        EXPECT_EQ(platform.errors,
                  QStringList({QStringLiteral("Файл \"%1\" не записан: это не обычный файл").arg(target)}));
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode) << target.toStdString();
        EXPECT_EQ(after.st_ino, before.st_ino) << target.toStdString();
    }
}
#endif

#if !defined(_WIN32)
TEST_F(FileCommandTest, FullDiskKeepsTheOldFileAndNamesTheReason) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root; WriteFailingPartWayKeepsTheOldFile runs "
                        "the same path";
    const filetest::SmallTmpfs disk(64 * 1024);
    ASSERT_TRUE(disk.mounted()) << disk.error();
    const QString path = QFile::decodeName(QByteArray::fromStdString(disk / "full.lcfg"));
    const QByteArray old = RecordBytes(ProgramStartConfig());
    // The old file has to be written before Fill takes up the remaining space; afterwards there
    // would be no room for it.
    WriteAll(path, old);
    ASSERT_TRUE(disk.Fill());
    window->Edit14->setText("77,7");
    EXPECT_FALSE(SaveTo(path, true));
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_EQ(platform.errors,
              QStringList({QStringLiteral("Файл \"%1\" не записан: No space left on device").arg(path)}));
    EXPECT_EQ(ReadAll(path), old);
    // Only the filler and the old file may remain, so a temporary file left by the failed save
    // would show here.
    EXPECT_EQ(filetest::Entries(disk.path()), (std::vector<std::string>{"filler", "full.lcfg"}));
}
#endif

#if !defined(_WIN32)
// The dialog gives text; the system gets its bytes, as the file manager shows them.
TEST_F(FileCommandTest, NameWithCyrillicLettersSavesAndOpensUnderThoseBytes) {
    const QString path = dir.filePath(QStringLiteral("конфигурация куба.lcfg"));
    window->Edit14->setText("45,6");
    ASSERT_TRUE(SaveTo(path));
    // The names are compared as raw bytes. Each Cyrillic letter takes two bytes in UTF-8, к being
    // D0 BA, while the space and the suffix take one byte a character.
    EXPECT_EQ(filetest::Entries(QFile::encodeName(dir.path()).toStdString()),
              std::vector<std::string>{
                  "\xD0\xBA\xD0\xBE\xD0\xBD\xD1\x84\xD0\xB8\xD0\xB3\xD1\x83\xD1\x80\xD0\xB0\xD1\x86"
                  "\xD0\xB8\xD1\x8F \xD0\xBA\xD1\x83\xD0\xB1\xD0\xB0.lcfg"});
    DeviceConfig.BFST.fstk = 1;
    EXPECT_TRUE(OpenFrom(path));
    EXPECT_EQ(DeviceConfig.BFST.fstk, 456);
    EXPECT_EQ(WindowPath(path).native(), QFile::encodeName(path).toStdString());
}
#endif

#if defined(_WIN32)
// Windows' own cases of what cannot be written or read: each gets a beep or a box, nothing is lost.
std::wstring Native(const QString& path) {
    // The wide Windows calls in these tests get backslashes and UTF-16, whatever separators Qt
    // uses in the path.
    return QDir::toNativeSeparators(path).toStdWString();
}

TEST_F(FileCommandTest, ReadOnlyFileIsNotReplacedButLoads) {
    const QString path = PathOf("readonly.lcfg");
    window->Edit14->setText("33,3");
    ASSERT_TRUE(SaveTo(path));
    const QByteArray saved = ReadAll(path);
    ASSERT_TRUE(SetFileAttributesW(Native(path).c_str(), FILE_ATTRIBUTE_READONLY));
    // Differs from the 33,3 in the file, so both the unchanged bytes and the later 333 prove that
    // the second save wrote nothing.
    window->Edit14->setText("44,4");
    EXPECT_FALSE(SaveTo(path, true));
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_EQ(ReadAll(path), saved);
    DeviceConfig.BFST.fstk = 1;
    EXPECT_TRUE(OpenFrom(path));
    EXPECT_EQ(DeviceConfig.BFST.fstk, 333);
    // Windows does not delete a file with the read-only attribute, so it is cleared to let the
    // temporary folder be removed.
    SetFileAttributesW(Native(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileCommandTest, FileHeldByAnotherProgramIsKeptAndTheBoxSaysWhy) {
    const QString path = PathOf("held.lcfg");
    ASSERT_TRUE(SaveTo(path));
    const QByteArray saved = ReadAll(path);
    // A share mode of 0 lets nobody else open the file until CloseHandle, so the Save and the Open
    // below both meet a file in use.
    HANDLE other = CreateFileW(Native(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    window->Edit14->setText("55,5");
    const bool saved_again = SaveTo(path, true);
    DeviceConfig.BFST.fstk = 7;
    const bool opened = OpenFrom(path);
    // The handle is closed before the first check: a fatal assertion would otherwise leave it
    // open, and ReadAll could not open the file.
    CloseHandle(other);
    EXPECT_FALSE(saved_again);
    EXPECT_EQ(platform.beeps, 1);
    // One box for the Save, one for the Open: each says why.
    ASSERT_EQ(platform.errors.size(), 2);
    EXPECT_TRUE(platform.errors[0].startsWith(QStringLiteral("Файл \"%1\" не записан: ").arg(path)))
        << platform.errors[0].toStdString();
    // The reason comes from the system and is not compared; a text longer than the prefix shows
    // that some reason is given.
    EXPECT_GT(platform.errors[0].size(), QStringLiteral("Файл \"%1\" не записан: ").arg(path).size());
    EXPECT_TRUE(platform.errors[1].startsWith(QStringLiteral("Файл \"%1\" не открыт: ").arg(path)))
        << platform.errors[1].toStdString();
    EXPECT_GT(platform.errors[1].size(), QStringLiteral("Файл \"%1\" не открыт: ").arg(path).size());
    EXPECT_FALSE(opened);
    EXPECT_EQ(DeviceConfig.BFST.fstk, 7);
    EXPECT_EQ(ReadAll(path), saved);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("held.lcfg")}));
}

TEST_F(FileCommandTest, DevicesAreNeitherOpenedNorReplaced) {
    DeviceConfig.BFST.fstk = 42;
    const QByteArray before = RecordBytes(DeviceConfig);
    QStringList expected;
    // Windows takes certain names for devices even inside a folder and with a suffix, so COM1.lcfg
    // here and aux.lcfg below are no ordinary files.
    for (const QString& device : {QStringLiteral("NUL"), QStringLiteral("CON"), PathOf("COM1.lcfg")}) {
        EXPECT_FALSE(OpenFrom(device)) << device.toStdString();
        expected << QStringLiteral("Файл \"%1\" не открыт: это не обычный файл").arg(device);
    }
    EXPECT_EQ(RecordBytes(DeviceConfig), before);
    const QString device = PathOf("aux.lcfg");
    EXPECT_FALSE(SaveTo(device, true));
    expected << QStringLiteral("Файл \"%1\" не записан: это не обычный файл").arg(device);
    EXPECT_EQ(platform.errors, expected);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// The names reach the system as UTF-16: letters that the ANSI code page lacks stay what they are.
TEST_F(FileCommandTest, NamesBeyondTheAnsiCodePageSaveAndOpen) {
    // The second name holds a character outside the basic plane, which takes two UTF-16 units, so
    // surrogate pairs are covered as well.
    const QStringList names = {QStringLiteral("Колонна 1.lcfg"), QStringLiteral("日本 \U0001F600.lcfg")};
    for (const QString& name : names) {
        window->Edit14->setText("45,6");
        ASSERT_TRUE(SaveTo(dir.filePath(name))) << name.toStdString();
        DeviceConfig.BFST.fstk = 1;
        EXPECT_TRUE(OpenFrom(dir.filePath(name))) << name.toStdString();
        EXPECT_EQ(DeviceConfig.BFST.fstk, 456);
    }
    QStringList listed = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // Both lists are sorted the same way, because the order of a folder listing need not be that
    // of a plain string sort.
    listed.sort();
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(listed, expected);
}

TEST_F(FileCommandTest, NewFileIsItsOwnersOnly) {
    const QString fresh = PathOf("fresh.lcfg");
    ASSERT_TRUE(SaveTo(fresh));
    // The list of others who are granted access has to be empty, the counterpart of mode 0600 on
    // POSIX.
    EXPECT_EQ(wintest::OthersAllowed(Native(fresh)), std::vector<std::string>{});
}

TEST_F(FileCommandTest, PathLongerThanMaxPathSavesAndOpens) {
    QString folder = dir.path();
    // Six nested folders of 50 letters and a separator add 6 × 51 = 306 characters, more than the
    // 260 of MAX_PATH on their own.
    for (int i = 0; i < 6; ++i) {
        folder += QLatin1Char('/') + QString(50, QLatin1Char('a' + i));
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    const QString path = folder + QStringLiteral("/Колонна 1.lcfg");
    ASSERT_GT(path.size(), MAX_PATH);
    window->Edit14->setText("12,3");
    ASSERT_TRUE(SaveTo(path));
    EXPECT_TRUE(platform.errors.isEmpty());
    DeviceConfig.BFST.fstk = 1;
    EXPECT_TRUE(OpenFrom(path));
    EXPECT_EQ(DeviceConfig.BFST.fstk, 123);
}
#endif

TEST_F(FileCommandTest, EmptyFileShowsTheDefaultsButKeepsTheNetworkAndOrdo) {
    const QString path = PathOf("empty.lcfg");
    WriteAll(path, QByteArray());
    DeviceConfig.BFST.fstk = 5;
    // The literal gives 4 letters and 10 zeros, the full 14 bytes of the field, so nothing of the
    // earlier contents remains behind the text.
    std::memcpy(DeviceConfig.BMQT.mqlw, "Keep\0\0\0\0\0\0\0\0\0\0", Text14Width);
    DeviceConfig.BMQT.mqpt = 1883;
    DeviceConfig.BOTx[3].ordo = 1;
    DeviceConfig.BOTx[0].ordo = 1;
    window->ComboBox19->setCurrentIndex(2);

    EXPECT_TRUE(OpenFrom(path));
    DeviceConfig_t expected = ProgramStartConfig();
    SetDefaults(expected);
    // Taken from the record after the Open, so the comparison of the images says nothing about
    // this block. That it was kept is proved by the separate checks for Keep and 1883.
    expected.BMQT = DeviceConfig.BMQT;
    expected.BOTx[3].ordo = 1;
    expected.BOTx[0].ordo = 1;
    EXPECT_EQ(RecordBytes(DeviceConfig), RecordBytes(expected));
    EXPECT_EQ(std::memcmp(DeviceConfig.BMQT.mqlw, "Keep", 5), 0);
    EXPECT_EQ(window->Edit73->text(), QStringLiteral("Keep"));
    EXPECT_EQ(window->Edit76->text(), QStringLiteral("1883"));
    // Stage 2 was on show before; opening a file goes back to the first stage.
    EXPECT_EQ(window->ComboBox19->currentIndex(), 0);
    EXPECT_TRUE(window->CheckBox2->isChecked());
    EXPECT_EQ(window->Edit14->text(), QStringLiteral("99,1"));
}

// With no name queued the dialog counts as cancelled. The question marks stand for stale labels,
// and the Open still has to set them from the lists: item 3 of ComboBox27 gives р and з, item 0 of
// ComboBox29 gives з and р.
TEST_F(FileCommandTest, CancelledOpenStillSetsTheContactLabels) {
    window->ComboBox27->setCurrentIndex(3); // "оНЗ"
    window->ComboBox29->setCurrentIndex(0); // "НР"
    window->Label104->setText("?");
    window->Label106->setText("?");
    window->Button3->click();
    EXPECT_EQ(platform.openFilters, QStringList({Filter}));
    EXPECT_EQ(window->Label104->text(), QStringLiteral("\"р\""));
    EXPECT_EQ(window->Label105->text(), QStringLiteral("\"з\""));
    EXPECT_EQ(window->Label106->text(), QStringLiteral("\"з\""));
    EXPECT_EQ(window->Label107->text(), QStringLiteral("\"р\""));
}

} // namespace
