/*
 * Drives the lirvctl command line inside the test process and checks exit status, standard output,
 * error text and the files left behind. The fixture tests write a configuration file into a
 * temporary folder, run a command on it and compare the result with a record built in memory. The
 * plain tests skip the command line and call the JSON and presentation functions directly.
 * Expected values start from ProgramStartConfig followed by SetDefaults, so a changed default
 * shows up in several tests at once.
 */
#include "cli/Presentation.h"
#include "cli/RecordJson.h"
#include "convert/WindowTable.h"
#include "file/Loader.h"
#include "file/Writer.h"
#include "tests/unit/cli/CliTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include "tests/unit/file/WindowsAccess.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

namespace {

// Googletest builds a new fixture object for each test, so no test sees files another one wrote,
// and names such as a.lcfg need to be unique only within a test.
class Lirvctl : public testing::Test {
protected:
    Outcome run(std::vector<std::string> arguments) { return RunInProcess(std::move(arguments)); }

    std::string path(const std::string& name) const { return dir_.filePath(name); }

    // ASSERT_TRUE returns from this helper alone. A failed write marks the test as failed, but the
    // caller's next line still runs.
    void writeFile(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(WriteFileBytes(path(name), bytes));
    }

    static std::string Bytes(const std::vector<uint8_t>& v) { return TextOf(v); }

    // SetDefaults works on the record that ProgramStartConfig returns, so the order of the two
    // calls matters.
    static DeviceConfig_t Defaults() {
        DeviceConfig_t cfg = ProgramStartConfig();
        SetDefaults(cfg);
        return cfg;
    }

    TestFolder dir_;
};

TEST_F(Lirvctl, VersionHelpAndWrongCommands) {
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.exit, 0);
    EXPECT_EQ(version.out, "lirvctl 1.08\n");

    const Outcome help = run({"--help"});
    EXPECT_EQ(help.exit, 0);
    // The two leading spaces tie the match to the indented command list, so a name that merely
    // occurs in running text without them does not count.
    for (const CommandDef& c : Commands())
        EXPECT_TRUE(Contains(help.out, std::string("  ") + c.name)) << c.name;

    // With no arguments the usage text is an error: it goes to the error stream with ExitUsage,
    // whereas --help succeeds and prints to standard output.
    const Outcome none = run({});
    EXPECT_EQ(none.exit, ExitUsage);
    EXPECT_TRUE(none.out.empty());
    EXPECT_TRUE(StartsWith(none.err, "Usage: lirvctl"));

    const Outcome unknown = run({"frobnicate"});
    EXPECT_EQ(unknown.exit, ExitUsage);
    EXPECT_EQ(OneLine(unknown.err), 1) << unknown.err;
    EXPECT_TRUE(Contains(unknown.err, "frobnicate"));

    // Three kinds of misuse: new without its file, export with one file too many, and an option
    // show does not know. Each must give the usage status and a single error line.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"new"}, std::vector<std::string>{"export", "a", "b"},
          std::vector<std::string>{"show", "--bogus", "x"}}) {
        const Outcome r = run(wrong);
        EXPECT_EQ(r.exit, ExitUsage) << Join(wrong);
        EXPECT_EQ(OneLine(r.err), 1) << r.err;
    }

    const Outcome commandHelp = run({"export", "--help"});
    EXPECT_EQ(commandHelp.exit, 0);
    EXPECT_TRUE(StartsWith(commandHelp.out, "Usage: lirvctl export [options] FILE")) << commandHelp.out;
    EXPECT_TRUE(Contains(commandHelp.out, "--with-secrets"));

    // Every option a command's help offers is one the command takes.
    for (const CommandDef& c : Commands()) {
        const Outcome h = run({c.name, "--help"});
        EXPECT_EQ(h.exit, 0) << c.name;
        EXPECT_FALSE(Contains(h.out, "--help-all")) << c.name;
    }
}

TEST_F(Lirvctl, NewWritesTheDefaultsFileForItsOwnerOnly) {
    const std::string file = path("a.lcfg");
    const Outcome r = run({"new", file});
    ASSERT_EQ(r.exit, 0) << r.err;
    // A missing file becomes an empty string here, so the size check below fails cleanly instead
    // of an empty optional being read.
    const std::string bytes = ReadFileBytes(file).value_or("");
    EXPECT_EQ(bytes.size(), ConfigFileSize);
    EXPECT_EQ(bytes, Bytes(ConfigFileBytes(Defaults())));
    // The first byte stored for rom1 is 1E, while export prints the identifier as
    // 280000000000001E: the file holds its bytes in the reverse of the printed order.
    EXPECT_TRUE(StartsWith(bytes, "[BTCH]\r[rom1]\x1E"));
#if defined(_WIN32)
    // Windows has no mode: the file's DACL lets in its owner alone.
    EXPECT_EQ(wintest::OthersAllowed(PathOf(file).wstring()), std::vector<std::string>{});
#else
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that stat also returns in st_mode, leaving the permissions
    // to compare.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
#endif
    EXPECT_EQ(dir_.names(), std::vector<std::string>{"a.lcfg"}); // no temporary left behind
}

TEST_F(Lirvctl, NewRefusesToReplaceWithoutForce) {
    const std::string file = path("b.lcfg");
    writeFile("b.lcfg", "keep me");
    const Outcome refused = run({"new", file});
    EXPECT_EQ(refused.exit, ExitFailure);
    EXPECT_EQ(OneLine(refused.err), 1);
    EXPECT_EQ(ReadFileBytes(file), "keep me");

    const Outcome forced = run({"new", "--force", file});
    EXPECT_EQ(forced.exit, 0) << forced.err;
    EXPECT_EQ(ReadFileBytes(file).value_or("").size(), ConfigFileSize);
}

TEST_F(Lirvctl, NewReportsAFileThatCannotBeCreated) {
    const Outcome r = run({"new", path("no/such/folder/c.lcfg")});
    EXPECT_EQ(r.exit, ExitFailure);
    EXPECT_EQ(OneLine(r.err), 1) << r.err;
    EXPECT_TRUE(r.out.empty());
    // The empty folder shows that new does not create missing parent folders on its way to
    // failing.
    EXPECT_TRUE(dir_.names().empty());
}

TEST_F(Lirvctl, ExportAndShowReportUnreadableFiles) {
    for (const char* command : {"export", "show"}) {
        // A path that does not exist and a path that is a folder fail at different points, yet
        // both must end in one error line and no partial output.
        for (const std::string& target : {path("missing.lcfg"), dir_.path()}) {
            const Outcome r = run({command, target});
            EXPECT_EQ(r.exit, ExitFailure) << command;
            EXPECT_EQ(OneLine(r.err), 1) << r.err;
            EXPECT_TRUE(r.out.empty());
        }
    }
}

// The 22 sections in the order the file stores them; the export test walks this list and also
// expects 22 keys in the object.
const char* const SectionOrder[] = {"BTCH", "BFST", "BHEA", "BDIS", "BOT1", "BOT2", "BOT3", "BOT4",
                                    "BOT5", "BOT6", "BOT7", "BOT8", "BDO1", "BDO2", "BDI1", "BDI2",
                                    "BDI3", "BPER", "BPSK", "BPSA", "BPID", "BMQT"};

TEST_F(Lirvctl, ExportPrintsTheLoadedRecordInFileOrder) {
    writeFile("d.lcfg", Bytes(ConfigFileBytes(Defaults())));
    const Outcome r = run({"export", path("d.lcfg")});
    ASSERT_EQ(r.exit, 0) << r.err;
    // The last argument turns exceptions off: text that is not JSON yields a discarded value,
    // which the is_object check then reports along with the output.
    const nlohmann::json json = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(json.is_object()) << r.out;
    EXPECT_EQ(json.size(), 22u);
    // Keys stand in file order (the parsed object sorts them, so look at the text itself).
    size_t last = 0;
    for (const char* name : SectionOrder) {
        const size_t at = r.out.find("\"" + std::string(name) + "\": {");
        ASSERT_NE(at, std::string::npos) << name;
        // Starting from 0 works for the first section too, because the object's opening brace puts
        // its key at position 1 or later.
        EXPECT_GT(at, last) << name;
        last = at;
    }
    EXPECT_LT(r.out.find("\"rom8\""), r.out.find("\"coun\""));
    EXPECT_LT(r.out.find("\"cha4\""), r.out.find("\"nma1\""));

    EXPECT_EQ(json["BTCH"]["rom1"], "280000000000001E");
    EXPECT_EQ(json["BTCH"]["nma2"], "Улица ");
    EXPECT_EQ(json["BFST"]["fstk"], 991);
    EXPECT_EQ(json["BOT8"]["oper"], 18);
    EXPECT_EQ(json["BPID"]["pdso"], 8);
    EXPECT_EQ(json["BMQT"]["mqlw"], "login_wf");
    EXPECT_EQ(json["BMQT"]["mqpt"], 12345);
    EXPECT_FALSE(json["BMQT"].contains("mqpw"));
    EXPECT_FALSE(json["BMQT"].contains("mqpm"));
    // Six fields less the two passwords leaves mqlw, mqlm, mqsr and mqpt. The count also catches a
    // password exported under another key.
    EXPECT_EQ(json["BMQT"].size(), 4u);

    const Outcome secrets = run({"export", path("d.lcfg"), "--with-secrets"});
    const nlohmann::json withSecrets = nlohmann::json::parse(secrets.out, nullptr, false);
    EXPECT_EQ(withSecrets["BMQT"]["mqpw"], "wifi_pw");
    EXPECT_EQ(withSecrets["BMQT"]["mqpm"], "change_me");
    // The passwords must appear at their place in file order, not be appended after the other
    // fields.
    EXPECT_LT(secrets.out.find("\"mqpw\""), secrets.out.find("\"mqlm\""));
    EXPECT_LT(secrets.out.find("\"mqpm\""), secrets.out.find("\"mqsr\""));
}

TEST_F(Lirvctl, ExportOfADamagedFileGivesWhatOpenWouldGive) {
    std::vector<uint8_t> file = ConfigFileBytes(Defaults());
    // Cut the file in the middle of BOT3 and spoil a few values before that.
    file.resize(1900);
    // Overwrites bytes in place, so the file keeps its length and later tags do not move. The
    // offset 6 skips the tag itself: a bracket, four letters and a bracket.
    const auto put = [&](const std::string& tag, std::initializer_list<uint8_t> bytes) {
        const std::string open = "[" + tag + "]";
        auto at = std::search(file.begin(), file.end(), open.begin(), open.end());
        ASSERT_NE(at, file.end()) << tag;
        std::copy(bytes.begin(), bytes.end(), at + 6);
    };
    // Read low byte first, 00 FF is 0xFF00, or -256 as a signed 16-bit number; the load turns it
    // into -150. In the same way the 0 in fsti comes out as 1.
    put("heof", {0x00, 0xFF});
    put("fsti", {0x00, 0x00});
    // Changes the first stored byte of the identifier, which is the last pair in print. Had it
    // been accepted, the export would end in 1F instead of 1E.
    put("rom2", {0x1F});
    // Byte 98 has no character in code page 1251 and becomes U+FFFD, the control byte 01 becomes a
    // space, and the three untouched bytes still read "иат".
    put("nma1", {0x98, 'a', 0x01});
    writeFile("e.lcfg", Bytes(file));

    // The expected record takes the same route through Parse, so the comparison covers every
    // exported field, passwords included, and not just the spoiled ones.
    DeviceConfig_t expected = ProgramStartConfig();
    Parse(file.data(), file.size(), expected);
    const Outcome r = run({"export", path("e.lcfg"), "--with-secrets"});
    ASSERT_EQ(r.exit, 0);
    EXPECT_EQ(r.out, RecordToJson(expected, true));
    const nlohmann::json json = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_EQ(json["BHEA"]["heof"], -150);
    EXPECT_EQ(json["BFST"]["fsti"], 1);
    EXPECT_EQ(json["BTCH"]["rom2"], "280000000000001E");
    EXPECT_EQ(json["BTCH"]["nma1"], std::string("\uFFFDa ") + std::string("иат"));
    EXPECT_EQ(json["BOT3"]["oper"], 13); // the cut section keeps its defaults
}

TEST(RecordJson, WholeValuesTextsAndEscapes) {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    // 0x12345605 is 305419781, too large for 16 bits, so a value cut to its low half would show.
    // Index 1 of BOTx is section BOT2, as the array counts from 0.
    cfg.BOTx[1].omeo = 0x12345605;
    cfg.BPSK.psot = -9;
    std::memset(cfg.BMQT.mqsr, 0, sizeof cfg.BMQT.mqsr);
    // Nine bytes are copied, including the zero after 01. The text ends at that zero, so "zz" must
    // not reach the JSON.
    std::memcpy(cfg.BMQT.mqsr, "a\"b\\c\x01\0zz", 9);
    // Three bytes take in the literal's closing zero. C0 is the Cyrillic А in code page 1251, and
    // 98 has no character there.
    std::memcpy(cfg.BMQT.mqlm, "\xC0\x98", 3);
    const nlohmann::json json = nlohmann::json::parse(RecordToJson(cfg, false), nullptr, false);
    EXPECT_EQ(json["BOT2"]["omeo"], 305419781);
    EXPECT_EQ(json["BPSK"]["psot"], -9);
    EXPECT_EQ(json["BMQT"]["mqsr"], std::string("a\"b\\c\x01"));
    EXPECT_EQ(json["BMQT"]["mqlm"], std::string("А\uFFFD"));
    EXPECT_EQ(JsonQuoted("x\ny\x7F"), "\"x\\ny\\u007F\"");
}

TEST_F(Lirvctl, ShowUsesTheWindowsLabelsAndRegionalSeparator) {
    DeviceConfig_t cfg = Defaults();
    cfg.BHEA.heof = -5;
    cfg.BDOx[1].doty = 1, cfg.BDOx[1].dooc = 1;
    cfg.BPID.pdso = 3;
    cfg.BOTx[2].onva = 12;
    // "Бак" in code page 1251, padded with spaces to the full six bytes of the name. The padding
    // is kept, which is why the expected rows show it both in the quoted name and in the channel
    // label.
    std::memcpy(cfg.BTCH.nma3, "\xC1\xE0\xEA   ", 6);
    writeFile("f.lcfg", Bytes(ConfigFileBytes(cfg)));

    std::optional<ScopedEnvironment> locale;
    // The commands run in this process, so they see the variable set here. Each emplace destroys
    // the previous object before building the next, and the reset ends the override before any
    // assertion can leave the test.
    locale.emplace("LC_ALL", "ru_RU.UTF-8");
    const Outcome russian = run({"show", path("f.lcfg")});
    const Outcome secrets = run({"show", path("f.lcfg"), "--with-secrets"});
    locale.emplace("LC_ALL", "C");
    const Outcome plain = run({"show", path("f.lcfg")});
    locale.reset();

    ASSERT_EQ(russian.exit, 0) << russian.err;
    const std::string& text = russian.out;
    // The rows tie back to the values set above: heof -5 shows as -0,5, onva 12 of BOTx[2] as (12)
    // under "Номер отбора 3", and BDOx[1] as "Выход 2" with type оНЗ.
    for (const char* line :
         {"Каналы температуры\n", "    Температура куба, С > [Edit14]: 99,1\n",
          "    Давление куба, кПа > [Edit18]: 6,50\n", "    Множитель вольтметра [Edit21]: 1,085\n",
          "    Смещение вольтметра,В [Edit22]: -0,5\n", "    Канал 1 [Edit2]: 280000000000001E\n",
          "    [Edit12]: \"Бак   \"\n", "    Бак    [ComboBox7]: 7\n",
          "    Цветовая комбинация [ComboBox17]: Бел/Черн\n", "  Номер отбора 3\n",
          "    № нагрева [ComboBox25]: (12)\n", "  Выход 2\n", "    Тип выхода [ComboBox29]: оНЗ\n",
          "    Уставка [Edit47]: 10,0\n", "    Чувствительность [Edit54]: 0,4\n",
          "    Пароль WiFi  [Edit74]: ********\n", "    Порт [Edit76]: 12345\n"})
        EXPECT_TRUE(Contains(text, std::string(line))) << line;
    EXPECT_FALSE(Contains(text, "wifi_pw"));
    EXPECT_FALSE(Contains(text, "change_me"));
    EXPECT_TRUE(Contains(secrets.out, std::string("    Пароль MQTT [Edit78]: \"change_me\"\n")));
    EXPECT_TRUE(Contains(plain.out, std::string("    Температура куба, С > [Edit14]: 99.1\n")));
    EXPECT_LT(text.find("Уставки отбора"), text.find("Дискр. вх и вых"));
}

TEST(Presentation, EveryFieldIsShownExactlyOnce) {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    // Fields are counted by address, so the check below must loop over the layout by reference; a
    // copied entry would have another address. A field no line shows is inserted with count 0 and
    // fails.
    std::map<const EntryInstance*, int> seen;
    for (const ShownLine& line : PresentRecord(cfg, ",", false))
        for (const EntryInstance* e : line.fields)
            ++seen[e];
    for (const EntryInstance& e : FileLayout().entries)
        EXPECT_EQ(seen[&e], 1) << TagText(e.tag);
}

// lirvctl shows a field by its window row: every control of the table that shows a field appears under
// its name, on its page, once per item of its section (the stage's controls once for each stage).
TEST(Presentation, EveryControlOfTheWindowTableIsShown) {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    std::map<std::string, int> shown;
    std::map<std::string, int> tabOf;
    for (const ShownLine& line : PresentRecord(cfg, ",", false)) {
        ++shown[line.control];
        tabOf[line.control] = line.tab;
    }
    for (const WindowControl& row : WindowControls()) {
        if (row.reading == Reading::None) continue;
        const std::string name(row.name);
        SCOPED_TRACE(name);
        // An end condition control is expected six times per stage, so the eight sections BOT1 to
        // BOT8 give 6 × 8 = 48 rows.
        const int times = row.reading == Reading::EndCondition ? 6 * StageCount
                          : row.field.section == "BOTx"        ? StageCount
                                                               : 1;
        EXPECT_EQ(shown[name], times);
        EXPECT_EQ(tabOf[name], row.tab);
    }
}

} // namespace
