// What lirvctl does when its output cannot be written, and how much work any input can make it do.
#include "cli/CommandSupport.h"
#include "file/Writer.h"
#include "tests/unit/cli/CliTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Takes `room` bytes, then fails every write with `error`, as a full disk or a closed pipe does.
class FailingOutput : public TextOutput {
public:
    FailingOutput(size_t room, int error) : room_(room), error_(error) {}
    void write(std::string_view text) override {
        if (failure_ != 0) return;
        if (text.size() > room_) {
            failure_ = error_;
            return;
        }
        room_ -= text.size();
        text_ += text;
    }
    int failure() const override { return failure_; }
    const std::string& text() const { return text_; }

private:
    size_t room_;
    int error_;
    int failure_ = 0;
    std::string text_;
};

std::string DefaultsFile() {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    return TextOf(ConfigFileBytes(cfg));
}

class LostOutput : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteFileBytes(dir_.filePath("a.lcfg"), DefaultsFile()));
        DeviceConfig_t other = ProgramStartConfig();
        SetDefaults(other);
        other.BFST.fstk = 1005;
        ASSERT_TRUE(WriteFileBytes(dir_.filePath("b.lcfg"), TextOf(ConfigFileBytes(other))));
    }
    struct Run {
        int exit;
        std::string err;
    };
    Run run(std::vector<std::string> arguments, size_t room, int error) {
        FailingOutput out(room, error);
        StringOutput err;
        CommandIo io{out, err};
        const int exit = RunLirvctl(arguments, io);
        return {exit, err.text()};
    }
    std::string path(const std::string& name) const { return dir_.filePath(name); }
    TestFolder dir_;
};

// Whatever the command's own status, output that did not all arrive is a failure, and says why.
TEST_F(LostOutput, AFailedWriteEndsWithOneAndTheReason) {
    const struct {
        std::vector<std::string> arguments;
        std::string command; // as the message names it
    } cases[] = {
        {{"export", path("a.lcfg")}, "lirvctl export"},
        {{"show", "--with-secrets", path("a.lcfg")}, "lirvctl show"},
        {{"check", path("a.lcfg")}, "lirvctl check"},
        {{"diff", path("a.lcfg"), path("b.lcfg")}, "lirvctl diff"},
        {{"new", "--force", path("c.lcfg")}, "lirvctl new"},
        {{"export", "--help"}, "lirvctl export"},
        {{"--help"}, "lirvctl"},
        {{"--version"}, "lirvctl"},
    };
    const std::string reason = std::strerror(ENOSPC);
    for (const auto& c : cases) {
        for (const size_t room : {size_t{0}, size_t{10}}) {
            const Run r = run(c.arguments, room, ENOSPC);
            EXPECT_EQ(r.exit, ExitFailure) << Join(c.arguments) << " room " << room;
            EXPECT_EQ(r.err, c.command + ": cannot write the output: " + reason + "\n") << Join(c.arguments);
        }
    }
}

// A reader that has gone wants nothing more, not even a message: the command ends as it would have.
TEST_F(LostOutput, AClosedPipeEndsQuietly) {
    const Run exported = run({"export", path("a.lcfg")}, 100, EPIPE);
    EXPECT_EQ(exported.exit, ExitOk);
    EXPECT_EQ(exported.err, "");
    const Run differ = run({"diff", path("a.lcfg"), path("b.lcfg")}, 0, EPIPE);
    EXPECT_EQ(differ.exit, 1);
    EXPECT_EQ(differ.err, "");
}

TEST_F(LostOutput, OutputThatFitsIsNoFailure) {
    const Run r = run({"export", path("a.lcfg")}, 1 << 20, ENOSPC);
    EXPECT_EQ(r.exit, ExitOk);
    EXPECT_EQ(r.err, "");
}

// Decode reports the first lines that are not messages and counts the rest.
TEST(BoundedReports, DecodeCountsTheBadLinesPastTheFirstTwenty) {
    TestFolder dir;
    std::string text;
    for (int i = 0; i < 25; ++i)
        text += "zz\n";
    ASSERT_TRUE(WriteFileBytes(dir.filePath("m.txt"), text));
    const Outcome r = RunInProcess({"decode", dir.filePath("m.txt")});
    EXPECT_EQ(r.exit, 2);
    std::string expected;
    for (int i = 1; i <= 20; ++i)
        expected += "lirvctl decode: line " + std::to_string(i) + ": not a hexadecimal digit at column 1\n";
    expected += "lirvctl decode: … and 5 more lines that are not messages\n";
    EXPECT_EQ(r.err, expected);
}

TEST(BoundedReports, InputsOverTheirCapAreRefusedBeforeAnyWork) {
    TestFolder dir;
    ASSERT_TRUE(WriteFileBytes(dir.filePath("big.txt"), std::string(MaxDecodeBytes + 1, '\n')));
    const Outcome decoded = RunInProcess({"decode", dir.filePath("big.txt")});
    EXPECT_EQ(decoded.exit, 2);
    EXPECT_EQ(decoded.err, "lirvctl decode: " + dir.filePath("big.txt") +
                               " is larger than 1 MiB, more than the messages of a send ever are\n");
    EXPECT_EQ(decoded.out, "");

    ASSERT_TRUE(WriteFileBytes(dir.filePath("big.json"), "{}" + std::string(MaxImportBytes - 1, ' ')));
    const Outcome imported = RunInProcess({"import", dir.filePath("big.json"), dir.filePath("out.lcfg")});
    EXPECT_EQ(imported.exit, 1);
    EXPECT_EQ(imported.err, "lirvctl import: " + dir.filePath("big.json") +
                                " is larger than 1 MiB, more than a JSON export ever is\n");
    EXPECT_FALSE(FileExists(dir.filePath("out.lcfg")));

    // At the cap itself the input is taken.
    ASSERT_TRUE(WriteFileBytes(dir.filePath("big.json"), "{}" + std::string(MaxImportBytes - 2, ' ')));
    const Outcome atCap = RunInProcess({"import", dir.filePath("big.json"), dir.filePath("out.lcfg")});
    EXPECT_EQ(atCap.exit, 0) << atCap.err;
}

} // namespace
