/*
 * Checks the way from a line of hex text to a readable description. ParseHexMessageLine turns a
 * line into message bytes, a blank line or a bad line with a reason; DescribeMessage then walks
 * the items and returns whether everything fitted. The messages are either typed in by hand or
 * taken from the device builders, so decoder and builders are held against each other. From offset
 * 5 on, each item is a length that counts itself, a parameter number and a value; the damage tests
 * change single bytes of this structure and look for the lines that flag it.
 */
#include "cli/HexMessage.h"
#include "cli/MessageDecoder.h"

#include "device/Messages.h"
#include "model/Record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The display message number 2 with dico 2 and dicu 0, written from its item table.
constexpr const char* DisplayHex =
    "00 0200 01 04  0300 02 0301 00  000000000000000000000000000000000000000000000000000000000000";

HexMessageBytes MustParse(std::string_view line) {
    // Kept in a local variable because get_if returns a pointer into it.
    HexLine parsed = ParseHexMessageLine(line);
    const auto* bytes = std::get_if<HexMessageBytes>(&parsed);
    // ASSERT cannot be used in a function that returns a value, so this records the failure and
    // the caller goes on with a message of zeros.
    if (!bytes) ADD_FAILURE() << "not a message: " << line;
    return bytes ? *bytes : HexMessageBytes{};
}

std::string Describe(const HexMessageBytes& message, bool withSecrets = false, bool* fits = nullptr) {
    std::ostringstream out;
    // The result goes to the caller only through the optional pointer; the text is returned in
    // either case.
    const bool ok = DescribeMessage(message.data(), withSecrets, out);
    if (fits) *fits = ok;
    return out.str();
}

HexMessageBytes FromBuffer(const DataUSB_t& message) {
    HexMessageBytes bytes{};
    // A copy, so a test can damage single bytes by their offset in the message without touching
    // the builder's structure.
    std::memcpy(bytes.data(), &message, MessageSize);
    return bytes;
}

TEST(HexMessageLine, ReadsBytesWithOrWithoutBlanks) {
    const HexMessageBytes spaced = MustParse(DisplayHex);
    // Offsets 1 and 2 hold the message number, low byte first, offset 3 the kind byte, offset 4
    // the group. The first item follows at 5 with its length, and its value stands at 7.
    EXPECT_EQ(spaced[1], 0x02);
    EXPECT_EQ(spaced[3], 0x01);
    EXPECT_EQ(spaced[4], 0x04);
    EXPECT_EQ(spaced[5], 0x03);
    EXPECT_EQ(spaced[7], 0x02);
    EXPECT_EQ(spaced[40], 0x00);

    std::string solid;
    for (char c : std::string(DisplayHex))
        if (c != ' ') solid += c;
    EXPECT_EQ(MustParse(solid), spaced);
    EXPECT_EQ(MustParse("\t" + solid + " \r"), spaced);
    // Lower-case digits and the report id of a feature report in front.
    EXPECT_EQ(MustParse("00 " + std::string(DisplayHex)), spaced);
    // 22 digits and 60 zeros make 82 digits, which is 41 bytes.
    std::string lower = "0002000104030002030100" + std::string(60, '0');
    EXPECT_EQ(MustParse(lower), spaced);
    // Digit 9 is the lower half of byte 4, so the byte changes from 04 to 0a.
    lower[9] = 'a';
    EXPECT_EQ(MustParse(lower)[4], 0x0A);
}

TEST(HexMessageLine, BlankLines) {
    for (const char* line : {"", "   ", "\t", "\r", " \t \r"})
        EXPECT_TRUE(std::holds_alternative<HexBlankLine>(ParseHexMessageLine(line))) << "[" << line << "]";
}

TEST(HexMessageLine, RefusesWhatIsNotOneMessage) {
    // 82 digits for 41 bytes. The rows cut it, extend it or put something inside it. Blanks may
    // stand between bytes but not within one: 79 digits, a blank and one more digit are refused
    // although the total is even. Columns in the reasons count from 1.
    const std::string bytes41 = "00" + std::string(80, '1');
    const struct {
        std::string line;
        std::string reason;
    } cases[] = {
        {bytes41.substr(0, 80), "40 bytes"},
        {"11" + bytes41, "42 bytes, but the first"},
        {"00" + bytes41 + "00", "more than 42 bytes"},
        {bytes41.substr(0, 79) + " 1", "odd number"},
        {"0 0" + bytes41.substr(2), "odd number"},
        {bytes41.substr(0, 10) + "0x" + bytes41.substr(12), "not a hexadecimal digit at column 12"},
        {"00,02" + bytes41.substr(4), "not a hexadecimal digit at column 3"},
        {std::string(100000, 'f'), "more than 42 bytes"},
    };
    for (const auto& c : cases) {
        HexLine parsed = ParseHexMessageLine(c.line);
        const auto* bad = std::get_if<HexBadLine>(&parsed);
        // Stops before the pointer is used below. Only the start of the line is printed, since one
        // row is 100000 characters long.
        ASSERT_NE(bad, nullptr) << c.line.substr(0, 100);
        EXPECT_NE(bad->reason.find(c.reason), std::string::npos) << bad->reason;
    }
}

TEST(DescribeMessage, DisplayMessageWrittenByHand) {
    bool fits = false;
    EXPECT_EQ(Describe(MustParse(DisplayHex), false, &fits), "message 2, group 4: display message\n"
                                                             "  parameter 0: BDIS dico = 2\n"
                                                             "  parameter 1: BDIS dicu = 0\n");
    EXPECT_TRUE(fits);
}

TEST(DescribeMessage, StageAndOutputMessagesNameTheirUnit) {
    // Stage message 3 of stage 5 (group 132): opdi 1, opsd 8, oton 400, otof 300, onva 0, onvo 0, ordo 1.
    const std::string stage3 =
        "00 0A00 01 84 031201 04130800 04179001 04162C01 031500 031400 031801" + std::string(24, '0');
    // Group 132 is stage 5, as 135 is stage 8 further down, so the stage is the group less 127.
    // Items are listed in the order of the message, not of their numbers: 23 comes before 22.
    // Values have the low byte first: 90 01 is 0x0190, which is 400.
    EXPECT_EQ(Describe(MustParse(stage3)), "message 10, group 132: stage message 3 of take-off stage 5\n"
                                           "  parameter 18: BOT5 opdi = 1\n"
                                           "  parameter 19: BOT5 opsd = 8\n"
                                           "  parameter 23: BOT5 oton = 400\n"
                                           "  parameter 22: BOT5 otof = 300\n"
                                           "  parameter 21: BOT5 onva = 0\n"
                                           "  parameter 20: BOT5 onvo = 0\n"
                                           "  parameter 24: BOT5 ordo = 1\n");
    // Output message of output 2 (group 6).
    const std::string output2 =
        "00 0300 01 06 030001 0402F401 04019001 030301 030400 030502" + std::string(32, '0');
    // The value F4 01 is 0x01F4, so dotn must read 500.
    const std::string text = Describe(MustParse(output2));
    EXPECT_NE(text.find("output message of discrete output 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  parameter 2: BDO2 dotn = 500\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  parameter 5: BDO2 dost = 2\n"), std::string::npos) << text;
}

// Supplies messages from the real builders. A test may change cfg further, but has to do so before
// it calls AllMessages or a builder, because the messages hold copies of the values.
class DecodeBuiltMessages : public ::testing::Test {
protected:
    DeviceConfig_t cfg = ProgramStartConfig();
    void SetUp() override {
        SetDefaults(cfg);
        // Negative values, high array positions and values above 255 are chosen so that a lost
        // sign, a wrong unit number or swapped bytes would show in the text.
        cfg.BHEA.heof = -150;
        cfg.BPSK.psot = -9;
        cfg.BHEA.heux[7] = 2345;
        cfg.BTCH.romx[6] = 0x28FF010203040562ULL;
        cfg.BOTx[7].oper = 3600;
        cfg.BDIx[2].dity = 1;
        std::memcpy(cfg.BMQT.mqpw, "hunter2", 7);
    }
    // Every message of a send of all tabs with the voltmeter pair, as it leaves the builders.
    std::vector<HexMessageBytes> AllMessages() {
        std::vector<HexMessageBytes> messages;
        // The builders raise the number before use, so the message at position i carries number i
        // + 2: position 0 is message 2, position 41 is message 43.
        uint16_t number = 1;
        SendConfiguration(
            SendScope{true, 0, true},
            [&](const DataUSB_t& m) {
                messages.push_back(FromBuffer(m));
                return true;
            },
            number, cfg);
        return messages;
    }
};

TEST_F(DecodeBuiltMessages, EveryMessageOfASendFitsItsTable) {
    const std::vector<HexMessageBytes> messages = AllMessages();
    ASSERT_EQ(messages.size(), 42u);
    std::string all;
    for (const HexMessageBytes& m : messages) {
        bool fits = false;
        const std::string text = Describe(m, false, &fits);
        EXPECT_TRUE(fits) << text;
        // Flagged lines are marked with an exclamation mark, so none may appear. This works as
        // long as no text in cfg contains one.
        EXPECT_EQ(text.find('!'), std::string::npos) << text;
        all += text;
    }
    // One or more lines for different kinds of value: identifiers, signed numbers, texts and unit
    // numbers. The heater levels share parameter 0, and the level itself is part of the value, so
    // heux[7] reads as level 8.
    for (const char* line :
         {"message 2, group 1: channels message 1\n", "  parameter 6: BTCH rom7 = 28FF010203040562\n",
          "  parameter 0: BHEA heu8 = level 8, 2345\n", "  parameter 8: BHEA heof = -150\n",
          "  parameter 4: BPSK psot = -9\n", "group 135: stage message 1 of take-off stage 8\n",
          "  parameter 3: BOT8 oper = 3600\n", "  parameter 2: BDI3 dity = 1\n",
          "  parameter 131: BPSA pshi = 689\n", "  parameter 17: BTCH nma1 = \"Радиат\"\n",
          "  parameter 18: BTCH nma2 = \"Улица \"\n", "  parameter 0: BMQT mqlw = \"login_wf\"\n",
          "  parameter 1: BMQT mqpw = ********\n", "message 43, group 11: network message 3\n"})
        EXPECT_NE(all.find(line), std::string::npos) << line;
    // The login is shown in clear, but the password must not appear anywhere in the text of the
    // whole send.
    EXPECT_EQ(all.find("hunter2"), std::string::npos);
}

TEST_F(DecodeBuiltMessages, PasswordsShownOnlyWhenAsked) {
    const std::vector<HexMessageBytes> messages = AllMessages();
    // Position 39 is the first of the three network messages that end the send.
    const std::string text = Describe(messages[39], true);
    EXPECT_NE(text.find("network message 1"), std::string::npos) << text;
    EXPECT_NE(text.find("BMQT mqpw = \"hunter2\""), std::string::npos) << text;
}

// Writes a text the way flagged lines show raw bytes, upper-case pairs with blanks between, so
// that a password can be searched for in such a dump.
std::string HexOf(std::string_view text) {
    std::string hex;
    for (const char c : text) {
        constexpr char Digits[] = "0123456789ABCDEF";
        if (!hex.empty()) hex += ' ';
        hex += Digits[static_cast<uint8_t>(c) >> 4];
        hex += Digits[static_cast<uint8_t>(c) & 15];
    }
    return hex;
}

// A damaged password message must not show the password's bytes unless asked: items start at offset
// 5; network message 1 is mqlw (16 bytes at 5), mqpw (16 at 21), mqpt (4 at 37); message 2 is mqlm, mqpm.
TEST_F(DecodeBuiltMessages, DamagedPasswordMessagesShowNoPasswordWithoutTheOption) {
    std::memcpy(cfg.BMQT.mqpm, "mq-Secret9", 10);
    const std::vector<HexMessageBytes> messages = AllMessages();
    // Each row breaks another means of recognising the password item: the group, its own length or
    // number, or the length of the item in front, which shifts everything behind it. With 15
    // instead of 16 at offset 5, the next item seems to start at 20, one byte before the real one.
    const struct {
        size_t message; // 39: network message 1, 40: network message 2
        const char* password;
        const char* what;
        size_t offset;
        uint8_t value;
    } cases[] = {
        {39, "hunter2", "group byte", 4, 12},
        {39, "hunter2", "group byte of another kind", 4, 3},
        {39, "hunter2", "password item length too long", 21, 30},
        {39, "hunter2", "password item length shorter", 21, 9},
        {39, "hunter2", "password item length 0", 21, 0},
        {39, "hunter2", "item length before the password", 5, 15},
        {39, "hunter2", "item length before the password 0", 5, 0},
        {39, "hunter2", "password parameter number", 22, 7},
        {39, "hunter2", "password parameter repeats the login's", 22, 0},
        {40, "mq-Secret9", "group byte", 4, 200},
        {40, "mq-Secret9", "password item length", 21, 17},
        {40, "mq-Secret9", "password parameter number", 22, 1},
    };
    for (const auto& c : cases) {
        HexMessageBytes damaged = messages[c.message];
        // If the byte already had this value, the message would be undamaged and the row would
        // prove nothing.
        ASSERT_NE(damaged[c.offset], c.value) << c.what;
        damaged[c.offset] = c.value;
        bool fits = true;
        const std::string masked = Describe(damaged, false, &fits);
        EXPECT_FALSE(fits) << c.what << "\n" << masked;
        EXPECT_EQ(masked.find(HexOf(c.password)), std::string::npos) << c.what << "\n" << masked;
        // Looks for the first three bytes as well, because a dump that broke off inside the
        // password would pass the search for the whole of it.
        EXPECT_EQ(masked.find(HexOf(std::string(c.password).substr(0, 3))), std::string::npos)
            << c.what << "\n"
            << masked;
        EXPECT_EQ(masked.find(c.password), std::string::npos) << c.what << "\n" << masked;
        // Output must say that something was withheld; silently dropping the bytes is not enough.
        EXPECT_NE(masked.find("masked (--with-secrets shows them)"), std::string::npos) << c.what << "\n"
                                                                                        << masked;

        const std::string shown = Describe(damaged, true);
        // Depending on the damage the password comes out as raw bytes or as a decoded text, so
        // either form counts.
        EXPECT_TRUE(shown.find(HexOf(c.password)) != std::string::npos ||
                    shown.find(c.password) != std::string::npos)
            << c.what << ": --with-secrets shows the bytes\n"
            << shown;
    }
}

TEST_F(DecodeBuiltMessages, HeaterMessageWithoutTheVoltmeterPairFits) {
    uint16_t number = 1;
    bool fits = false;
    // The pair hemf and heof is optional as a whole: with both absent the message still fits and
    // nothing is reported as missing.
    const std::string text = Describe(FromBuffer(BuildHeater(number, false, cfg)), false, &fits);
    EXPECT_TRUE(fits) << text;
    EXPECT_EQ(text.find("hemf"), std::string::npos) << text;
}

TEST_F(DecodeBuiltMessages, HalfOfTheVoltmeterPairIsFlagged) {
    uint16_t number = 1;
    HexMessageBytes heater = FromBuffer(BuildHeater(number, true, cfg));
    // heof is the last item and takes the four bytes 37 to 40. Zeros there look like the unused
    // end of a message, so hemf is left as the last item and its partner is missed.
    for (size_t offset = 37; offset < MessageSize; ++offset)
        heater[offset] = 0; // heof cut off
    bool fits = true;
    const std::string text = Describe(heater, false, &fits);
    EXPECT_FALSE(fits) << text;
    EXPECT_NE(text.find("  parameter 7: BHEA hemf = "), std::string::npos) << text;
    EXPECT_NE(text.find("  ! missing: parameter 8 (BHEA heof)\n"), std::string::npos) << text;
}

// Each damage is flagged with its own line; what still fits is decoded as before.
TEST(DescribeMessage, FlagsWhatDoesNotFit) {
    const HexMessageBytes display = MustParse(DisplayHex);
    // The undamaged message has items at 5..7 and 8..10 and zeros from 11 on. One change can cause
    // two findings: a length of 4 at offset 8 takes in offset 11 as well, so the item no longer
    // matches the table and dicu also counts as missing. A length of 40 at 8 would end at 48,
    // beyond the 41 bytes.
    const struct {
        const char* what;
        std::vector<std::pair<size_t, uint8_t>> changes;
        std::vector<std::string> expected;
    } cases[] = {
        {"unknown parameter",
         {{11, 3}, {12, 7}, {13, 9}},
         {"  parameter 1: BDIS dicu = 0\n",
          "  ! offset 11: parameter 7, length 3 is not an item of display message: 03 07 09\n"}},
        {"item repeated",
         {{11, 3}, {12, 0}, {13, 5}},
         {"  ! offset 11: parameter 0 (BDIS dico) again: 03 00 05\n"}},
        {"wrong length for its parameter",
         {{8, 4}, {11, 0}},
         {"  ! offset 8: parameter 1, length 4 is not an item of display message: 04 01 00 00\n",
          "  ! missing: parameter 1 (BDIS dicu)\n"}},
        {"bytes behind the last item",
         {{30, 0x55}},
         {"  ! bytes behind the last item are not zero: offsets 11..40: 00 00"}},
        {"reserved byte", {{0, 1}}, {"  ! reserved byte 0 is 01, not 00\n"}},
        {"message number 0",
         {{1, 0}},
         {"message 0, group 4: display message\n", "  ! message number 0 is never sent\n"}},
        {"kind byte", {{3, 2}}, {"  ! byte 3 is 02, not 01\n"}},
        {"item too short",
         {{8, 1}},
         {"  ! offset 8: item length 1 is too short; the rest is not decoded: 01 01 00"}},
        {"item past the end", {{8, 40}}, {"  ! offset 8: item length 40 runs past the end of the message"}},
        {"unknown group",
         {{4, 12}},
         {"message 2, group 12: no message kind has this group\n",
          "  ! offset 5: parameter 0, length 3: 03 00 02\n"}},
        {"no kind of the group starts so", {{4, 1}}, {"group 1: not a message kind of this group\n"}},
    };
    for (const auto& c : cases) {
        // A fresh copy for each row, so that damage does not add up.
        HexMessageBytes damaged = display;
        for (const auto& [offset, value] : c.changes)
            damaged[offset] = value;
        bool fits = true;
        // With the secrets, so that the raw bytes of what does not fit are shown.
        const std::string text = Describe(damaged, true, &fits);
        EXPECT_FALSE(fits) << c.what << "\n" << text;
        for (const std::string& line : c.expected)
            EXPECT_NE(text.find(line), std::string::npos) << c.what << ": wanted [" << line << "] in\n"
                                                          << text;
    }
}

TEST(DescribeMessage, HeaterLevelItemWithAnotherLevelNumberIsFlagged) {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    uint16_t number = 1;
    HexMessageBytes levels = FromBuffer(BuildHeaterLevels(number, cfg));
    // A level item is length 5, parameter 0, the level number and a value of two bytes; the first
    // starts at offset 5, so its level stands at 7.
    levels[7] = 9; // the first item claims level 9; the message is then no kind of group 3
    bool fits = true;
    std::string text = Describe(levels, false, &fits);
    EXPECT_FALSE(fits);
    EXPECT_NE(text.find("not a message kind of this group"), std::string::npos) << text;

    // Built anew to undo the first damage; only the second item, which starts at offset 10, is to
    // be wrong now.
    levels = FromBuffer(BuildHeaterLevels(number, cfg));
    levels[12] = 1; // the second item claims level 1 again
    text = Describe(levels, true, &fits);
    EXPECT_FALSE(fits);
    EXPECT_NE(text.find("  ! offset 10: parameter 0 (BHEA heu1) again: 05 00 01 F4 01\n"), std::string::npos)
        << text;
    // With parameter 0 in both items, only the level number tells them apart: the second is taken
    // for heu1 given again, and heu2 is then missing.
    EXPECT_NE(text.find("  ! missing: parameter 0 (BHEA heu2)\n"), std::string::npos) << text;
}

} // namespace
