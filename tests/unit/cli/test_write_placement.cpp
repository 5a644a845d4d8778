// lirvctl new and import place their file without ever replacing one unless --force says so, leave
// no temporary when a signal ends them, and say what happened in folders they cannot read or that
// other users share: the real program, held by strace where a case needs a moment to act in.
#if !defined(_WIN32) && defined(LIRVCTL_BINARY)
#include "tests/unit/file/FileTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

using filetest::Entries;
using filetest::HeldChild;
using filetest::ReadBytes;
using filetest::TempFolder;
using filetest::WriteBytes;

bool StraceWorks() {
    return std::system("strace -qq -o /dev/null true >/dev/null 2>&1") == 0;
}

// Runs the program in the child of a HeldChild: its output goes to files in `capture`.
// `program`: the build's lirvctl, or for a run as nobody a copy that nobody may start (the build
// folder may lie under a folder only its owner can enter).
int ExecLirvctl(const std::vector<std::string>& arguments, const std::string& capture, bool asNobody = false,
                const char* program = LIRVCTL_BINARY) {
    const int out = ::open((capture + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open((capture + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) return 125;
    if (asNobody && !filetest::BecomeNobody()) return 124;
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program, argv.data());
    return 127;
}

class WritePlacement : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.valid());
        ASSERT_TRUE(capture.valid());
        ::chmod(capture.path().c_str(), 0777); // a run as nobody writes its output there
    }
    std::string At(const std::string& name) const { return folder / name; }
    std::string Err() const { return ReadBytes(capture / "err").value_or("(none)"); }
    std::string Out() const { return ReadBytes(capture / "out").value_or("(none)"); }

    // The program, unheld: its exit status.
    int Run(const std::vector<std::string>& arguments, bool asNobody = false) {
        const std::string program = asNobody ? ProgramNobodyMayStart() : std::string(LIRVCTL_BINARY);
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(20);
            ::_exit(ExecLirvctl(arguments, capture.path(), asNobody, program.c_str()));
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }

    // A copy of the program in a folder of its own that every user may enter (0755).
    std::string ProgramNobodyMayStart() {
        const std::string copy = tools / "lirvctl";
        if (!ReadBytes(copy)) {
            const std::optional<std::string> bytes = ReadBytes(LIRVCTL_BINARY);
            if (bytes) WriteBytes(copy, *bytes);
            ::chmod(copy.c_str(), 0755);
        }
        return copy;
    }

    TempFolder folder;
    TempFolder capture;
    TempFolder tools;
};

struct RaceCase {
    const char* what;
    std::vector<std::string> arguments; // "OUT" stands for the file the other writer makes meanwhile
    int exit;
    bool replaced;
};

void PrintTo(const RaceCase& c, std::ostream* os) {
    *os << c.what;
}

class TargetMadeWhileHeldAtSync : public WritePlacement, public testing::WithParamInterface<RaceCase> {};

TEST_P(TargetMadeWhileHeldAtSync, IsReplacedOnlyWithForce) {
    if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
    const RaceCase c = GetParam();
    const std::string out = At("out.lcfg");
    ASSERT_TRUE(WriteBytes(capture / "in.json", R"({"BFST": {"fsti": 10}})"));
    std::vector<std::string> arguments;
    for (const std::string& a : c.arguments)
        arguments.push_back(a == "OUT" ? out : a == "JSON" ? capture / "in.json" : a);
    HeldChild writer("fsync", 700, [&] { return ExecLirvctl(arguments, capture.path()); });
    ASSERT_TRUE(writer.held());
    ASSERT_TRUE(WriteBytes(out, "the other writer's"));
    const int status = writer.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), c.exit) << Err();
    if (c.replaced) {
        EXPECT_EQ(ReadBytes(out)->size(), 5134u);
        EXPECT_EQ(Err(), "");
    } else {
        EXPECT_EQ(ReadBytes(out), "the other writer's");
        EXPECT_EQ(Err(), "lirvctl " + c.arguments[0] + ": " + out +
                             " exists; nothing written; --force replaces it\n");
        EXPECT_EQ(Out(), "");
    }
    EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"out.lcfg"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetMadeWhileHeldAtSync,
    testing::Values(RaceCase{"New", {"new", "OUT"}, 1, false},
                    RaceCase{"Import", {"import", "JSON", "OUT"}, 1, false},
                    RaceCase{"NewWithForce", {"new", "--force", "OUT"}, 0, true},
                    RaceCase{"ImportWithForce", {"import", "--force", "JSON", "OUT"}, 0, true}),
    [](const auto& info) { return std::string(info.param.what); });

struct SignalCase {
    const char* what;
    bool existing;
    int signal;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.what;
}

class EndedWhileHeldAtSync : public WritePlacement, public testing::WithParamInterface<SignalCase> {};

TEST_P(EndedWhileHeldAtSync, LeavesTheFolderAsItWas) {
    if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
    const SignalCase c = GetParam();
    const std::string out = At("out.lcfg");
    if (c.existing) {
        ASSERT_TRUE(WriteBytes(out, "old"));
    }
    const std::vector<std::string> before = Entries(folder.path());
    HeldChild writer("fsync", 500, [&] { return ExecLirvctl({"new", "--force", out}, capture.path()); });
    ASSERT_TRUE(writer.held());
    ASSERT_EQ(::kill(writer.pid(), c.signal), 0);
    const int status = writer.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    EXPECT_EQ(Entries(folder.path()), before);
    if (c.existing) {
        EXPECT_EQ(ReadBytes(out), "old");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EndedWhileHeldAtSync,
                         testing::Values(SignalCase{"NewFileTerm", false, SIGTERM},
                                         SignalCase{"NewFileInt", false, SIGINT},
                                         SignalCase{"ReplacingHup", true, SIGHUP},
                                         SignalCase{"ReplacingTerm", true, SIGTERM}),
                         [](const auto& info) { return std::string(info.param.what); });

// A folder nobody may write and enter but not read: the file is written, said with a note, exit 0.
TEST_F(WritePlacement, FolderThatCannotBeReadIsWrittenAndSaidSo) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    const std::string blind = At("blind");
    ASSERT_EQ(::mkdir(blind.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(blind.c_str(), 0333), 0);
    for (const bool force : {false, true}) {
        const std::string out = blind + (force ? "/forced.lcfg" : "/new.lcfg");
        std::vector<std::string> arguments{"new", out};
        if (force) arguments.insert(arguments.begin() + 1, "--force");
        EXPECT_EQ(Run(arguments, true), 0) << Err();
        EXPECT_EQ(Err(), "lirvctl new: " + out +
                             " was written, but its folder could not be synced: Permission denied\n");
        EXPECT_EQ(Out(), out + ": 5134 bytes written\n");
        EXPECT_EQ(ReadBytes(out)->size(), 5134u);
    }
    ASSERT_EQ(::chmod(blind.c_str(), 0755), 0);
    EXPECT_EQ(Entries(blind), (std::vector<std::string>{"forced.lcfg", "new.lcfg"}));
}

// Root, with fs.protected_symlinks off or on, does not write through another user's link in /tmp-like
// folders: the file the link names stays as it is.
TEST_F(WritePlacement, AnotherUsersLinkInAStickyFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
    const std::string victim = At("victim.lcfg");
    ASSERT_TRUE(WriteBytes(victim, "root's own"));
    const std::string shared = At("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string link = shared + "/column.lcfg";
    ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    EXPECT_EQ(Run({"new", "--force", link}), 1);
    EXPECT_EQ(Err(), "lirvctl new: " + link +
                         " is a link that another user made in a shared folder; nothing written\n");
    EXPECT_EQ(ReadBytes(victim), "root's own");
    // without --force the link is a name that is taken, whoever made it
    EXPECT_EQ(Run({"new", link}), 1);
    EXPECT_EQ(Err(), "lirvctl new: " + link + " exists; nothing written; --force replaces it\n");
    EXPECT_EQ(ReadBytes(victim), "root's own");
}

} // namespace

#endif
