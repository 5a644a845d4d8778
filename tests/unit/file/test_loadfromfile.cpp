/*
 * Checks that loading a configuration file gives the right record, reports and located ranges,
 * whichever way the bytes arrive. Small files with hand-written results go through both Parse and
 * ParseBySearch. Behind them stands a chain of references: LocateEntry is held to the byte-by-byte
 * NaiveLocate, LocateAll to LocateEntry, the indexed parse to the searching one, and PieceLocator
 * to a load of the whole file. Damaged files, tag runs and tag soups feed these comparisons, from
 * fixed seeds, so that a failing round comes back. Records are compared byte for byte, so both
 * sides must start from the same ProgramStartConfig.
 */
#include "file/Loader.h"
#include "file/Writer.h"

#include "LcfgBuilder.h"
#include "bench/ParseInputs.h"

#include <gtest/gtest.h>

#include "model/SensorId.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace {

// Starts from the same record as Load does. Bytes that SetDefaults might leave alone, padding
// among them, are then equal on both sides of a bytewise comparison.
DeviceConfig_t Defaults() {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    return cfg;
}

// Takes a new start record each time, so nothing from an earlier load can stand in for a value
// that the file lacks.
DeviceConfig_t Load(const Bytes& file) {
    DeviceConfig_t cfg = ProgramStartConfig();
    Parse(file.data(), file.size(), cfg);
    return cfg;
}

// Compares padding as well as fields. A record built by assigning single sections could differ
// here although its fields agree, which is why the helpers copy whole records and then set single
// fields.
bool SameRecord(const DeviceConfig_t& a, const DeviceConfig_t& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Names the first field that differs, for a readable failure.
std::string FirstDifference(const DeviceConfig_t& got, const DeviceConfig_t& want) {
    // Goes through the fields in layout order and stops at the first that differs, giving its
    // section and tag, such as "BFST.fsti is 5, expected 1". Only plain numbers are printed with
    // their values; for names, identifiers and other kinds the field's name has to do.
    for (const EntryInstance& e : FileLayout().entries) {
        if (std::memcmp(FieldAddress(got, e), FieldAddress(want, e), e.entry->size) != 0) {
            std::ostringstream out;
            out << TagText(FileLayout().sections[static_cast<size_t>(e.sectionIndex)].name) << "."
                << TagText(e.tag);
            if (e.entry->kind == FieldKind::Unsigned || e.entry->kind == FieldKind::Signed)
                out << " is " << FieldNumber(got, e) << ", expected " << FieldNumber(want, e);
            return out.str();
        }
    }
    // Gets here when the fields of the layout agree. The whole-record comparison then tells equal
    // records, which give an empty text, from ones that differ in padding or in another byte that
    // the layout does not cover.
    return SameRecord(got, want) ? "" : "bytes outside the fields";
}

// Zero times gives an empty result. The pieces are joined without anything between them, so a
// repeated "[BPER]" makes a run of openings six bytes apart.
Bytes Repeated(const Bytes& piece, int times) {
    Bytes out;
    for (int i = 0; i < times; ++i)
        out = out + piece;
    return out;
}

// One file and the change it makes. The expected record is built by a function and not stored, so
// that a case names only the fields it touches.
struct ReaderCase {
    const char* what;
    Bytes file;
    std::function<void(DeviceConfig_t&)> expected; // applied to the defaults
};

// An empty function means that the file must leave the defaults as they are. A number may be
// clamped (fsui 500 becomes 99), taken only if allowed (coun 9 is refused, 8 kept) or copied (onva
// 200), and a value of the wrong length is not taken. The place in the file does not matter to
// dependent fields: pdus 2000 stands before pdso 3 and still ends at 1250, the bound for that
// source, while source 8 lets 2000 through. Numbered tags count from 1, so heu3 lands in heux[2].
const ReaderCase ReaderCases[] = {
    {"empty file", {}, [](DeviceConfig_t&) {}},
    {"a file shorter than any tag", B("[BPE"), [](DeviceConfig_t&) {}},
    {"brackets in the first bytes, where no tag fits before them",
     B("]]/]]]") + Section("BDIS", Entry("dico", {4})), [](DeviceConfig_t& c) { c.BDIS.dico = 4; }},
    {"clamped up", Section("BFST", Entry("fsti", {0, 0})), [](DeviceConfig_t& c) { c.BFST.fsti = 1; }},
    {"clamped down", Section("BFST", Entry("fsui", U16(500))), [](DeviceConfig_t& c) { c.BFST.fsui = 99; }},
    {"clamped at most", Section("BFST", Entry("fstk", U16(2000))),
     [](DeviceConfig_t& c) { c.BFST.fstk = 1500; }},
    {"clamped at most keeps 0", Section("BFST", Entry("fsa3", U16(0))),
     [](DeviceConfig_t& c) { c.BFST.fsa3 = 0; }},
    {"numbered heater level", Section("BHEA", Entry("heu3", U16(100))),
     [](DeviceConfig_t& c) { c.BHEA.heux[2] = 300; }},
    {"taken if, below", Section("BTCH", Entry("coun", {0})), [](DeviceConfig_t&) {}},
    {"taken if, above", Section("BTCH", Entry("coun", {9})), [](DeviceConfig_t&) {}},
    {"taken if, inside", Section("BTCH", Entry("coun", {8})), [](DeviceConfig_t& c) { c.BTCH.coun = 8; }},
    {"taken if with no lower bound", Section("BFST", Entry("fsno", {0})),
     [](DeviceConfig_t& c) { c.BFST.fsno = 0; }},
    {"narrow code zero-extended", Section("BHEA", Entry("hevn", {2})),
     [](DeviceConfig_t& c) { c.BHEA.hevn = 2; }},
    {"narrow code out of its set", Section("BHEA", Entry("hevn", {3})), [](DeviceConfig_t&) {}},
    {"copied, whatever it is", Section("BOT2", Entry("onva", {200})),
     [](DeviceConfig_t& c) { c.BOTx[1].onva = 200; }},
    {"copied input type", Section("BDI3", Entry("dity", {7})), [](DeviceConfig_t& c) { c.BDIx[2].dity = 7; }},
    {"copied into a wide code", Section("BPSK", Entry("psnk", {0xFF})),
     [](DeviceConfig_t& c) { c.BPSK.psnk = 0xFF; }},
    {"first byte, high byte ignored", Section("BOT1", Entry("otkf", {1, 7})),
     [](DeviceConfig_t& c) { c.BOTx[0].otkf = 1; }},
    {"first byte, out of its set", Section("BOT1", Entry("otkf", {2, 0})), [](DeviceConfig_t&) {}},
    {"first byte of column sensor", Section("BOT4", Entry("ocvn", {0, 1})),
     [](DeviceConfig_t& c) { c.BOTx[3].ocvn = 0; }},
    {"first byte taken whatever", Section("BDO2", Entry("doch", {0xF5, 0xFF})),
     [](DeviceConfig_t& c) { c.BDOx[1].doch = 0xF5; }},
    {"first byte into a wide code", Section("BDO1", Entry("dost", {2, 9})),
     [](DeviceConfig_t& c) { c.BDOx[0].dost = 2; }},
    {"signed 16-bit clamped", Section("BHEA", Entry("heof", {0x00, 0xFF})),
     [](DeviceConfig_t& c) { c.BHEA.heof = -150; }},
    {"signed 16-bit inside", Section("BHEA", Entry("heof", {0x9C, 0xFF})),
     [](DeviceConfig_t& c) { c.BHEA.heof = -100; }},
    {"signed 16-bit high", Section("BHEA", Entry("heof", {0x00, 0x7F})),
     [](DeviceConfig_t& c) { c.BHEA.heof = 150; }},
    {"signed 8-bit clamped", Section("BPSK", Entry("psot", {0xF0})),
     [](DeviceConfig_t& c) { c.BPSK.psot = -9; }},
    {"signed 8-bit inside", Section("BPSK", Entry("psot", {0xFB})),
     [](DeviceConfig_t& c) { c.BPSK.psot = -5; }},
    {"valid identifier of another family",
     Section("BTCH", Entry("rom2", {0xCF, 0x2C, 0xAB, 0x34, 0x02, 0x08, 0x00, 0x10})),
     [](DeviceConfig_t& c) { c.BTCH.romx[1] = 0x1000080234AB2CCFULL; }},
    {"identifier with a wrong CRC", Section("BTCH", Entry("rom2", {0x1F, 0, 0, 0, 0, 0, 0, 0x28})),
     [](DeviceConfig_t&) {}},
    {"identifier of zeros", Section("BTCH", Entry("rom8", Bytes(8, 0))),
     [](DeviceConfig_t& c) { c.BTCH.romx[7] = 0; }},
    {"name with zero bytes", Section("BTCH", Entry("nma3", {'a', 'b', 0, 0, 0, 0})),
     [](DeviceConfig_t& c) { std::memcpy(c.BTCH.nma3, "ab    ", 6); }},
    {"name with control bytes", Section("BTCH", Entry("nma1", {0x01, 'x', 0x1F, 0x20, 0xC0, 0x0D})),
     [](DeviceConfig_t& c) { std::memcpy(c.BTCH.nma1, " x  \xC0 ", 6); }},
    {"set-point read after its source", Section("BPID", Entry("pdus", U16(2000)) + Entry("pdso", {3})),
     [](DeviceConfig_t& c) { c.BPID.pdso = 3, c.BPID.pdus = 1250; }},
    {"set-point of an analogue source", Section("BPID", Entry("pdso", {8}) + Entry("pdus", U16(2000))),
     [](DeviceConfig_t& c) { c.BPID.pdus = 2000; }},
    {"set-point of a temperature source, low", Section("BPID", Entry("pdso", {0}) + Entry("pdus", U16(0))),
     [](DeviceConfig_t& c) { c.BPID.pdso = 0, c.BPID.pdus = 1; }},
    {"set-point above the analogue bound", Section("BPID", Entry("pdus", U16(65535))),
     [](DeviceConfig_t& c) { c.BPID.pdus = 65000; }},
    {"minimum power kept below maximum", Section("BPID", Entry("pdmn", {80}) + Entry("pdmx", {50})),
     [](DeviceConfig_t& c) { c.BPID.pdmx = 50, c.BPID.pdmn = 49; }},
    {"minimum power at the floor moves maximum", Section("BPID", Entry("pdmx", {5}) + Entry("pdmn", {5})),
     [](DeviceConfig_t& c) { c.BPID.pdmx = 6, c.BPID.pdmn = 5; }},
    {"maximum power alone", Section("BPID", Entry("pdmx", {2})), [](DeviceConfig_t& c) { c.BPID.pdmx = 5; }},
    {"minimum power below its bound", Section("BPID", Entry("pdmn", {1})),
     [](DeviceConfig_t& c) { c.BPID.pdmn = 5; }},
    {"network texts copied",
     Section("BMQT", Entry("mqlw", B("net") + Bytes(11, 0)) + Entry("mqpt", U16(1883))),
     [](DeviceConfig_t& c) {
         // The value's 11 zero bytes are copied as they are, so the expected field is zeroed
         // before "net" goes in. Channel names are treated differently: in the case of nma3 above,
         // zero bytes turn into blanks.
         std::memset(c.BMQT.mqlw, 0, sizeof c.BMQT.mqlw);
         std::memcpy(c.BMQT.mqlw, "net", 3);
         c.BMQT.mqpt = 1883;
     }},
    {"entry missing from its section", Section("BPER", Entry("prfc", U16(10))),
     [](DeviceConfig_t& c) { c.BPER.prfc = 10; }},
    {"entry twice: the first counts", Section("BPER", Entry("prfc", U16(10)) + Entry("prfc", U16(20))),
     [](DeviceConfig_t& c) { c.BPER.prfc = 10; }},
    {"entry before the header", Entry("prfc", U16(10)) + Section("BPER", {}), [](DeviceConfig_t&) {}},
    {"entry after the trailer", Section("BPER", {}) + Entry("prfc", U16(10)), [](DeviceConfig_t&) {}},
    {"entry whose closing tag lies behind the trailer",
     Section("BPER", B("[prfc]") + U16(10)) + B("[/prfc]\r"), [](DeviceConfig_t&) {}},
    {"entry of another section's tag", Section("BPER", Entry("fsti", U16(5))), [](DeviceConfig_t&) {}},
    {"value too long", Section("BFST", Entry("fsti", {5, 0, 0})), [](DeviceConfig_t&) {}},
    {"value too short", Section("BPID", Entry("pdso", {})), [](DeviceConfig_t&) {}},
    {"closing tag missing", Section("BPER", B("[pron]") + Bytes{1}), [](DeviceConfig_t&) {}},
    {"closing tag before the opening one", Section("BFST", B("[/fsti]") + Entry("fsti", U16(5))),
     [](DeviceConfig_t& c) { c.BFST.fsti = 5; }},
    {"section name in lower case", B("[bper]\r") + Entry("pron", {1}) + B("[/bper]\r\r"),
     [](DeviceConfig_t&) {}},
    {"field tag in upper case", Section("BPER", Entry("PRON", {1})), [](DeviceConfig_t&) {}},
    {"section without its trailer", B("[BPER]\r") + Entry("pron", {1}) + Entry("prfc", U16(10)),
     [](DeviceConfig_t&) {}},
    {"trailer without its header", Entry("pron", {1}) + B("[/BPER]\r\r"), [](DeviceConfig_t&) {}},
    {"sections in another order, CR LF between",
     B("junk\r\n") + Section("BPER", Entry("prfp", U16(7))) + B("\r\n") +
         Section("BDIS", Entry("dicu", {3})) + B("\r\n\r\n") +
         Section("BFST", Entry("fsti", U16(9)) + B("\r\n") + Entry("fstc", U16(9))) + B("tail"),
     [](DeviceConfig_t& c) { c.BPER.prfp = 7, c.BDIS.dicu = 3, c.BFST.fsti = 9, c.BFST.fstc = 9; }},
    {"still and extra pressure tags kept apart",
     Section("BPSA", Entry("pshi", U16(100))) + Section("BPSK", Entry("pslo", U16(200))),
     [](DeviceConfig_t& c) { c.BPSA.pshi = 100, c.BPSK.pslo = 200; }},
    {"stage fields land in their stage",
     Section("BOT3", Entry("oper", U16(4000)) + Entry("ordo", {1})) + Section("BOT8", Entry("opsd", U16(1))),
     [](DeviceConfig_t& c) { c.BOTx[2].oper = 3600, c.BOTx[2].ordo = 1, c.BOTx[7].opsd = 8; }},
    {"first of two sections counts",
     Section("BDIS", Entry("dico", {5})) + Section("BDIS", Entry("dico", {6})),
     [](DeviceConfig_t& c) { c.BDIS.dico = 5; }},
    {"section opened twice, closed once", B("[BDIS]\r[BDIS]\r") + Entry("dico", {4}) + B("[/BDIS]\r\r"),
     [](DeviceConfig_t& c) { c.BDIS.dico = 4; }},
    {"trailer right after the header", B("[BDIS][/BDIS]") + Entry("dico", {4}), [](DeviceConfig_t&) {}},
    {"opening tag in the last 6 bytes is not found", B("[BDIS]"), [](DeviceConfig_t&) {}},
    {"section opened many times", Repeated(B("[BDIS]"), 100) + Entry("dico", {5}) + B("[/BDIS]\r\r"),
     [](DeviceConfig_t& c) { c.BDIS.dico = 5; }},
    {"runs of two sections' openings",
     Repeated(B("[BPER]"), 50) + Section("BDIS", Entry("dicu", {2})) + Repeated(B("[BPER]"), 50) +
         Entry("prfc", U16(9)) + B("[/BPER]") + Repeated(B("[BDIS]"), 50) +
         Section("BPSA", Entry("psty", {1})),
     [](DeviceConfig_t& c) { c.BDIS.dicu = 2, c.BPER.prfc = 9, c.BPSA.psty = 1; }},
    {"entry opened many times, the same tag wanted by a later stage",
     Section("BOT1", Repeated(B("[otkf]"), 60) + B("[/otkf]")) + Repeated(B("[otkf]"), 60) +
         Section("BOT2", Repeated(B("[oper]"), 30) + Entry("otkf", {1, 0})) + B("[oper]") + U16(7) +
         B("[/oper]"),
     [](DeviceConfig_t& c) { c.BOTx[1].otkf = 1; }},
    {"header and entries within one scanned block, away from the file start",
     B(std::string(40, 'x')) + Section("BPER", Entry("pron", {1}) + Entry("prfc", U16(10))),
     [](DeviceConfig_t& c) { c.BPER.pron = 1, c.BPER.prfc = 10; }},
    {"closing tag inside a value: the first closing counts",
     Section("BDIS", B("[dico][/dico]") + Bytes{3} + B("[/dico]\r") + Entry("dicu", {2})),
     [](DeviceConfig_t& c) { c.BDIS.dicu = 2; }},
    {"trailer starting at L - 7", Repeated(B("[BPER]"), 20) + B("\r") + Entry("pron", {1}) + B("[/BPER]"),
     [](DeviceConfig_t& c) { c.BPER.pron = 1; }},
    {"overlapping brackets around the section tags",
     B("[[BPER]\r") + Entry("pron", {1}) + B("[/[/BPER]]\r\r"), [](DeviceConfig_t& c) { c.BPER.pron = 1; }},
    {"runs of every tag of a section, closed at the end",
     B("[BPER]\r[pron]\x01[/pron]") + Repeated(B("[pron][prfc][prfp]"), 30) + B("[/prfc][/prfp][/BPER]"),
     [](DeviceConfig_t& c) { c.BPER.pron = 1; }},
    {"run of one entry's closing tags inside an open entry",
     Section("BPER", B("[prfc]") + Repeated(B("[/pron]"), 40) + U16(5) + B("[/prfc]") + Entry("pron", {1})),
     [](DeviceConfig_t& c) { c.BPER.pron = 1; }},
};

// Has no state of its own; it only ties the table's type to the parameterised test, which runs
// once for each case.
class Reader : public testing::TestWithParam<ReaderCase> {};

// Both parsers are held to the hand-written record and not merely to each other, so a mistake they
// share shows up as well.
TEST_P(Reader, TakesWhatItsRulesAccept) {
    const ReaderCase& c = GetParam();
    DeviceConfig_t want = Defaults();
    c.expected(want);
    const DeviceConfig_t got = Load(c.file);
    EXPECT_TRUE(SameRecord(got, want)) << FirstDifference(got, want);
    // A second start record is needed, because reusing `got` would let values from the first parse
    // hide an entry that the search missed.
    DeviceConfig_t bySearch = ProgramStartConfig();
    ParseBySearch(c.file.data(), c.file.size(), bySearch);
    EXPECT_TRUE(SameRecord(bySearch, want)) << FirstDifference(bySearch, want);
}

INSTANTIATE_TEST_SUITE_P(Files, Reader, testing::ValuesIn(ReaderCases), [](const auto& info) {
    // GoogleTest takes only letters, digits and underscores in these names and wants them unique.
    // "clamped up" becomes "clamped_up", so two descriptions that differ only in punctuation would
    // collide.
    std::string name;
    // The cast below is needed because isalnum is undefined for a negative char.
    for (const char ch : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// Parse resets the record before it reads. With no bytes to read, the first call shows the reset
// alone: the BMQT section and stage 4's ordo stay, while the changed fsti does not.
TEST(Parse, NetworkAndTakeOffOutputSurviveTheReset) {
    DeviceConfig_t cfg = ProgramStartConfig();
    cfg.BOTx[3].ordo = 1;
    cfg.BMQT.mqpt = 999;
    std::memcpy(cfg.BMQT.mqpw, "secret", 6);
    cfg.BFST.fsti = 500; // not kept: everything else goes back to its default
    // Copied before the call, since Parse changes the record in place and the network section is
    // needed afterwards as it was.
    const DeviceConfig_t before = cfg;
    Parse(nullptr, 0, cfg);
    DeviceConfig_t want = Defaults();
    want.BOTx[3].ordo = 1;
    want.BMQT = before.BMQT;
    EXPECT_TRUE(SameRecord(cfg, want)) << FirstDifference(cfg, want);

    // What survives the reset is still open to the file: ordo goes from 1 to 0 and mqpt from 999
    // to 1. The password has no entry in this file, so it must still be there after a second
    // reset.
    const Bytes file = Section("BOT4", Entry("ordo", {0})) + Section("BMQT", Entry("mqpt", U16(1)));
    Parse(file.data(), file.size(), cfg);
    EXPECT_EQ(cfg.BOTx[3].ordo, 0);
    EXPECT_EQ(cfg.BMQT.mqpt, 1);
    EXPECT_EQ(std::memcmp(cfg.BMQT.mqpw, "secret", 6), 0);
}

// Gives a record meant to survive writing and loading unchanged, so its values must lie within the
// rules, often right at a bound. A value beyond one would be clamped or refused on loading and
// break the round trip: pdus is 1250 because source 3 allows no more, and pdmn is 99 because it
// must stay below a pdmx of 100.
DeviceConfig_t EveryFieldChanged() {
    DeviceConfig_t cfg = Defaults();
    uint64_t id = 0;
    // EXPECT and not ASSERT, because an ASSERT macro returns without a value and does not compile
    // in a function that returns a record.
    EXPECT_TRUE(SensorIdFromText("1000080234AB2CCF", id));
    // Goes round three kinds of identifier: a valid one in channels 1, 4 and 7, zero in 2, 5 and
    // 8, and the placeholder in 3 and 6.
    for (int i = 0; i < ChannelCount; ++i)
        cfg.BTCH.romx[i] = i % 3 == 0 ? id : i % 3 == 1 ? 0 : PlaceholderSensorIdValue;
    // Neighbouring fields get different values, so that two entries swapped by the writer or the
    // loader would show.
    cfg.BTCH.chku = 8, cfg.BTCH.chni = 7, cfg.BTCH.chve = 6, cfg.BTCH.chde = 5;
    cfg.BTCH.cha1 = 3, cfg.BTCH.cha2 = 2, cfg.BTCH.cha3 = 1, cfg.BTCH.cha4 = 0;
    cfg.BTCH.coun = 7;
    std::memcpy(cfg.BTCH.nma1, "\xCA\xF3\xE1\x31\x20\x20", 6); // "Куб1" and two blanks
    std::memcpy(cfg.BTCH.nma2, "abc   ", 6);
    std::memcpy(cfg.BTCH.nma3, "\xC0\xC1\xC2\xC3\xC4\xC5", 6);
    std::memcpy(cfg.BTCH.nma4, "zzzzzz", 6);
    // Field by field through the layout: assigning whole sections would leave their padding undefined.
    const auto set = [&cfg](std::string_view section,
                            std::initializer_list<std::pair<std::string_view, int64_t>> values) {
        // The section and tag must exist in the layout, since both lookups are dereferenced
        // directly.
        for (const auto& [tag, value] : values)
            SetFieldNumber(cfg, *FindEntry(*FindSection(section), tag), value);
    };
    set("BFST", {{"fstk", 1500},
                 {"fstc", 0},
                 {"fstd", 77},
                 {"fsdi", 2},
                 {"fsti", 999},
                 {"fsno", 8},
                 {"fsui", 99},
                 {"fsp1", 65000},
                 {"fsa1", 1},
                 {"fsa2", 2},
                 {"fsa3", 3},
                 {"fsa4", 4}});
    set("BHEA", {{"hete", 1000},
                 {"hetu", 9},
                 {"hevn", 2},
                 {"hedi", 3},
                 {"hedu", 1},
                 {"hemf", 200},
                 {"heof", -150},
                 {"hepw", 9999},
                 {"heno", 1}});
    // Falls by 100 from level to level, so heu1 is 2500, heu2 is 2400 and heu3 is 2300. Levels
    // written to the wrong place would therefore differ.
    for (int i = 0; i < LevelCount; ++i)
        cfg.BHEA.heux[i] = static_cast<uint16_t>(2500 - 100 * i);
    set("BDIS", {{"dico", 9}, {"dicu", 3}});
    // osrv, oper, omeo and ordo depend on the stage number, so that a stage loaded into its
    // neighbour's place is noticed. The remainder by 6 keeps omeo within 0 to 5; the rule test
    // further down shows that 6 is refused.
    for (int n = 0; n < StageCount; ++n) {
        BOTx_t& s = cfg.BOTx[n];
        s.otkf = 1, s.osrv = static_cast<uint16_t>(n), s.oper = static_cast<uint16_t>(3600 - n),
        s.obes = 1000;
        s.omis = 1, s.odos = 500, s.ocvn = 0, s.ospc = 350, s.ostc = 0, s.ospd = 200, s.ostd = 199;
        s.omeo = static_cast<uint32_t>(n % 6), s.optk = 1250, s.opcg = 1, s.opct = 9999, s.optm = 1;
        s.opdi = 3, s.otst = 900, s.otsm = 2, s.opsd = 99, s.onva = 9, s.onvo = 250, s.oton = 1250;
        s.otof = 1, s.ordo = static_cast<uint8_t>(n % 2);
    }
    set("BDO1", {{"doch", 7}, {"dotn", 1250}, {"dotf", 1}, {"doty", 1}, {"dost", 2}, {"dooc", 1}});
    set("BDO2", {{"doch", 255}, {"dotn", 1}, {"dotf", 1250}, {"doty", 200}, {"dost", 0}, {"dooc", 77}});
    set("BPER", {{"pron", 1}, {"prfc", 2000}, {"prfp", 1}});
    cfg.BDIx[0].dity = 1, cfg.BDIx[2].dity = 5;
    set("BPSK", {{"pst1", 2}, {"pshi", 65000}, {"pslo", 0}, {"psnk", 2}, {"psot", -9}, {"psfx", 2000}});
    set("BPSA", {{"psty", 1}, {"pshi", 0}, {"pslo", 65000}});
    set("BPID", {{"pdso", 3},
                 {"pdus", 1250},
                 {"pdkp", 9999},
                 {"pdki", 0},
                 {"pdkd", 1},
                 {"pdpd", 90},
                 {"pdmx", 100},
                 {"pdmn", 99},
                 {"pdse", 999},
                 {"pdmd", 1}});
    // Both texts are copied without a terminating zero. Any bytes of the field behind them keep
    // their default.
    std::memcpy(cfg.BMQT.mqsr, "broker.example.org.local.xyz", 28);
    std::memcpy(cfg.BMQT.mqpm, "0123456789abc", 13);
    cfg.BMQT.mqpt = 65535;
    return cfg;
}

// Loading starts from a record that knows nothing of the written one, so a changed value can only
// come from the file. The defaults go through as well, because they too must pass their own
// loading rules unaltered.
TEST(Parse, WrittenRecordReadsBackWhole) {
    for (const DeviceConfig_t& written : {Defaults(), EveryFieldChanged()}) {
        const Bytes file = ConfigFileBytes(written);
        const DeviceConfig_t read = Load(file);
        EXPECT_TRUE(SameRecord(read, written)) << FirstDifference(read, written);
    }
}

// Records every report as one line.
struct Recorder : LoadObserver {
    std::vector<std::string> lines;
    // Gives names such as "BOT3.oper". The section is needed because the same tag occurs in
    // several sections: each stage has an oper, and pshi stands in both BPSK and BPSA.
    static std::string Name(const EntryInstance& e) {
        return std::string(TagText(FileLayout().sections[static_cast<size_t>(e.sectionIndex)].name)) + "." +
               std::string(TagText(e.tag));
    }
    void sectionMissing(const SectionInstance& s) override {
        lines.push_back("missing " + std::string(TagText(s.name)));
    }
    void trailerMissing(const SectionInstance& s) override {
        lines.push_back("no trailer " + std::string(TagText(s.name)));
    }
    void entryMissing(const EntryInstance& e) override { lines.push_back("missing " + Name(e)); }
    // An unclosed entry is located with length 0, just like an empty value. The added word keeps
    // the two apart in the recorded lines.
    void wrongLength(const EntryInstance& e, size_t length, bool closed) override {
        lines.push_back("length " + Name(e) + " " + std::to_string(length) + (closed ? "" : " unclosed"));
    }
    // The value is the one stored, after any clamping: fsti given as 0 reports "clamped BFST.fsti
    // 0->1" and also "taken BFST.fsti 1".
    void taken(const EntryInstance& e, int64_t v) override {
        lines.push_back("taken " + Name(e) + " " + std::to_string(v));
    }
    void notTaken(const EntryInstance& e, int64_t v) override {
        lines.push_back("not taken " + Name(e) + " " + std::to_string(v));
    }
    void clamped(const EntryInstance& e, int64_t from, int64_t to) override {
        lines.push_back("clamped " + Name(e) + " " + std::to_string(from) + "->" + std::to_string(to));
    }
    // Printed as text with the highest byte first, so file bytes that begin with 1F and end with
    // 28 read "280000000000001F".
    void identifierRejected(const EntryInstance& e, uint64_t v) override {
        lines.push_back("rejected " + Name(e) + " " + SensorIdToText(v));
    }
    void outsideSections(size_t start, size_t length) override {
        lines.push_back("outside " + std::to_string(start) + "+" + std::to_string(length));
    }
    // Matches a whole line, not a part of it, so a wrong length or value fails as surely as a
    // missing report.
    bool has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST(Parse, ReportsWhatItDoes) {
    // One file that sets off many kinds of report: stray bytes at both ends, a value to clamp, one
    // to refuse, a number of one byte where two are wanted, an identifier with a wrong CRC, a
    // section without its trailer and an entry without its closing tag.
    const Bytes file = B("xx") +
                       Section("BFST", Entry("fsti", {0, 0}) + Entry("fsdi", {4}) + Entry("fsui", {1})) +
                       Section("BTCH", Entry("rom1", {0x1F, 0, 0, 0, 0, 0, 0, 0x28})) + B("[BPER]\r") +
                       Section("BPID", Entry("pdmx", {5}) + Entry("pdmn", {9}) + B("[pdso]\x03")) + B("yy");
    Recorder r;
    DeviceConfig_t cfg = ProgramStartConfig();
    Parse(file.data(), file.size(), cfg, &r);
    EXPECT_TRUE(r.has("outside 0+2")) << testing::PrintToString(r.lines);
    EXPECT_TRUE(r.has("outside " + std::to_string(file.size() - 2) + "+2"));
    EXPECT_TRUE(r.has("clamped BFST.fsti 0->1"));
    EXPECT_TRUE(r.has("taken BFST.fsti 1"));
    EXPECT_TRUE(r.has("not taken BFST.fsdi 4"));
    EXPECT_TRUE(r.has("length BFST.fsui 1"));
    EXPECT_TRUE(r.has("missing BFST.fstk"));
    EXPECT_TRUE(r.has("rejected BTCH.rom1 280000000000001F"));
    EXPECT_TRUE(r.has("no trailer BPER"));
    EXPECT_TRUE(r.has("missing BMQT"));
    // The two power limits are settled together. The minimum of 9 has to go below a maximum of 5
    // but cannot go under its floor of 5, so it becomes 5 and the maximum moves up to 6.
    EXPECT_TRUE(r.has("clamped BPID.pdmx 5->6"));
    EXPECT_TRUE(r.has("clamped BPID.pdmn 9->5"));
    EXPECT_TRUE(r.has("length BPID.pdso 0 unclosed"));
    EXPECT_TRUE(r.has("missing BPER.pron"));
    // A section without its trailer covers only its opening tag: the CR behind "[BPER]" is outside.
    const std::string_view header = "[BPER]";
    // The offset is searched for and not written as a number, so it stays right when the entries
    // before it change.
    const size_t bper = static_cast<size_t>(
        std::search(file.begin(), file.end(), header.begin(), header.end()) - file.begin());
    EXPECT_TRUE(r.has("outside " + std::to_string(bper + 6) + "+1"));
    // Counts the reports by adding up true values. The three are "xx", the lone CR and "yy"; a
    // fourth would mean that bytes of a found section were counted as outside.
    size_t outside = 0;
    for (const std::string& line : r.lines)
        outside += line.starts_with("outside ");
    EXPECT_EQ(outside, 3u) << testing::PrintToString(r.lines);
}

// The writer and the loader must agree on the layout without a gap: a stray separator between
// sections, a left-out entry or a value of another width would each leave a line here.
TEST(Parse, WrittenFileHasNothingOutsideItsSections) {
    const Bytes file = ConfigFileBytes(Defaults());
    Recorder r;
    DeviceConfig_t cfg = ProgramStartConfig();
    Parse(file.data(), file.size(), cfg, &r);
    for (const std::string& line : r.lines) {
        EXPECT_FALSE(line.starts_with("outside")) << line;
        EXPECT_FALSE(line.starts_with("missing")) << line;
        EXPECT_FALSE(line.starts_with("length")) << line;
    }
    // A clamped value reports two lines, as fsti does in the test above, so a default that its own
    // rule changes would raise the count.
    EXPECT_EQ(r.lines.size(), FileLayout().entries.size()); // one "taken" per entry
}

// Applies a rule to raw value bytes without any file around them. The result tells whether the
// value was taken, and a clamped value counts as taken.
TEST(ApplyEntryRule, AppliesOneEntrysRule) {
    DeviceConfig_t cfg = Defaults();
    const SectionInstance* stage5 = FindSection("BOT5");
    ASSERT_NE(stage5, nullptr);
    const EntryInstance* obes = FindEntry(*stage5, "obes");
    ASSERT_NE(obes, nullptr);
    // Read as 65535, which the rule brings down to 1000 in BOTx[4], the place of BOT5.
    const uint8_t big[2] = {0xFF, 0xFF};
    EXPECT_TRUE(ApplyEntryRule(*obes, big, 2, cfg));
    EXPECT_EQ(cfg.BOTx[4].obes, 1000);
    // One byte where two are wanted is refused, and the 1000 from the call before must stay.
    EXPECT_FALSE(ApplyEntryRule(*obes, big, 1, cfg));
    EXPECT_EQ(cfg.BOTx[4].obes, 1000);
    const EntryInstance* omeo = FindEntry(*stage5, "omeo");
    const uint8_t six = 6;
    // 6 lies outside the codes that omeo accepts, so the field keeps its default of 1.
    EXPECT_FALSE(ApplyEntryRule(*omeo, &six, 1, cfg));
    EXPECT_EQ(cfg.BOTx[4].omeo, 1u);
    // Tags are looked up within one section only: rom1 exists, but in BTCH, so stage 5 does not
    // have it. An unknown name gives null in both lookups.
    EXPECT_EQ(FindEntry(*stage5, "rom1"), nullptr);
    EXPECT_EQ(FindSection("BOT9"), nullptr);
}

// The locator exactly as its algorithm reads, byte by byte.
LocatedRange NaiveLocate(const Bytes& buf, std::string_view name, size_t a, size_t b) {
    const std::string open = std::string(1, '[').append(name).append("]");
    const std::string close = std::string("[/").append(name).append("]");
    // Signed, because a buffer shorter than 7 bytes makes the bound negative and the loop must
    // then not run; unsigned arithmetic would wrap to a huge number. The bound counts as the last
    // allowed start of a tag. It asks for 7 bytes even of the 6-byte opening, which is why
    // "[abcd]" alone is not found while "[abcd]x" is.
    const int64_t last = std::min<int64_t>(static_cast<int64_t>(a + b), static_cast<int64_t>(buf.size()) - 7);
    for (int64_t j = static_cast<int64_t>(a); j <= last; ++j) {
        if (std::memcmp(buf.data() + j, open.data(), 6) != 0) continue;
        // The value starts right behind the 6-byte opening, so a found start is at least 6 and a
        // start of 0 can stand for "not found".
        const auto s = static_cast<size_t>(j + 6);
        for (int64_t k = static_cast<int64_t>(s); k <= last; ++k)
            if (std::memcmp(buf.data() + k, close.data(), 7) == 0)
                return {s, static_cast<size_t>(k) - s, true};
        // The first opening decides. When no closing follows within the bound, the search ends
        // here with length 0 and does not try a later opening.
        return {s, 0, false};
    }
    return {};
}

TEST(LocateEntry, FollowsItsAlgorithm) {
    struct Case {
        const char* what;
        Bytes buf;
        size_t a, b;
        size_t start, length;
    };
    const Bytes entry = Entry("abcd", {1, 2});
    // The numbers are offset and size of the range searched, then start and length expected. In
    // the nested case the value starts at 6 and the closing at 12, so the second opening counts as
    // 6 bytes of value. The bound is inclusive: with the closing at offset 8, a range size of 8
    // finds it and 7 does not, which leaves start 6 and length 0.
    const Case cases[] = {
        {"whole entry", entry, 0, entry.size(), 6, 2},
        {"first occurrence", entry + Entry("abcd", {3}), 0, 100, 6, 2},
        {"too short a buffer", B("[abcd]"), 0, 6, 0, 0},
        {"opening at L - 7", B("[abcd]x"), 0, 7, 6, 0},
        {"opening in the last 6 bytes", B("xx[abcd]"), 0, 8, 0, 0},
        {"closing ending the buffer", B("[abcd]xx[/abcd]"), 0, 15, 6, 2},
        {"closing at L - 7 found", B("[abcd]xx[/abcd]\r"), 0, 16, 6, 2},
        {"range bound cuts the closing", entry, 0, 7, 6, 0},
        {"closing starting at the bound", entry, 0, 8, 6, 2},
        {"opening before the range", entry + B("        "), 1, 20, 0, 0},
        {"opening at the bound", B("  [abcd][/abcd]\r\r\r"), 0, 2, 8, 0},
        {"closing before opening ignored", B("[/abcd]") + entry, 0, 50, 13, 2},
        {"nested opening inside value", B("[abcd][abcd][/abcd]\r"), 0, 20, 6, 6},
        {"empty value", B("[abcd][/abcd]\r"), 0, 14, 6, 0},
    };
    for (const Case& c : cases) {
        const LocatedRange r = LocateEntry(c.buf.data(), c.buf.size(), "abcd", c.a, c.b);
        EXPECT_EQ(r.start, c.start) << c.what;
        EXPECT_EQ(r.length, c.length) << c.what;
        // The reference is checked against the same hand-written numbers, so that the random
        // comparison below rests on something proven by example.
        const LocatedRange n = NaiveLocate(c.buf, "abcd", c.a, c.b);
        EXPECT_EQ(r.start, n.start) << c.what;
        EXPECT_EQ(r.length, n.length) << c.what;
    }
}

TEST(LocateEntry, AgreesWithTheAlgorithmOnTagSoup) {
    // This generator gives the same sequence for a seed on every platform, so the round number in
    // a failure message is enough to get the buffer again.
    std::mt19937 rng(12345);
    // With just the bytes that tags are made of, broken and overlapping tags turn up far more
    // often than among arbitrary bytes.
    const char alphabet[] = "[]/ab";
    for (int round = 0; round < 3000; ++round) {
        Bytes buf(rng() % 80);
        for (uint8_t& byte : buf)
            byte = static_cast<uint8_t>(alphabet[rng() % 5]);
        // Plant a few real tags so that hits are common.
        for (int t = 0; t < 3 && buf.size() > 8; ++t) {
            const std::string tag = rng() % 2 ? "[abab]" : "[/abab]";
            // The size condition in the loop keeps this remainder valid: with the smallest buffer,
            // 9 bytes, a 7-byte tag can go to offsets 0 to 2. Later tags may overwrite parts of
            // earlier ones, which gives further broken tags.
            const size_t at = rng() % (buf.size() - tag.size() + 1);
            std::memcpy(buf.data() + at, tag.data(), tag.size());
        }
        // An empty buffer is a legal input here, but a remainder by zero is not. The range size
        // below goes up to 89 while the buffer has at most 79 bytes, so ranges past the end are
        // tried too.
        const size_t a = buf.empty() ? 0 : rng() % buf.size();
        const size_t b = rng() % 90;
        const LocatedRange r = LocateEntry(buf.data(), buf.size(), "abab", a, b);
        const LocatedRange n = NaiveLocate(buf, "abab", a, b);
        ASSERT_EQ(r.start, n.start) << round;
        ASSERT_EQ(r.length, n.length) << round;
        ASSERT_EQ(r.closed, n.closed) << round;
    }
}

// The indexed parse and the one that searches every entry on its own must agree on any input.
TEST(Parse, IndexedAndSearchingParsesAgreeOnDamagedFiles) {
    std::mt19937 rng(2024);
    // The changed record is used and not the defaults, so that a value lost by only one of the
    // parsers shows as a difference and is not hidden by an equal default.
    const Bytes good = ConfigFileBytes(EveryFieldChanged());
    const auto& entries = FileLayout().entries;
    for (int round = 0; round < 400; ++round) {
        Bytes file = good;
        const int edits = 1 + static_cast<int>(rng() % 20);
        // Stops early once the cuts have emptied the file, because the remainder by its size would
        // then divide by zero.
        for (int i = 0; i < edits && !file.empty(); ++i) {
            const size_t at = rng() % file.size();
            switch (rng() % 5) {
            case 0:
                file[at] = static_cast<uint8_t>(rng());
                break;
            case 1:
                // Removes up to 39 bytes, and fewer near the end, so that the range stays within
                // the file. A cut can join the halves of two tags into one or leave a section
                // without its trailer.
                file.erase(file.begin() + static_cast<long>(at),
                           file.begin() + static_cast<long>(std::min(file.size(), at + rng() % 40)));
                break;
            case 2: {
                // An extra tag of a real entry may land anywhere: inside a value, between sections
                // or in a section that has no such entry.
                const EntryInstance& e = entries[rng() % entries.size()];
                const Bytes tag =
                    rng() % 2 ? B("[") + B(TagText(e.tag)) + B("]") : B("[/") + B(TagText(e.tag)) + B("]");
                file.insert(file.begin() + static_cast<long>(at), tag.begin(), tag.end());
                break;
            }
            case 3: {
                // A section tag set at random can end a section too early, open it a second time
                // or open it before its real place.
                const SectionInstance& s = FileLayout().sections[rng() % FileLayout().sections.size()];
                const Bytes tag =
                    rng() % 2 ? B("[") + B(TagText(s.name)) + B("]") : B("[/") + B(TagText(s.name)) + B("]");
                file.insert(file.begin() + static_cast<long>(at), tag.begin(), tag.end());
                break;
            }
            default: {
                const size_t from = rng() % file.size();
                const size_t n = std::min<size_t>(rng() % 300, file.size() - from);
                // Copied out first, because inserting a vector's own elements into itself through
                // its iterators is not allowed. A copied stretch of up to 299 bytes brings whole
                // entries a second time.
                const Bytes piece(file.begin() + static_cast<long>(from),
                                  file.begin() + static_cast<long>(from + n));
                file.insert(file.begin() + static_cast<long>(at), piece.begin(), piece.end());
            }
            }
        }
        DeviceConfig_t indexed = ProgramStartConfig(), searched = ProgramStartConfig();
        Recorder ri, rs;
        Parse(file.data(), file.size(), indexed, &ri);
        ParseBySearch(file.data(), file.size(), searched, &rs);
        ASSERT_TRUE(SameRecord(indexed, searched)) << round << ": " << FirstDifference(indexed, searched);
        // The lines are compared in order, so the two parsers must also make their reports in the
        // same sequence, even where the resulting records agree.
        ASSERT_EQ(ri.lines, rs.lines) << round;
    }
}

// Long runs and soups of real tags, so that what the scan waits for changes from one tag to the next.
TEST(Parse, IndexedAndSearchingParsesAgreeOnTagRuns) {
    // Returns the indexed parse's reports for the two checks that want a certain line. It uses
    // EXPECT because a lambda that returns a value cannot contain ASSERT.
    auto agree = [](const Bytes& file, const std::string& what) {
        DeviceConfig_t indexed = ProgramStartConfig(), searched = ProgramStartConfig();
        Recorder ri, rs;
        Parse(file.data(), file.size(), indexed, &ri);
        ParseBySearch(file.data(), file.size(), searched, &rs);
        EXPECT_TRUE(SameRecord(indexed, searched)) << what << ": " << FirstDifference(indexed, searched);
        EXPECT_EQ(ri.lines, rs.lines) << what;
        return ri;
    };
    // Without a trailer the section has length 0, so the only offset where an entry may open is 6,
    // right behind "[BPER]". That is where "[pron]" stands: it is found, but its closing lies past
    // the bound, so it counts as unclosed.
    const Recorder atStart =
        agree(B("[BPER][pron]\x01[/pron]"), "entry right at the start of a section without trailer");
    EXPECT_TRUE(atStart.has("length BPER.pron 0 unclosed")) << testing::PrintToString(atStart.lines);
    // Here the offset behind the first "[BDIS]" holds the next "[BDIS]". The dico entry lies
    // outside the section's range of length 0 and is reported missing, however complete it is.
    const Recorder lastBytes =
        agree(Repeated(B("[BDIS]"), 30) + B("[dico]\x05[/dico]"), "entry closing at L - 7 without trailer");
    EXPECT_TRUE(lastBytes.has("missing BDIS.dico")) << testing::PrintToString(lastBytes.lines);

    // BPSK and BPSA both have pshi and pslo, so one tag can be wanted by two open sections at
    // once. The fragments at the end give broken tags, or whole ones when the right pieces meet.
    const std::vector<std::string> pieces = {
        "[BPER]",  "[/BPER]", "[BDIS]",  "[/BDIS]", "[BPSK]",   "[/BPSK]", "[BPSA]",  "[/BPSA]", "[pron]",
        "[/pron]", "[prfc]",  "[/prfc]", "[dico]",  "[/dico]",  "[pshi]",  "[/pshi]", "[pslo]",  "[/pslo]",
        "[",       "]",       "[/",      "\x01",    "\x05\x00", "xy",      "[BPER",   "pron]"};
    std::mt19937 rng(77);
    for (int round = 0; round < 300; ++round) {
        Bytes file;
        const size_t target = 20 + rng() % 3000;
        // Set once for the round. About a quarter of the pieces are repeated this many times, up
        // to 40, and the others stand singly.
        const size_t runLength = 1 + rng() % 40;
        while (file.size() < target) {
            const Bytes piece = B(pieces[rng() % pieces.size()]);
            for (size_t i = 0, n = rng() % 4 == 0 ? runLength : 1; i < n; ++i)
                file = file + piece;
        }
        agree(file, "round " + std::to_string(round));
        // The comparison does not stop the test by itself, so the loop ends here after the first
        // bad round and spares hundreds of repeated messages.
        if (testing::Test::HasFailure()) break;
    }
}

// What LocateAll must give, from one LocateEntry call per range: the reference the scan is held to.
LocatedFile LocateByEntry(const Bytes& file) {
    // Sections are looked for in the whole file. Each entry is then looked for only within the
    // range of its own section, and is left empty when that section was not found.
    const Layout& layout = FileLayout();
    LocatedFile want;
    want.repeated.assign(layout.entries.size(), 0);
    for (const SectionInstance& s : layout.sections)
        want.sections.push_back(LocateEntry(file.data(), file.size(), TagText(s.name), 0, file.size()));
    for (size_t i = 0; i < layout.entries.size(); ++i) {
        const EntryInstance& e = layout.entries[i];
        const LocatedRange& s = want.sections[static_cast<size_t>(e.sectionIndex)];
        want.entries.push_back(
            s.start == 0 ? LocatedRange{}
                         : LocateEntry(file.data(), file.size(), TagText(e.tag), s.start, s.length));
        // The 7 is the length of the closing tag. A value of 2 bytes at offset 100 has its closing
        // at 102, so the search for a second occurrence begins at 109 and goes on to the section's
        // trailer.
        const LocatedRange& first = want.entries.back();
        const size_t end = s.start + s.length, after = first.start + first.length + 7;
        // A second occurrence is defined only behind a complete first one in a complete section.
        // Otherwise the entry keeps the 0 that stands for "not given again".
        if (s.closed && first.closed && after <= end)
            want.repeated[i] =
                LocateEntry(file.data(), file.size(), TagText(e.tag), after, end - after).start;
    }
    return want;
}

// Runs LocateAll with and without the search for repeats: asking for them must not change the
// ranges. The ASSERT macros leave only this function, so callers have to ask for a fatal failure
// themselves before they go on.
void ExpectLocatedAsByEntry(const Bytes& file, const std::string& what) {
    const Layout& layout = FileLayout();
    const LocatedFile want = LocateByEntry(file);
    const LocatedFile got = LocateAll(file.data(), file.size(), true);
    const LocatedFile plain = LocateAll(file.data(), file.size());
    auto same = [](const LocatedRange& a, const LocatedRange& b) {
        return a.start == b.start && a.length == b.length && a.closed == b.closed;
    };
    for (size_t i = 0; i < layout.sections.size(); ++i)
        ASSERT_TRUE(same(got.sections[i], want.sections[i]) && same(plain.sections[i], want.sections[i]))
            << what << ": section " << TagText(layout.sections[i].name) << " at " << got.sections[i].start
            << "+" << got.sections[i].length << ", expected " << want.sections[i].start << "+"
            << want.sections[i].length;
    for (size_t i = 0; i < layout.entries.size(); ++i) {
        const std::string name =
            std::string(TagText(layout.sections[static_cast<size_t>(layout.entries[i].sectionIndex)].name)) +
            "." + std::string(TagText(layout.entries[i].tag));
        ASSERT_TRUE(same(got.entries[i], want.entries[i]) && same(plain.entries[i], want.entries[i]))
            << what << ": " << name << " at " << got.entries[i].start << "+" << got.entries[i].length
            << ", expected " << want.entries[i].start << "+" << want.entries[i].length;
        ASSERT_EQ(got.repeated[i], want.repeated[i]) << what << ": " << name << " given again";
    }
}

// Runs of tags built to make a scan look at the same bytes again and again, small enough for the
// reference.
std::vector<std::pair<std::string, Bytes>> HardFiles() {
    const Layout& layout = FileLayout();
    auto opening = [](std::string_view name) { return B("[") + B(name) + B("]"); };
    auto closing = [](std::string_view name) { return B("[/") + B(name) + B("]"); };
    // Flips the lowest bit of the last character: "fsti" becomes "fsth". Sometimes the result is
    // another real name, as "BOT2" becomes "BOT3", so a near miss is not certain to be unknown.
    auto nearMiss = [](std::string_view name) {
        std::string n(name);
        n[3] = static_cast<char>(n[3] ^ 1);
        return n;
    };
    Bytes allOpened, cycle, cycleClosings, nearMisses, pairs, sectionsThenEntries;
    for (const SectionInstance& s : layout.sections) {
        allOpened = allOpened + opening(TagText(s.name));
        // The first section's opening comes back before each other one. It counts only once, so
        // the scan has to pass over it again and again while new sections keep opening.
        cycle = cycle + opening(TagText(layout.sections[0].name)) + opening(TagText(s.name));
        // Closings of entries that were never opened: they must not be taken as the end of
        // anything.
        cycleClosings = cycleClosings + opening(TagText(s.name)) +
                        closing(TagText(layout.entries[static_cast<size_t>(s.firstEntry)].tag));
        nearMisses = nearMisses + opening(nearMiss(TagText(s.name))) + closing(nearMiss(TagText(s.name)));
    }
    for (const EntryInstance& e : layout.entries) {
        pairs = pairs + opening(TagText(e.tag)) + B("\x01\x02") + closing(TagText(e.tag));
        nearMisses = nearMisses + opening(nearMiss(TagText(e.tag))) + closing(nearMiss(TagText(e.tag)));
        // Takes the entries' openings only; the section tags are joined on below, behind them.
        sectionsThenEntries = sectionsThenEntries + opening(TagText(e.tag));
    }
    Bytes trailers;
    for (const SectionInstance& s : layout.sections)
        trailers = trailers + closing(TagText(s.name));
    const Bytes good = ConfigFileBytes(EveryFieldChanged());
    // In the run case the first prfc value starts at 12 and goes to the closing at 1806, so the
    // other 299 openings are its 1794 bytes. The second run begins at 1813, which makes 1819 the
    // start of the repeated entry. In the doubled file, the first copy's sections are the ones
    // that count.
    return {
        {"one section's opening before each other's", Repeated(cycle, 20)},
        {"section openings with entry closings", Repeated(cycleClosings, 20)},
        {"near-miss names in open sections", allOpened + Repeated(nearMisses, 3)},
        {"all sections opened, then tag pairs", allOpened + Repeated(pairs, 3)},
        {"tag pairs, then all sections, trailers at the end",
         Repeated(pairs, 2) + allOpened + Repeated(pairs, 2) + trailers},
        {"entries first, sections spanning them",
         sectionsThenEntries + allOpened + sectionsThenEntries + pairs + trailers + pairs},
        {"a written file twice", good + good},
        // The run's tag counts no more once found, and counts again (given again) once closed.
        {"a run of one entry's opening, its closing, the run again",
         opening("BPER") + Repeated(opening("prfc"), 300) + closing("prfc") + Repeated(opening("prfc"), 300) +
             closing("BPER")},
        {"a written file inside open sections", allOpened + good + trailers},
    };
}

// A random mixture of all tags with other bytes, up to `most` bytes; a few sections make up most of
// it, so that their entries meet again and again.
Bytes TagSoup(std::mt19937& rng, size_t most) {
    const Layout& layout = FileLayout();
    auto opening = [](std::string_view name) { return B("[") + B(name) + B("]"); };
    auto closing = [](std::string_view name) { return B("[/") + B(name) + B("]"); };
    std::vector<Bytes> pieces = {B("["), B("]"), B("[/"), B("\r"), B("xy"), B("\x00\x01")};
    // Opening and closing stand side by side, and the entries follow in layout order, so a small
    // window of neighbouring pieces holds tags that belong together.
    for (const SectionInstance& s : layout.sections)
        pieces.insert(pieces.end(), {opening(TagText(s.name)), closing(TagText(s.name))});
    for (const EntryInstance& e : layout.entries)
        pieces.insert(pieces.end(), {opening(TagText(e.tag)), closing(TagText(e.tag))});
    Bytes file;
    const size_t target = rng() % most;
    // Picks a window of 2 to 7 neighbouring pieces for the whole file. The offset is drawn so that
    // the window cannot run past the list.
    const size_t narrow = 2 + rng() % 6, offset = rng() % (pieces.size() - narrow);
    while (file.size() < target) {
        // One third of the draws take any piece, one third a piece of the window and one third one
        // of the first six, which are no tags.
        const size_t k =
            rng() % 3 == 0 ? rng() % pieces.size() : (rng() % 2 == 0 ? offset + rng() % narrow : rng() % 6);
        file = file + pieces[k];
    }
    return file;
}

// Runs of tags built to make a scan look at the same bytes again and again, small enough for the
// reference, and random mixtures of all tags with other bytes.
TEST(LocateAll, FindsWhatLocateEntryFinds) {
    const std::vector<std::pair<std::string, Bytes>> kinds = HardFiles();
    for (const auto& [what, file] : kinds) {
        // The full file comes first, then the same file with 1 to 8 bytes cut from its end. That
        // covers each way of breaking a last tag of 7 bytes, as well as the bound that wants 7
        // bytes from the start of a tag.
        ExpectLocatedAsByEntry(file, what);
        // Cut short, so that tags stand at the very end of the buffer.
        for (size_t cut = 1; cut <= 8; ++cut)
            ExpectLocatedAsByEntry(Bytes(file.begin(), file.end() - static_cast<long>(cut)), what + " cut");
        if (testing::Test::HasFatalFailure()) return;
    }

    std::mt19937 rng(4321);
    for (int round = 0; round < 300; ++round) {
        const Bytes file = TagSoup(rng, 6000);
        ExpectLocatedAsByEntry(file, "round " + std::to_string(round));
        if (testing::Test::HasFatalFailure()) return;
    }
}

// Long runs of tags that count no more, then tags that count: right behind such runs, behind the tag
// that made them count, and among unknown names that differ from theirs only in the last bytes.
TEST(LocateAll, LeavesOutNoTagThatCountsAfterRunsOfDeadTags) {
    // Such runs invite a scan to skip ahead over tags it no longer waits for. The files here put a
    // tag that does count where too bold a skip would miss it.
    const Layout& layout = FileLayout();
    auto opening = [](std::string_view name) { return B("[") + B(name) + B("]"); };
    auto closing = [](std::string_view name) { return B("[/") + B(name) + B("]"); };
    std::vector<std::string> known;
    for (const SectionInstance& s : layout.sections)
        known.emplace_back(TagText(s.name));
    for (const EntryInstance& e : layout.entries)
        known.emplace_back(TagText(e.tag));
    // A few four-letter names, none of them known, that begin as `name` does, as tags of `kind`.
    auto colliders = [&](std::string_view name, char kind) {
        // The third character changes fastest, so a name beginning with "fs" is tried as "fsaa",
        // "fsba", "fsca" and so on, until three unknown names are found.
        const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789BOTD";
        std::vector<std::string> found;
        for (size_t i = 0; i < alphabet.size() * alphabet.size() && found.size() < 3; ++i) {
            const std::string c = {name[0], name[1], alphabet[i % alphabet.size()],
                                   alphabet[i / alphabet.size()]};
            // A known name has to be left out, because it could count as a real tag and change the
            // expected ranges.
            if (std::find(known.begin(), known.end(), c) == known.end()) found.push_back(c);
        }
        Bytes tags;
        for (const std::string& f : found)
            tags = tags + (kind == '[' ? opening(f) : closing(f));
        return tags;
    };
    Bytes allOpened, allButFirst, run;
    for (const SectionInstance& s : layout.sections) {
        allOpened = allOpened + opening(TagText(s.name));
        // Tells the first section by its address in the layout, so that it alone stays closed
        // until the run has gone by.
        if (&s != &layout.sections[0]) allButFirst = allButFirst + opening(TagText(s.name));
    }
    // Near-miss openings of every entry: some are real names, which count once and then no more.
    for (const EntryInstance& e : layout.entries) {
        std::string n(TagText(e.tag));
        n[3] = static_cast<char>(n[3] ^ 1);
        run = run + opening(n) + closing(n);
    }
    run = Repeated(run, 3);
    Bytes trailers;
    for (const SectionInstance& s : layout.sections)
        trailers = trailers + colliders(TagText(s.name), '/') + closing(TagText(s.name));
    const SectionInstance& first = layout.sections[0];
    // Entries opened and never closed keep the first bytes of most closing tags looked for, so that
    // only the whole names tell the later closings from the rest.
    Bytes firstEntries, mixed = allOpened;
    // Takes indices 18, 55, 92 and so on, while the loop below takes 0, 37, 74, so the entries
    // opened here are never the indices that get their closing there.
    for (size_t i = 18; i < layout.entries.size(); i += 37)
        mixed = mixed + opening(TagText(layout.entries[i].tag));
    mixed = mixed + run;
    for (int e = first.firstEntry; e < first.firstEntry + first.entryCount; ++e) {
        const std::string_view tag = TagText(layout.entries[static_cast<size_t>(e)].tag);
        // The added opening behind the closing makes each entry of the first section occur again,
        // so the report of repeats is tried here as well.
        firstEntries = firstEntries + opening(tag) + B("\x01") + closing(tag) + opening(tag);
    }
    for (size_t i = 0; i < layout.entries.size(); i += 37) {
        const std::string_view tag = TagText(layout.entries[i].tag);
        // Unknown names with the same first two letters stand right before the opening, the
        // closing and the repeated opening. A scan that compared only the beginning of a name
        // would take one of them.
        mixed = mixed + colliders(tag, '[') + opening(tag) + colliders(tag, '/') + B("\x02") + closing(tag) +
                colliders(tag, '[') + opening(tag) + run;
    }
    // Closing tags' "/name]" without their "[" (a lone "/" or "//" before it), and tags right before
    // more "]" bytes: neither may count or hide the tag beside it.
    Bytes false_closings, brackets;
    for (const SectionInstance& s : layout.sections) {
        false_closings = false_closings + B("x") + B("/") + B(TagText(s.name)) + B("]") + B("//") +
                         B(TagText(s.name)) + B("]");
        brackets = brackets + B("[[") + B(TagText(s.name)) + B("]]]]");
    }
    for (size_t i = 0; i < layout.entries.size(); i += 11)
        brackets = brackets + opening(TagText(layout.entries[i].tag)) + B("]]]") +
                   closing(TagText(layout.entries[i].tag)) + B("]]");
    // The loop below adds trailers at 38 distances behind the run, from 0 to 259 bytes in steps of
    // 7. As 7 has no factor in common with 32, the trailers begin at every position within a
    // 32-byte block.
    std::vector<std::pair<std::string, Bytes>> kinds = {
        {"entries and their closings behind runs, among colliding names", mixed + trailers},
        {"a section opened behind a run, its entries right behind",
         allButFirst + run + opening(TagText(first.name)) + firstEntries + run + trailers},
        {"trailers behind a run", allOpened + run + trailers},
        {"closings without their bracket behind a run", allOpened + run + false_closings + run + trailers},
        {"tags beside more brackets behind a run", allOpened + run + brackets + run + trailers},
        {"near misses in the last byte's other bits, then trailers",
         parse_inputs::ParseInputBytes(parse_inputs::NearMissOtherBits, 24 << 10) + trailers},
    };
    // A tag that counts at many offsets behind the run.
    for (size_t pad = 0; pad < 260; pad += 7)
        kinds.emplace_back("trailers " + std::to_string(pad) + " bytes behind a run",
                           allOpened + run + Bytes(pad, '.') + trailers);
    for (const auto& [what, file] : kinds) {
        ExpectLocatedAsByEntry(file, what);
        for (size_t cut = 1; cut <= 8; ++cut)
            ExpectLocatedAsByEntry(Bytes(file.begin(), file.end() - static_cast<long>(cut)), what + " cut");
        if (testing::Test::HasFatalFailure()) return;
    }
}

// What a file loads to: the record, every observer call in order, and the located ranges.
struct Loaded {
    DeviceConfig_t cfg;
    std::vector<std::string> lines;
    LocatedFile found;
};

// The reference for the pieces. The ranges come from a LocateAll call of their own, since Parse on
// whole bytes hands back only the record and its reports.
Loaded LoadWhole(const Bytes& file, bool repeats) {
    Loaded l{ProgramStartConfig(), {}, LocateAll(file.data(), file.size(), repeats)};
    Recorder r;
    Parse(file.data(), file.size(), l.cfg, &r);
    l.lines = std::move(r.lines);
    return l;
}

// The size of each piece in turn.
using Cuts = std::function<size_t()>;

Loaded LoadInPieces(const Bytes& file, bool repeats, const Cuts& next) {
    PieceLocator locator(repeats);
    for (size_t at = 0; at < file.size();) {
        // At least 1, so that the loop moves on; at most what is left of the file; and at most
        // PieceBytes, the most that is put into the locator's room at once. A cut of SIZE_MAX
        // therefore means "as much as possible".
        const size_t n = std::min({std::max<size_t>(next(), 1), file.size() - at, PieceLocator::PieceBytes});
        // The order matters: the bytes go into the room first, then took() says how many there
        // are, and only then is the room filled again.
        std::memcpy(locator.room(), file.data() + at, n);
        locator.took(n);
        at += n;
    }
    // Called once, after the last piece. An empty file gets here without any piece and must give a
    // size of 0.
    const LoadedFile loaded = locator.finish();
    EXPECT_EQ(loaded.size, file.size());
    Loaded l{ProgramStartConfig(), {}, loaded.found};
    Recorder r;
    // Parses from what the locator kept; the file's bytes are not handed over again. Values cut in
    // two by a piece boundary must therefore have been put together already.
    Parse(loaded, l.cfg, &r);
    l.lines = std::move(r.lines);
    return l;
}

// The closed flag is compared too, because an empty value and an unclosed entry can have the same
// start and the same length of 0. An empty result means that the ranges agree.
std::string RangesDiffer(const std::vector<LocatedRange>& got, const std::vector<LocatedRange>& want) {
    for (size_t i = 0; i < want.size(); ++i)
        if (got[i].start != want[i].start || got[i].length != want[i].length ||
            got[i].closed != want[i].closed)
            return "range " + std::to_string(i) + " at " + std::to_string(got[i].start) + "+" +
                   std::to_string(got[i].length) + ", expected " + std::to_string(want[i].start) + "+" +
                   std::to_string(want[i].length);
    return got.size() == want.size() ? "" : "range count";
}

// Fed in pieces cut each way of `cuts`, the file loads as it does whole, with and without repeats.
void ExpectSameInPieces(const Bytes& file, const std::string& what,
                        const std::vector<std::pair<std::string, Cuts>>& cuts) {
    for (const bool repeats : {false, true}) {
        // Loaded once for each setting of the repeats and then compared with every way of cutting.
        const Loaded whole = LoadWhole(file, repeats);
        for (const auto& [how, next] : cuts) {
            const Loaded pieces = LoadInPieces(file, repeats, next);
            const std::string where = what + ", " + how + (repeats ? ", with repeats" : "");
            // The record comes first, as its message names a field. The reports and ranges after
            // it catch differences that leave the record as it is, such as an entry found
            // elsewhere with the same value.
            ASSERT_TRUE(SameRecord(pieces.cfg, whole.cfg))
                << where << ": " << FirstDifference(pieces.cfg, whole.cfg);
            ASSERT_EQ(pieces.lines, whole.lines) << where;
            ASSERT_EQ(RangesDiffer(pieces.found.sections, whole.found.sections), "") << where << ": sections";
            ASSERT_EQ(RangesDiffer(pieces.found.entries, whole.found.entries), "") << where << ": entries";
            ASSERT_EQ(pieces.found.repeated, whole.found.repeated) << where;
        }
    }
}

Cuts Every(size_t n) {
    return [n] { return n; };
}

// One cut at `at`, the rest in one piece.
Cuts CutAt(size_t at) {
    // Keeps its flag inside the function object, hence mutable. The first call gives the cut and
    // later calls ask for as much as possible: with a cut at 10, a 25-byte file comes as 10 and 15
    // bytes if a piece can hold them.
    return [at, first = true]() mutable {
        const size_t n = first ? at : SIZE_MAX;
        first = false;
        return n;
    };
}

Cuts RandomCuts(uint32_t seed, size_t most) {
    // Gives sizes from 1 to `most`. The generator lives in the function object and goes on from
    // call to call, so the pieces of a file differ in size.
    return [rng = std::mt19937(seed), most]() mutable { return 1 + rng() % most; };
}

// Every cut of a small file, pieces of 1, 7 and odd random sizes for any.
std::vector<std::pair<std::string, Cuts>> CutsFor(const Bytes& file, uint32_t seed) {
    std::vector<std::pair<std::string, Cuts>> cuts = {{"whole", Every(SIZE_MAX)},
                                                      {"bytes", Every(1)},
                                                      {"sevens", Every(7)},
                                                      {"odd sizes", RandomCuts(seed, 97)},
                                                      {"larger sizes", RandomCuts(seed + 1, 5000)}};
    // Files of up to 1500 bytes are cut at every offset. Longer ones get about 60 cuts: 6000 bytes
    // give a step of 101, an odd distance that wanders through the tags.
    const size_t step = file.size() <= 1500 ? 1 : file.size() / 60 + 1;
    // Starts at 1 and ends before the file's size, so both parts of the cut have at least one
    // byte.
    for (size_t at = 1; at < file.size(); at += step)
        cuts.emplace_back("cut at " + std::to_string(at), CutAt(at));
    return cuts;
}

// Uses the reader table for its shapes and not for its expected records: here the load of the
// whole file says what is right. Every file gets a new seed and so other random cuts.
TEST(PieceLocator, ReaderFixturesLoadAsWholeWhereverCut) {
    uint32_t seed = 1;
    for (const ReaderCase& c : ReaderCases) {
        ExpectSameInPieces(c.file, c.what, CutsFor(c.file, seed++));
        if (testing::Test::HasFatalFailure()) return;
    }
    for (const Bytes& written : {ConfigFileBytes(Defaults()), ConfigFileBytes(EveryFieldChanged())}) {
        ExpectSameInPieces(written, "a written file", CutsFor(written, seed++));
        if (testing::Test::HasFatalFailure()) return;
    }
}

TEST(PieceLocator, HardFilesLoadAsWholeWhereverCut) {
    uint32_t seed = 100;
    for (const auto& [what, file] : HardFiles()) {
        ExpectSameInPieces(file, what, CutsFor(file, seed++));
        if (testing::Test::HasFatalFailure()) return;
        // Cut short, so that tags stand at the very end of the last piece.
        for (size_t cut = 1; cut <= 8; ++cut) {
            const Bytes shorter(file.begin(), file.end() - static_cast<long>(cut));
            // Single bytes put a boundary inside every tag, also inside the one left incomplete at
            // the end, where finish() has to settle what no further byte will decide.
            ExpectSameInPieces(shorter, what + " cut short",
                               {{"bytes", Every(1)}, {"odd sizes", RandomCuts(seed++, 61)}});
            if (testing::Test::HasFatalFailure()) return;
        }
    }
}

// The loader benchmark's inputs, a few KiB of each, and pieces as large as the locator takes.
TEST(PieceLocator, BenchmarkInputsLoadAsWholeWhereverCut) {
    for (int kind = 0; kind < parse_inputs::ParseInputKinds; ++kind) {
        const auto input = static_cast<parse_inputs::ParseInput>(kind);
        const std::string what = "input kind " + std::to_string(kind);
        // 24 KiB, enough for the random sizes of up to 9000 bytes to cut it several times.
        const Bytes file = parse_inputs::ParseInputBytes(input, 24 << 10);
        ExpectSameInPieces(file, what,
                           {{"bytes", Every(1)},
                            {"sevens", Every(7)},
                            {"odd sizes", RandomCuts(static_cast<uint32_t>(kind), 97)},
                            {"larger sizes", RandomCuts(static_cast<uint32_t>(kind), 9000)}});
        if (testing::Test::HasFatalFailure()) return;
        // Asks for a little more than three full pieces, so that ranges and tags cross the
        // boundaries of pieces at their largest size. With 3 bytes less in each piece the
        // boundaries shift by 3, 6 and 9 bytes, which meets the tags in other places.
        const Bytes large = parse_inputs::ParseInputBytes(input, 3 * PieceLocator::PieceBytes + 1234);
        ExpectSameInPieces(
            large, what + " across whole pieces",
            {{"whole pieces", Every(SIZE_MAX)}, {"pieces and a bit", Every(PieceLocator::PieceBytes - 3)}});
        if (testing::Test::HasFatalFailure()) return;
    }
}

TEST(PieceLocator, TagSoupsLoadAsWholeWhereverCut) {
    std::mt19937 rng(8765);
    for (int round = 0; round < 300; ++round) {
        const Bytes file = TagSoup(rng, 3000);
        const uint32_t seed = rng();
        // The single cut lies between 1 and one past the file's size. Adding 1 before taking the
        // remainder keeps an empty soup from dividing by zero, and a cut past the end just leaves
        // the file whole.
        ExpectSameInPieces(file, "soup " + std::to_string(round),
                           {{"bytes", Every(1)},
                            {"sevens", Every(7)},
                            {"odd sizes", RandomCuts(seed, 41)},
                            {"one cut", CutAt(1 + seed % (file.size() + 1))}});
        if (testing::Test::HasFatalFailure()) return;
    }
}

// A piece's room is the same memory every time, and a file of any size is held in it.
TEST(PieceLocator, HoldsOnePieceWhateverTheFileSize) {
    PieceLocator locator;
    // Remembered before anything is fed in; the same address afterwards shows that the locator did
    // not move to a larger buffer as the file grew.
    uint8_t* const room = locator.room();
    const Bytes written = ConfigFileBytes(EveryFieldChanged());
    // Uses add(), which takes bytes from elsewhere, and not room() with took() as the tests above
    // do.
    for (int copy = 0; copy < 3; ++copy)
        locator.add(written.data(), written.size());
    EXPECT_EQ(locator.room(), room);
    const LoadedFile loaded = locator.finish();
    EXPECT_EQ(loaded.size, 3 * written.size());
    DeviceConfig_t cfg = ProgramStartConfig();
    Parse(loaded, cfg);
    // Three copies in a row load like one, because the first of each section counts and the later
    // ones are passed over.
    EXPECT_TRUE(SameRecord(cfg, EveryFieldChanged())) << FirstDifference(cfg, EveryFieldChanged());
}

} // namespace
