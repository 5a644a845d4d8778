// The record field by field: memory order, width, signedness and the default of every field.
#include "file/FileLayout.h"
#include "model/Record.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// What the compiler makes of one field, measured by LIRV_MEMBER and compared with the hand-written
// Expected row at the same index.
struct Member {
    const char* tag;
    size_t offset;
    size_t size; // of one element
    bool isSigned;
};

// Takes the tag from the field's own name, so the two cannot drift apart. Array extents are
// stripped before measuring: nma1 has seven bytes but reports size 1, and heux reports 2. The sign
// test is false for bool and for enumerations too, so false does not by itself prove an unsigned
// integer type.
#define LIRV_MEMBER(S, field)                                                                                \
    Member {                                                                                                 \
#field, offsetof(S, field), sizeof(std::remove_all_extents_t <decltype(S::field)>),                  \
            std::is_signed_v < std::remove_all_extents_t < decltype(S::field)>>                              \
    }

// Carries no offset: these rows fix order, width and sign, while exact section positions are
// checked in a separate test.
struct Expected {
    const char* tag;
    size_t size;
    bool isSigned;
};

// The two lists are matched by index, so a field added to one needs its row at the same place in
// the other.
struct SectionLayout {
    const char* name;
    std::vector<Member> members;    // as declared, listed in the record's order
    std::vector<Expected> expected; // the record's order, widths and signedness
};

// Memory order and widths, which differ from the file's. BTCH starts with chku here but with rom1
// in the file, and hevn takes 4 bytes here but one there. Repeated parts appear once: romx stands
// for all the rom entries, and BOTx_t describes every stage.
const SectionLayout Layouts[] = {
    {"BTCH",
     {LIRV_MEMBER(BTCH_t, chku), LIRV_MEMBER(BTCH_t, chni), LIRV_MEMBER(BTCH_t, chve),
      LIRV_MEMBER(BTCH_t, chde), LIRV_MEMBER(BTCH_t, cha1), LIRV_MEMBER(BTCH_t, cha2),
      LIRV_MEMBER(BTCH_t, cha3), LIRV_MEMBER(BTCH_t, cha4), LIRV_MEMBER(BTCH_t, nma1),
      LIRV_MEMBER(BTCH_t, nma2), LIRV_MEMBER(BTCH_t, nma3), LIRV_MEMBER(BTCH_t, nma4),
      LIRV_MEMBER(BTCH_t, coun), LIRV_MEMBER(BTCH_t, romx)},
     {{"chku", 1, false},
      {"chni", 1, false},
      {"chve", 1, false},
      {"chde", 1, false},
      {"cha1", 1, false},
      {"cha2", 1, false},
      {"cha3", 1, false},
      {"cha4", 1, false},
      {"nma1", 1, false},
      {"nma2", 1, false},
      {"nma3", 1, false},
      {"nma4", 1, false},
      {"coun", 1, false},
      {"romx", 8, false}}},
    {"BFST",
     {LIRV_MEMBER(BFST_t, fstk), LIRV_MEMBER(BFST_t, fstc), LIRV_MEMBER(BFST_t, fstd),
      LIRV_MEMBER(BFST_t, fsdi), LIRV_MEMBER(BFST_t, fsti), LIRV_MEMBER(BFST_t, fsno),
      LIRV_MEMBER(BFST_t, fsui), LIRV_MEMBER(BFST_t, fsp1), LIRV_MEMBER(BFST_t, fsa1),
      LIRV_MEMBER(BFST_t, fsa2), LIRV_MEMBER(BFST_t, fsa3), LIRV_MEMBER(BFST_t, fsa4)},
     {{"fstk", 2, false},
      {"fstc", 2, false},
      {"fstd", 2, false},
      {"fsdi", 1, false},
      {"fsti", 2, false},
      {"fsno", 1, false},
      {"fsui", 2, false},
      {"fsp1", 2, false},
      {"fsa1", 2, false},
      {"fsa2", 2, false},
      {"fsa3", 2, false},
      {"fsa4", 2, false}}},
    {"BHEA",
     {LIRV_MEMBER(BHEA_t, hete), LIRV_MEMBER(BHEA_t, hetu), LIRV_MEMBER(BHEA_t, hevn),
      LIRV_MEMBER(BHEA_t, hedi), LIRV_MEMBER(BHEA_t, hedu), LIRV_MEMBER(BHEA_t, heux),
      LIRV_MEMBER(BHEA_t, hemf), LIRV_MEMBER(BHEA_t, heof), LIRV_MEMBER(BHEA_t, hepw),
      LIRV_MEMBER(BHEA_t, heno)},
     {{"hete", 2, false},
      {"hetu", 1, false},
      {"hevn", 4, false},
      {"hedi", 1, false},
      {"hedu", 1, false},
      {"heux", 2, false},
      {"hemf", 2, false},
      {"heof", 2, true},
      {"hepw", 2, false},
      {"heno", 1, false}}},
    {"BDIS",
     {LIRV_MEMBER(BDIS_t, dico), LIRV_MEMBER(BDIS_t, dicu)},
     {{"dico", 1, false}, {"dicu", 4, false}}},
    {"BOTx",
     {LIRV_MEMBER(BOTx_t, otkf), LIRV_MEMBER(BOTx_t, osrv), LIRV_MEMBER(BOTx_t, oper),
      LIRV_MEMBER(BOTx_t, obes), LIRV_MEMBER(BOTx_t, omis), LIRV_MEMBER(BOTx_t, odos),
      LIRV_MEMBER(BOTx_t, ocvn), LIRV_MEMBER(BOTx_t, ospc), LIRV_MEMBER(BOTx_t, ostc),
      LIRV_MEMBER(BOTx_t, ospd), LIRV_MEMBER(BOTx_t, ostd), LIRV_MEMBER(BOTx_t, omeo),
      LIRV_MEMBER(BOTx_t, optk), LIRV_MEMBER(BOTx_t, opcg), LIRV_MEMBER(BOTx_t, opct),
      LIRV_MEMBER(BOTx_t, optm), LIRV_MEMBER(BOTx_t, opdi), LIRV_MEMBER(BOTx_t, otst),
      LIRV_MEMBER(BOTx_t, otsm), LIRV_MEMBER(BOTx_t, opsd), LIRV_MEMBER(BOTx_t, onva),
      LIRV_MEMBER(BOTx_t, onvo), LIRV_MEMBER(BOTx_t, oton), LIRV_MEMBER(BOTx_t, otof),
      LIRV_MEMBER(BOTx_t, ordo)},
     {{"otkf", 2, false}, {"osrv", 2, false}, {"oper", 2, false}, {"obes", 2, false}, {"omis", 2, false},
      {"odos", 2, false}, {"ocvn", 2, false}, {"ospc", 2, false}, {"ostc", 2, false}, {"ospd", 2, false},
      {"ostd", 2, false}, {"omeo", 4, false}, {"optk", 2, false}, {"opcg", 2, false}, {"opct", 2, false},
      {"optm", 2, false}, {"opdi", 1, false}, {"otst", 2, false}, {"otsm", 4, false}, {"opsd", 2, false},
      {"onva", 1, false}, {"onvo", 1, false}, {"oton", 2, false}, {"otof", 2, false}, {"ordo", 1, false}}},
    {"BDOx",
     {LIRV_MEMBER(BDOx_t, doch), LIRV_MEMBER(BDOx_t, dotn), LIRV_MEMBER(BDOx_t, dotf),
      LIRV_MEMBER(BDOx_t, doty), LIRV_MEMBER(BDOx_t, dost), LIRV_MEMBER(BDOx_t, dooc)},
     {{"doch", 2, false},
      {"dotn", 2, false},
      {"dotf", 2, false},
      {"doty", 2, false},
      {"dost", 4, false},
      {"dooc", 2, false}}},
    {"BPER",
     {LIRV_MEMBER(BPER_t, pron), LIRV_MEMBER(BPER_t, prfc), LIRV_MEMBER(BPER_t, prfp)},
     {{"pron", 1, false}, {"prfc", 2, false}, {"prfp", 2, false}}},
    {"BDIx", {LIRV_MEMBER(BDIx_t, dity)}, {{"dity", 1, false}}},
    {"BPSK",
     {LIRV_MEMBER(BPSK_t, pst1), LIRV_MEMBER(BPSK_t, pshi), LIRV_MEMBER(BPSK_t, pslo),
      LIRV_MEMBER(BPSK_t, psnk), LIRV_MEMBER(BPSK_t, psot), LIRV_MEMBER(BPSK_t, psfx)},
     {{"pst1", 4, false},
      {"pshi", 2, false},
      {"pslo", 2, false},
      {"psnk", 4, false},
      {"psot", 1, true},
      {"psfx", 2, false}}},
    {"BPSA",
     {LIRV_MEMBER(BPSA_t, psty), LIRV_MEMBER(BPSA_t, pshi), LIRV_MEMBER(BPSA_t, pslo)},
     {{"psty", 1, false}, {"pshi", 2, false}, {"pslo", 2, false}}},
    {"BPID",
     {LIRV_MEMBER(BPID_t, pdso), LIRV_MEMBER(BPID_t, pdus), LIRV_MEMBER(BPID_t, pdkp),
      LIRV_MEMBER(BPID_t, pdki), LIRV_MEMBER(BPID_t, pdkd), LIRV_MEMBER(BPID_t, pdpd),
      LIRV_MEMBER(BPID_t, pdmx), LIRV_MEMBER(BPID_t, pdmn), LIRV_MEMBER(BPID_t, pdse),
      LIRV_MEMBER(BPID_t, pdmd)},
     {{"pdso", 4, false},
      {"pdus", 2, false},
      {"pdkp", 2, false},
      {"pdki", 2, false},
      {"pdkd", 2, false},
      {"pdpd", 2, false},
      {"pdmx", 1, false},
      {"pdmn", 1, false},
      {"pdse", 2, false},
      {"pdmd", 1, false}}},
    {"BMQT",
     {LIRV_MEMBER(BMQT_t, mqlw), LIRV_MEMBER(BMQT_t, mqpw), LIRV_MEMBER(BMQT_t, mqsr),
      LIRV_MEMBER(BMQT_t, mqpt), LIRV_MEMBER(BMQT_t, mqlm), LIRV_MEMBER(BMQT_t, mqpm)},
     {{"mqlw", 1, false},
      {"mqpw", 1, false},
      {"mqsr", 1, false},
      {"mqpt", 2, false},
      {"mqlm", 1, false},
      {"mqpm", 1, false}}},
};

#undef LIRV_MEMBER

TEST(Record, FieldsLieInTheirOrderWithTheirWidthAndSign) {
    for (const SectionLayout& s : Layouts) {
        SCOPED_TRACE(s.name);
        // Guards the indexing of expected below. A mismatch ends the whole test, so the sections
        // after it are not examined in that run.
        ASSERT_EQ(s.members.size(), s.expected.size());
        for (size_t i = 0; i < s.members.size(); ++i) {
            const Member& m = s.members[i];
            // Making one side a std::string compares the characters; two plain char pointers would
            // be compared by address.
            EXPECT_EQ(std::string(m.tag), s.expected[i].tag);
            EXPECT_EQ(m.size, s.expected[i].size) << m.tag;
            EXPECT_EQ(m.isSigned, s.expected[i].isSigned) << m.tag;
            if (i > 0) {
                // Only the order is required here, so padding between fields is allowed. The first
                // field has no predecessor and is skipped.
                EXPECT_GT(m.offset, s.members[i - 1].offset) << m.tag;
            }
        }
    }
    // Each section is compared with the next one, and together these comparisons fix the order of
    // all twelve.
    EXPECT_LT(offsetof(DeviceConfig_t, BTCH), offsetof(DeviceConfig_t, BFST));
    EXPECT_LT(offsetof(DeviceConfig_t, BFST), offsetof(DeviceConfig_t, BHEA));
    EXPECT_LT(offsetof(DeviceConfig_t, BHEA), offsetof(DeviceConfig_t, BDIS));
    EXPECT_LT(offsetof(DeviceConfig_t, BDIS), offsetof(DeviceConfig_t, BOTx));
    EXPECT_LT(offsetof(DeviceConfig_t, BOTx), offsetof(DeviceConfig_t, BDOx));
    EXPECT_LT(offsetof(DeviceConfig_t, BDOx), offsetof(DeviceConfig_t, BPER));
    EXPECT_LT(offsetof(DeviceConfig_t, BPER), offsetof(DeviceConfig_t, BDIx));
    EXPECT_LT(offsetof(DeviceConfig_t, BDIx), offsetof(DeviceConfig_t, BPSK));
    EXPECT_LT(offsetof(DeviceConfig_t, BPSK), offsetof(DeviceConfig_t, BPSA));
    EXPECT_LT(offsetof(DeviceConfig_t, BPSA), offsetof(DeviceConfig_t, BPID));
    EXPECT_LT(offsetof(DeviceConfig_t, BPID), offsetof(DeviceConfig_t, BMQT));
    EXPECT_EQ(sizeof(BTCH_t::nma1), 7u); // six characters and the zero byte behind them
    // The text arrays of BMQT are as long as their entries in the file, 14 and 30 bytes, unlike
    // the names, which have one byte more in the record than in the file.
    EXPECT_EQ(sizeof(BMQT_t::mqlw), 14u);
    EXPECT_EQ(sizeof(BMQT_t::mqsr), 30u);
}

// The record's bytes as the file, the messages and the tests have always placed them: the defaults
// beside each struct must not move a section or change its size.
TEST(Record, SectionsKeepTheirSizesAndOffsets) {
    struct Placed {
        const char* name;
        size_t size;
        size_t offset;
    };
    // Must list the sections in the same order as the expected table below, because the two are
    // compared by index.
    const Placed placed[] = {
        {"BTCH", sizeof(BTCH_t), offsetof(DeviceConfig_t, BTCH)},
        {"BFST", sizeof(BFST_t), offsetof(DeviceConfig_t, BFST)},
        {"BHEA", sizeof(BHEA_t), offsetof(DeviceConfig_t, BHEA)},
        {"BDIS", sizeof(BDIS_t), offsetof(DeviceConfig_t, BDIS)},
        {"BOTx", sizeof(BOTx_t), offsetof(DeviceConfig_t, BOTx)},
        {"BDOx", sizeof(BDOx_t), offsetof(DeviceConfig_t, BDOx)},
        {"BPER", sizeof(BPER_t), offsetof(DeviceConfig_t, BPER)},
        {"BDIx", sizeof(BDIx_t), offsetof(DeviceConfig_t, BDIx)},
        {"BPSK", sizeof(BPSK_t), offsetof(DeviceConfig_t, BPSK)},
        {"BPSA", sizeof(BPSA_t), offsetof(DeviceConfig_t, BPSA)},
        {"BPID", sizeof(BPID_t), offsetof(DeviceConfig_t, BPID)},
        {"BMQT", sizeof(BMQT_t), offsetof(DeviceConfig_t, BMQT)},
    };
    // For the arrays, size and offset describe one element and the start of the array. Eight
    // stages of 56 bytes lead from 172 to 620, and two BDOx elements of 16 lead on to 652. The
    // three one-byte BDIx elements end at 661, and padding moves BPSK to 664. BTCH holds 37 bytes
    // before romx, which padding places at 40, so its 64 bytes end at 104.
    const Placed expected[] = {
        {"BTCH", 104, 0},  {"BFST", 24, 104}, {"BHEA", 36, 128}, {"BDIS", 8, 164},
        {"BOTx", 56, 172}, {"BDOx", 16, 620}, {"BPER", 6, 652},  {"BDIx", 1, 658},
        {"BPSK", 16, 664}, {"BPSA", 6, 680},  {"BPID", 20, 688}, {"BMQT", 88, 708},
    };
    // Runs over the length of expected, so a section added only to placed would go unchecked.
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(placed[i].size, expected[i].size) << expected[i].name;
        EXPECT_EQ(placed[i].offset, expected[i].offset) << expected[i].name;
    }
    // BMQT ends at 708 + 88 = 796; four bytes of padding bring the record to a multiple of 8, as
    // the 64-bit numbers in romx require.
    EXPECT_EQ(sizeof(DeviceConfig_t), 800u);
}

struct Default {
    const char* section; // with the item digit for the numbered sections
    const char* tag;
    // Signed and wider than the fields in the tables, so one type can hold the expected value of
    // each of them.
    int64_t value;
};

// Uses the file's tags, so the elements of heux appear as heu1 to heu8. The order of rows does not
// matter, since each is looked up by name. The stages have their own table, and the rom values and
// names are compared separately in the test.
constexpr Default Defaults[] = {
    {"BTCH", "coun", 1},    {"BTCH", "chku", 3},    {"BTCH", "chni", 2},    {"BTCH", "chve", 1},
    {"BTCH", "chde", 0},    {"BTCH", "cha1", 4},    {"BTCH", "cha2", 5},    {"BTCH", "cha3", 6},
    {"BTCH", "cha4", 7},    {"BFST", "fstk", 991},  {"BFST", "fstc", 950},  {"BFST", "fstd", 750},
    {"BFST", "fsdi", 3},    {"BFST", "fsti", 72},   {"BFST", "fsno", 5},    {"BFST", "fsui", 1},
    {"BFST", "fsp1", 650},  {"BFST", "fsa1", 1500}, {"BFST", "fsa2", 1500}, {"BFST", "fsa3", 1500},
    {"BFST", "fsa4", 1500}, {"BHEA", "hete", 740},  {"BHEA", "hetu", 7},    {"BHEA", "hevn", 1},
    {"BHEA", "hedi", 0},    {"BHEA", "hedu", 5},    {"BHEA", "heu1", 300},  {"BHEA", "heu2", 500},
    {"BHEA", "heu3", 800},  {"BHEA", "heu4", 1000}, {"BHEA", "heu5", 1150}, {"BHEA", "heu6", 1500},
    {"BHEA", "heu7", 1850}, {"BHEA", "heu8", 2500}, {"BHEA", "hemf", 1085}, {"BHEA", "heof", 0},
    {"BHEA", "hepw", 2000}, {"BHEA", "heno", 0},    {"BDIS", "dico", 2},    {"BDIS", "dicu", 0},
    {"BDO1", "doch", 0},    {"BDO1", "dotn", 400},  {"BDO1", "dotf", 300},  {"BDO1", "doty", 0},
    {"BDO1", "dost", 1},    {"BDO1", "dooc", 0},    {"BDO2", "doch", 1},    {"BDO2", "dotn", 500},
    {"BDO2", "dotf", 400},  {"BDO2", "doty", 0},    {"BDO2", "dost", 1},    {"BDO2", "dooc", 0},
    {"BPER", "pron", 0},    {"BPER", "prfc", 150},  {"BPER", "prfp", 250},  {"BDI1", "dity", 0},
    {"BDI2", "dity", 0},    {"BDI3", "dity", 0},    {"BPSK", "pst1", 0},    {"BPSK", "pshi", 689},
    {"BPSK", "pslo", 47},   {"BPSK", "psnk", 0},    {"BPSK", "psot", 0},    {"BPSK", "psfx", 400},
    {"BPSA", "psty", 0},    {"BPSA", "pshi", 689},  {"BPSA", "pslo", 47},   {"BPID", "pdso", 8},
    {"BPID", "pdus", 100},  {"BPID", "pdkp", 9000}, {"BPID", "pdki", 100},  {"BPID", "pdkd", 2000},
    {"BPID", "pdpd", 1},    {"BPID", "pdmx", 100},  {"BPID", "pdmn", 5},    {"BPID", "pdse", 4},
    {"BPID", "pdmd", 0},
};

// The same for every stage but oper, which is 10 + n; ordo is left alone.
constexpr Default StageDefaults[] = {
    {"", "otkf", 0}, {"", "osrv", 55},  {"", "obes", 500}, {"", "omis", 50},  {"", "odos", 10},
    {"", "ocvn", 1}, {"", "ospc", 3},   {"", "ostc", 1},   {"", "ospd", 3},   {"", "ostd", 1},
    {"", "omeo", 1}, {"", "optk", 921}, {"", "opcg", 965}, {"", "opct", 200}, {"", "optm", 60},
    {"", "opdi", 1}, {"", "otst", 0},   {"", "otsm", 0},   {"", "opsd", 8},   {"", "onva", 0},
    {"", "onvo", 0}, {"", "oton", 400}, {"", "otof", 300},
};

// Reads a field by its section and tag through the program's layout table instead of naming the
// struct member. A default is therefore confirmed only if the layout also leads to the right
// field.
int64_t NumberOf(const DeviceConfig_t& cfg, const std::string& section, const std::string& tag) {
    const SectionInstance* s = FindSection(section);
    // An unknown section gives a null entry without calling FindEntry, so the single check below
    // covers both a missing section and a missing tag.
    const EntryInstance* e = s ? FindEntry(*s, tag) : nullptr;
    if (!e) {
        ADD_FAILURE() << section << "." << tag << " is not in the layout";
        // None of the expected defaults is -1, so the caller's comparison fails as well and names
        // the field.
        return -1;
    }
    return FieldNumber(cfg, *e);
}

TEST(SetDefaults, GivesEveryFieldItsDefault) {
    // A record full of 0xA5 bytes, so that a field SetDefaults forgets shows.
    DeviceConfig_t cfg;
    // Zero would not do as the filler: several defaults are 0, such as chde and heof, and a
    // forgotten field would look correct.
    std::memset(&cfg, 0xA5, sizeof cfg);
    SetDefaults(cfg);
    for (const Default& d : Defaults)
        EXPECT_EQ(NumberOf(cfg, d.section, d.tag), d.value) << d.section << "." << d.tag;
    for (int n = 1; n <= StageCount; ++n) {
        // Sections are numbered from 1 and the array from 0: BOT1 is BOTx[0], and its oper must be
        // 11.
        const std::string stage = "BOT" + std::to_string(n);
        for (const Default& d : StageDefaults)
            EXPECT_EQ(NumberOf(cfg, stage, d.tag), d.value) << stage << "." << d.tag;
        EXPECT_EQ(NumberOf(cfg, stage, "oper"), 10 + n);
        // The filler must survive here, which shows that ordo was not written at all, not even
        // with zero.
        EXPECT_EQ(cfg.BOTx[n - 1].ordo, 0xA5) << stage;
    }
    // Every channel gets the same number. It is read straight from the array, without the layout
    // lookup.
    for (int n = 1; n <= ChannelCount; ++n)
        EXPECT_EQ(cfg.BTCH.romx[n - 1], 0x280000000000001EULL) << n;
    // The names are Windows-1251 bytes, one for each letter, and the five-letter ones are filled
    // up to six with a space.
    const std::string names[] = {"\xD0\xE0\xE4\xE8\xE0\xF2", "\xD3\xEB\xE8\xF6\xE0 ",
                                 "\xC2\xEE\xE4\xE0\xE2\xF5",
                                 "\xD1\xEF\xE8\xF0\xF2 "}; // "Радиат", "Улица ", "Водавх", "Спирт "
    // The names are four separate members, not an array; these pointers let one loop check them
    // all.
    const uint8_t* fields[] = {cfg.BTCH.nma1, cfg.BTCH.nma2, cfg.BTCH.nma3, cfg.BTCH.nma4};
    for (int i = 0; i < 4; ++i) {
        // The length is given explicitly because no zero byte follows the name here: the byte
        // behind it still holds the filler, and reading up to a terminator would run on past the
        // field.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(fields[i]), NameWidth), names[i])
            << "nma" << i + 1;
        // NameWidth is 6 and the array has seven bytes, so this is its last element. SetDefaults
        // leaves a terminator there to whoever prepared the record.
        EXPECT_EQ(fields[i][NameWidth], 0xA5) << "the byte behind nma" << i + 1 << " is not written";
    }
    // Stands in for the network section: all 30 bytes must still hold the filler, so not even a
    // terminator was written.
    for (uint8_t byte : cfg.BMQT.mqsr)
        EXPECT_EQ(byte, 0xA5);
}

} // namespace
