/*
 * Compares the bytes ConfigFileBytes writes for a device record with a layout spelled out here by
 * hand, independent of the program's own ConfigFileSize. SectionOffsets places the sections and
 * EntriesOf lists the entries inside them; ValueAt walks both to reach a single value. The tests
 * cover the framing, the file size, default values, fields narrower in the file than in the
 * record, and values that look like tags. The two tables depend on each other: a changed entry
 * width moves every section behind it.
 */
#include "file/Writer.h"

#include "LcfgBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

struct ExpectedSection {
    const char* name;
    size_t offset;
    // Counts the framing too: 7 bytes for the opening tag line, 14 plus the value width for each
    // entry, 9 for the closing. BDIS has two one-byte entries, so 7 + 15 + 15 + 9 = 46.
    size_t length;
};

// Where every written file has its sections.
constexpr ExpectedSection SectionOffsets[] = {
    {"BTCH", 0, 407},    {"BFST", 407, 206},  {"BHEA", 613, 283},  {"BDIS", 896, 46},   {"BOT1", 942, 410},
    {"BOT2", 1352, 410}, {"BOT3", 1762, 410}, {"BOT4", 2172, 410}, {"BOT5", 2582, 410}, {"BOT6", 2992, 410},
    {"BOT7", 3402, 410}, {"BOT8", 3812, 410}, {"BDO1", 4222, 112}, {"BDO2", 4334, 112}, {"BDI1", 4446, 31},
    {"BDI2", 4477, 31},  {"BDI3", 4508, 31},  {"BPER", 4539, 63},  {"BPSK", 4602, 109}, {"BPSA", 4711, 63},
    {"BPID", 4774, 172}, {"BMQT", 4946, 188},
};

// The entries of each section kind in file order, with their value widths.
const std::vector<std::pair<std::string, int>>& EntriesOf(const std::string& kind) {
    // Static, because the function returns a reference into this map; a plain local would be gone
    // by the time the caller reads it.
    static const std::map<std::string, std::vector<std::pair<std::string, int>>> entries = {
        {"BTCH", {{"rom1", 8}, {"rom2", 8}, {"rom3", 8}, {"rom4", 8}, {"rom5", 8}, {"rom6", 8}, {"rom7", 8},
                  {"rom8", 8}, {"coun", 1}, {"chku", 1}, {"chni", 1}, {"chve", 1}, {"chde", 1}, {"cha1", 1},
                  {"cha2", 1}, {"cha3", 1}, {"cha4", 1}, {"nma1", 6}, {"nma2", 6}, {"nma3", 6}, {"nma4", 6}}},
        {"BFST",
         {{"fstk", 2},
          {"fstc", 2},
          {"fstd", 2},
          {"fsdi", 1},
          {"fsno", 1},
          {"fsti", 2},
          {"fsui", 2},
          {"fsp1", 2},
          {"fsa1", 2},
          {"fsa2", 2},
          {"fsa3", 2},
          {"fsa4", 2}}},
        {"BHEA",
         {{"heu1", 2},
          {"heu2", 2},
          {"heu3", 2},
          {"heu4", 2},
          {"heu5", 2},
          {"heu6", 2},
          {"heu7", 2},
          {"heu8", 2},
          {"hedi", 1},
          {"hedu", 1},
          {"hevn", 1},
          {"hete", 2},
          {"hetu", 1},
          {"hepw", 2},
          {"heno", 1},
          {"hemf", 2},
          {"heof", 2}}},
        {"BDIS", {{"dico", 1}, {"dicu", 1}}},
        {"BOT", {{"otkf", 2}, {"otst", 2}, {"otsm", 1}, {"oper", 2}, {"obes", 2}, {"omis", 2}, {"odos", 2},
                 {"osrv", 2}, {"ocvn", 2}, {"ospc", 2}, {"ostc", 2}, {"ospd", 2}, {"ostd", 2}, {"omeo", 1},
                 {"optk", 2}, {"opcg", 2}, {"opct", 2}, {"optm", 2}, {"opsd", 2}, {"opdi", 1}, {"onva", 1},
                 {"onvo", 1}, {"oton", 2}, {"otof", 2}, {"ordo", 1}}},
        {"BDO", {{"doch", 2}, {"doty", 2}, {"dooc", 2}, {"dost", 2}, {"dotn", 2}, {"dotf", 2}}},
        {"BDI", {{"dity", 1}}},
        {"BPER", {{"pron", 1}, {"prfc", 2}, {"prfp", 2}}},
        {"BPSK", {{"pst1", 1}, {"pshi", 2}, {"pslo", 2}, {"psnk", 1}, {"psot", 1}, {"psfx", 2}}},
        {"BPSA", {{"psty", 1}, {"pshi", 2}, {"pslo", 2}}},
        {"BPID",
         {{"pdso", 1},
          {"pdus", 2},
          {"pdkp", 2},
          {"pdki", 2},
          {"pdkd", 2},
          {"pdpd", 2},
          {"pdmx", 1},
          {"pdmn", 1},
          {"pdse", 2},
          {"pdmd", 1}}},
        {"BMQT", {{"mqlw", 14}, {"mqpw", 14}, {"mqlm", 14}, {"mqpm", 14}, {"mqsr", 30}, {"mqpt", 2}}},
    };
    std::string key = kind;
    // Numbered sections share one list, so BOT3 is looked up as BOT. BDIS also starts with BDI but
    // has its own entries; without the exception it would be cut to BDI and checked against dity.
    if (kind.starts_with("BOT") || kind.starts_with("BDO") || (kind.starts_with("BDI") && kind != "BDIS"))
        key = kind.substr(0, 3);
    return entries.at(key);
}

// SetDefaults leaves the network fields and ordo as it finds them, so the record has to come from
// ProgramStartConfig first.
DeviceConfig_t Defaults() {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    return cfg;
}

// Returns text so that a mismatch with a tag prints readably. There is no range check here, so the
// test asserts the file size before calling it.
std::string At(const Bytes& file, size_t offset, size_t length) {
    return std::string(file.begin() + static_cast<long>(offset),
                       file.begin() + static_cast<long>(offset + length));
}

// The value bytes of `tag` in section `name` of a written file, found by walking the layout.
Bytes ValueAt(const Bytes& file, const std::string& name, const std::string& tag) {
    for (const ExpectedSection& s : SectionOffsets) {
        if (name != s.name) continue;
        // Skips the opening line: a bracket, four letters, a bracket and a carriage return make 7
        // bytes.
        size_t pos = s.offset + 7;
        for (const auto& [t, width] : EntriesOf(name)) {
            if (t == tag)
                return Bytes(file.begin() + static_cast<long>(pos + 6),
                             file.begin() + static_cast<long>(pos + 6 + width));
            // An entry's framing is 6 bytes before the value and 8 behind it. In BDIS, dico starts
            // at 896 + 7 = 903 with its value at 909, and dicu starts at 903 + 15 = 918 with its
            // value at 924.
            pos += 14 + static_cast<size_t>(width);
        }
    }
    // Records the failure without stopping the test; the empty result then fails the caller's
    // comparison as well.
    ADD_FAILURE() << name << "/" << tag << " not in the layout";
    return {};
}

TEST(ConfigFileBytes, DefaultsFileHasEverySectionAndEntryInPlace) {
    const Bytes file = ConfigFileBytes(Defaults());
    // An assertion rather than an expectation, because the reads below use fixed offsets. 5134 is
    // the last section's 4946 + 188.
    ASSERT_EQ(file.size(), 5134u);
    size_t end = 0;
    for (const ExpectedSection& s : SectionOffsets) {
        SCOPED_TRACE(s.name);
        // Each section must start where the one before it ended, which rules out gaps and overlaps
        // in the table.
        EXPECT_EQ(s.offset, end);
        EXPECT_EQ(At(file, s.offset, 7), std::string("[") + s.name + "]\r");
        EXPECT_EQ(At(file, s.offset + s.length - 9, 9), std::string("[/") + s.name + "]\r\r");
        size_t pos = s.offset + 7;
        for (const auto& [tag, width] : EntriesOf(s.name)) {
            EXPECT_EQ(At(file, pos, 6), "[" + tag + "]");
            EXPECT_EQ(At(file, pos + 6 + static_cast<size_t>(width), 8), "[/" + tag + "]\r");
            pos += 14 + static_cast<size_t>(width);
        }
        // After the last entry the walk must stand on the closing tag, 9 bytes before the
        // section's end. This ties the widths in EntriesOf to the lengths in SectionOffsets.
        EXPECT_EQ(pos, s.offset + s.length - 9);
        end = s.offset + s.length;
    }
    EXPECT_EQ(end, file.size());
}

// The size the program computes from its layout table is today's file, and every file written has it.
TEST(ConfigFileBytes, TheLayoutSumsToTheFileSize) {
    EXPECT_EQ(ConfigFileSize, 5134u);
    DeviceConfig_t zero;
    std::memset(&zero, 0, sizeof zero);
    // The size must not depend on the values: an all-zero record gives as many bytes as a filled
    // one.
    EXPECT_EQ(ConfigFileBytes(zero).size(), ConfigFileSize);
    EXPECT_EQ(ConfigFileBytes(Defaults()).size(), ConfigFileSize);
}

TEST(ConfigFileBytes, DefaultsFileCarriesTheRecordsBytes) {
    const Bytes file = ConfigFileBytes(Defaults());
    // The number 0x280000000000001E is stored low byte first, so 1E leads and 28 comes last.
    EXPECT_EQ(ValueAt(file, "BTCH", "rom5"), (Bytes{0x1E, 0, 0, 0, 0, 0, 0, 0x28}));
    // Six bytes only: the zero byte that follows the name in the record is not part of the file.
    EXPECT_EQ(ValueAt(file, "BTCH", "nma2"), (Bytes{0xD3, 0xEB, 0xE8, 0xF6, 0xE0, 0x20}));
    EXPECT_EQ(ValueAt(file, "BTCH", "cha4"), Bytes{7});
    EXPECT_EQ(ValueAt(file, "BFST", "fstk"), U16(991));
    EXPECT_EQ(ValueAt(file, "BFST", "fsno"), Bytes{5});
    EXPECT_EQ(ValueAt(file, "BHEA", "heu8"), U16(2500));
    EXPECT_EQ(ValueAt(file, "BHEA", "hevn"), Bytes{1});
    // The default of oper is 10 plus the stage number, so the first and last stage show that each
    // section takes its own array element.
    EXPECT_EQ(ValueAt(file, "BOT1", "oper"), U16(11));
    EXPECT_EQ(ValueAt(file, "BOT8", "oper"), U16(18));
    EXPECT_EQ(ValueAt(file, "BOT3", "omeo"), Bytes{1});
    EXPECT_EQ(ValueAt(file, "BDO2", "dotn"), U16(500));
    EXPECT_EQ(ValueAt(file, "BDO1", "dost"), U16(1));
    EXPECT_EQ(ValueAt(file, "BPSA", "pshi"), U16(689));
    EXPECT_EQ(ValueAt(file, "BPID", "pdso"), Bytes{8});
    EXPECT_EQ(ValueAt(file, "BMQT", "mqpt"), U16(12345));
    const Bytes mqlw = ValueAt(file, "BMQT", "mqlw");
    // The eight characters are followed by six zeros, filling the 14 bytes of the entry.
    EXPECT_EQ(mqlw, B("login_wf") + Bytes(6, 0));
}

TEST(ConfigFileBytes, DisplayAndPumpSectionsAsDocumented) {
    DeviceConfig_t cfg = Defaults();
    // The default is 0; a 1 makes this byte distinguishable from an unset one.
    cfg.BPER.pron = 1;
    const Bytes file = ConfigFileBytes(cfg);
    const Bytes bdis = {0x5B, 0x42, 0x44, 0x49, 0x53, 0x5D, 0x0D, 0x5B, 0x64, 0x69, 0x63, 0x6F,
                        0x5D, 0x02, 0x5B, 0x2F, 0x64, 0x69, 0x63, 0x6F, 0x5D, 0x0D, 0x5B, 0x64,
                        0x69, 0x63, 0x75, 0x5D, 0x00, 0x5B, 0x2F, 0x64, 0x69, 0x63, 0x75, 0x5D,
                        0x0D, 0x5B, 0x2F, 0x42, 0x44, 0x49, 0x53, 0x5D, 0x0D, 0x0D};
    EXPECT_EQ(Bytes(file.begin() + 896, file.begin() + 942), bdis);
    // The two-byte values are low byte first: 96 00 is 150 for prfc and FA 00 is 250 for prfp.
    const Bytes bper = {0x5B, 0x42, 0x50, 0x45, 0x52, 0x5D, 0x0D, 0x5B, 0x70, 0x72, 0x6F, 0x6E, 0x5D,
                        0x01, 0x5B, 0x2F, 0x70, 0x72, 0x6F, 0x6E, 0x5D, 0x0D, 0x5B, 0x70, 0x72, 0x66,
                        0x63, 0x5D, 0x96, 0x00, 0x5B, 0x2F, 0x70, 0x72, 0x66, 0x63, 0x5D, 0x0D, 0x5B,
                        0x70, 0x72, 0x66, 0x70, 0x5D, 0xFA, 0x00, 0x5B, 0x2F, 0x70, 0x72, 0x66, 0x70,
                        0x5D, 0x0D, 0x5B, 0x2F, 0x42, 0x50, 0x45, 0x52, 0x5D, 0x0D, 0x0D};
    EXPECT_EQ(Bytes(file.begin() + 4539, file.begin() + 4602), bper);
}

TEST(ConfigFileBytes, AllZeroRecordKeepsTheLayout) {
    DeviceConfig_t cfg;
    std::memset(&cfg, 0, sizeof cfg);
    const Bytes file = ConfigFileBytes(cfg);
    ASSERT_EQ(file.size(), ConfigFileSize);
    // 29 bytes are the section's opening line (7), the opening tag (6), the value (8) and the
    // closing tag line (8).
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 29), B("[BTCH]\r[rom1]") + Bytes(8, 0) + B("[/rom1]\r"));
    // 25 bytes are 6 + 2 + 8 for the last entry and 9 for the section's closing, with nothing
    // behind it.
    EXPECT_EQ(Bytes(file.end() - 25, file.end()), (B("[mqpt]") + Bytes{0, 0} + B("[/mqpt]\r[/BMQT]\r\r")));
}

TEST(ConfigFileBytes, SignedAndNarrowedFields) {
    DeviceConfig_t cfg = Defaults();
    // As 16-bit two's complement, -150 is 0xFF6A, written as 6A FF; -9 in one byte is F7.
    cfg.BHEA.heof = -150;
    cfg.BPSK.psot = -9;
    cfg.BPID.pdso = 8;
    cfg.BOTx[2].omeo = 0x12345605; // only the low byte goes to the file
    cfg.BDOx[1].dost = 0xABCD0002; // only the low two bytes
    const Bytes file = ConfigFileBytes(cfg);
    ASSERT_EQ(file.size(), ConfigFileSize);
    EXPECT_EQ(ValueAt(file, "BHEA", "heof"), (Bytes{0x6A, 0xFF}));
    EXPECT_EQ(ValueAt(file, "BPSK", "psot"), Bytes{0xF7});
    EXPECT_EQ(ValueAt(file, "BPID", "pdso"), Bytes{0x08});
    EXPECT_EQ(ValueAt(file, "BOT3", "omeo"), Bytes{0x05});
    EXPECT_EQ(ValueAt(file, "BDO2", "dost"), (Bytes{0x02, 0x00}));
}

TEST(ConfigFileBytes, ValuesThatLookLikeTagsAreWrittenUnchanged) {
    DeviceConfig_t cfg = Defaults();
    // Copies 15 bytes without a terminator. The start text in mqsr has 12 characters, so it is
    // fully covered and the rest of the field stays zero.
    std::memcpy(cfg.BMQT.mqsr, "[/BMQT]\r[BTCH]\r", 15);
    std::memcpy(cfg.BTCH.nma1, "[dico]", 6);
    const Bytes file = ConfigFileBytes(cfg);
    ASSERT_EQ(file.size(), ConfigFileSize);
    EXPECT_EQ(ValueAt(file, "BTCH", "nma1"), B("[dico]"));
    EXPECT_EQ(ValueAt(file, "BMQT", "mqsr"), B("[/BMQT]\r[BTCH]\r") + Bytes(15, 0));
}

TEST(ConfigFileBytes, EntryWriterFramesAnyWidth) {
    Bytes out;
    // A carriage return, a bracket and a zero byte inside the value: the writer has to go by the
    // width given, not by the content.
    const uint8_t value[3] = {0x0D, '[', 0};
    WriteEntry(out, "abcd", value, 3);
    EXPECT_EQ(out, (B("[abcd]") + Bytes{0x0D, '[', 0} + B("[/abcd]\r")));
}

} // namespace
