// import refuses what would not come back from the file; show, diff, decode and the error lines
// print what came from a file or the user with control bytes as codes.
#include "file/Writer.h"
#include "tests/unit/cli/CliTestSupport.h"

#include "convert/NumberText.h"
#include "device/Messages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class ValueSafetyCli : public testing::Test {
protected:
    std::string path(const std::string& name) const { return dir_.filePath(name); }
    void write(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(WriteFileBytes(path(name), bytes));
    }
    void write(const std::string& name, const DeviceConfig_t& cfg) {
        write(name, TextOf(ConfigFileBytes(cfg)));
    }
    Outcome import(const std::string& json) {
        write("in.json", json);
        return RunInProcess({"import", "--force", path("in.json"), path("out.lcfg")});
    }
    static DeviceConfig_t Defaults() {
        DeviceConfig_t cfg = ProgramStartConfig();
        SetDefaults(cfg);
        return cfg;
    }

    TestFolder dir_;
};

// Each refusal names the field, writes nothing and never repeats a password.
TEST_F(ValueSafetyCli, ImportRefusesTextsThatWouldNotComeBack) {
    const struct {
        std::string json;
        std::string error; // the whole error line after "lirvctl import: "
    } cases[] = {
        // a tag in a text: the file would open with other values
        {R"({"BTCH": {"nma1": "[BOT6]"}})",
         R"(BTCH.nma1: holds "[", which the file would read as the start of a tag; nothing written)"},
        {R"({"BMQT": {"mqlm": "a[mqpw]zz"}})",
         R"(BMQT.mqlm: holds "[", which the file would read as the start of a tag; nothing written)"},
        {R"({"BMQT": {"mqsr": "[/BMQT]"}})",
         R"(BMQT.mqsr: holds "[", which the file would read as the start of a tag; nothing written)"},
        {R"({"BMQT": {"mqpw": "se[cret"}})",
         R"(BMQT.mqpw: holds "[", which the file would read as the start of a tag; nothing written)"},
        // a sensor identifier with a right CRC whose bytes spell "[BOT6]": caught by the load-back check
        {R"({"BTCH": {"rom1": "5D36544F425B2860"}})",
         R"(BTCH rom1: the value holds the tag "[BOT6]", so the file would open with other values (BOT6 oper among them); nothing written)"},
        // U+0000, escaped or raw, would cut the text short
        {R"({"BMQT": {"mqlw": "net\u0000work"}})",
         "BMQT.mqlw: holds U+0000, which would cut the text short; nothing written"},
        {std::string("{\"BMQT\": {\"mqpm\": \"pass\0word\"}}", 31),
         "BMQT.mqpm: holds U+0000, which would cut the text short; nothing written"},
        {R"({"BTCH": {"nma3": "\u0000"}})",
         "BTCH.nma3: holds U+0000, which would cut the text short; nothing written"},
        // lone or misordered surrogates have no character: no silent "?"
        {R"({"BMQT": {"mqlw": "a\ud800b"}})",
         R"(BMQT.mqlw: holds the lone UTF-16 surrogate \uD800, which is no character; nothing written)"},
        {R"({"BMQT": {"mqpw": "x\udc01"}})",
         R"(BMQT.mqpw: holds the lone UTF-16 surrogate \uDC01, which is no character; nothing written)"},
        {R"({"BTCH": {"nma2": "\ude00\ud83d"}})",
         R"(BTCH.nma2: holds the lone UTF-16 surrogate \uDE00, which is no character; nothing written)"},
        {R"({"BMQT": {"mqsr": "end\ud83d"}})",
         R"(BMQT.mqsr: holds the lone UTF-16 surrogate \uD83D, which is no character; nothing written)"},
    };
    for (const auto& c : cases) {
        const Outcome r = import(c.json);
        EXPECT_EQ(r.exit, 1) << c.json;
        EXPECT_EQ(r.err, std::string("lirvctl import: ") + c.error + std::string("\n")) << c.json;
        EXPECT_EQ(r.out, std::string());
        EXPECT_FALSE(FileExists(path("out.lcfg"))) << c.json;
        EXPECT_FALSE(Contains(r.err, std::string("word")) || Contains(r.err, std::string("cret")));
    }
    // A valid pair is one character; this one has no byte in the code page, as before.
    const Outcome pair = import(R"({"BMQT": {"mqlw": "\ud83d\ude00"}})");
    EXPECT_EQ(
        pair.err,
        "lirvctl import: BMQT.mqlw: holds a character that code page 1251 does not have; nothing written\n");
    // A closing bracket and Cyrillic stay welcome.
    const Outcome fine = import(R"({"BTCH": {"nma1": "Куб]"}, "BMQT": {"mqlw": "net]"}})");
    EXPECT_EQ(fine.exit, 0) << fine.err;
    EXPECT_EQ(ReadFileBytes(path("out.lcfg")).value_or("").size(), ConfigFileSize);
}

TEST_F(ValueSafetyCli, ErrorLinesShowControlBytesOfJsonKeysAsCodes) {
    const struct {
        std::string json;
        std::string error;
    } cases[] = {
        {R"({"\u001b[2J\u001b]0;owned\u0007": {}})",
         R"(\x1B[2J\x1B]0;owned\x07: unknown section; nothing written)"},
        {R"({"BTCH": {"a\u0000b": 1}})", R"(BTCH.a\x00b: unknown tag; nothing written)"},
        {R"({"BTCH": {"\u009b31m": 1}})", R"(BTCH.\xC2\x9B31m: unknown tag; nothing written)"},
        {R"({"Куб": {}})", "Куб: unknown section; nothing written"},
    };
    for (const auto& c : cases) {
        const Outcome r = import(c.json);
        EXPECT_EQ(r.exit, 1);
        EXPECT_EQ(r.err, std::string("lirvctl import: ") + c.error + std::string("\n")) << c.json;
    }
}

TEST_F(ValueSafetyCli, ShowAndDiffPrintTextsOfAFileWithControlBytesAsCodes) {
    DeviceConfig_t a = Defaults();
    std::memset(a.BMQT.mqlw, 0, sizeof a.BMQT.mqlw);
    std::memcpy(a.BMQT.mqlw, "\x1B]0;owned\x07", 10);
    std::memset(a.BMQT.mqsr, 0, sizeof a.BMQT.mqsr);
    std::memcpy(a.BMQT.mqsr, "\x1B[2J\x1B[H\x9B", 8); // 0x9B is "›" in the code page, not a control
    std::memcpy(a.BTCH.nma1,
                "ab\x7F"
                "cd ",
                NameWidth);
    write("a.lcfg", a);
    write("b.lcfg", Defaults());

    const Outcome show = RunInProcess({"show", path("a.lcfg")});
    EXPECT_EQ(show.exit, 0);
    EXPECT_FALSE(Contains(show.out, '\x1B') || Contains(show.out, '\x07') || Contains(show.out, '\x7F'));
    EXPECT_TRUE(Contains(show.out, std::string("[Edit73]: \"\\x1B]0;owned\\x07\"\n"))) << show.out;
    EXPECT_TRUE(Contains(show.out, std::string("[Edit75]: \"\\x1B[2J\\x1B[H›\"\n"))) << show.out;
    EXPECT_TRUE(Contains(show.out, std::string("[Edit10]: \"ab\\x7Fcd \"\n"))) << show.out;
    // The place name labels its channel list too.
    EXPECT_TRUE(Contains(show.out, std::string("ab\\x7Fcd  [ComboBox5]"))) << show.out;

    const Outcome diff = RunInProcess({"diff", path("a.lcfg"), path("b.lcfg")});
    EXPECT_EQ(diff.exit, 1);
    EXPECT_FALSE(Contains(diff.out, '\x1B') || Contains(diff.out, '\x07'));
    EXPECT_TRUE(Contains(diff.out, std::string("[Edit73]: \"\\x1B]0;owned\\x07\" -> \""))) << diff.out;
}

TEST_F(ValueSafetyCli, DecodeAndFileNamesInMessagesShowControlBytesAsCodes) {
    DeviceConfig_t cfg = Defaults();
    std::memset(cfg.BMQT.mqlw, 0, sizeof cfg.BMQT.mqlw);
    std::memcpy(cfg.BMQT.mqlw, "\x1B[31mred", 8);
    uint16_t number = 1;
    const DataUSB_t& message = BuildNetwork1(number, cfg);
    std::string hex;
    for (size_t i = 0; i < MessageSize; ++i)
        hex += HexText(reinterpret_cast<const uint8_t*>(&message)[i], 2) + ' ';
    write("m.txt", hex);
    const Outcome decoded = RunInProcess({"decode", path("m.txt")});
    EXPECT_EQ(decoded.exit, 0) << decoded.out;
    EXPECT_TRUE(Contains(decoded.out, std::string("BMQT mqlw = \"\\x1B[31mred\"\n"))) << decoded.out;

    const std::string odd = path(std::string("\x1B]0;x\x07.lcfg"));
    const Outcome made = RunInProcess({"new", odd});
#if defined(_WIN32)
    // Windows takes no control character in a file name: the refusal names it with the codes.
    EXPECT_NE(made.exit, 0);
    EXPECT_FALSE(Contains(made.err, '\x1B') || Contains(made.err, '\x07'));
    // The expected name is joined by hand: a path would take the escapes' backslashes for separators.
    EXPECT_TRUE(StartsWith(made.err, std::string("lirvctl new: cannot create ") + dir_.path() +
                                         "\\\\x1B]0;x\\x07.lcfg: "))
        << made.err;
#else
    EXPECT_EQ(made.exit, 0) << made.err;
    EXPECT_EQ(made.out, path(std::string("\\x1B]0;x\\x07.lcfg")) + ": " + std::to_string(ConfigFileSize) +
                            " bytes written\n");
#endif
    const Outcome missing = RunInProcess({"show", path(std::string("\x1B[2Jgone.lcfg"))});
    EXPECT_NE(missing.exit, 0);
    EXPECT_FALSE(Contains(missing.err, '\x1B'));
    EXPECT_TRUE(Contains(missing.err, std::string("\\x1B[2Jgone.lcfg"))) << missing.err;
    const Outcome unknown = RunInProcess({"\x1B[2J"});
    EXPECT_TRUE(StartsWith(unknown.err, std::string("lirvctl: unknown command \"\\x1B[2J\";")))
        << unknown.err;
}

} // namespace
