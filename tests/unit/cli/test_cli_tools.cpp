// import, check, diff and decode run in-process on small fixtures.
#include "device/Messages.h"
#include "file/FileLayout.h"
#include "file/Loader.h"
#include "file/Writer.h"
#include "model/SensorId.h"
#include "tests/unit/cli/CliTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/unit/file/WindowsAccess.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace {

#if defined(_WIN32)
// Where the standard input points after runWithInput; reading it gives end of file at once.
constexpr const char* NullDevice = "NUL";
#else
constexpr const char* NullDevice = "/dev/null";
#endif

// What import prints behind the path of the file it wrote.
const std::string WrittenLine = ": " + std::to_string(ConfigFileSize) + " bytes written\n";

// Gives each test its own folder and the helpers to fill it, run a command and look at the result.
// Commands run inside the test process, so they share its standard input and environment; a test
// that changes either must put it back.
class Tools : public testing::Test {
protected:
    Outcome run(std::vector<std::string> arguments) { return RunInProcess(arguments); }

    // Runs with the standard input read from `input`.
    Outcome runWithInput(const std::string& input, std::vector<std::string> arguments) {
        const std::string file = path("stdin.txt");
        write("stdin.txt", input);
        // The command reads the process's own stdin, so the stream itself is reopened on the file;
        // passing a stream is not possible through run().
        EXPECT_NE(std::freopen(file.c_str(), "r", stdin), nullptr);
        Outcome r = run(std::move(arguments));
        // Closes stdin.txt, which lies in the test's folder, and leaves later runs with an empty
        // input instead of the rest of this one.
        EXPECT_NE(std::freopen(NullDevice, "r", stdin), nullptr);
        return r;
    }

    std::string path(const std::string& name) const { return dir_.filePath(name); }

    void write(const std::string& name, const std::string& bytes) {
        // A failing ASSERT leaves only this helper: the test is marked as failed but goes on
        // without the file.
        ASSERT_TRUE(WriteFileBytes(path(name), bytes));
    }
    void write(const std::string& name, const DeviceConfig_t& cfg) {
        // Fixtures come from the program's own writer, so they follow the file layout when it
        // changes.
        write(name, TextOf(ConfigFileBytes(cfg)));
    }
    std::string read(const std::string& name) const {
        // A file that cannot be read comes back as an empty string, the same as an empty file; use
        // FileExists where the difference matters.
        return ReadFileBytes(path(name)).value_or(std::string());
    }
    // The record the window's Open would make of a file.
    DeviceConfig_t load(const std::string& name) const {
        const std::string bytes = read(name);
        // Parse fills a record that already exists, so the starting values must be there before
        // the call.
        DeviceConfig_t cfg = ProgramStartConfig();
        Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), cfg);
        return cfg;
    }

    static DeviceConfig_t Defaults() {
        DeviceConfig_t cfg = ProgramStartConfig();
        SetDefaults(cfg);
        return cfg;
    }

    TestFolder dir_;
};

// Stores bytes that pass the CRC check, the family code last.
void SetValidIdentifier(uint8_t bytes[8]) {
    // Runs the table over bytes 7 down to 1 and stores the result in byte 0. Bytes 1 to 7 must
    // therefore be final before the call; changing one afterwards makes the identifier fail the
    // check.
    uint8_t crc = 0;
    for (int i = 7; i >= 1; --i)
        crc = SensorIdCrcTable[crc ^ bytes[i]];
    bytes[0] = crc;
}

// A record in which every field holds a random value that its loading rule keeps as it is, so
// that a file written from it loads back to the same record; its texts hold no "[", which import refuses.
DeviceConfig_t RandomAcceptedRecord(uint32_t seed) {
    // The engine gives the same numbers for a seed everywhere, but the standard leaves the
    // distribution's algorithm open, so a seed can yield another record with another standard
    // library.
    std::mt19937 random(seed);
    auto pick = [&](int64_t lo, int64_t hi) {
        // The distribution works on int64_t because the standard does not allow it for one-byte
        // types; callers narrow the result. The bounds are inclusive and lo must not exceed hi.
        return std::uniform_int_distribution<int64_t>(lo, hi)(random);
    };
    auto textByte = [&](int64_t lo, int64_t hi) {
        const auto byte = static_cast<uint8_t>(pick(lo, hi));
        return byte == '[' ? static_cast<uint8_t>(']') : byte;
    };
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    for (const SectionInstance& section : FileLayout().sections) {
        // Fields are filled in reading order because two rules below depend on other fields of
        // BPID as they stand at that moment.
        for (int index : section.readingOrder) {
            const EntryInstance& e = FileLayout().entries[static_cast<size_t>(index)];
            const EntryDef& d = *e.entry;
            uint8_t* field = FieldAddress(cfg, e);
            switch (d.rule) {
            case LoadRule::Copied:
                if (d.kind == FieldKind::Text) {
                    // Clears the default text first, so that a shorter random text is followed by
                    // zeros and not by the rest of the old one. A text may also fill the whole
                    // width and then has no terminating zero.
                    std::memset(field, 0, d.width);
                    const int64_t chars = pick(0, d.width);
                    for (int64_t i = 0; i < chars; ++i)
                        field[i] = textByte(0x20, 0x7A);
                } else {
                    // The upper bound is the largest value the width can hold: 255 for one byte,
                    // 65535 for two.
                    SetFieldNumber(cfg, e,
                                   pick(0, (int64_t{1} << (8 * d.width)) - 1)); // numbers: 1 or 2 bytes
                }
                break;
            case LoadRule::Name:
                // Fills the whole width and starts at 0x20, because loading turns lower bytes of a
                // name into blanks and the record would not come back unchanged.
                for (int i = 0; i < d.width; ++i)
                    field[i] = textByte(0x20, 0xFF);
                if (TagText(e.tag) == "nma3") field[1] = 0x98; // the byte without a character, every time
                break;
            case LoadRule::TakenIf:
            case LoadRule::Clamped:
            case LoadRule::FirstByteTakenIf:
                // A value between lo and hi, both included, passes all three rules unchanged,
                // whether the rule would otherwise reject or clamp.
                SetFieldNumber(cfg, e, pick(d.lo, d.hi));
                break;
            case LoadRule::ClampedAtMost:
                // This rule limits only the top, so the range starts at 0 and d.lo is not used.
                SetFieldNumber(cfg, e, pick(0, d.hi));
                break;
            case LoadRule::FirstByte:
                // Loading keeps only the first byte of the value, so anything above 255 would
                // change: 1793 is stored as 01 07 and would load as 1.
                SetFieldNumber(cfg, e, pick(0, 255));
                break;
            case LoadRule::SensorId:
                // Byte 0 is left out because SetValidIdentifier computes it from these seven.
                for (int i = 1; i < 8; ++i)
                    field[i] = static_cast<uint8_t>(pick(0, 255));
                SetValidIdentifier(field);
                break;
            case LoadRule::PidSetPoint:
                // The accepted range depends on pdso, which must already have its final value
                // here: from 8 up it is 0..65000, below that 1..1250.
                SetFieldNumber(cfg, e, cfg.BPID.pdso >= 8 ? pick(0, 65000) : pick(1, 1250));
                break;
            case LoadRule::PidMinPower:
                // Raises pdmx to at least 6 so that the range below is not empty: with 6 it is
                // 5..5. A smaller pdmx would also be moved by the loader, and the file would no
                // longer load back as written. This overwrites a value drawn earlier in the loop.
                cfg.BPID.pdmx = static_cast<uint8_t>(std::max<int>(cfg.BPID.pdmx, 6));
                SetFieldNumber(cfg, e, pick(5, cfg.BPID.pdmx - 1));
                break;
            }
        }
    }
    return cfg;
}

TEST_F(Tools, ExportThenImportGivesTheSameBytes) {
    std::vector<std::pair<std::string, DeviceConfig_t>> records = {{"defaults", Defaults()}};
    // Fixed seeds make a failure repeatable, and the record's name in each message tells which
    // seed to look at.
    for (uint32_t seed = 1; seed <= 20; ++seed)
        records.emplace_back("random " + std::to_string(seed), RandomAcceptedRecord(seed));
    for (const auto& [what, cfg] : records) {
        write("a.lcfg", cfg);
        const std::string original = read("a.lcfg");
        // Checks the fixture before the tools: if a random value did not survive loading, the
        // comparison at the end would blame export or import for it.
        ASSERT_EQ(ConfigFileBytes(load("a.lcfg")), ConfigFileBytes(cfg))
            << what << ": the fixture must load as it is";

        // Without --with-secrets the passwords would not be carried over, and import would put the
        // start passwords in their place.
        const Outcome exported = run({"export", "--with-secrets", path("a.lcfg")});
        ASSERT_EQ(exported.exit, 0) << what;
        write("a.json", exported.out);
        // b.lcfg is still there from the previous record, so from the second round on import would
        // refuse without --force.
        const Outcome imported = run({"import", "--force", path("a.json"), path("b.lcfg")});
        EXPECT_EQ(imported.exit, 0) << what << imported.err;
        EXPECT_EQ(imported.err, std::string()) << what;
        EXPECT_EQ(imported.out, path("b.lcfg") + WrittenLine);
        EXPECT_EQ(read("b.lcfg"), original) << what;
    }
}

TEST_F(Tools, ImportOfAnExportWithoutSecretsKeepsTheStartPasswords) {
    DeviceConfig_t cfg = Defaults();
    // Copies only the characters, without a terminating zero; the bytes of the field behind them
    // stay as they were.
    std::memcpy(cfg.BMQT.mqpw, "wifi-pass", 9);
    std::memcpy(cfg.BMQT.mqsr, "broker.example", 14);
    write("a.lcfg", cfg);
    write("a.json", run({"export", path("a.lcfg")}).out);
    ASSERT_EQ(run({"import", path("a.json"), path("b.lcfg")}).exit, 0);

    // Only the password goes back to its start value. The server name mqsr is not a secret, so it
    // has to come through the export.
    DeviceConfig_t expected = cfg;
    std::memcpy(expected.BMQT.mqpw, ProgramStartConfig().BMQT.mqpw, Text14Width);
    const std::vector<uint8_t> bytes = ConfigFileBytes(expected);
    EXPECT_EQ(read("b.lcfg"), TextOf(bytes));
}

TEST_F(Tools, ImportReportsChangedFieldsOnStandardError) {
    write("a.json", R"({"BFST": {"fsti": 0, "fstk": 1400}, "BTCH": {"coun": 9}})");
    const Outcome r = run({"import", path("a.json"), path("b.lcfg")});
    EXPECT_EQ(r.exit, 0);
    // The lines follow the order of the file layout, not of the JSON: BTCH comes first although
    // the input names BFST first. Adjusted values are reported but do not make the import fail, so
    // the exit status stays 0.
    EXPECT_EQ(r.err, "lirvctl import: BTCH coun: 9 not taken; 1 used\n"
                     "lirvctl import: BFST fsti: 0 clamped to 1\n");
    EXPECT_EQ(r.out, path("b.lcfg") + WrittenLine);
    const DeviceConfig_t loaded = load("b.lcfg");
    EXPECT_EQ(loaded.BFST.fsti, 1);
    EXPECT_EQ(loaded.BFST.fstk, 1400);
    EXPECT_EQ(loaded.BTCH.coun, 1);
}

TEST_F(Tools, ImportWritesNothingOnAnError) {
    // A valid field stands beside the unknown tag, so the test also shows that one bad entry stops
    // the whole import and not just itself.
    write("a.json", R"({"BFST": {"fsti": 10}, "BPER": {"prfx": 1}})");
    const Outcome r = run({"import", path("a.json"), path("b.lcfg")});
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, "lirvctl import: BPER.prfx: unknown tag; nothing written\n");
    EXPECT_EQ(r.out, std::string());
    EXPECT_FALSE(FileExists(path("b.lcfg")));
    EXPECT_EQ(dir_.names(), std::vector<std::string>{"a.json"}) << "no temporary file is left";

    const Outcome missing = run({"import", path("none.json"), path("b.lcfg")});
    EXPECT_EQ(missing.exit, 1);
    EXPECT_TRUE(StartsWith(missing.err, "lirvctl import: cannot open ")) << missing.err;
    EXPECT_FALSE(FileExists(path("b.lcfg")));
}

TEST_F(Tools, ImportCreatesForItsOwnerOnlyAndReplacesOnlyWithForce) {
    write("a.json", R"({"BFST": {"fsti": 10}})");
    ASSERT_EQ(run({"import", path("a.json"), path("b.lcfg")}).exit, 0);
#if defined(_WIN32)
    // Windows has no mode: the file's DACL lets in its owner alone.
    EXPECT_EQ(wintest::OthersAllowed(PathOf(path("b.lcfg")).wstring()), std::vector<std::string>{});
#else
    struct stat info {};
    ASSERT_EQ(::stat(path("b.lcfg").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
#endif

    // Another value than the first import's, so that fsti tells which import wrote the file: 10
    // after the refusal, 20 after --force.
    write("a.json", R"({"BFST": {"fsti": 20}})");
    const Outcome refused = run({"import", path("a.json"), path("b.lcfg")});
    EXPECT_EQ(refused.exit, 1);
    EXPECT_EQ(refused.err,
              "lirvctl import: " + path("b.lcfg") + " exists; nothing written; --force replaces it\n");
    EXPECT_EQ(load("b.lcfg").BFST.fsti, 10) << "the file is kept";

    ASSERT_EQ(run({"import", "--force", path("a.json"), path("b.lcfg")}).exit, 0);
    EXPECT_EQ(load("b.lcfg").BFST.fsti, 20);
}

TEST_F(Tools, ImportReadsTheStandardInput) {
    const Outcome r = runWithInput(R"({"BDIS": {"dico": 7}})", {"import", "-", path("b.lcfg")});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(load("b.lcfg").BDIS.dico, 7);
}

TEST_F(Tools, CheckExitStatus) {
    // The exit status separates three outcomes: 0 when the file loads unchanged, 1 when there are
    // findings, 2 when the file cannot be read or the arguments are wrong.
    write("good.lcfg", Defaults());
    const Outcome good = run({"check", path("good.lcfg")});
    EXPECT_EQ(good.exit, 0);
    EXPECT_EQ(good.out, path("good.lcfg") + ": loads unchanged\n");
    EXPECT_EQ(good.err, std::string());

    DeviceConfig_t cfg = Defaults();
    // Below the lower limit of 100, so loading clamps it and check has one finding to print.
    cfg.BHEA.hepw = 50;
    write("low.lcfg", cfg);
    const Outcome low = run({"check", path("low.lcfg")});
    EXPECT_EQ(low.exit, 1);
    EXPECT_EQ(low.out, "BHEA hepw: clamped 50 -> 100\n");

    const Outcome missing = run({"check", path("none.lcfg")});
    EXPECT_EQ(missing.exit, 2);
    EXPECT_EQ(missing.out, std::string());
    EXPECT_TRUE(StartsWith(missing.err, "lirvctl check: cannot open ")) << missing.err;

    // A folder can be named but not read as a configuration, and a missing argument is a usage
    // error; both count as 2, not as findings.
    EXPECT_EQ(run({"check", dir_.path()}).exit, 2);
    EXPECT_EQ(run({"check"}).exit, 2);

    // Open refuses what is not a regular file; a device could be read without end.
#if defined(_WIN32)
    for (const char* name : {"NUL", "CON", "COM1"}) { // Windows' own device names, in every folder
        const Outcome device = run({"check", name});
        EXPECT_EQ(device.exit, 2) << name;
        EXPECT_EQ(device.out, std::string()) << name;
        EXPECT_EQ(device.err, std::string("lirvctl check: ") + name + " is not a regular file\n");
    }
#else
    const Outcome device = run({"check", "/dev/null"});
    EXPECT_EQ(device.exit, 2);
    EXPECT_EQ(device.out, std::string());
    EXPECT_EQ(device.err, "lirvctl check: /dev/null is not a regular file\n");
#endif
}

TEST_F(Tools, DiffListsDifferingFieldsByTabAsTheWindowShowsThem) {
    DeviceConfig_t a = Defaults();
    DeviceConfig_t b = a;
    // Stored in tenths and shown with a decimal comma: 1005 appears as 100,5, and the -5 of heof
    // as -0,5.
    b.BFST.fstk = 1005;
    b.BHEA.heof = -5;
    b.BOTx[2].opct = 150; // shown only while omeo is 0; still a difference
    b.BOTx[2].oper = 40;
    b.BDOx[1].dooc = 1; // one list shows doty and dooc
    // Clears the whole field first; otherwise the tail of the default password would stay behind
    // "other".
    std::memset(b.BMQT.mqpm, 0, Text14Width);
    std::memcpy(b.BMQT.mqpm, "other", 5);
    write("a.lcfg", a);
    write("b.lcfg", b);

    // The expected tab and field names are Russian, so the locale is set here instead of being
    // taken from the machine that runs the test.
    const ScopedEnvironment russian("LC_ALL", "ru_RU.UTF-8");
    const Outcome r = run({"diff", path("a.lcfg"), path("b.lcfg")});
    const Outcome secrets = run({"diff", "--with-secrets", path("a.lcfg"), path("b.lcfg")});

    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, std::string());
    // Array positions count from 0 but the window's numbers from 1: BOTx[2] is listed under 3 and
    // BDOx[1] under 2. A changed password is still listed, with the same eight asterisks on both
    // sides, so not even its length shows.
    EXPECT_EQ(r.out, "Уставки останова\n"
                     "    Температура куба, С > [Edit14]: 99,1 -> 100,5\n"
                     "Уставки нагревателя\n"
                     "    Смещение вольтметра,В [Edit22]: 0,0 -> -0,5\n"
                     "Уставки отбора\n"
                     "  Номер отбора 3\n"
                     "    Период, с [Edit23]: 13 -> 40\n"
                     "    Кол-во отборов [Edit63]: 200 -> 150\n"
                     "Дискр. вх и вых\n"
                     "  Выход 2\n"
                     "    Тип выхода [ComboBox29]: НР -> оНР\n"
                     "MQTT\n"
                     "    Пароль MQTT [Edit78]: ******** -> ********\n");
    EXPECT_TRUE(EndsWith(secrets.out, "    Пароль MQTT [Edit78]: \"" +
                                          std::string(reinterpret_cast<const char*>(a.BMQT.mqpm)) +
                                          "\" -> \"other\"\n"))
        << secrets.out;
}

TEST_F(Tools, DiffOfEqualConfigurations) {
    write("a.lcfg", Defaults());
    write("empty.lcfg", std::string());
    // Equal files give 0 and no output; differing ones give 1, as in the test above, and 2 means
    // that no comparison took place.
    const Outcome r = run({"diff", path("a.lcfg"), path("empty.lcfg")});
    EXPECT_EQ(r.exit, 0) << "an empty file loads as the defaults";
    EXPECT_EQ(r.out, std::string());

    const Outcome missing = run({"diff", path("a.lcfg"), path("none.lcfg")});
    EXPECT_EQ(missing.exit, 2);
    EXPECT_TRUE(StartsWith(missing.err, "lirvctl diff: cannot open ")) << missing.err;
    EXPECT_EQ(run({"diff", path("a.lcfg")}).exit, 2);
}

// The message as hex pairs with blanks between them, lower or upper case.
std::string Hex(const DataUSB_t& message, bool reportId, bool upper = false) {
    std::string bytes(reinterpret_cast<const char*>(&message), sizeof message);
    // The report id is one zero byte in front, which makes 42 bytes out of 41.
    if (reportId) bytes.insert(bytes.begin(), '\0');
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        if (!text.empty()) text += ' ';
        // The cast comes before the shift because char may be signed: a byte such as 0xF4 would
        // otherwise become a negative index.
        text += digits[static_cast<uint8_t>(c) >> 4];
        text += digits[static_cast<uint8_t>(c) & 15];
    }
    return text;
}

TEST_F(Tools, DecodeExplainsEachLine) {
    DeviceConfig_t cfg = Defaults();
    // The builders take the number by reference and raise it before use, so starting from 1 gives
    // messages 2 and 3. The order of the two Build calls therefore decides the numbers expected
    // below.
    uint16_t number = 1;
    const std::string display = Hex(BuildDisplay(number, cfg), false);
    const std::string pump = Hex(BuildPump(number, cfg), true, true);
    // Mixes what a pasted log may hold: lower case without the report id, upper case with it, an
    // empty line, a line of blanks and both kinds of line end. The blank lines must add neither
    // output nor an error.
    write("m.txt", display + "\n\n   \r\n" + pump + "\r\n");

    const Outcome r = run({"decode", path("m.txt")});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.err, std::string());
    EXPECT_EQ(r.out, "message 2, group 4: display message\n"
                     "  parameter 0: BDIS dico = 2\n"
                     "  parameter 1: BDIS dicu = 0\n"
                     "message 3, group 8: pump message\n"
                     "  parameter 0: BPER pron = 0\n"
                     "  parameter 1: BPER prfc = 150\n"
                     "  parameter 2: BPER prfp = 250\n");

    const std::string displayText = "message 2, group 4: display message\n"
                                    "  parameter 0: BDIS dico = 2\n"
                                    "  parameter 1: BDIS dicu = 0\n";
    // A dash and no argument at all both mean the standard input. It is used up by each run, so
    // runWithInput supplies it anew.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"decode", "-"}, std::vector<std::string>{"decode"}}) {
        const Outcome piped = runWithInput(display + "\n", arguments);
        EXPECT_EQ(piped.exit, 0) << Join(arguments);
        EXPECT_EQ(piped.out, displayText) << Join(arguments);
    }
}

TEST_F(Tools, DecodeExitStatus) {
    DeviceConfig_t cfg = Defaults();
    uint16_t number = 1;
    DataUSB_t odd = BuildDisplay(number, cfg);
    // Items start at offset 5 of the message and the two display items take 3 bytes each, so
    // items[6] is offset 11, the first byte behind them. It is read as a length of 3, and the 7
    // after it as a parameter number.
    odd.items[6] = 0x03; // an item behind the last one of the table
    odd.items[7] = 0x07;
    write("flagged.txt", Hex(odd, false));
    const Outcome flagged = run({"decode", path("flagged.txt")});
    EXPECT_EQ(flagged.exit, 1);
    // The length and parameter number at offsets 11 and 12 are named, but everything from 13 to
    // the last byte, 40, is withheld, because an item that is not recognised could hold a
    // password.
    EXPECT_TRUE(Contains(flagged.out,
                         "  ! offset 11: parameter 7, length 3 is not an item of display message; the rest "
                         "is not decoded: offsets 13..40 masked (--with-secrets shows them)\n"))
        << flagged.out;
    const Outcome shown = run({"decode", "--with-secrets", path("flagged.txt")});
    // Showing the bytes does not change the verdict: the message still does not fit, so the status
    // stays 1.
    EXPECT_EQ(shown.exit, 1);
    EXPECT_TRUE(Contains(
        shown.out, "  ! offset 11: parameter 7, length 3 is not an item of display message: 03 07 00\n"))
        << shown.out;

    write("bad.txt", Hex(odd, false) + "\n00 01\n" + Hex(BuildPump(number, cfg), false));
    const Outcome bad = run({"decode", path("bad.txt")});
    EXPECT_EQ(bad.exit, 2);
    EXPECT_EQ(bad.err, "lirvctl decode: line 2: 2 bytes; a message has 41, or 42 with report id 0 first\n");
    EXPECT_TRUE(Contains(bad.out, "pump message")) << "the lines after a bad one are still decoded";

    EXPECT_EQ(run({"decode", path("none.txt")}).exit, 2);
    // decode takes at most one file; a second one is a usage error.
    EXPECT_EQ(run({"decode", path("a"), path("b")}).exit, 2);
    const Outcome help = run({"decode", "--help"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_TRUE(StartsWith(help.out, "Usage: lirvctl decode [options] [FILE|-]")) << help.out;
}

} // namespace
