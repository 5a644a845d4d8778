#include "cli/JsonImport.h"

#include "file/Loader.h"
#include "file/Writer.h"
#include "model/Record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The order matters: SetDefaults works on a record that already has its start values, and the
// network fields it leaves alone keep them.
DeviceConfig_t Defaults() {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    return cfg;
}

TEST(ImportJson, EmptyObjectGivesProgramStartAndDefaults) {
    DeviceConfig_t cfg = ProgramStartConfig();
    const ImportOutcome outcome = ImportJson("{}", cfg);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_TRUE(outcome.notes.empty());
    EXPECT_EQ(ConfigFileBytes(cfg), ConfigFileBytes(Defaults()));
}

TEST(ImportJson, TakesValuesOfTheRightRangeSilently) {
    // The record gets no values here. The checks at the end, on fields the JSON lacks, show that a
    // successful import fills those too.
    DeviceConfig_t cfg;
    const ImportOutcome outcome = ImportJson(R"({
        "BTCH": {"rom2": "28FF010203040562", "nma1": "Куб", "coun": 8},
        "BHEA": {"heof": -150, "heu3": 2345, "hevn": 2},
        "BOT8": {"oper": 3600, "ordo": 1},
        "BPSK": {"psot": -9},
        "BPSA": {"pshi": 1234},
        "BMQT": {"mqlw": "my_wifi", "mqpw": "s3cret", "mqpt": 1883}
    })",
                                             cfg);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(outcome.notes.empty()) << outcome.notes.front();
    // The number in a tag or section name counts from 1 and the array index from 0: "rom2" is
    // romx[1], "heu3" is heux[2] and "BOT8" is BOTx[7].
    EXPECT_EQ(cfg.BTCH.romx[1], 0x28FF010203040562ULL);
    // The three letters are single bytes in code page 1251. The name is filled with spaces to 6
    // characters, and a zero byte follows.
    const uint8_t kub[] = {0xCA, 0xF3, 0xE1, ' ', ' ', ' ', 0};
    EXPECT_EQ(std::memcmp(cfg.BTCH.nma1, kub, sizeof kub), 0);
    EXPECT_EQ(cfg.BTCH.coun, 8);
    EXPECT_EQ(cfg.BHEA.heof, -150);
    EXPECT_EQ(cfg.BHEA.heux[2], 2345);
    EXPECT_EQ(cfg.BHEA.hevn, 2u);
    EXPECT_EQ(cfg.BOTx[7].oper, 3600);
    EXPECT_EQ(cfg.BOTx[7].ordo, 1);
    // The neighbouring entry keeps its default, which would reveal an index that is off by one.
    EXPECT_EQ(cfg.BOTx[6].ordo, 0);
    EXPECT_EQ(cfg.BPSK.psot, -9);
    EXPECT_EQ(cfg.BPSA.pshi, 1234);
    EXPECT_EQ(cfg.BPSK.pshi, 689); // the same tag in the other pressure section keeps its default
    // Seven letters are given and the language sets the other seven bytes to zero. Network texts
    // are filled with zeros, unlike the names above, which are filled with spaces.
    const uint8_t wifi[14] = {'m', 'y', '_', 'w', 'i', 'f', 'i'};
    EXPECT_EQ(std::memcmp(cfg.BMQT.mqlw, wifi, 14), 0);
    EXPECT_EQ(cfg.BMQT.mqpt, 1883);
    // Fields the JSON lacks: defaults, and program start for the network.
    EXPECT_EQ(cfg.BFST.fstk, 991);
    EXPECT_EQ(std::memcmp(cfg.BMQT.mqlm, ProgramStartConfig().BMQT.mqlm, 14), 0);
}

TEST(ImportJson, ReportsEveryFieldItsRuleChangedOrDidNotTake) {
    DeviceConfig_t cfg;
    const ImportOutcome outcome = ImportJson(R"({
        "BPID": {"pdso": 3, "pdus": 2000, "pdmx": 5, "pdmn": 5},
        "BFST": {"fsti": 0, "fsno": 9},
        "BTCH": {"nma2": "a\u0001b", "rom4": "2800000000000000", "coun": 0},
        "BHEA": {"heof": -256, "hevn": 258},
        "BOT2": {"otkf": 256, "ocvn": 2},
        "BMQT": {"mqpw": "x"}
    })",
                                             cfg);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    // The list is compared in order, and that order is not the one in the JSON: BPID comes first
    // there and last here, and fsti is given before fsno. The wording shows the kind of rule: a
    // limit clamps, a choice that does not exist falls back to another value, and 258 becomes 2
    // because just the low byte is kept. The ROM number changes in its last byte alone.
    const std::vector<std::string> expected = {
        R"(BTCH rom4: 2800000000000000 rejected (check byte); 280000000000001E used)",
        R"(BTCH coun: 0 not taken; 1 used)",
        R"(BTCH nma2: "a\u0001b   " becomes "a b   ")",
        R"(BFST fsno: 9 not taken; 5 used)",
        R"(BFST fsti: 0 clamped to 1)",
        R"(BHEA hevn: 258 becomes 2)",
        R"(BHEA heof: -256 clamped to -150)",
        R"(BOT2 otkf: 256 becomes 0)",
        R"(BOT2 ocvn: 2 not taken; 1 used)",
        R"(BPID pdus: 2000 clamped to 1250)",
        R"(BPID pdmx: 5 becomes 6 by the rule of pdmn)",
    };
    EXPECT_EQ(outcome.notes, expected);
    EXPECT_EQ(cfg.BPID.pdus, 1250);
    EXPECT_EQ(cfg.BPID.pdmx, 6);
    EXPECT_EQ(cfg.BPID.pdmn, 5);
    EXPECT_EQ(cfg.BFST.fsti, 1);
    EXPECT_EQ(cfg.BOTx[1].otkf, 0);
}

// A written file holds every entry, so the rule of pdmn (or pdus) runs on opening it even when the
// JSON gave only pdmx (or pdso): the import applies it too, and the file opens as imported.
TEST(ImportJson, RuleOfAnAbsentDependentFieldStillRuns) {
    const struct {
        const char* json;
        std::vector<std::string> notes;
    } cases[] = {
        {R"({"BPID": {"pdmx": 5}})", {"BPID pdmx: 5 becomes 6 by the rule of pdmn"}},
        {R"({"BPID": {"pdmx": 6}})", {}},
        {R"({"BPID": {"pdso": 3}})", {}},
        {R"({"BPID": {"pdso": 9}})", {}},
    };
    for (const auto& c : cases) {
        DeviceConfig_t cfg;
        const ImportOutcome outcome = ImportJson(c.json, cfg);
        ASSERT_TRUE(outcome.ok) << c.json << ": " << outcome.error;
        EXPECT_EQ(outcome.notes, c.notes) << c.json;
        const std::vector<uint8_t> written = ConfigFileBytes(cfg);
        DeviceConfig_t opened = ProgramStartConfig();
        Parse(written.data(), written.size(), opened);
        EXPECT_EQ(ConfigFileBytes(opened), written) << c.json;
    }
}

TEST(ImportJson, EqualKeysInDifferentSectionsAreNoRepeat) {
    DeviceConfig_t cfg;
    // The escaped quote belongs to the key and must not end it early. The unknown tag is reported,
    // and not a repeat, although pshi and pslo occur in both sections.
    const ImportOutcome outcome = ImportJson(
        R"({"BPSK": {"pshi": 100, "pslo": 50}, "BPSA": {"pshi": 200, "pslo": 60, "x\"": 1}})", cfg);
    EXPECT_EQ(outcome.error, "BPSA.x\": unknown tag");
    const ImportOutcome good = ImportJson(
        R"({"BPSK": {"pshi": 100}, "BPSA": {"pshi": 200}, "BOT1": {"oper": 5}, "BOT2": {"oper": 6}})", cfg);
    ASSERT_TRUE(good.ok) << good.error;
    EXPECT_EQ(cfg.BPSK.pshi, 100);
    EXPECT_EQ(cfg.BPSA.pshi, 200);
    EXPECT_EQ(cfg.BOTx[1].oper, 6);
}

// The loader copies whole text fields, so a file may fill one to its last byte; import may too.
TEST(ImportJson, TextsMayFillTheirWholeField) {
    DeviceConfig_t cfg;
    // The texts have exactly 14 and 30 characters, so no zero byte follows them. The checks
    // therefore compare a fixed length and do not treat the fields as C strings.
    const ImportOutcome outcome =
        ImportJson(R"({"BMQT": {"mqlw": "abcdefghijklmn", "mqsr": "abcdefghijklmnopqrstuvwxyz1234"}})", cfg);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_TRUE(outcome.notes.empty());
    EXPECT_EQ(std::memcmp(cfg.BMQT.mqlw, "abcdefghijklmn", 14), 0);
    EXPECT_EQ(std::memcmp(cfg.BMQT.mqsr, "abcdefghijklmnopqrstuvwxyz1234", 30), 0);
}

// Export shows the one byte without a character, 0x98, as U+FFFD; import gives the byte back.
TEST(ImportJson, ReplacementCharacterIsTheByteWithoutACharacter) {
    DeviceConfig_t cfg;
    const ImportOutcome outcome = ImportJson("{\"BTCH\": {\"nma1\": \"\xEF\xBF\xBD\xD0\xB0\xEF\xBF\xBD\"}, "
                                             "\"BMQT\": {\"mqlw\": \"x\xEF\xBF\xBD\"}}",
                                             cfg);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_TRUE(outcome.notes.empty());
    // Two replacement characters around one Cyrillic letter (D0 B0, stored as E0) give 98 E0 98,
    // then three spaces up to the length of the name.
    EXPECT_EQ(std::memcmp(cfg.BTCH.nma1, "\x98\xE0\x98   ", 6), 0);
    EXPECT_EQ(std::memcmp(cfg.BMQT.mqlw, "x\x98\0\0\0\0\0\0\0\0\0\0\0\0", 14), 0);
}

TEST(ImportJson, PidSetPointFollowsTheImportedSource) {
    DeviceConfig_t cfg;
    // The source pdso decides the range of pdus: 2000 is allowed with source 8 but is clamped to
    // 1250 with source 3 in the test above. The JSON gives pdus first, so its value cannot be
    // judged before pdso is known.
    ImportOutcome outcome = ImportJson(R"({"BPID": {"pdus": 2000, "pdso": 8}})", cfg);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_TRUE(outcome.notes.empty());
    EXPECT_EQ(cfg.BPID.pdus, 2000);
}

// Each bad input names its key and leaves the caller's record alone.
TEST(ImportJson, ErrorsNameTheKey) {
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"BXXX": {}})", "BXXX: unknown section"},
        {R"({"BOT9": {}})", "BOT9: unknown section"},
        {R"({"bfst": {}})", "bfst: unknown section"},
        {R"({"BFST": {"fstx": 1}})", "BFST.fstx: unknown tag"},
        {R"({"BPSA": {"pst1": 1}})", "BPSA.pst1: unknown tag"},
        {R"({"BFST": 5})", "BFST: not an object of fields"},
        {R"({"BFST": {"fsti": "72"}})", "BFST.fsti: not a number"},
        {R"({"BFST": {"fsti": true}})", "BFST.fsti: not a number"},
        {R"({"BFST": {"fsti": null}})", "BFST.fsti: not a number"},
        {R"({"BFST": {"fsti": 7.5}})", "BFST.fsti: not a whole number"},
        {R"({"BFST": {"fsti": 65536}})", "BFST.fsti: does not fit the field (0..65535)"},
        {R"({"BFST": {"fsti": -1}})", "BFST.fsti: does not fit the field (0..65535)"},
        {R"({"BHEA": {"heof": -32769}})", "BHEA.heof: does not fit the field (-32768..32767)"},
        {R"({"BPSK": {"psot": 128}})", "BPSK.psot: does not fit the field (-128..127)"},
        {R"({"BHEA": {"hevn": 4294967296}})", "BHEA.hevn: does not fit the field (0..4294967295)"},
        {R"({"BTCH": {"rom1": 1}})", "BTCH.rom1: not 16 hexadecimal digits"},
        {R"({"BTCH": {"rom1": "28000000000000"}})", "BTCH.rom1: not 16 hexadecimal digits"},
        {R"({"BTCH": {"rom1": "28000000000000G1"}})", "BTCH.rom1: not 16 hexadecimal digits"},
        {R"({"BTCH": {"nma1": 5}})", "BTCH.nma1: not a text"},
        {R"({"BTCH": {"nma1": "Радиатор"}})", "BTCH.nma1: text too long (8 characters, at most 6)"},
        {R"({"BTCH": {"nma1": "日本"}})", "BTCH.nma1: holds a character that code page 1251 does not have"},
        {R"({"BMQT": {"mqlw": "abcdefghijklmno"}})", "BMQT.mqlw: text too long (15 characters, at most 14)"},
        {R"({"BMQT": {"mqsr": "abcdefghijklmnopqrstuvwxyz12345"}})",
         "BMQT.mqsr: text too long (31 characters, at most 30)"},
        {R"({"BFST": {"fsti": 1, "fsui": 2, "fsti": 3}})", "BFST.fsti: given twice"},
        {R"({"BFST": {"fsti": 1}, "BHEA": {}, "BFST": {"fsui": 2}})", "BFST: given twice"},
        {R"({"BFST": {"fsti": 1, "fs\u0074i": 3}})", "BFST.fsti: given twice"},
        {R"([1, 2])", "the JSON is not one object of sections"},
        {R"({"BFST": )", "not valid JSON at offset"},
    };
    for (const auto& c : cases) {
        DeviceConfig_t cfg = Defaults();
        // A value that differs from the ones in the table. Some rows give a valid fsti before the
        // bad key, so this shows that nothing is stored until the whole text is accepted.
        cfg.BFST.fsti = 123;
        const ImportOutcome outcome = ImportJson(c.json, cfg);
        EXPECT_FALSE(outcome.ok) << c.json;
        // rfind with position 0 asks whether the error starts with the expected text. The message
        // on invalid JSON goes on after "offset", so equality would not do.
        EXPECT_EQ(outcome.error.rfind(c.error, 0), 0u) << c.json << " gave: " << outcome.error;
        EXPECT_EQ(cfg.BFST.fsti, 123) << c.json;
    }
}

TEST(ImportJson, PasswordsStayOutOfErrors) {
    DeviceConfig_t cfg;
    // The text has 15 characters and is refused. Errors on numbers and texts name the key and the
    // limit, and this one must not repeat the value.
    const ImportOutcome outcome = ImportJson(R"({"BMQT": {"mqpm": "verysecret12345"}})", cfg);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error.find("verysecret"), std::string::npos) << outcome.error;
}

} // namespace

namespace {

// JSON that only a hand or another program writes: each still gets the answer it always had.
TEST(ImportJson, UnusualTextsAndKeys) {
    const struct {
        std::string json;
        std::string error; // empty: imported
    } cases[] = {
        // raw control bytes inside a text are taken as the characters they are
        {"{\"BMQT\": {\"mqlw\": \"a\tb\\u0001\"}}", ""},
        // a real character of the private use area beside a lone surrogate: each told for what it is
        {"{\"BMQT\": {\"mqlw\": \"\xEE\xA0\x80\", \"mqlm\": \"\\ud800\"}}",
         "BMQT.mqlm: holds the lone UTF-16 surrogate \\uD800, which is no character"},
        {"{\"BMQT\": {\"mqlw\": \"\\ue800\\ue000\\uf000\"}}",
         "BMQT.mqlw: holds a character that code page 1251 does not have"},
        // a lone surrogate in a key shows as "?"; in a number or an identifier the value is the fault
        {R"({"BTCH": {"\ud800": 1}})", "BTCH.?: unknown tag"},
        {R"({"BFST": {"fsti": "\udc00"}})", "BFST.fsti: not a number"},
        {R"({"BTCH": {"rom1": "\ud800"}})", "BTCH.rom1: not 16 hexadecimal digits"},
        // values deeper down are only a wrong type, and their keys may repeat
        {R"({"BFST": {"fsti": {"a": 1, "a": 2}}})", "BFST.fsti: not a number"},
        // the first error by section and tag in sorted order, whatever the order in the text
        {R"({"BTCH": {"nma1": 5, "coun": "x"}})", "BTCH.coun: not a number"},
        {R"({"BXXX": {}, "BFST": {"fsti": 1, "fsti": 2}})", "BFST.fsti: given twice"},
    };
    for (const auto& c : cases) {
        DeviceConfig_t cfg = ProgramStartConfig();
        const ImportOutcome outcome = ImportJson(c.json, cfg);
        if (c.error.empty()) {
            EXPECT_TRUE(outcome.ok) << c.json << ": " << outcome.error;
        } else {
            EXPECT_FALSE(outcome.ok) << c.json;
            EXPECT_EQ(outcome.error, c.error) << c.json;
        }
    }
    DeviceConfig_t cfg = ProgramStartConfig();
    ASSERT_TRUE(ImportJson("{\"BMQT\": {\"mqlw\": \"a\tb\\u0001\"}}", cfg).ok);
    EXPECT_EQ(std::memcmp(cfg.BMQT.mqlw, "a\tb\x01\0", 5), 0);
}

// A text cut short says where (the offset in the JSON as given), never what it held; nesting of any
// depth ends in a plain error.
TEST(ImportJson, BrokenJsonIsReportedWithoutItsBytes) {
    const struct {
        std::string json;
        std::string error;
    } cases[] = {
        {R"({"BMQT": {"mqpw": "hunter2)",
         "not valid JSON at offset 26: invalid string: missing closing quote"},
        {"{\"BMQT\": {\"mqpw\": \"x\ty\\u0041",
         "not valid JSON at offset 28: invalid string: missing closing quote"},
        {"", "not valid JSON at offset 0: unexpected end of input; expected '[', '{', or a literal"},
        {R"({} x)", "not valid JSON at offset 3: invalid literal"},
        {"{\"BFST\": " + std::string(200000, '[') + std::string(200000, ']') + "}",
         "BFST: not an object of fields"},
    };
    for (const auto& c : cases) {
        DeviceConfig_t cfg = ProgramStartConfig();
        const ImportOutcome outcome = ImportJson(c.json, cfg);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.error, c.error) << c.json.substr(0, 80);
        EXPECT_EQ(outcome.error.find("hunter"), std::string::npos);
    }
}

} // namespace
