// Message bytes written out by hand from the item tables, compared with what the builders make.
#include "device/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Bytes = std::array<uint8_t, MessageSize>;

// Copies the message's raw bytes, unused tail included, into an array that gtest can compare whole
// and print when two differ. The array needs no initial value because the copy fills all
// MessageSize bytes.
Bytes Of(const DataUSB_t& m) {
    Bytes b;
    std::memcpy(b.data(), &m, MessageSize);
    return b;
}

// The message as listed; every byte not listed is zero.
Bytes Golden(std::initializer_list<int> listed) {
    // Zeroed first, so a short list also demands that the builder left everything behind its last
    // item at zero.
    Bytes b{};
    // This expectation reports an overlong list but does not end the function, so the bound inside
    // the loop is what keeps the writes within the array.
    EXPECT_LE(listed.size(), MessageSize);
    std::size_t i = 0;
    for (int v : listed)
        if (i < MessageSize) b[i++] = static_cast<uint8_t>(v);
    return b;
}

// Zeroes the whole record, padding included. A test then sets just the fields it cares about, and
// the others must show up as zeros in the golden bytes.
DeviceConfig_t Blank() {
    DeviceConfig_t cfg;
    std::memset(&cfg, 0, sizeof cfg);
    return cfg;
}

// Gives the heater fields different values, so two items swapped in a table cannot cancel out in
// the comparison.
DeviceConfig_t HeaterConfig() {
    DeviceConfig_t cfg = Blank();
    cfg.BHEA.hedi = 1;
    cfg.BHEA.hedu = 2;
    cfg.BHEA.hevn = 0x01020302; // only the low byte travels
    cfg.BHEA.hetu = 4;
    cfg.BHEA.hete = 0x1234;
    cfg.BHEA.hepw = 3000;
    cfg.BHEA.heno = 1;
    // Level n gets 0x0100 + 0x11 * n, so level 1 is 0x0111 and level 8 is 0x0188. The low byte
    // tells which level was read, and the differing high byte shows the byte order.
    for (int l = 0; l < LevelCount; ++l)
        cfg.BHEA.heux[l] = static_cast<uint16_t>(0x0100 + 0x11 * (l + 1));
    cfg.BHEA.hemf = 1000;
    // A negative offset checks the two's complement form: -5 is 0xFFFB in 16 bits and travels as
    // FB FF.
    cfg.BHEA.heof = -5;
    return cfg;
}

// The messages below stand one item a line, as the tables list them.
// clang-format off
TEST(Messages, HeaterMessageWithoutVoltmeterPairEndsAfterLevelEight) {
    const DeviceConfig_t cfg = HeaterConfig();
    // The builder advances the number before writing it, so 0x1233 goes in and 0x1234 is expected,
    // low byte first as 34 12.
    uint16_t number = 0x1233;
    // The header is five bytes: zero, the number in two bytes, one, and the group. Each item then
    // starts with a length that counts itself and the parameter byte, so 3 means a one-byte value
    // and 4 a two-byte value. The level-8 item has length 5 because the level number stands before
    // its value. The items add up to 28 bytes, so the message ends at offset 33 and the last 8
    // bytes must be zero.
    EXPECT_EQ(Of(BuildHeater(number, false, cfg)),
              Golden({0, 0x34, 0x12, 1, 3,
                      3, 1, 1,
                      3, 2, 2,
                      3, 3, 0x02,
                      3, 5, 4,
                      4, 4, 0x34, 0x12,
                      4, 6, 0xB8, 0x0B,
                      3, 9, 1,
                      5, 0, 8, 0x88, 0x01}));
}

// Turning the flag on appends two items of 4 bytes after level eight and moves nothing before
// them. 33 + 8 gives 41, the whole message, so no zero tail is left and another item would not
// fit.
TEST(Messages, HeaterMessageWithVoltmeterPairFillsTheItemArea) {
    const DeviceConfig_t cfg = HeaterConfig();
    uint16_t number = 0x1233;
    EXPECT_EQ(Of(BuildHeater(number, true, cfg)),
              Golden({0, 0x34, 0x12, 1, 3,
                      3, 1, 1,
                      3, 2, 2,
                      3, 3, 0x02,
                      3, 5, 4,
                      4, 4, 0x34, 0x12,
                      4, 6, 0xB8, 0x0B,
                      3, 9, 1,
                      5, 0, 8, 0x88, 0x01,
                      4, 7, 0xE8, 0x03,
                      4, 8, 0xFB, 0xFF}));
}

// Seven items of 5 bytes after the 5-byte header end at offset 40 of 41. An eighth would overrun
// the message; level eight travels in the heater message instead.
TEST(Messages, HeaterLevelsCarryLevelNumberThenValue) {
    const DeviceConfig_t cfg = HeaterConfig();
    uint16_t number = 1;
    EXPECT_EQ(Of(BuildHeaterLevels(number, cfg)),
              Golden({0, 2, 0, 1, 3,
                      5, 0, 1, 0x11, 0x01,
                      5, 0, 2, 0x22, 0x01,
                      5, 0, 3, 0x33, 0x01,
                      5, 0, 4, 0x44, 0x01,
                      5, 0, 5, 0x55, 0x01,
                      5, 0, 6, 0x66, 0x01,
                      5, 0, 7, 0x77, 0x01}));
}

// Fills the last stage record, index 7, and leaves the other stages zero. In the fields sent as
// two bytes the low byte repeats the item's parameter number, as 0x2109 does for parameter 9, so a
// field tied to the wrong parameter is visible at once in the golden list.
DeviceConfig_t StageEightConfig() {
    DeviceConfig_t cfg = Blank();
    BOTx_t& s = cfg.BOTx[7];
    s.otkf = 0x0103;
    s.otst = 0x1101;
    // Of this 32-bit value just 0x22 may travel. The 0x33 in the top byte would appear if the
    // value were read from the wrong end.
    s.otsm = 0x33000022;
    s.oper = 0x1303;
    s.obes = 0x1404;
    s.omis = 0x1505;
    s.odos = 0x1606;
    s.osrv = 0x1707;
    s.ocvn = 0x0201;
    s.ospc = 0x2109;
    s.ostc = 0x220A;
    s.ospd = 0x230B;
    s.ostd = 0x240C;
    s.omeo = 0x00050004;
    s.opct = 0x250E;
    s.optm = 0x260F;
    s.optk = 0x2710;
    s.opcg = 0x2811;
    s.opdi = 0x31;
    s.opsd = 0x3213;
    s.oton = 0x3317;
    s.otof = 0x3416;
    s.onva = 0x35;
    s.onvo = 0x36;
    s.ordo = 0x37;
    return cfg;
}

// A stage's group is 128 plus its zero-based unit, so unit 7 gives 0x87. The three builders share
// one number by reference, and it runs 10, 11, 12 from a start of 9; calling them in another order
// would change the expected headers.
TEST(Messages, StageEightMessagesCarryGroup0x87AndTheLowBytesOfWideFields) {
    const DeviceConfig_t cfg = StageEightConfig();
    uint16_t number = 9;
    EXPECT_EQ(Of(BuildStage1(number, 7, cfg)),
              Golden({0, 10, 0, 1, 0x87,
                      3, 0, 0x03, // otkf 0x0103
                      4, 1, 0x01, 0x11,
                      3, 2, 0x22,
                      4, 3, 0x03, 0x13,
                      4, 4, 0x04, 0x14,
                      4, 5, 0x05, 0x15,
                      4, 6, 0x06, 0x16,
                      4, 7, 0x07, 0x17,
                      3, 8, 0x01}));
    EXPECT_EQ(Of(BuildStage2(number, 7, cfg)),
              Golden({0, 11, 0, 1, 0x87,
                      4, 9, 0x09, 0x21,
                      4, 10, 0x0A, 0x22,
                      4, 11, 0x0B, 0x23,
                      4, 12, 0x0C, 0x24,
                      3, 13, 0x04,
                      4, 14, 0x0E, 0x25,
                      4, 15, 0x0F, 0x26,
                      4, 16, 0x10, 0x27,
                      4, 17, 0x11, 0x28}));
    // The items follow the table and not the parameter numbers: 23 comes before 22, and 21 before
    // 20. Sorting the table by parameter would change the bytes sent.
    EXPECT_EQ(Of(BuildStage3(number, 7, cfg)),
              Golden({0, 12, 0, 1, 0x87,
                      3, 18, 0x31,
                      4, 19, 0x13, 0x32,
                      4, 23, 0x17, 0x33,
                      4, 22, 0x16, 0x34,
                      3, 21, 0x35,
                      3, 20, 0x36,
                      3, 24, 0x37}));
}

// Asks for unit 0 while just stage eight holds data, so a builder that ignored the unit would
// bring in non-zero values. Zero values are still sent as full items with their length and
// parameter, not skipped.
TEST(Messages, FirstStageReadsItsOwnRecord) {
    const DeviceConfig_t cfg = StageEightConfig();
    uint16_t number = 1;
    EXPECT_EQ(Of(BuildStage1(number, 0, cfg)),
              Golden({0, 2, 0, 1, 0x80, 3, 0, 0, 4, 1, 0, 0, 3, 2, 0, 4, 3, 0, 0, 4, 4, 0, 0, 4, 5, 0, 0, 4, 6,
                      0, 0, 4, 7, 0, 0, 3, 8, 0}));
}

TEST(Messages, SecondOutputMessageCarriesGroupSix) {
    DeviceConfig_t cfg = Blank();
    BDOx_t& o = cfg.BDOx[1];
    o.doch = 0x0106;
    o.dotn = 0x1234;
    o.dotf = 0x0456;
    o.doty = 0x0201;
    o.dooc = 0x0A01;
    o.dost = 0x11110002;
    cfg.BDOx[0].doch = 0x55; // output 1 must not leak in
    uint16_t number = 1;
    // Output groups start at 5, so unit 1 gives 6. The on-the-wire order puts parameter 2 before
    // parameter 1, and the fields sent as one byte keep just their low byte, as 0x0A01 becomes
    // 0x01.
    EXPECT_EQ(Of(BuildOutput(number, 1, cfg)),
              Golden({0, 2, 0, 1, 6,
                      3, 0, 0x06,
                      4, 2, 0x34, 0x12,
                      4, 1, 0x56, 0x04,
                      3, 3, 0x01,
                      3, 4, 0x01,
                      3, 5, 0x02}));
}

TEST(Messages, ShortTextsTravelWithTheirFiller) {
    DeviceConfig_t cfg = Blank();
    // The bytes after the first zero are set on purpose, up to 0x7E in the last place. Copying the
    // field as a C string would stop after the third letter and lose them.
    const uint8_t login[Text14Width] = {'l', 'o', 'g', 0, 'X', 'Y', 0, 0, 0, 0, 0, 0, 0, 0x7E};
    // Bytes above 0x7F must pass through unchanged, with no character conversion on the way.
    const uint8_t pass[Text14Width] = {0xCF, 0xE0, 0xF0, 0xEE, 0xEB, 0xFC, 0, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(cfg.BMQT.mqlw, login, sizeof login);
    std::memcpy(cfg.BMQT.mqpw, pass, sizeof pass);
    cfg.BMQT.mqpt = 1883;
    // 0x00FF advances to 0x0100, which checks the carry into the high byte of the number.
    uint16_t number = 0x00FF;
    // A text item is 16 long: length, parameter and 14 text bytes. Two of them and the port, 1883
    // or 0x075B sent as 5B 07, bring the message to exactly 41 bytes.
    EXPECT_EQ(Of(BuildNetwork1(number, cfg)),
              Golden({0, 0x00, 0x01, 1, 11,
                      16, 0, 'l', 'o', 'g', 0, 'X', 'Y', 0, 0, 0, 0, 0, 0, 0, 0x7E,
                      16, 1, 0xCF, 0xE0, 0xF0, 0xEE, 0xEB, 0xFC, 0, 0, 0, 0, 0, 0, 0, 0,
                      4, 5, 0x5B, 0x07}));
}

TEST(Messages, PlaceNamesCarrySixBytesWithoutTheirZeroByte) {
    DeviceConfig_t cfg = Blank();
    // The field holds seven bytes and the item carries six. The seventh is 0x55 here instead of
    // zero, so sending it by mistake would shift the next item and show.
    const uint8_t radiat[NameWidth + 1] = {0xD0, 0xE0, 0xE4, 0xE8, 0xE0, 0xF2, 0x55};
    const uint8_t ulica[NameWidth + 1] = {0xD3, 0xEB, 0xE8, 0xF6, 0xE0, 0x20, 0};
    std::memcpy(cfg.BTCH.nma1, radiat, sizeof radiat);
    std::memcpy(cfg.BTCH.nma4, ulica, sizeof ulica);
    uint16_t number = 1;
    // Names left blank still take their full 8 bytes, which keeps the later names at the same
    // offsets whatever the record holds.
    EXPECT_EQ(Of(BuildChannelNames(number, cfg)),
              Golden({0, 2, 0, 1, 1,
                      8, 17, 0xD0, 0xE0, 0xE4, 0xE8, 0xE0, 0xF2,
                      8, 18, 0, 0, 0, 0, 0, 0,
                      8, 19, 0, 0, 0, 0, 0, 0,
                      8, 20, 0xD3, 0xEB, 0xE8, 0xF6, 0xE0, 0x20}));
}

TEST(Messages, RomCodesTravelInRecordOrder) {
    DeviceConfig_t cfg = Blank();
    cfg.BTCH.coun = 3;
    cfg.BTCH.chku = 8;
    // The 64-bit code travels in memory order, least significant byte first: 1E leads and 28 comes
    // last.
    cfg.BTCH.romx[0] = 0x280000000000001EULL;
    cfg.BTCH.romx[1] = 0x28FF0102030405A1ULL;
    cfg.BTCH.romx[3] = 0x1111111111111111ULL; // channel 4 belongs to message 2
    uint16_t number = 1;
    // The first two items look alike: parameter 8 carries the value 3, and parameter 9 carries the
    // value 8. Three code items of 10 bytes follow and end the message at offset 41, which leaves
    // no space for a fourth channel.
    EXPECT_EQ(Of(BuildChannels1(number, cfg)),
              Golden({0, 2, 0, 1, 1,
                      3, 8, 3,
                      3, 9, 8,
                      10, 0, 0x1E, 0, 0, 0, 0, 0, 0, 0x28,
                      10, 1, 0xA1, 0x05, 0x04, 0x03, 0x02, 0x01, 0xFF, 0x28,
                      10, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Messages, PressureItemsOfTheAdditionalSensorUseHighParameterNumbers) {
    DeviceConfig_t cfg = Blank();
    cfg.BPSK.pst1 = 0x00000102;
    cfg.BPSK.pshi = 0x2710;
    cfg.BPSK.pslo = 0x0064;
    cfg.BPSK.psnk = 2;
    // This signed value travels in one byte, so -3 is expected as 0xFD.
    cfg.BPSK.psot = -3;
    cfg.BPSK.psfx = 0x2774;
    cfg.BPSA.psty = 1;
    cfg.BPSA.pshi = 0x1388;
    cfg.BPSA.pslo = 0x0032;
    uint16_t number = 1;
    // Both sensors share group 9. The parameter number alone tells them apart, with 0x80 and above
    // for the second one, so the two ranges must not overlap.
    EXPECT_EQ(Of(BuildPressure(number, cfg)),
              Golden({0, 2, 0, 1, 9,
                      3, 6, 0x02,
                      4, 8, 0x10, 0x27,
                      4, 9, 0x64, 0x00,
                      3, 7, 2,
                      3, 4, 0xFD,
                      4, 5, 0x74, 0x27,
                      3, 0x80, 1,
                      4, 0x83, 0x88, 0x13,
                      4, 0x84, 0x32, 0x00}));
}

TEST(Messages, ShortMessageAfterLongOneLeavesOnlyZerosBehindIt) {
    DeviceConfig_t cfg = Blank();
    // Each field gets its own fill byte, so any byte left over in the later message points to the
    // field it came from.
    std::memset(cfg.BMQT.mqsr, 0xAB, sizeof cfg.BMQT.mqsr);
    std::memset(cfg.BMQT.mqlw, 0xCD, sizeof cfg.BMQT.mqlw);
    std::memset(cfg.BMQT.mqpw, 0xEF, sizeof cfg.BMQT.mqpw);
    cfg.BMQT.mqpt = 0xFFFF;
    cfg.BDIS.dico = 7;
    cfg.BDIS.dicu = 0x00000103;
    uint16_t number = 1;
    BuildNetwork1(number, cfg);
    BuildNetwork3(number, cfg);
    // Numbers 2 and 3 went to the two network messages, so this one has 4. Its two items end at
    // offset 11, and the 30 bytes after that held network data if the shared buffer was not
    // cleared.
    EXPECT_EQ(Of(BuildDisplay(number, cfg)), Golden({0, 4, 0, 1, 4, 3, 0, 7, 3, 1, 0x03}));
    // The shared global message must hold the same bytes as the builder's result, tail included.
    EXPECT_EQ(Of(DataUSB), Golden({0, 4, 0, 1, 4, 3, 0, 7, 3, 1, 0x03}));
}

// clang-format on

TEST(Messages, NumberAdvancesForEveryMessageAndSkipsZero) {
    const DeviceConfig_t cfg = Blank();
    // Starts three short of the 16-bit limit. The numbers then run 0xFFFE, 0xFFFF, 1, 2: the wrap
    // passes over zero, so zero is not used as a message number.
    uint16_t number = 65533;
    const struct { uint8_t lo, hi; } expected[] = {{0xFE, 0xFF}, {0xFF, 0xFF}, {0x01, 0x00}, {0x02, 0x00}};
    for (const auto& e : expected) {
        const Bytes b = Of(BuildInputs(number, cfg));
        EXPECT_EQ(b[1], e.lo);
        EXPECT_EQ(b[2], e.hi);
    }
    EXPECT_EQ(number, 2);
}

TEST(Messages, NumberingCarriesOnAcrossSends) {
    const DeviceConfig_t cfg = Blank();
    uint16_t number = 1; // the value at program start
    std::vector<uint16_t> seen;
    const MessageSink record = [&](const DataUSB_t& m) {
        // Puts the number together again from its two bytes, low byte first. The shift binds
        // tighter than the or, so no parentheses are needed.
        seen.push_back(static_cast<uint16_t>(m.number[0] | m.number[1] << 8));
        return false; // nothing attached: the numbers are still used up
    };
    // This tab sends two messages and the next call three. The caller's counter links them, so the
    // second call goes on from 4 instead of starting over.
    SendConfiguration({.allTabs = false, .tab = 1}, record, number, cfg);
    SendConfiguration({.allTabs = false, .tab = 8}, record, number, cfg);
    EXPECT_EQ(seen, (std::vector<uint16_t>{2, 3, 4, 5, 6}));

    // Places the wrap inside a single send: 65535 is used first, then 1 and 2, and a refused
    // message does not give its number back.
    number = 65534;
    seen.clear();
    SendConfiguration({.allTabs = false, .tab = 8}, record, number, cfg);
    EXPECT_EQ(seen, (std::vector<uint16_t>{65535, 1, 2}));
}

TEST(Messages, EveryTableNamesAFieldOfTheFileLayoutForEveryUnit) {
    ASSERT_EQ(MessageTables().size(), MessageKindCount);
    for (const MessageTable& t : MessageTables()) {
        // Compares addresses, not contents, so looking up a kind must lead to the very table in
        // the list.
        EXPECT_EQ(&TableOf(t.kind), &t);
        EXPECT_FALSE(t.name.empty());
        for (unsigned unit = 0; unit < UnitCount(t); ++unit) {
            for (const MessageItem& item : t.items) {
                const EntryInstance* entry = ItemEntry(t, item, unit);
                // The check has to end the test on null, because the lines below read through the
                // pointer.
                ASSERT_NE(entry, nullptr) << t.name << " " << item.section << " " << item.tag;
                const std::size_t width = ValueWidth(item);
                // The file's width, unless the item says it carries only the low byte.
                if (item.narrower)
                    EXPECT_LT(width, entry->entry->width) << t.name << " " << item.tag;
                else
                    EXPECT_EQ(width, entry->entry->width) << t.name << " " << item.tag;
                // Holds for narrowed items as well: a value wider than the entry's size is not
                // allowed.
                EXPECT_LE(width, entry->entry->size) << t.name << " " << item.tag;
            }
        }
    }
}

// Which section of the record each group's items read, the stage or output one by the unit.
TEST(Messages, EveryGroupReadsItsOwnSection) {
    // Just the first and last stage groups, 128 and 135, are listed. They are the two ends where a
    // wrong unit offset would show.
    const struct {
        uint8_t group;
        std::vector<std::string> sections;
    } cases[] = {
        {1, {"BTCH"}},
        {2, {"BFST"}},
        {3, {"BHEA"}},
        {4, {"BDIS"}},
        {5, {"BDO1"}},
        {6, {"BDO2"}},
        {7, {"BDI1", "BDI2", "BDI3"}},
        {8, {"BPER"}},
        {9, {"BPSK", "BPSA"}},
        {10, {"BPID"}},
        {11, {"BMQT"}},
        {128, {"BOT1"}},
        {135, {"BOT8"}},
    };
    for (const auto& c : cases) {
        // Records that the group was met at all. Without it, a group that no table produces would
        // pass with nothing compared.
        bool any = false;
        for (const MessageTable& t : MessageTables())
            for (unsigned unit = 0; unit < UnitCount(t); ++unit) {
                if (MessageGroup(t, unit) != c.group) continue;
                any = true;
                for (const MessageItem& item : t.items) {
                    const EntryInstance& e = *ItemEntry(t, item, unit);
                    const std::string section(
                        TagText(FileLayout().sections[std::size_t(e.sectionIndex)].name));
                    EXPECT_NE(std::find(c.sections.begin(), c.sections.end(), section), c.sections.end())
                        << "group " << int(c.group) << " " << t.name << " reads " << section;
                }
            }
        EXPECT_TRUE(any) << "group " << int(c.group);
    }
}

// A record in which every byte differs from its neighbours, so a value read from the wrong place or
// at the wrong width shows.
DeviceConfig_t Patterned() {
    DeviceConfig_t cfg;
    auto* bytes = reinterpret_cast<uint8_t*>(&cfg);
    // The step of 7 alone would repeat after 256 bytes. The i / 251 part breaks that: bytes 0 and
    // 256 would both be 1, but the second becomes 2, so a field read exactly 256 bytes off is
    // caught too.
    for (std::size_t i = 0; i < sizeof cfg; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 251 + 1);
    return cfg;
}

// Walks every message of every kind and unit as built, and finds each item's value in the record
// where the file layout keeps the field the table names: the entry looked up here by its own names.
TEST(Messages, EveryItemCarriesTheLeadingBytesOfTheFieldTheFileLayoutNames) {
    const DeviceConfig_t cfg = Patterned();
    const auto* record = reinterpret_cast<const uint8_t*>(&cfg);
    std::size_t checked = 0;
    // Both flag settings are walked, because the optional heater items change where a message
    // ends.
    for (const bool voltmeter : {false, true}) {
        for (const MessageTable& t : MessageTables()) {
            for (unsigned unit = 0; unit < UnitCount(t); ++unit) {
                uint16_t number = 1;
                DataUSB_t m{};
                BuildMessage(m, t.kind, number, unit, voltmeter, cfg);
                const Bytes b = Of(m);
                // The items start right after the five header bytes.
                std::size_t offset = 5;
                for (const MessageItem& item : t.items) {
                    // A left-out item takes no space in the message, so the offset must stay where
                    // it is.
                    if (item.voltmeterOnly && !voltmeter) continue;
                    std::string section(item.section);
                    // A trailing x stands for the unit's one-based digit: BOTx with unit 7 becomes
                    // BOT8. Doing this here, and not through ItemEntry, keeps the check
                    // independent of the lookup the builders' tables are tested with elsewhere.
                    if (section.back() == 'x') section.back() = static_cast<char>('1' + unit);
                    const SectionInstance* s = FindSection(section);
                    ASSERT_NE(s, nullptr) << section;
                    const EntryInstance* e = FindEntry(*s, item.tag);
                    ASSERT_NE(e, nullptr) << section << " " << item.tag;
                    // Turns the field's address within the record into a byte offset, so the
                    // expected bytes can be taken straight from the raw record.
                    const auto at = static_cast<std::size_t>(FieldAddress(cfg, *e) - record);
                    const std::string what =
                        std::string(t.name) + " " + section + " " + std::string(item.tag);

                    // Must stop the test, since the reads below would otherwise go past the end of
                    // the array.
                    ASSERT_LE(offset + item.length, MessageSize) << what;
                    EXPECT_EQ(b[offset], item.length) << what;
                    EXPECT_EQ(b[offset + 1], item.parameter) << what;
                    std::size_t value = offset + 2;
                    // Items with a level number carry it as one extra byte, so their value starts
                    // one place later.
                    if (item.levelNumber) {
                        EXPECT_EQ(b[value], e->entryItem) << what;
                        ++value;
                    }
                    const std::size_t width = ValueWidth(item);
                    // Comparing leading bytes covers the narrowed items too: in a little-endian
                    // record the first byte of a field is its low byte.
                    EXPECT_EQ(std::vector<uint8_t>(b.begin() + long(value), b.begin() + long(value + width)),
                              std::vector<uint8_t>(record + at, record + at + width))
                        << what;
                    // The length counts its own byte and the parameter byte, so adding it lands on
                    // the next item's length.
                    offset += item.length;
                    ++checked;
                }
                for (std::size_t i = offset; i < MessageSize; ++i)
                    EXPECT_EQ(b[i], 0) << t.name << " offset " << i;
            }
        }
    }
    // Guards against a pass in which the loops met no items.
    EXPECT_GT(checked, 0u);
}

} // namespace
