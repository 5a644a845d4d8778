// lirvctl's reading and writing on real files: pipes, devices, a full disk, owners, raw-byte names,
// in-process and through the real program.
// POSIX file types, owners and modes; Windows has its own cases in test_file_access_windows.cpp.
#if !defined(_WIN32)
#include "tests/unit/cli/CliTestSupport.h"
#include "tests/unit/file/FileTestSupport.h"

#include "cli/CommandSupport.h"
#include "file/Savetofile.h"

#include <gtest/gtest.h>

#include <sys/sysmacros.h>

namespace {

using filetest::Entries;
using filetest::ReadBytes;
using filetest::RunBounded;
using filetest::TempFolder;
using filetest::WriteBytes;

std::string DefaultsFile() {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    const std::vector<uint8_t> bytes = Savetofile(cfg);
    return std::string(bytes.begin(), bytes.end());
}

// An argument as main() makes it from the bytes of argv.
QString Arg(const std::string& bytes) {
    return ArgumentFromBytes(bytes.c_str());
}

// Exit status, then the error stream, of a run in a child process that a hang cannot outlive.
std::optional<std::string> BoundedRun(const QStringList& arguments, const std::string& input = {}) {
    return RunBounded(20, [&] {
        if (!input.empty()) {
            const int fd = ::open(input.c_str(), O_RDONLY);
            if (fd < 0 || ::dup2(fd, STDIN_FILENO) < 0) return std::string("cannot redirect");
        }
        const Outcome r = RunInProcess(arguments);
        return std::to_string(r.exit) + "\n" + r.err.toStdString();
    });
}

class FileIo : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override {
        ASSERT_TRUE(folder.valid());
        ASSERT_TRUE(WriteBytes(folder / "good.lcfg", DefaultsFile()));
        ASSERT_TRUE(WriteBytes(folder / "a.json", R"({"BFST": {"fsti": 10}})"));
    }
    QString At(const std::string& name) const { return Arg(folder / name); }

    TempFolder folder;
};

TEST(Arguments, FileNamesComeBackByteForByte) {
    for (const std::string bytes : {"plain.lcfg", "\xD0\xBA.lcfg", "out\xFE.lcfg", "\xFF",
                                    "\xF0\x9F\x98\x80 x", "\xC0\xAF", "\xED\xA0\x80", "a\xE2\x82"}) {
        const QString argument = ArgumentFromBytes(bytes.c_str());
        EXPECT_EQ(PathArgument(argument).native(), bytes);
        // Text that is UTF-8 is the text it spells.
        if (QString::fromUtf8(bytes).toUtf8().toStdString() == bytes) {
            EXPECT_EQ(argument, QString::fromUtf8(bytes)) << bytes;
        }
    }
}

struct Reader {
    const char* name;
    std::vector<const char*> arguments; // "T" stands for the file to read, "G" for a good one
    int exit;
};

void PrintTo(const Reader& r, std::ostream* os) {
    *os << r.name;
}

class ReadingCommand : public FileIo, public testing::WithParamInterface<Reader> {};

// Nothing waits on a pipe or reads a device without end; /dev/null is not an empty file.
TEST_P(ReadingCommand, RefusesWhatIsNotARegularFile) {
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    for (const std::string& target : {folder / "pipe", std::string("/dev/zero"), std::string("/dev/null")}) {
        QStringList arguments;
        for (const char* a : GetParam().arguments)
            arguments << (a == std::string("T")   ? Arg(target)
                          : a == std::string("G") ? At("good.lcfg")
                                                  : QString(a));
        const auto report = BoundedRun(arguments);
        ASSERT_TRUE(report) << GetParam().name << " " << target << ": did not end";
        EXPECT_EQ(*report, std::to_string(GetParam().exit) + "\nlirvctl " + GetParam().arguments[0] + ": " +
                               target + " is not a regular file\n");
    }
    EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"a.json", "good.lcfg", "pipe"}));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ReadingCommand,
    testing::Values(Reader{"export", {"export", "T"}, 1}, Reader{"show", {"show", "T"}, 1},
                    Reader{"diff_first", {"diff", "T", "G"}, 2}, Reader{"diff_second", {"diff", "G", "T"}, 2},
                    Reader{"decode", {"decode", "T"}, 2}, Reader{"check", {"check", "T"}, 2},
                    Reader{"send", {"send", "T"}, 1}, Reader{"import", {"import", "T", "out.lcfg"}, 1}),
    [](const testing::TestParamInfo<Reader>& info) { return std::string(info.param.name); });

TEST_F(FileIo, StandardInputWithoutEndIsRefusedAtTheCap) {
    const struct {
        QStringList arguments;
        int exit;
    } cases[] = {{{"decode"}, 2}, {{"decode", "-"}, 2}, {{"import", "-", At("out.lcfg")}, 1}};
    for (const auto& c : cases) {
        const auto report = BoundedRun(c.arguments, "/dev/zero");
        ASSERT_TRUE(report) << c.arguments.join(' ').toStdString() << ": did not end";
        EXPECT_EQ(*report, std::to_string(c.exit) + "\nlirvctl " + c.arguments[0].toStdString() +
                               ": the standard input is larger than 64 MiB\n");
    }
    EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"a.json", "good.lcfg"}));
}

TEST_F(FileIo, LargerThanTheCapIsRefusedAndTheCapItselfOpens) {
    ASSERT_TRUE(filetest::SparseFile(folder / "big.lcfg", static_cast<off_t>(MaxInputBytes) + 1));
    const Outcome over = RunInProcess({"show", At("big.lcfg")});
    EXPECT_EQ(over.exit, 1);
    EXPECT_EQ(over.err.toStdString(), "lirvctl show: " + folder / "big.lcfg" + " is larger than 64 MiB\n");
    ASSERT_TRUE(filetest::SparseFile(folder / "big.lcfg", static_cast<off_t>(MaxInputBytes)));
    const Outcome atCap = RunInProcess({"check", At("big.lcfg")});
    EXPECT_EQ(atCap.exit, 1) << "64 MiB of zero bytes open, and hold no section";
    EXPECT_TRUE(atCap.err.isEmpty()) << atCap.err.toStdString();
}

struct Writer {
    const char* name;
    std::vector<const char*> arguments; // "T" stands for the file to write, "J" for a JSON file
};

void PrintTo(const Writer& w, std::ostream* os) {
    *os << w.name;
}

QStringList Expand(const Writer& w, const QString& target, const QString& json) {
    QStringList arguments;
    for (const char* a : w.arguments)
        arguments << (a == std::string("T") ? target : a == std::string("J") ? json : QString(a));
    return arguments;
}

class WritingCommand : public FileIo, public testing::WithParamInterface<Writer> {
protected:
    QStringList Arguments(const std::string& target) const {
        return Expand(GetParam(), Arg(target), At("a.json"));
    }
};

TEST_P(WritingCommand, NeverReplacesAPipeOrADevice) {
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0666), 0);
    ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0755), 0);
    std::vector<std::string> targets{"pipe", "sub"};
    if (::mknod((folder / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) targets.push_back("null");
    for (const std::string& name : targets) {
        struct stat before {};
        ASSERT_EQ(::lstat((folder / name).c_str(), &before), 0);
        const auto report = BoundedRun(Arguments(folder / name));
        ASSERT_TRUE(report) << name << ": did not end";
        EXPECT_EQ(*report, "1\nlirvctl " + std::string(GetParam().arguments[0]) + ": " + folder / name +
                               " is not a regular file; nothing written\n");
        struct stat after {};
        ASSERT_EQ(::lstat((folder / name).c_str(), &after), 0);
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
    const std::string old = DefaultsFile().replace(20, 4, "old!");
    ASSERT_TRUE(WriteBytes(disk / "full.lcfg", old));
    ASSERT_TRUE(disk.Fill());
    const Outcome r = RunInProcess(Arguments(disk / "full.lcfg"));
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err.toStdString(), "lirvctl " + std::string(GetParam().arguments[0]) + ": cannot write " +
                                       disk / "full.lcfg" + ": No space left on device; nothing written\n");
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_EQ(ReadBytes(disk / "full.lcfg"), old);
    EXPECT_EQ(Entries(disk.path()), (std::vector<std::string>{"filler", "full.lcfg"}));
}

TEST_P(WritingCommand, FileSizeLimitKeepsTheOldFile) {
    const std::string old = "previous";
    ASSERT_TRUE(WriteBytes(folder / "limited.lcfg", old));
    Outcome r{};
    {
        const filetest::FileSizeLimit limit(3000);
        r = RunInProcess(Arguments(folder / "limited.lcfg"));
    }
    EXPECT_EQ(r.exit, 1);
    EXPECT_TRUE(r.err.endsWith(": File too large; nothing written\n")) << r.err.toStdString();
    EXPECT_EQ(ReadBytes(folder / "limited.lcfg"), old);
    EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"a.json", "good.lcfg", "limited.lcfg"}));
}

TEST_P(WritingCommand, RootKeepsTheOwnerGroupAndModeOfTheFileItReplaces) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    const std::string path = folder / "theirs.lcfg";
    ASSERT_TRUE(WriteBytes(path, "old"));
    ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
    ASSERT_EQ(::chmod(path.c_str(), 02640), 0);
    const Outcome r = RunInProcess(Arguments(path));
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
    EXPECT_EQ(st.st_mode & 07777, 02640u);
    EXPECT_EQ(ReadBytes(path)->size(), ConfigFileSize);
}

// The name is the bytes given, and the report shows a byte that is not UTF-8 as its code.
TEST_P(WritingCommand, WritesExactlyTheNameGiven) {
    const std::string name = "out\xFE.lcfg";
    const Outcome r = RunInProcess(Arguments(folder / name));
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith(QString::fromStdString(
        folder.path() + "/out\\xFE.lcfg: " + std::to_string(ConfigFileSize) + " bytes written\n")))
        << r.out.toStdString();
    EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"a.json", "good.lcfg", name}));
    EXPECT_EQ(ReadBytes(folder / name)->size(), ConfigFileSize);

    const Outcome refused = RunInProcess(Expand(GetParam(), At(name), At("a.json")).mid(0, 1) +
                                         Expand(GetParam(), At(name), At("a.json")).mid(2));
    EXPECT_EQ(refused.exit, 1);
    EXPECT_TRUE(refused.err.endsWith(
        QString::fromStdString("/out\\xFE.lcfg exists; nothing written; --force replaces it\n")))
        << refused.err.toStdString();
}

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
    const QStringList runs[] = {{"export", At(name)},
                                {"show", At(name)},
                                {"diff", At(name), At("good.lcfg")},
                                {"check", At(name)},
                                {"import", At("j\xFF.json"), At("made.lcfg")}};
    for (const QStringList& arguments : runs) {
        const Outcome r = RunInProcess(arguments);
        EXPECT_EQ(r.exit, 0) << arguments.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    const Outcome missing = RunInProcess({"show", At("none\xFF.lcfg")});
    EXPECT_EQ(missing.err.toStdString(),
              "lirvctl show: cannot open " + folder.path() + "/none\\xFF.lcfg: No such file or directory\n");
}

#ifdef LIRVCTL_BINARY
// Exit status and standard output of the real program, given raw argument bytes, with the locale
// variables of `environment` only ("NAME=value") and called as `program`.
std::optional<std::string> RunProgram(const std::vector<std::string>& arguments,
                                      const std::vector<std::string>& environment = {},
                                      const std::string& program = LIRVCTL_BINARY) {
    return RunBounded(20, [&] {
        int out[2];
        if (::pipe(out) != 0) return std::string("no pipe");
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(out[1], STDERR_FILENO);
            if (!environment.empty()) {
                for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LOCPATH"})
                    ::unsetenv(name);
                for (const std::string& setting : environment)
                    ::putenv(const_cast<char*>(setting.c_str()));
            }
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
        while ((got = ::read(out[0], block, sizeof block)) > 0)
            text.append(block, static_cast<size_t>(got));
        int status = 0;
        ::waitpid(child, &status, 0);
        return std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128) + "\n" + text;
    });
}

TEST_F(FileIo, TheProgramPassesArgvBytesThrough) {
    const std::string name = folder / "out\xFE.lcfg";
    const auto created = RunProgram({"new", name});
    ASSERT_TRUE(created);
    EXPECT_EQ(*created, "0\n" + folder.path() + "/out\\xFE.lcfg: " + std::to_string(ConfigFileSize) +
                            " bytes written\n");
    EXPECT_EQ(ReadBytes(name), DefaultsFile());
    EXPECT_FALSE(ReadBytes(folder / "out\xEF\xBF\xBD.lcfg")) << "the name was re-encoded";

    const auto exported = RunProgram({"export", name});
    ASSERT_TRUE(exported);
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
    const std::string build = "localedef -i ru_RU -f UTF-8 '" + locales + "/ru_RU.UTF-8' 2>&1";
    ASSERT_EQ(std::system(build.c_str()), 0) << "localedef (package locales) could not build ru_RU.UTF-8";
    const std::string missing = folder / "none.lcfg";
    const std::string russian =
        "1\nlirvctl show: cannot open " + missing + ": Нет такого файла или каталога\n";
    const std::string english = "1\nlirvctl show: cannot open " + missing + ": No such file or directory\n";
    const struct {
        std::vector<std::string> environment;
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
        EXPECT_EQ(*shown, c.expected) << c.environment[1];
    }
}

// The command line as the program gets it: Qt's debugger options are options like any other, and a
// program path with a blank in it does not leak into a command's usage line.
TEST_F(FileIo, TheProgramReadsItsCommandLineAsBefore) {
    const std::string spaced = folder / "a b";
    ASSERT_EQ(::mkdir(spaced.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(LIRVCTL_BINARY, (spaced + "/lirvctl").c_str()), 0);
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
        EXPECT_EQ(shown->substr(0, c.expectedStart.size()), c.expectedStart) << c.arguments[0] << *shown;
    }
}
// The program exports a file without Qt; the full program, which "--" sends it to, prints the same bytes.
TEST_F(FileIo, TheProgramExportsAsTheFullProgramDoes) {
    std::string random(ConfigFileSize, '\0');
    uint32_t state = 15;
    for (char& c : random)
        c = static_cast<char>((state = state * 1103515245 + 12345) >> 24);
    std::string damaged = DefaultsFile();
    for (size_t i = 7; i < damaged.size(); i += 97)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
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
            EXPECT_EQ(quick->substr(0, 3), "0\n{") << name << *quick;
            EXPECT_EQ(*quick, *full) << name;
        }
    }
}
#endif

} // namespace

#endif
