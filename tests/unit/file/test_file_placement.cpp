// How a finished file takes its name: never over anything without Replace, no temporary left by a
// writer that a signal ends, a folder that cannot be read, and links that other users made in shared
// folders. Real files, real processes; strace holds a writer at a system call where a case needs it.
#if !defined(_WIN32)
#include "tests/unit/file/FileTestSupport.h"

#include "file/FileAccess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

using filetest::Entries;
using filetest::HeldChild;
using filetest::ReadBytes;
using filetest::RunBounded;
using filetest::TempFolder;
using filetest::WriteBytes;

std::span<const uint8_t> Span(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// A file's bytes for a comparison whose failure stays readable: the written bytes by a name.
std::string Held(const std::string& path);

bool StraceWorks() {
    return std::system("strace -qq -o /dev/null true >/dev/null 2>&1") == 0;
}

// The temporaries of a write are the same whatever the bytes; room enough that a write is not free.
const std::string Bytes = std::string("[BTCH]\r") + std::string(5127, '\x01');

std::string Held(const std::string& path) {
    const std::optional<std::string> bytes = ReadBytes(path);
    if (!bytes) return "(unreadable)";
    return *bytes == Bytes ? "(the bytes written)" : *bytes;
}

class PlacementTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.valid()); }
    void TearDown() override { UseNamedTemporariesOnly(false); }
    std::string At(const std::string& name) const { return folder / name; }
    TempFolder folder;
};

struct NewOnlyCase {
    const char* what;
    bool namedTemporary;
    const char* standing; // what stands at the name before the write: "" nothing, "file", "link", "dangling"
};

void PrintTo(const NewOnlyCase& c, std::ostream* os) {
    *os << c.what;
}

class NewOnlyWrite : public PlacementTest, public testing::WithParamInterface<NewOnlyCase> {};

// Anything at the name, a link or a dangling link included, is left as it is and reported.
TEST_P(NewOnlyWrite, ReplacesNothingThatStandsAtTheName) {
    UseNamedTemporariesOnly(GetParam().namedTemporary);
    const std::string standing = GetParam().standing;
    const std::string path = At("out.lcfg");
    ASSERT_TRUE(WriteBytes(At("other.lcfg"), "theirs"));
    if (standing == "file") {
        ASSERT_TRUE(WriteBytes(path, "theirs"));
    }
    if (standing == "link") {
        ASSERT_EQ(::symlink("other.lcfg", path.c_str()), 0);
    }
    if (standing == "dangling") {
        ASSERT_EQ(::symlink("nowhere.lcfg", path.c_str()), 0);
    }
    const std::vector<std::string> before = Entries(folder.path());

    const WriteOutcome written = StoreFile(FilePath(path), Span(Bytes), Placement::NewOnly);
    if (standing.empty()) {
        ASSERT_EQ(written.status, WriteStatus::Written) << written.error;
        EXPECT_EQ(Held(path), "(the bytes written)");
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"other.lcfg", "out.lcfg"}));
        return;
    }
    EXPECT_EQ(written.status, WriteStatus::Exists);
    EXPECT_EQ(written.error, path + " exists; nothing written");
    EXPECT_EQ(Entries(folder.path()), before);
    EXPECT_EQ(Held(At("other.lcfg")), "theirs");
}

INSTANTIATE_TEST_SUITE_P(Cases, NewOnlyWrite,
                         testing::Values(NewOnlyCase{"UnnamedIntoNothing", false, ""},
                                         NewOnlyCase{"NamedIntoNothing", true, ""},
                                         NewOnlyCase{"UnnamedOverFile", false, "file"},
                                         NewOnlyCase{"NamedOverFile", true, "file"},
                                         NewOnlyCase{"UnnamedOverLink", false, "link"},
                                         NewOnlyCase{"NamedOverDanglingLink", true, "dangling"}),
                         [](const auto& info) { return std::string(info.param.what); });

// The check before the write only spares work: what decides is the placement, so a file that
// appears while the writer is held at its sync is never replaced.
struct RaceCase {
    const char* what;
    bool namedTemporary;
    Placement placement;
    const char* heldAt;
};

void PrintTo(const RaceCase& c, std::ostream* os) {
    *os << c.what;
}

class TargetAppearsMeanwhile : public PlacementTest, public testing::WithParamInterface<RaceCase> {};

TEST_P(TargetAppearsMeanwhile, OnlyReplaceReplacesIt) {
    if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
    const RaceCase c = GetParam();
    const std::string path = At("raced.lcfg");
    HeldChild writer(c.heldAt, 700, [&] {
        UseNamedTemporariesOnly(c.namedTemporary);
        const WriteOutcome written = StoreFile(FilePath(path), Span(Bytes), c.placement);
        return written.status == WriteStatus::Written ? 0 : written.status == WriteStatus::Exists ? 10 : 20;
    });
    ASSERT_TRUE(writer.held()) << "the writer never reached " << c.heldAt;
    ASSERT_TRUE(WriteBytes(path, "the other writer's"));
    const int status = writer.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    if (c.placement == Placement::NewOnly) {
        EXPECT_EQ(WEXITSTATUS(status), 10);
        EXPECT_EQ(Held(path), "the other writer's");
    } else {
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(Held(path), "(the bytes written)");
    }
    EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"raced.lcfg"});
}

INSTANTIATE_TEST_SUITE_P(Cases, TargetAppearsMeanwhile,
                         testing::Values(RaceCase{"UnnamedNewOnly", false, Placement::NewOnly, "fsync"},
                                         RaceCase{"NamedNewOnly", true, Placement::NewOnly, "fsync"},
                                         RaceCase{"UnnamedReplace", false, Placement::Replace, "fsync"},
                                         RaceCase{"NamedReplace", true, Placement::Replace, "fsync"}),
                         [](const auto& info) { return std::string(info.param.what); });

// Many writers started together without Replace: one of each pair places its file, the other is told.
TEST_F(PlacementTest, OfTwoWritersStartedTogetherOneWins) {
    for (const bool named : {false, true}) {
        for (int pair = 0; pair < 25; ++pair) {
            const std::string path = At("pair" + std::to_string(pair) + (named ? "n" : "u"));
            std::vector<pid_t> writers;
            for (const char mark : {'a', 'b'}) {
                const pid_t pid = ::fork();
                if (pid == 0) {
                    UseNamedTemporariesOnly(named);
                    const std::string bytes(5134, mark);
                    const WriteOutcome w = StoreFile(FilePath(path), Span(bytes), Placement::NewOnly);
                    ::_exit(w.status == WriteStatus::Written ? 0 : w.status == WriteStatus::Exists ? 10 : 20);
                }
                writers.push_back(pid);
            }
            std::vector<int> exits;
            for (const pid_t pid : writers) {
                int status = 0;
                ::waitpid(pid, &status, 0);
                exits.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            }
            std::sort(exits.begin(), exits.end());
            ASSERT_EQ(exits, (std::vector<int>{0, 10})) << path;
            const auto kept = ReadBytes(path);
            ASSERT_TRUE(kept);
            EXPECT_TRUE(*kept == std::string(5134, 'a') || *kept == std::string(5134, 'b')) << path;
        }
    }
    EXPECT_EQ(Entries(folder.path()).size(), 50u); // the files, and no temporary beside them
}

struct SignalCase {
    const char* what;
    bool namedTemporary;
    Placement placement;
    bool existing; // a file stands at the name, which Replace replaces
    const char* heldAt;
    bool heldAfterTheCall; // held once the call has done its work, not before it
    int signal;
    bool placed; // the file had its name before the signal came
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.what;
}

class WriterEndedBySignal : public PlacementTest, public testing::WithParamInterface<SignalCase> {};

// The writer ends as the signal says, and the folder holds what it held: no temporary, the old file whole.
TEST_P(WriterEndedBySignal, LeavesNoTemporary) {
    if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
    const SignalCase c = GetParam();
    const std::string path = At("kept.lcfg");
    if (c.existing) {
        ASSERT_TRUE(WriteBytes(path, "old"));
    }
    const std::vector<std::string> before = Entries(folder.path());
    HeldChild writer(
        c.heldAt, 500,
        [&] {
            UseNamedTemporariesOnly(c.namedTemporary);
            StoreFile(FilePath(path), Span(Bytes), c.placement);
            return 0;
        },
        c.heldAfterTheCall);
    ASSERT_TRUE(writer.held()) << "the writer never reached " << c.heldAt;
    ASSERT_EQ(::kill(writer.pid(), c.signal), 0);
    const int status = writer.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    if (c.placed) {
        EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"kept.lcfg"});
        EXPECT_EQ(Held(path), "(the bytes written)");
    } else {
        EXPECT_EQ(Entries(folder.path()), before);
        if (c.existing) {
            EXPECT_EQ(Held(path), "old");
        }
    }
}

constexpr bool Unnamed = false, Named = true, New = false, Existing = true, Before = false, After = true,
               Left = false, Placed = true;

INSTANTIATE_TEST_SUITE_P(
    Cases, WriterEndedBySignal,
    testing::Values(
        SignalCase{"UnnamedNewAtSyncTerm", Unnamed, Placement::NewOnly, New, "fsync", Before, SIGTERM, Left},
        SignalCase{"NamedNewAtSyncTerm", Named, Placement::NewOnly, New, "fsync", Before, SIGTERM, Left},
        SignalCase{"NamedNewAtSyncInt", Named, Placement::NewOnly, New, "fsync", Before, SIGINT, Left},
        SignalCase{"NamedNewAtSyncHup", Named, Placement::NewOnly, New, "fsync", Before, SIGHUP, Left},
        SignalCase{"UnnamedReplaceAtSyncTerm", Unnamed, Placement::Replace, Existing, "fsync", Before,
                   SIGTERM, Left},
        SignalCase{"NamedReplaceAtSyncHup", Named, Placement::Replace, Existing, "fsync", Before, SIGHUP,
                   Left},
        // the unnamed file takes a name of its own for the rename over the old one
        SignalCase{"UnnamedReplaceOnceNamedTerm", Unnamed, Placement::Replace, Existing, "linkat", After,
                   SIGTERM, Left},
        // a signal at the rename comes after it: the new file is whole in place, nothing beside it
        SignalCase{"NamedNewAtPlacementTerm", Named, Placement::NewOnly, New, "renameat2", Before, SIGTERM,
                   Placed},
        SignalCase{"NamedReplaceAtRenameInt", Named, Placement::Replace, Existing,
                   "rename,renameat,renameat2", Before, SIGINT, Placed}),
    [](const auto& info) { return std::string(info.param.what); });

// A signal removes the temporary only while its name is still that file: a file another process put
// at that name meanwhile stays.
TEST_F(PlacementTest, SignalRemovesNoFileThatTookTheTemporarysName) {
    if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
    const std::string path = At("kept.lcfg");
    HeldChild writer("fsync", 500, [&] {
        UseNamedTemporariesOnly(true);
        StoreFile(FilePath(path), Span(Bytes), Placement::NewOnly);
        return 0;
    });
    ASSERT_TRUE(writer.held());
    const std::vector<std::string> named = Entries(folder.path());
    ASSERT_EQ(named.size(), 1u);
    const std::string temporary = At(named.front());
    ASSERT_EQ(::rename(temporary.c_str(), At("moved away").c_str()), 0);
    ASSERT_TRUE(WriteBytes(temporary, "someone else's"));
    ASSERT_EQ(::kill(writer.pid(), SIGTERM), 0);
    const int status = writer.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(Held(temporary), "someone else's");
}

// A program that handles a signal itself keeps its handler: the write leaves it as it was.
TEST_F(PlacementTest, SignalHandlersOfTheProgramStayItsOwn) {
    struct sigaction mine {
    }, previous{}, after{};
    mine.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGHUP, &mine, &previous), 0);
    UseNamedTemporariesOnly(true);
    EXPECT_EQ(StoreFile(FilePath(At("a.lcfg")), Span(Bytes), Placement::NewOnly).status,
              WriteStatus::Written);
    ::sigaction(SIGHUP, &previous, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
    struct sigaction term {};
    ::sigaction(SIGTERM, nullptr, &term);
    EXPECT_EQ(term.sa_handler, SIG_DFL);
}

// A folder renamed while the writer is held: the file lands in it under its new name, and nothing
// is left in either place.
TEST_F(PlacementTest, FolderRenamedDuringTheWriteKeepsNoTemporary) {
    if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
    for (const bool named : {false, true}) {
        const std::string from = At(named ? "named" : "unnamed");
        const std::string to = from + "-moved";
        ASSERT_EQ(::mkdir(from.c_str(), 0755), 0);
        ASSERT_TRUE(WriteBytes(from + "/f.lcfg", "old"));
        HeldChild writer("fsync", 500, [&] {
            UseNamedTemporariesOnly(named);
            return StoreFile(FilePath(from + "/f.lcfg"), Span(Bytes), Placement::Replace).status ==
                           WriteStatus::Written
                       ? 0
                       : 20;
        });
        ASSERT_TRUE(writer.held());
        ASSERT_EQ(::rename(from.c_str(), to.c_str()), 0);
        const int status = writer.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << named;
        EXPECT_EQ(Entries(to), std::vector<std::string>{"f.lcfg"}) << named;
        EXPECT_EQ(Held(to + "/f.lcfg"), "(the bytes written)");
    }
}

// A folder the writer may enter and write but not read cannot be synced: the file is written and in
// place, and that is a note, not a failure.
TEST_F(PlacementTest, FolderThatCannotBeReadIsWrittenWithANote) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    struct Case {
        Placement placement;
        bool named;
        bool existing;
    };
    for (const Case c : {Case{Placement::NewOnly, false, false}, Case{Placement::NewOnly, true, false},
                         Case{Placement::Replace, false, true}, Case{Placement::Replace, true, true}}) {
        const std::string dir =
            At("blind" + std::to_string(static_cast<int>(c.placement)) + (c.named ? "n" : "u"));
        ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
        if (c.existing) {
            ASSERT_TRUE(WriteBytes(dir + "/f.lcfg", "old"));
            ASSERT_EQ(::chmod((dir + "/f.lcfg").c_str(), 0666), 0);
        }
        ASSERT_EQ(::chmod(dir.c_str(), 0333), 0);
        const auto report = RunBounded(10, [&] {
            if (!filetest::BecomeNobody()) return std::string("cannot drop root");
            UseNamedTemporariesOnly(c.named);
            const WriteOutcome w = StoreFile(FilePath(dir + "/f.lcfg"), Span(Bytes), c.placement);
            return (w.status == WriteStatus::Written ? "written: " : "not written: " + w.error + ": ") +
                   w.note;
        });
        ASSERT_TRUE(report);
        EXPECT_EQ(*report, "written: " + dir +
                               "/f.lcfg was written, but its folder could not be synced: "
                               "Permission denied");
        ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
        EXPECT_EQ(Entries(dir), std::vector<std::string>{"f.lcfg"});
        EXPECT_EQ(Held(dir + "/f.lcfg"), "(the bytes written)");
    }
}

// The kernel's rule for links in sticky folders that everyone may write, applied whether
// fs.protected_symlinks is on or not: followed only when the link is the folder owner's or the
// writer's own.
struct SharedLinkCase {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner; // the writer is root
    bool followed;
};

void PrintTo(const SharedLinkCase& c, std::ostream* os) {
    *os << c.what;
}

class LinkInSharedFolder : public PlacementTest, public testing::WithParamInterface<SharedLinkCase> {};

TEST_P(LinkInSharedFolder, IsFollowedOnlyWhenTheKernelWould) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give links to other users";
    const SharedLinkCase c = GetParam();
    const std::string victim = At("victim.lcfg");
    ASSERT_TRUE(WriteBytes(victim, "root's own", 0644));
    const std::string shared = At("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    const std::string link = shared + "/planted.lcfg";
    ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

    const WriteOutcome written = StoreFile(FilePath(link), Span(Bytes), Placement::Replace);
    if (c.followed) {
        EXPECT_EQ(written.status, WriteStatus::Written) << written.error;
        EXPECT_EQ(Held(victim), "(the bytes written)");
    } else {
        EXPECT_EQ(written.status, WriteStatus::ForeignLink);
        EXPECT_EQ(written.error,
                  link + " is a link that another user made in a shared folder; nothing written");
        EXPECT_EQ(Held(victim), "root's own");
    }
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Entries(shared), std::vector<std::string>{"planted.lcfg"});
    EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"shared", "victim.lcfg"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkInSharedFolder,
                         testing::Values(SharedLinkCase{"AnotherUsersLinkInStickyWorldWritable", 01777, 0,
                                                        1234, false},
                                         SharedLinkCase{"AnotherUsersLinkInStickyWorldWritableOfAThirdUser",
                                                        01777, 4321, 1234, false},
                                         SharedLinkCase{"FolderOwnersLink", 01777, 4321, 4321, true},
                                         SharedLinkCase{"WritersOwnLink", 01777, 4321, 0, true},
                                         SharedLinkCase{"NotSticky", 0777, 0, 1234, true},
                                         SharedLinkCase{"StickyButOnlyGroupWritable", 01775, 0, 1234, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// A chain of links is judged link by link: a foreign one further on stops the write too.
TEST_F(PlacementTest, ForeignLinkFurtherDownAChainIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give links to other users";
    const std::string victim = At("victim.lcfg");
    ASSERT_TRUE(WriteBytes(victim, "root's own"));
    const std::string shared = At("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::symlink(victim.c_str(), (shared + "/theirs").c_str()), 0);
    ASSERT_EQ(::lchown((shared + "/theirs").c_str(), 1234, 1234), 0);
    ASSERT_EQ(::symlink("shared/theirs", At("mine.lcfg").c_str()), 0);
    const WriteOutcome written = StoreFile(FilePath(At("mine.lcfg")), Span(Bytes), Placement::Replace);
    EXPECT_EQ(written.status, WriteStatus::ForeignLink);
    EXPECT_EQ(Held(victim), "root's own");
}

} // namespace

#endif
