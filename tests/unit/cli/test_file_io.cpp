// lirvctl's reading and writing on real files: pipes, devices, a full disk, owners, raw-byte names,
// in-process and through the real program.
// POSIX file types, owners and modes; Windows has its own cases in test_file_access_windows.cpp.
#if !defined(_WIN32)
#include "tests/unit/cli/CliTestSupport.h"
#include "tests/unit/file/FileTestSupport.h"

#include "cli/CommandSupport.h"
#include "file/Writer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <csignal>

namespace {

using filetest::Entries;
using filetest::ReadBytes;
using filetest::RunBounded;
using filetest::TempFolder;
using filetest::WriteBytes;

// The bytes of a file with default settings. They serve as good input for the readers and as the
// exact result expected from the new command.
std::string DefaultsFile() {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    const std::vector<uint8_t> bytes = ConfigFileBytes(cfg);
    return std::string(bytes.begin(), bytes.end());
}

// Exit status, then the error stream, of a run in a child process that a hang cannot outlive.
std::optional<std::string> BoundedRun(const std::vector<std::string>& arguments,
                                      const std::string& input = {}) {
    // The command runs in a child process, so redirecting standard input there leaves the test's
    // own input alone. An empty optional means that the run did not end in time.
    return RunBounded(20, [&] {
        // Without an input path the child keeps the standard input it inherited.
        if (!input.empty()) {
            const int fd = ::open(input.c_str(), O_RDONLY);
            if (fd < 0 || ::dup2(fd, STDIN_FILENO) < 0) return std::string("cannot redirect");
        }
        const Outcome r = RunInProcess(arguments);
        // Standard output is left out of the report, so these tests judge the status and the error
        // text only.
        return std::to_string(r.exit) + "\n" + r.err;
    });
}

class FileIo : public testing::Test {
protected:
    // Tests compare the folder's full listing with these two names plus their own files, so a new
    // file added here must also be added to those lists.
    void SetUp() override {
        ASSERT_TRUE(folder.valid());
        ASSERT_TRUE(WriteBytes(folder / "good.lcfg", DefaultsFile()));
        ASSERT_TRUE(WriteBytes(folder / "a.json", R"({"BFST": {"fsti": 10}})"));
    }
    std::string At(const std::string& name) const { return folder / name; }

    TempFolder folder;
};

// One command line of a command that reads a file, with placeholders that the test replaces for
// each target.
struct Reader {
    const char* name;
    std::vector<const char*> arguments; // "T" stands for the file to read, "G" for a good one
    // The status expected for a refused file. It depends on the command: 2 for diff, decode and
    // check, and 1 for export, show, send and import.
    int exit;
};

// GoogleTest finds this by its argument type and prints the name in messages, instead of the bytes
// of the struct.
void PrintTo(const Reader& r, std::ostream* os) {
    *os << r.name;
}

class ReadingCommand : public FileIo, public testing::WithParamInterface<Reader> {};

// Nothing waits on a pipe or reads a device without end; /dev/null is not an empty file.
TEST_P(ReadingCommand, RefusesWhatIsNotARegularFile) {
    // Nobody opens this pipe for writing, so a plain blocking open for reading would wait forever.
    // That is why the commands run under a bound.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    // Each target would go wrong in its own way if it were read: the pipe blocks, /dev/zero has no
    // end, and /dev/null looks like an empty file.
    for (const std::string& target : {folder / "pipe", std::string("/dev/zero"), std::string("/dev/null")}) {
        std::vector<std::string> arguments;
        // Comparing with a std::string compares the text; two char pointers would be compared by
        // address.
        for (const char* a : GetParam().arguments)
            arguments.push_back(a == std::string("T")   ? target
                                : a == std::string("G") ? At("good.lcfg")
                                                        : std::string(a));
        const auto report = BoundedRun(arguments);
        ASSERT_TRUE(report) << GetParam().name << " " << target << ": did not end";
        EXPECT_EQ(*report, std::to_string(GetParam().exit) + "\nlirvctl " + GetParam().arguments[0] + ": " +
                               target + " is not a regular file\n");
    }
    // The import row names out.lcfg as its target, so this listing also shows that a refused input
    // leaves no output file behind.
    EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"a.json", "good.lcfg", "pipe"}));
}

// diff appears twice because either of its two files may be the one refused. The last argument
// gives each case its readable test name.
INSTANTIATE_TEST_SUITE_P(
    Commands, ReadingCommand,
    testing::Values(Reader{"export", {"export", "T"}, 1}, Reader{"show", {"show", "T"}, 1},
                    Reader{"diff_first", {"diff", "T", "G"}, 2}, Reader{"diff_second", {"diff", "G", "T"}, 2},
                    Reader{"decode", {"decode", "T"}, 2}, Reader{"check", {"check", "T"}, 2},
                    Reader{"send", {"send", "T"}, 1}, Reader{"import", {"import", "T", "out.lcfg"}, 1}),
    [](const testing::TestParamInfo<Reader>& info) { return std::string(info.param.name); });

TEST_F(FileIo, StandardInputWithoutEndIsRefusedAtTheCap) {
    // decode reads standard input both without an argument and with "-"; import is given "-"
    // explicitly.
    const struct {
        std::vector<std::string> arguments;
        int exit;
        std::string what;
    } cases[] = {{{"decode"}, 2, "the messages of a send ever are"},
                 {{"decode", "-"}, 2, "the messages of a send ever are"},
                 {{"import", "-", At("out.lcfg")}, 1, "a JSON export ever is"}};
    for (const auto& c : cases) {
        // /dev/zero has no end, so the command can only finish by giving up at its limit.
        const auto report = BoundedRun(c.arguments, "/dev/zero");
        ASSERT_TRUE(report) << Join(c.arguments) << ": did not end";
        EXPECT_EQ(*report, std::to_string(c.exit) + "\nlirvctl " + c.arguments[0] +
                               ": the standard input is larger than 1 MiB, more than " + c.what + "\n");
    }
    EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"a.json", "good.lcfg"}));
}

TEST_F(FileIo, LargerThanTheCapIsRefusedAndTheCapItselfOpens) {
    // One byte over the limit. A sparse file has the size without taking up the disk space.
    ASSERT_TRUE(filetest::SparseFile(folder / "big.lcfg", static_cast<off_t>(MaxInputBytes) + 1));
    const Outcome over = RunInProcess({"show", At("big.lcfg")});
    EXPECT_EQ(over.exit, 1);
    EXPECT_EQ(over.err, "lirvctl show: " + folder / "big.lcfg" + " is larger than 64 MiB\n");
    ASSERT_TRUE(filetest::SparseFile(folder / "big.lcfg", static_cast<off_t>(MaxInputBytes)));
    // check answers 2 for a file it refuses to read, as the Reader table shows. Status 1 with a
    // silent error stream therefore means that the file was read and its content judged.
    const Outcome atCap = RunInProcess({"check", At("big.lcfg")});
    EXPECT_EQ(atCap.exit, 1) << "64 MiB of zero bytes open, and hold no section";
    EXPECT_TRUE(atCap.err.empty()) << atCap.err;
}

// The counterpart of Reader for commands that write a file; the expected status is in the tests,
// as it is the same for both commands.
struct Writer {
    const char* name;
    std::vector<const char*> arguments; // "T" stands for the file to write, "J" for a JSON file
};

void PrintTo(const Writer& w, std::ostream* os) {
    *os << w.name;
}

// A free function and not only a method, so that a test can change the resulting list before
// running it.
std::vector<std::string> Expand(const Writer& w, const std::string& target, const std::string& json) {
    std::vector<std::string> arguments;
    for (const char* a : w.arguments)
        arguments.push_back(a == std::string("T") ? target : a == std::string("J") ? json : std::string(a));
    return arguments;
}

// Joins the files of FileIo with one Writer row per run; JSON input is the a.json that SetUp()
// wrote.
class WritingCommand : public FileIo, public testing::WithParamInterface<Writer> {
protected:
    std::vector<std::string> Arguments(const std::string& target) const {
        return Expand(GetParam(), target, At("a.json"));
    }
};

TEST_P(WritingCommand, NeverReplacesAPipeOrADevice) {
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0666), 0);
    ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0755), 0);
    std::vector<std::string> targets{"pipe", "sub"};
    // Creating a device node needs privilege, so this target joins the list only if mknod()
    // succeeds. Major 1 and minor 3 are the numbers of /dev/null on Linux.
    if (::mknod((folder / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) targets.push_back("null");
    for (const std::string& name : targets) {
        struct stat before {};
        // lstat() looks at the entry itself, not at what a link points to, so a target replaced by
        // a link would show up too.
        ASSERT_EQ(::lstat((folder / name).c_str(), &before), 0);
        const auto report = BoundedRun(Arguments(folder / name));
        ASSERT_TRUE(report) << name << ": did not end";
        // The command lines carry --force, and the refusal still holds: force replaces regular
        // files only.
        EXPECT_EQ(*report, "1\nlirvctl " + std::string(GetParam().arguments[0]) + ": " + folder / name +
                               " is not a regular file; nothing written\n");
        struct stat after {};
        ASSERT_EQ(::lstat((folder / name).c_str(), &after), 0);
        // st_mode includes the file type as well as the permissions, so a pipe turned into a
        // regular file would differ here; st_rdev does the same for the device's identity.
        EXPECT_EQ(after.st_mode, before.st_mode) << name;
        EXPECT_EQ(after.st_rdev, before.st_rdev) << name;
    }
}

// The old file stays byte for byte; no temporary file is left; nothing claims to be written.
TEST_P(WritingCommand, FullDiskKeepsTheOldFileAndSaysWhy) {
    if (::geteuid() != 0)
        GTEST_SKIP()
            << "mounting a small file system needs root; FileSizeLimitKeepsTheOldFile runs the same path";
    const filetest::SmallTmpfs disk(64 * 1024);
    ASSERT_TRUE(disk.mounted()) << disk.error();
    // Four bytes differ from the defaults while the length stays the same, so a file silently
    // overwritten with defaults would not pass the byte comparison below.
    const std::string old = DefaultsFile().replace(20, 4, "old!");
    ASSERT_TRUE(WriteBytes(disk / "full.lcfg", old));
    // The old file has to be stored first, as afterwards there is no room left for it.
    ASSERT_TRUE(disk.Fill());
    const Outcome r = RunInProcess(Arguments(disk / "full.lcfg"));
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, "lirvctl " + std::string(GetParam().arguments[0]) + ": cannot write " +
                         disk / "full.lcfg" + ": No space left on device; nothing written\n");
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(ReadBytes(disk / "full.lcfg"), old);
    // filler is what used up the space. A third name would be a temporary file that the failed
    // write left behind.
    EXPECT_EQ(Entries(disk.path()), (std::vector<std::string>{"filler", "full.lcfg"}));
}

TEST_P(WritingCommand, FileSizeLimitKeepsTheOldFile) {
    const std::string old = "previous";
    ASSERT_TRUE(WriteBytes(folder / "limited.lcfg", old));
    // Declared outside the block so that the result outlives the limit.
    Outcome r{};
    {
        // The limit holds only inside this block and is lower than the size of a configuration
        // file. The eight bytes of the old file were written before it took effect, and the checks
        // run after it is gone.
        const filetest::FileSizeLimit limit(3000);
        r = RunInProcess(Arguments(folder / "limited.lcfg"));
    }
    EXPECT_EQ(r.exit, 1);
    EXPECT_TRUE(EndsWith(r.err, ": File too large; nothing written\n")) << r.err;
    EXPECT_EQ(ReadBytes(folder / "limited.lcfg"), old);
    EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"a.json", "good.lcfg", "limited.lcfg"}));
}

TEST_P(WritingCommand, RootKeepsTheOwnerGroupAndModeOfTheFileItReplaces) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    const std::string path = folder / "theirs.lcfg";
    ASSERT_TRUE(WriteBytes(path, "old"));
    // The owner is set before the mode because chown() may clear the set-id bits.
    ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
    ASSERT_EQ(::chmod(path.c_str(), 02640), 0);
    const Outcome r = RunInProcess(Arguments(path));
    ASSERT_EQ(r.exit, 0) << r.err;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
    // The mask drops the file type and keeps the permissions with the set-id and sticky bits;
    // 02640 is set-group-id, read and write for the owner, and read for the group.
    EXPECT_EQ(st.st_mode & 07777, 02640u);
    // The old content was three bytes long, so the full size shows that the file was really
    // replaced and did not just keep its attributes.
    EXPECT_EQ(ReadBytes(path)->size(), ConfigFileSize);
}

// The name is the bytes given, and the report shows a byte that is not UTF-8 as its code.
TEST_P(WritingCommand, WritesExactlyTheNameGiven) {
    // The byte 0xFE does not occur in valid UTF-8. The escape ends at the dot, which is no
    // hexadecimal digit.
    const std::string name = "out\xFE.lcfg";
    const Outcome r = RunInProcess(Arguments(folder / name));
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(EndsWith(r.out, folder.path() + "/out\\xFE.lcfg: " + std::to_string(ConfigFileSize) +
                                    " bytes written\n"))
        << r.out;
    // The folder holds the raw byte, while the report above shows it as four printable characters.
    EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"a.json", "good.lcfg", name}));
    EXPECT_EQ(ReadBytes(folder / name)->size(), ConfigFileSize);

    std::vector<std::string> withoutForce = Expand(GetParam(), At(name), At("a.json"));
    // Removes --force, which stands right after the command in both Writer rows; a new row has to
    // keep it there for this test to work.
    withoutForce.erase(withoutForce.begin() + 1);
    // The first run created the file, so without the option the same command must now refuse.
    const Outcome refused = RunInProcess(withoutForce);
    EXPECT_EQ(refused.exit, 1);
    EXPECT_TRUE(EndsWith(refused.err, "/out\\xFE.lcfg exists; nothing written; --force replaces it\n"))
        << refused.err;
}

// import takes its JSON source before the target, whereas new has only a target.
INSTANTIATE_TEST_SUITE_P(Commands, WritingCommand,
                         testing::Values(Writer{"new", {"new", "--force", "T"}},
                                         Writer{"import", {"import", "--force", "J", "T"}}),
                         [](const testing::TestParamInfo<Writer>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FileIo, EveryReaderTakesANameThatIsNotUtf8) {
    const std::string name = "in\xFF.lcfg";
    ASSERT_TRUE(WriteBytes(folder / name, DefaultsFile()));
    ASSERT_TRUE(WriteBytes(folder / "j\xFF.json", R"({"BFST": {"fsti": 10}})"));
    // The diff compares two files with the same bytes, and the JSON value needs no clamping, so
    // status 0 is right for each of these runs.
    const std::vector<std::string> runs[] = {{"export", At(name)},
                                             {"show", At(name)},
                                             {"diff", At(name), At("good.lcfg")},
                                             {"check", At(name)},
                                             {"import", At("j\xFF.json"), At("made.lcfg")}};
    for (const std::vector<std::string>& arguments : runs) {
        const Outcome r = RunInProcess(arguments);
        EXPECT_EQ(r.exit, 0) << Join(arguments) << ": " << r.err;
    }
    // The name has to be escaped in the message for a failed open as well, not just in success
    // reports.
    const Outcome missing = RunInProcess({"show", At("none\xFF.lcfg")});
    EXPECT_EQ(missing.err,
              "lirvctl show: cannot open " + folder.path() + "/none\\xFF.lcfg: No such file or directory\n");
}

#ifdef LIRVCTL_BINARY
// Exit status and standard output of the real program, given raw argument bytes, with the locale
// variables of `environment` only ("NAME=value") and called as `program`.
std::optional<std::string> RunProgram(const std::vector<std::string>& arguments,
                                      const std::vector<std::string>& environment = {},
                                      const std::string& program = LIRVCTL_BINARY) {
    return RunBounded(20, [&] {
        // Error messages go into this pipe too, so the tests find them in the same text as normal
        // output.
        int out[2];
        if (::pipe(out) != 0) return std::string("no pipe");
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(out[1], STDERR_FILENO);
            // With no settings given, the program inherits the test's environment unchanged.
            // Otherwise the locale variables are cleared first, so that those of the machine
            // cannot decide the result. This happens after the fork and does not touch the test
            // process.
            if (!environment.empty()) {
                for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LOCPATH"})
                    ::unsetenv(name);
                // putenv() stores the pointer and does not copy the text, so the strings must live
                // until execv(); they belong to the caller's vector and do.
                for (const std::string& setting : environment)
                    ::putenv(const_cast<char*>(setting.c_str()));
            }
            // The path given is also the program's own name in argv[0], which lets a test call it
            // through a link.
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : arguments)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        std::string text;
        char block[4096];
        ssize_t got = 0;
        // Reading until the end comes before waitpid(): a program that writes more than the pipe
        // holds would otherwise wait for a reader while the parent waits for it.
        while ((got = ::read(out[0], block, sizeof block)) > 0)
            text.append(block, static_cast<size_t>(got));
        int status = 0;
        ::waitpid(child, &status, 0);
        // Any end by a signal is reported as 128, whichever signal it was.
        return std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128) + "\n" + text;
    });
}

TEST_F(FileIo, TheProgramPassesArgvBytesThrough) {
    const std::string name = folder / "out\xFE.lcfg";
    const auto created = RunProgram({"new", name});
    ASSERT_TRUE(created);
    // The file does not exist yet, so new works here without --force.
    EXPECT_EQ(*created, "0\n" + folder.path() + "/out\\xFE.lcfg: " + std::to_string(ConfigFileSize) +
                            " bytes written\n");
    EXPECT_EQ(ReadBytes(name), DefaultsFile());
    // These three bytes are the UTF-8 form of the replacement character, which a lossy conversion
    // would put in place of 0xFE. ReadBytes() gives no value when there is no such file.
    EXPECT_FALSE(ReadBytes(folder / "out\xEF\xBF\xBD.lcfg")) << "the name was re-encoded";

    const auto exported = RunProgram({"export", name});
    ASSERT_TRUE(exported);
    // Three characters cover status 0, the line end and the opening brace of the JSON.
    EXPECT_EQ(exported->substr(0, 3), "0\n{") << *exported;

    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const auto piped = RunProgram({"show", folder / "pipe"});
    ASSERT_TRUE(piped) << "show on a pipe did not end";
    EXPECT_EQ(*piped, "1\nlirvctl show: " + folder / "pipe" + " is not a regular file\n");
}
// The C library's locale comes from the environment, as for any program: system error texts are in
// the user's language. A real ru_RU.UTF-8 is built for the test (localedef, from the locales package).
TEST_F(FileIo, TheProgramSpeaksTheLanguageOfItsLocale) {
    const std::string locales = folder / "locales";
    ASSERT_EQ(::mkdir(locales.c_str(), 0700), 0);
    // The slash in the output path makes localedef write a directory there, so the system's own
    // locales stay untouched.
    const std::string build = "localedef -i ru_RU -f UTF-8 '" + locales + "/ru_RU.UTF-8' 2>&1";
    ASSERT_EQ(std::system(build.c_str()), 0) << "localedef (package locales) could not build ru_RU.UTF-8";
    const std::string missing = folder / "none.lcfg";
    // Only the system's reason is translated; the program's own words around it stay English.
    const std::string russian =
        "1\nlirvctl show: cannot open " + missing + ": Нет такого файла или каталога\n";
    const std::string english = "1\nlirvctl show: cannot open " + missing + ": No such file or directory\n";
    // LOCPATH points to the locale just built. The rows then show the usual precedence: LC_ALL
    // wins over LANG in both directions, and LANG decides when LC_ALL is not set.
    const struct {
        std::vector<std::string> environment;
        // A reference to one of the two texts above, which outlive the table.
        const std::string& expected;
    } cases[] = {
        {{"LOCPATH=" + locales, "LANG=ru_RU.UTF-8"}, russian},
        {{"LOCPATH=" + locales, "LC_ALL=ru_RU.UTF-8", "LANG=C"}, russian},
        {{"LOCPATH=" + locales, "LANG=ru_RU.UTF-8", "LC_ALL=C"}, english},
        {{"LOCPATH=" + locales, "LANG=C.UTF-8"}, english},
    };
    for (const auto& c : cases) {
        const auto shown = RunProgram({"show", missing}, c.environment);
        ASSERT_TRUE(shown);
        // The label is the second setting, since the first is the same LOCPATH in each row; a new
        // row needs at least two settings.
        EXPECT_EQ(*shown, c.expected) << c.environment[1];
    }
}

// The command line as the program gets it: a toolkit's debugger option is an option like any other,
// and a program path with a blank in it does not leak into a command's usage line.
TEST_F(FileIo, TheProgramReadsItsCommandLineAsBefore) {
    const std::string spaced = folder / "a b";
    ASSERT_EQ(::mkdir(spaced.c_str(), 0700), 0);
    // Starting the program through this link puts a path with a blank into argv[0].
    ASSERT_EQ(::symlink(LIRVCTL_BINARY, (spaced + "/lirvctl").c_str()), 0);
    // After a single dash the word is read as a row of one-letter options, which is why the
    // message lists q, m, l and so on. The usage lines must name the command as lirvctl, whatever
    // path it was called by.
    const struct {
        std::vector<std::string> arguments;
        std::string program;
        std::string expectedStart;
    } cases[] = {
        {{"-qmljsdebugger=port:1", "--version"},
         LIRVCTL_BINARY,
         "2\nlirvctl: Unknown options: q, m, l, j, s"},
        {{"--version", "-qmljsdebugger", "port:1"},
         LIRVCTL_BINARY,
         "2\nlirvctl: Unknown options: q, m, l, j, s"},
        {{"export", "-qmljsdebugger=1", "a"}, LIRVCTL_BINARY, "2\nlirvctl export: Unknown options: q, m, l"},
        {{"export", "--help"}, spaced + "/lirvctl", "0\nUsage: lirvctl export [options] FILE\n"},
        {{"diff", "--help"}, spaced + "/lirvctl", "0\nUsage: lirvctl diff [options] A B\n"},
    };
    for (const auto& c : cases) {
        const auto shown = RunProgram(c.arguments, {}, c.program);
        ASSERT_TRUE(shown);
        // Only the start is compared, so the rest of the option list or the help text may change.
        EXPECT_EQ(shown->substr(0, c.expectedStart.size()), c.expectedStart) << c.arguments[0] << *shown;
    }
}
// Wherever the option stands, and after "--", export prints the same bytes of any file.
TEST_F(FileIo, TheProgramExportsTheSameWhereverTheOptionStands) {
    std::string random(ConfigFileSize, '\0');
    // A fixed start value gives the same bytes in every run, so a failure can be repeated. The
    // arithmetic wraps at 32 bits, and the shift takes the top byte because the low bits of such a
    // generator repeat after short periods.
    uint32_t state = 15;
    for (char& c : random)
        c = static_cast<char>((state = state * 1103515245 + 12345) >> 24);
    std::string damaged = DefaultsFile();
    // Changes bytes 7, 104, 201 and so on. The mask is not zero, so each byte touched really gets
    // another value.
    for (size_t i = 7; i < damaged.size(); i += 97)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    // Besides a good file there are random bytes, scattered damage, a file cut to 3000 bytes and
    // an empty one. Export is expected to answer each with status 0 and a JSON text.
    const std::pair<std::string, std::string> files[] = {
        {"good.lcfg", DefaultsFile()},
        {"random.lcfg", random},
        {"damaged.lcfg", damaged},
        {"cut\xFF.lcfg", DefaultsFile().substr(0, 3000)},
        {"empty.lcfg", ""},
    };
    for (const auto& [name, bytes] : files) {
        const std::string path = folder / name;
        ASSERT_TRUE(WriteBytes(path, bytes));
        // Both command lines of a pair must print the same. The second always puts "--" before the
        // path; the last two pairs differ only in whether the option precedes the path.
        const struct {
            std::vector<std::string> quick, full;
        } calls[] = {
            {{"export", path}, {"export", "--", path}},
            {{"export", path, "--with-secrets"}, {"export", "--with-secrets", "--", path}},
            {{"export", "--with-secrets", path}, {"export", "--with-secrets", "--", path}},
        };
        for (const auto& call : calls) {
            const auto quick = RunProgram(call.quick);
            const auto full = RunProgram(call.full);
            ASSERT_TRUE(quick && full);
            // Without this check two runs that fail in the same way would pass the comparison that
            // follows.
            EXPECT_EQ(quick->substr(0, 3), "0\n{") << name << *quick;
            EXPECT_EQ(*quick, *full) << name;
        }
    }
}

// How a run of the real program ended, and what it wrote on its error stream.
struct Ended {
    int exit = -1;   // the exit status, or -1 when a signal ended it
    int signal = 0;  // the signal that ended it
    std::string err; // the error stream
};

// Where the program's streams go and what bounds it runs under.
struct Wiring {
    // A command that reads this default input meets its end at once.
    std::string input = "/dev/null";
    std::string output = "/dev/null"; // "" for a pipe that nobody reads
    // An ignored signal stays ignored across execv(), so the program starts with it ignored. When
    // this is false the default action is set explicitly, since the test process might itself be
    // ignoring the signal.
    bool ignorePipeSignal = false;
    rlim_t addressSpace = RLIM_INFINITY;
    rlim_t cpuSeconds = RLIM_INFINITY;
};

// Runs the real program with separate streams and limits, and captures the error stream only. The
// result crosses from the bounded child process as text and is parsed back into an Ended here.
std::optional<Ended> RunWired(const std::vector<std::string>& arguments, const Wiring& wiring) {
    const auto report = RunBounded(60, [&] {
        int err[2];
        if (::pipe(err) != 0) return std::string("no pipe");
        // -1 marks that no closed pipe was asked for, which the parent checks before closing its
        // end.
        int closed[2] = {-1, -1};
        // The read end is closed before the fork, so neither process holds one and the program's
        // first write meets a pipe without a reader.
        if (wiring.output.empty()) {
            if (::pipe(closed) != 0) return std::string("no pipe");
            ::close(closed[0]); // nobody will ever read
        }
        const pid_t child = ::fork();
        if (child == 0) {
            const int in = ::open(wiring.input.c_str(), O_RDONLY);
            const int out = wiring.output.empty()
                                ? closed[1]
                                : ::open(wiring.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // 125, 126 and 127 are failures of this setup. They lie apart from the statuses 0, 1
            // and 2 that the tests expect of the program itself.
            if (in < 0 || out < 0) ::_exit(126);
            ::dup2(in, STDIN_FILENO);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            ::signal(SIGPIPE, wiring.ignorePipeSignal ? SIG_IGN : SIG_DFL);
            // Set in the child just before execv(), which keeps limits in force, so they bind the
            // program and not the test. Soft and hard limit are equal, so the program cannot raise
            // them again without privilege.
            const rlimit space{wiring.addressSpace, wiring.addressSpace};
            const rlimit cpu{wiring.cpuSeconds, wiring.cpuSeconds};
            if (::setrlimit(RLIMIT_AS, &space) != 0 || ::setrlimit(RLIMIT_CPU, &cpu) != 0) ::_exit(125);
            std::vector<char*> argv{const_cast<char*>(LIRVCTL_BINARY)};
            for (const std::string& a : arguments)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(LIRVCTL_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(err[1]);
        // The parent has no use for the write end; the child has its own copy.
        if (closed[1] >= 0) ::close(closed[1]);
        std::string text;
        char block[4096];
        ssize_t got = 0;
        while ((got = ::read(err[0], block, sizeof block)) > 0)
            text.append(block, static_cast<size_t>(got));
        int status = 0;
        ::waitpid(child, &status, 0);
        // The letter s tells a signal from an exit status: "s13" is an end by signal 13, while "1"
        // is exit status 1.
        const std::string how =
            WIFEXITED(status) ? std::to_string(WEXITSTATUS(status)) : "s" + std::to_string(WTERMSIG(status));
        return how + "\n" + text;
    });
    // The bounded run did not end in time, which callers report as a hang.
    if (!report) return std::nullopt;
    Ended ended;
    const size_t line = report->find('\n');
    const std::string how = report->substr(0, line);
    if (how[0] == 's')
        ended.signal = std::stoi(how.substr(1));
    else
        ended.exit = std::stoi(how);
    ended.err = report->substr(line + 1);
    return ended;
}

// A full device or disk under standard output: exit 1 and the system's reason, for every command.
TEST_F(FileIo, TheProgramReportsOutputItCouldNotWrite) {
    // One message in the text form that decode reads, so that the command has something to print.
    ASSERT_TRUE(WriteBytes(folder / "m.txt",
                           std::string("00 0200 01 04  0300 02 0301 00  "
                                       "000000000000000000000000000000000000000000000000000000000000\n")));
    // The commands that create a file use --force because each line may run twice on the same
    // made.lcfg. That file lies in the normal folder, so the output stream is the only thing that
    // cannot be written.
    const std::vector<std::string> runs[] = {{"export", At("good.lcfg")},
                                             {"export", "--with-secrets", At("good.lcfg")},
                                             {"show", At("good.lcfg")},
                                             {"check", At("good.lcfg")},
                                             {"decode", At("m.txt")},
                                             {"new", "--force", At("made.lcfg")},
                                             {"import", "--force", At("a.json"), At("made.lcfg")},
                                             {"--help"},
                                             {"show", "--help"}};
    const filetest::SmallTmpfs disk(64 * 1024);
    // Mounting may not be possible here; the runs on /dev/full take place in either case.
    const bool tmpfs = disk.mounted() && disk.Fill();
    for (const std::vector<std::string>& arguments : runs) {
        // A line that starts with an option has no command, so its error message begins with the
        // program's name alone.
        const std::string command = arguments[0][0] == '-' ? "lirvctl" : "lirvctl " + arguments[0];
        Wiring full;
        // Opening this device works, and each write to it fails for lack of space.
        full.output = "/dev/full";
        const auto ended = RunWired(arguments, full);
        ASSERT_TRUE(ended) << Join(arguments) << ": did not end";
        EXPECT_EQ(ended->exit, 1) << Join(arguments);
        EXPECT_EQ(ended->err, command + ": cannot write the output: No space left on device\n");
        if (!tmpfs) continue;
        Wiring filled;
        // The file itself can still be created on the filled disk, and the failure comes with the
        // data. If the open failed, the child would exit with 126 instead of 1.
        filled.output = disk / "out.txt";
        const auto onDisk = RunWired(arguments, filled);
        ASSERT_TRUE(onDisk);
        EXPECT_EQ(onDisk->exit, 1) << Join(arguments);
        EXPECT_EQ(onDisk->err, command + ": cannot write the output: No space left on device\n");
    }
    // Skipping comes after the loop, so the checks on /dev/full have already counted.
    if (!tmpfs)
        GTEST_SKIP() << "no small tmpfs could be mounted (" << disk.error() << "); /dev/full was tried";
}

// A lost error stream fails the run too, though nothing can say so.
TEST_F(FileIo, TheProgramFailsWhenItsErrorsCannotBeWritten) {
    // The value 0 lies below the permitted range, so the import succeeds but has a warning to
    // write. Without a message there would be no lost error stream to notice.
    ASSERT_TRUE(WriteBytes(folder / "notes.json", R"({"BFST": {"fsti": 0}})"));
    // First the same import with a working error stream, to show that status 1 below comes from
    // the lost message and not from the input.
    const auto normal = RunWired({"import", "--force", At("notes.json"), At("made.lcfg")}, {});
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->exit, 0);
    EXPECT_EQ(normal->err, "lirvctl import: BFST fsti: 0 clamped to 1\n");
    // Standard error on /dev/full: run through a shell so that the redirection is the child's own.
    const std::string command = std::string("'") + LIRVCTL_BINARY + "' import --force '" + At("notes.json") +
                                "' '" + At("made.lcfg") + "' >/dev/null 2>/dev/full";
    // system() returns a wait status, which has to be unpacked before it can be compared.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

// A reader that stops reading ends the program as it always has: the pipe's signal, or with the
// signal ignored, no message and the command's own status.
TEST_F(FileIo, TheProgramEndsQuietlyOnAClosedPipe) {
    Wiring pipe;
    // The empty name asks RunWired() for a pipe whose read end is already closed.
    pipe.output = "";
    const auto killed = RunWired({"show", At("good.lcfg")}, pipe);
    ASSERT_TRUE(killed);
    EXPECT_EQ(killed->signal, SIGPIPE);
    EXPECT_EQ(killed->err, "");
    // With the signal ignored, the write fails with an error instead. Unlike on a full device,
    // that failure is neither reported nor turned into status 1.
    pipe.ignorePipeSignal = true;
    const auto ignored = RunWired({"show", At("good.lcfg")}, pipe);
    ASSERT_TRUE(ignored);
    EXPECT_EQ(ignored->exit, 0);
    EXPECT_EQ(ignored->err, "");
}

// Any input up to its cap, and endless standard input, within 256 MiB of address space and 2 s of
// processor time: the limits end the program if it takes more, and then the test fails.
TEST_F(FileIo, DecodeAndImportDoBoundedWorkOnAnyInput) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space; the plain build holds the limits";
#endif
    const std::string message =
        "00 0200 01 04  0300 02 0301 00  000000000000000000000000000000000000000000000000000000000000\n";
    // Repeats a valid message for as long as another whole copy still fits within the limit, so
    // the file is nearly as large as decode accepts.
    std::string messages;
    while (messages.size() + message.size() <= MaxDecodeBytes)
        messages += message;
    // Three bytes per line, none of them a valid message, which gives about a third of the limit
    // in faulty lines.
    std::string junk;
    while (junk.size() + 3 <= MaxDecodeBytes)
        junk += "zz\n";
    // Arrays opened and never closed, up to two bytes below the limit. A parser that calls itself
    // for each level would run out of stack on this.
    std::string nested = "{\"BTCH\": ";
    while (nested.size() + 2 < MaxImportBytes)
        nested += "[";
    // Many different keys in one object, which would expose a search that goes through all earlier
    // keys for each new one. The last key has no comma after it, so the text is well formed.
    std::string keys = "{\"BTCH\": {";
    for (int i = 0; keys.size() + 16 < MaxImportBytes; ++i)
        keys += "\"k" + std::to_string(i) + "\": 1, ";
    keys += "\"k\": 1}}";
    // Two braces and MaxImportBytes - 2 blanks come to exactly the limit. It is a valid empty
    // object, so the import succeeds.
    std::string blanks = "{" + std::string(MaxImportBytes - 2, ' ') + "}";
    // 19 characters stand before the long value and 3 after it, so the text ends up two bytes
    // below the limit.
    std::string strings = "{\"BMQT\": {\"mqsr\": \"" + std::string(MaxImportBytes - 24, 'x') + "\"}}";
    ASSERT_TRUE(WriteBytes(folder / "messages.txt", messages));
    ASSERT_TRUE(WriteBytes(folder / "junk.txt", junk));
    ASSERT_TRUE(WriteBytes(folder / "nested.json", nested));
    ASSERT_TRUE(WriteBytes(folder / "keys.json", keys));
    ASSERT_TRUE(WriteBytes(folder / "blanks.json", blanks));
    ASSERT_TRUE(WriteBytes(folder / "strings.json", strings));
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        int exit;
        // Junk input gives MaxErrorLines lines and one more, however many faulty lines it holds,
        // so the error output is bounded too. The other failures need a single line.
        size_t errorLines;
    } cases[] = {
        {{"decode", At("messages.txt")}, "/dev/null", 0, 0},
        {{"decode", At("junk.txt")}, "/dev/null", 2, MaxErrorLines + 1},
        {{"decode"}, "/dev/zero", 2, 1},
        {{"decode", "-"}, At("junk.txt"), 2, MaxErrorLines + 1},
        {{"import", "--force", At("nested.json"), At("out.lcfg")}, "/dev/null", 1, 1},
        {{"import", "--force", At("keys.json"), At("out.lcfg")}, "/dev/null", 1, 1},
        {{"import", "--force", At("strings.json"), At("out.lcfg")}, "/dev/null", 1, 1},
        {{"import", "--force", At("blanks.json"), At("out.lcfg")}, "/dev/null", 0, 0},
        {{"import", "--force", "-", At("out.lcfg")}, "/dev/zero", 1, 1},
    };
    for (const auto& c : cases) {
        Wiring bounded;
        bounded.input = c.input;
        // 256 shifted by 20 bits is 268435456 bytes, or 256 MiB.
        bounded.addressSpace = rlim_t{256} << 20;
        bounded.cpuSeconds = 2;
        const auto ended = RunWired(c.arguments, bounded);
        ASSERT_TRUE(ended) << Join(c.arguments) << ": did not end";
        // A run that exceeds its processor time is ended by a signal, and so is one that aborts
        // when memory runs out; this tells them from an ordinary refusal.
        EXPECT_EQ(ended->signal, 0) << Join(c.arguments) << ": ended by a signal";
        EXPECT_EQ(ended->exit, c.exit) << Join(c.arguments) << "\n" << ended->err;
        // Counts line ends, so each message has to finish its line to be counted.
        EXPECT_EQ(static_cast<size_t>(std::count(ended->err.begin(), ended->err.end(), '\n')), c.errorLines)
            << Join(c.arguments) << "\n"
            << ended->err.substr(0, 2000);
    }
}
#endif

} // namespace

#endif
