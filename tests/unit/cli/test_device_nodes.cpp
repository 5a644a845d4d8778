// The real lirvctl over stand-in hidraw nodes that open but are not HID devices: devices and send
// list them as candidates that cannot be opened and end normally.
#if !defined(_WIN32) && defined(LIRVCTL_BINARY)
#include "tests/unit/device/HidrawStandIns.h"
#include "tests/unit/file/FileTestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace {

using hidrawtest::Node;

// Exit status and output of the program run in a namespace with these nodes.
std::optional<std::string> RunOverNodes(const std::vector<Node>& nodes,
                                        const std::vector<std::string>& arguments) {
    // The nodes are put in place inside the bounded run, not in the test process. Setup errors
    // come back as text in place of a report, so a failed comparison prints them. Each return is a
    // std::string because a lambda without a stated return type must deduce one type.
    return filetest::RunBounded(20, [&] {
        if (const std::string error = hidrawtest::StandInNodes(nodes); !error.empty())
            return "no stand-in: " + error;
        // Both output streams share this pipe, so the report holds error messages along with
        // normal output.
        int out[2];
        if (::pipe(out) != 0) return std::string("no pipe");
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(out[1], STDERR_FILENO);
            // The pointers borrow the strings in arguments, which live until execv() replaces the
            // process; the list must end in a null pointer.
            std::vector<char*> argv{const_cast<char*>(LIRVCTL_BINARY)};
            for (const std::string& a : arguments)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(LIRVCTL_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        std::string text;
        char block[4096];
        ssize_t got = 0;
        // The read ends when no write end is open, hence the parent's close() above. Waiting for
        // the child before draining could hang both, once the pipe is full.
        while ((got = ::read(out[0], block, sizeof block)) > 0)
            text.append(block, static_cast<size_t>(got));
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string ended = WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                                  : WIFSIGNALED(status)
                                      ? "killed by signal " + std::to_string(WTERMSIG(status))
                                      : "ended otherwise";
        return ended + "\n" + text;
    });
}

TEST(DeviceNodes, DevicesListsANodeThatIsNoHidDeviceAsOneThatCannotBeOpened) {
    if (::geteuid() != 0) GTEST_SKIP() << "a private mount namespace needs root";
    // The order of the nodes decides their numbers: the null device becomes hidraw0 and the
    // regular file hidraw1. Each is refused for a different reason.
    const auto report = RunOverNodes({Node::NullDevice, Node::RegularFile}, {"devices"});
    ASSERT_TRUE(report);
    const std::string expected =
        "exit 1\n"
        "2 HID interfaces present, 2 with the controller's ids (vendor 0912, product a077)\n"
        "/dev/hidraw0  \"Unknown device\"  cannot be opened: '/dev/hidraw0' is not a HID device: "
        "Inappropriate ioctl for device\n"
        "/dev/hidraw1  \"Unknown device\"  cannot be opened: '/dev/hidraw1' is not a device\n";
    // Only the start is compared; whatever advice follows the candidates is left open.
    EXPECT_EQ(report->substr(0, expected.size()), expected) << *report;
}

TEST(DeviceNodes, SendOverANodeThatIsNoHidDeviceFailsWithoutCrashing) {
    if (::geteuid() != 0) GTEST_SKIP() << "a private mount namespace needs root";
    filetest::TempFolder folder;
    ASSERT_TRUE(folder.valid());
    const std::string file = folder / "column.lcfg";
    ASSERT_EQ(std::system(("'" LIRVCTL_BINARY "' new '" + file + "' >/dev/null").c_str()), 0);
    const auto report = RunOverNodes({Node::ZeroDevice}, {"send", file});
    ASSERT_TRUE(report);
    // Seven characters cover "exit 1" and its line end; a crash would read "killed by signal"
    // instead.
    EXPECT_EQ(report->substr(0, 7), "exit 1\n") << *report;
    EXPECT_NE(report->find("sent 42 messages, 0 accepted; not accepted: all\n"), std::string::npos)
        << *report;
}

} // namespace

#endif
