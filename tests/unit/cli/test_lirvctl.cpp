#include "cli/Presentation.h"
#include "cli/RecordJson.h"
#include "convert/Window_table.h"
#include "file/Loadfromfile.h"
#include "file/Savetofile.h"
#include "tests/unit/cli/CliTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/unit/file/WindowsAccess.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

class Lirvctl : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    Outcome run(QStringList arguments) { return RunInProcess(std::move(arguments)); }

    QString path(const QString& name) const { return dir_.filePath(name); }

    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static QByteArray Bytes(const std::vector<uint8_t>& v) {
        return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
    }

    static DeviceConfig_t Defaults() {
        DeviceConfig_t cfg = ProgramStartConfig();
        SetDefaults(cfg);
        return cfg;
    }

    QTemporaryDir dir_;
};

int OneLine(const QString& text) {
    return text.count(u'\n') == 1 && text.endsWith(u'\n') ? 1 : 0;
}

TEST_F(Lirvctl, VersionHelpAndWrongCommands) {
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.exit, 0);
    EXPECT_EQ(version.out, "lirvctl 1.08\n");

    const Outcome help = run({"--help"});
    EXPECT_EQ(help.exit, 0);
    for (const CommandDef& c : Commands())
        EXPECT_TRUE(help.out.contains(QStringLiteral("  ") + c.name)) << c.name;

    const Outcome none = run({});
    EXPECT_EQ(none.exit, ExitUsage);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_TRUE(none.err.startsWith("Usage: lirvctl"));

    const Outcome unknown = run({"frobnicate"});
    EXPECT_EQ(unknown.exit, ExitUsage);
    EXPECT_EQ(OneLine(unknown.err), 1) << unknown.err.toStdString();
    EXPECT_TRUE(unknown.err.contains("frobnicate"));

    for (const QStringList& wrong :
         {QStringList{"new"}, QStringList{"export", "a", "b"}, QStringList{"show", "--bogus", "x"}}) {
        const Outcome r = run(wrong);
        EXPECT_EQ(r.exit, ExitUsage) << wrong.join(' ').toStdString();
        EXPECT_EQ(OneLine(r.err), 1) << r.err.toStdString();
    }

    const Outcome commandHelp = run({"export", "--help"});
    EXPECT_EQ(commandHelp.exit, 0);
    EXPECT_TRUE(commandHelp.out.startsWith("Usage: lirvctl export [options] FILE"))
        << commandHelp.out.toStdString();
    EXPECT_TRUE(commandHelp.out.contains("--with-secrets"));

    // Every option a command's help offers is one the command takes.
    for (const CommandDef& c : Commands()) {
        const Outcome h = run({c.name, "--help"});
        EXPECT_EQ(h.exit, 0) << c.name;
        EXPECT_FALSE(h.out.contains("--help-all")) << c.name;
    }
}

TEST_F(Lirvctl, NewWritesTheDefaultsFileForItsOwnerOnly) {
    const QString file = path("a.lcfg");
    const Outcome r = run({"new", file});
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_EQ(bytes.size(), static_cast<qsizetype>(ConfigFileSize));
    EXPECT_EQ(bytes, Bytes(Savetofile(Defaults())));
    EXPECT_TRUE(bytes.startsWith("[BTCH]\r[rom1]\x1E"));
#if defined(_WIN32)
    // Windows has no mode: the file's DACL lets in its owner alone.
    EXPECT_EQ(wintest::OthersAllowed(QDir::toNativeSeparators(file).toStdWString()),
              std::vector<std::string>{});
#else
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
#endif
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"a.lcfg"}); // no temporary left behind
}

TEST_F(Lirvctl, NewRefusesToReplaceWithoutForce) {
    const QString file = path("b.lcfg");
    writeFile("b.lcfg", "keep me");
    const Outcome refused = run({"new", file});
    EXPECT_EQ(refused.exit, ExitFailure);
    EXPECT_EQ(OneLine(refused.err), 1);
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep me");
    kept.close();

    const Outcome forced = run({"new", "--force", file});
    EXPECT_EQ(forced.exit, 0) << forced.err.toStdString();
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().size(), static_cast<qsizetype>(ConfigFileSize));
}

TEST_F(Lirvctl, NewReportsAFileThatCannotBeCreated) {
    const Outcome r = run({"new", path("no/such/folder/c.lcfg")});
    EXPECT_EQ(r.exit, ExitFailure);
    EXPECT_EQ(OneLine(r.err), 1) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(Lirvctl, ExportAndShowReportUnreadableFiles) {
    for (const char* command : {"export", "show"}) {
        for (const QString& target : {path("missing.lcfg"), dir_.path()}) {
            const Outcome r = run({command, target});
            EXPECT_EQ(r.exit, ExitFailure) << command;
            EXPECT_EQ(OneLine(r.err), 1) << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty());
        }
    }
}

const char* const SectionOrder[] = {"BTCH", "BFST", "BHEA", "BDIS", "BOT1", "BOT2", "BOT3", "BOT4",
                                    "BOT5", "BOT6", "BOT7", "BOT8", "BDO1", "BDO2", "BDI1", "BDI2",
                                    "BDI3", "BPER", "BPSK", "BPSA", "BPID", "BMQT"};

TEST_F(Lirvctl, ExportPrintsTheLoadedRecordInFileOrder) {
    writeFile("d.lcfg", Bytes(Savetofile(Defaults())));
    const Outcome r = run({"export", path("d.lcfg")});
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();
    QJsonParseError error{};
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(json.size(), 22);
    // Keys stand in file order (QJsonObject sorts them, so look at the text itself).
    qsizetype last = -1;
    for (const char* name : SectionOrder) {
        const qsizetype at = r.out.indexOf(QStringLiteral("\"%1\": {").arg(name));
        EXPECT_GT(at, last) << name;
        last = at;
    }
    EXPECT_LT(r.out.indexOf("\"rom8\""), r.out.indexOf("\"coun\""));
    EXPECT_LT(r.out.indexOf("\"cha4\""), r.out.indexOf("\"nma1\""));
    EXPECT_LT(r.out.indexOf("\"mqpm\""), r.out.indexOf("\"mqsr\""));

    EXPECT_EQ(json["BTCH"]["rom1"].toString(), "280000000000001E");
    EXPECT_EQ(json["BTCH"]["nma2"].toString(), "Улица ");
    EXPECT_EQ(json["BFST"]["fstk"].toInt(), 991);
    EXPECT_EQ(json["BOT8"]["oper"].toInt(), 18);
    EXPECT_EQ(json["BPID"]["pdso"].toInt(), 8);
    EXPECT_EQ(json["BMQT"]["mqlw"].toString(), "login_wf");
    EXPECT_EQ(json["BMQT"]["mqpt"].toInt(), 12345);
    EXPECT_FALSE(json["BMQT"].toObject().contains("mqpw"));
    EXPECT_FALSE(json["BMQT"].toObject().contains("mqpm"));
    EXPECT_EQ(json["BMQT"].toObject().size(), 4);

    const Outcome secrets = run({"export", path("d.lcfg"), "--with-secrets"});
    const QJsonObject withSecrets = QJsonDocument::fromJson(secrets.out.toUtf8()).object();
    EXPECT_EQ(withSecrets["BMQT"]["mqpw"].toString(), "wifi_pw");
    EXPECT_EQ(withSecrets["BMQT"]["mqpm"].toString(), "change_me");
    EXPECT_LT(secrets.out.indexOf("\"mqpw\""), secrets.out.indexOf("\"mqlm\""));
}

TEST_F(Lirvctl, ExportOfADamagedFileGivesWhatOpenWouldGive) {
    std::vector<uint8_t> file = Savetofile(Defaults());
    // Cut the file in the middle of BOT3 and spoil a few values before that.
    file.resize(1900);
    const auto put = [&](const std::string& tag, std::initializer_list<uint8_t> bytes) {
        const std::string open = "[" + tag + "]";
        auto at = std::search(file.begin(), file.end(), open.begin(), open.end());
        ASSERT_NE(at, file.end()) << tag;
        std::copy(bytes.begin(), bytes.end(), at + 6);
    };
    put("heof", {0x00, 0xFF});
    put("fsti", {0x00, 0x00});
    put("rom2", {0x1F});
    put("nma1", {0x98, 'a', 0x01});
    writeFile("e.lcfg", Bytes(file));

    DeviceConfig_t expected = ProgramStartConfig();
    Parse(file.data(), file.size(), expected);
    const Outcome r = run({"export", path("e.lcfg"), "--with-secrets"});
    ASSERT_EQ(r.exit, 0);
    EXPECT_EQ(r.out.toStdString(), RecordToJson(expected, true));
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(json["BHEA"]["heof"].toInt(), -150);
    EXPECT_EQ(json["BFST"]["fsti"].toInt(), 1);
    EXPECT_EQ(json["BTCH"]["rom2"].toString(), "280000000000001E");
    EXPECT_EQ(json["BTCH"]["nma1"].toString(), QString::fromUtf8("\uFFFDa ") + QString::fromUtf8("иат"));
    EXPECT_EQ(json["BOT3"]["oper"].toInt(), 13); // the cut section keeps its defaults
}

TEST(RecordJson, WholeValuesTextsAndEscapes) {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    cfg.BOTx[1].omeo = 0x12345605;
    cfg.BPSK.psot = -9;
    std::memset(cfg.BMQT.mqsr, 0, sizeof cfg.BMQT.mqsr);
    std::memcpy(cfg.BMQT.mqsr, "a\"b\\c\x01\0zz", 9);
    std::memcpy(cfg.BMQT.mqlm, "\xC0\x98", 3);
    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(RecordToJson(cfg, false))).object();
    EXPECT_EQ(json["BOT2"]["omeo"].toDouble(), 305419781.0);
    EXPECT_EQ(json["BPSK"]["psot"].toInt(), -9);
    EXPECT_EQ(json["BMQT"]["mqsr"].toString(), QString::fromUtf8("a\"b\\c\x01"));
    EXPECT_EQ(json["BMQT"]["mqlm"].toString(), QString::fromUtf8("А\uFFFD"));
    EXPECT_EQ(JsonQuoted("x\ny\x7F"), "\"x\\ny\\u007F\"");
}

TEST_F(Lirvctl, ShowUsesTheWindowsLabelsAndRegionalSeparator) {
    DeviceConfig_t cfg = Defaults();
    cfg.BHEA.heof = -5;
    cfg.BDOx[1].doty = 1, cfg.BDOx[1].dooc = 1;
    cfg.BPID.pdso = 3;
    cfg.BOTx[2].onva = 12;
    std::memcpy(cfg.BTCH.nma3, "\xC1\xE0\xEA   ", 6);
    writeFile("f.lcfg", Bytes(Savetofile(cfg)));

    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const Outcome russian = run({"show", path("f.lcfg")});
    const Outcome secrets = run({"show", path("f.lcfg"), "--with-secrets"});
    QLocale::setDefault(QLocale::c());
    const Outcome plain = run({"show", path("f.lcfg")});
    QLocale::setDefault(previous);

    ASSERT_EQ(russian.exit, 0) << russian.err.toStdString();
    const QString& text = russian.out;
    for (const char* line :
         {"Каналы температуры\n", "    Температура куба, С > [Edit14]: 99,1\n",
          "    Давление куба, кПа > [Edit18]: 6,50\n", "    Множитель вольтметра [Edit21]: 1,085\n",
          "    Смещение вольтметра,В [Edit22]: -0,5\n", "    Канал 1 [Edit2]: 280000000000001E\n",
          "    [Edit12]: \"Бак   \"\n", "    Бак    [ComboBox7]: 7\n",
          "    Цветовая комбинация [ComboBox17]: Бел/Черн\n", "  Номер отбора 3\n",
          "    № нагрева [ComboBox25]: (12)\n", "  Выход 2\n", "    Тип выхода [ComboBox29]: оНЗ\n",
          "    Уставка [Edit47]: 10,0\n", "    Чувствительность [Edit54]: 0,4\n",
          "    Пароль WiFi  [Edit74]: ********\n", "    Порт [Edit76]: 12345\n"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    EXPECT_FALSE(text.contains("wifi_pw"));
    EXPECT_FALSE(text.contains("change_me"));
    EXPECT_TRUE(secrets.out.contains(QString::fromUtf8("    Пароль MQTT [Edit78]: \"change_me\"\n")));
    EXPECT_TRUE(plain.out.contains(QString::fromUtf8("    Температура куба, С > [Edit14]: 99.1\n")));
    EXPECT_LT(text.indexOf(QString::fromUtf8("Уставки отбора")),
              text.indexOf(QString::fromUtf8("Дискр. вх и вых")));
}

TEST(Presentation, EveryFieldIsShownExactlyOnce) {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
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
        const int times = row.reading == Reading::EndCondition ? 6 * StageCount
                          : row.field.section == "BOTx"        ? StageCount
                                                               : 1;
        EXPECT_EQ(shown[name], times);
        EXPECT_EQ(tabOf[name], row.tab);
    }
}

} // namespace
