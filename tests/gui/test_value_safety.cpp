#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolTip>

#include "app/EditToData.h"
#include "app/FileCommands.h"
#include "app/FormCommands.h"
#include "app/FromDataToEdit.h"
#include "app/SaveCheck.h"
#include "file/LoadBack.h"
#include "file/Loader.h"
#include "file/Writer.h"
#include "model/SensorId.h"
#include "support/WindowFixture.h"

namespace {

// Its CRC is right and its little-endian bytes are 60 28 5B 42 4F 54 36 5D: "`([BOT6]".
constexpr const char* TagIdentifier = "5D36544F425B2860";

class ValueSafety : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        SetDefaults(DeviceConfig);
        FromDataToEdit(*window);
        path = dir.filePath(QStringLiteral("out.lcfg"));
    }

    // Save with the dialog answering `path`; true when it ran to the end.
    bool Save() {
        platform.saveFileNames = {path};
        platform.answers = {true};
        const bool done = SaveCommand(*window);
        platform.saveFileNames.clear();
        platform.answers.clear();
        return done;
    }

    QTemporaryDir dir;
    QString path;
};

// A "[" in any text of the record is refused on its edit, like any bad value, and said in words.
TEST_F(ValueSafety, BracketInATextIsRefusedOnItsEditWithWords) {
    struct Case {
        QLineEdit* edit;
        const char* text;
        int tab;
        const uint8_t* field; // bytes that must not take the text
        size_t width;
        const char* tabCaption;
        const char* label; // the control as the window labels it
    };
    const Case cases[] = {
        {window->Edit10, "[BOT6]", 0, DeviceConfig.BTCH.nma1, NameWidth, "Каналы температуры",
         "Дополнительное место 1"}, // would set stage 6's period
        {window->Edit13, "ab[", 0, DeviceConfig.BTCH.nma4, NameWidth, "Каналы температуры",
         "Дополнительное место 4"},
        {window->Edit77, "a[mqpw]zz", 8, nullptr, 0, "MQTT", "Логин MQTT"}, // swaps in another password
        {window->Edit75, "[/BMQT]", 8, nullptr, 0, "MQTT", "Сервер MQTT (брокер)"}, // resets server and port
        {window->Edit73, "net[", 8, nullptr, 0, "MQTT", "Имя сети WiFi (SSID)"},
        {window->Edit74, "[pw", 8, nullptr, 0, "MQTT", "Пароль WiFi"},
        {window->Edit78, "x[y", 8, nullptr, 0, "MQTT", "Пароль MQTT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit->objectName().toStdString() + " " + c.text);
        // A refused network text stays in the record as converted, so each case starts afresh.
        DeviceConfig = ProgramStartConfig();
        SetDefaults(DeviceConfig);
        FromDataToEdit(*window);
        window->PageControl1->setCurrentIndex(4);
        const std::vector<uint8_t> before =
            c.field ? std::vector<uint8_t>(c.field, c.field + c.width) : std::vector<uint8_t>();
        c.edit->setText(QString::fromUtf8(c.text));
        const int beeps = platform.errorBeeps;
        const qsizetype explained = platform.explanations.size();

        EXPECT_FALSE(Save());
        EXPECT_EQ(platform.errorBeeps, beeps + 1);
        EXPECT_EQ(window->PageControl1->currentIndex(), c.tab);
        EXPECT_EQ(window->focusWidget(), c.edit);
        ASSERT_EQ(platform.explanations.size(), explained + 1);
        // where the control is, as the window labels it, then why
        const QString& said = platform.explanations.back();
        EXPECT_TRUE(said.startsWith(c.edit->objectName() +
                                    QStringLiteral(": Вкладка «%1», поле «%2». ")
                                        .arg(QString::fromUtf8(c.tabCaption), QString::fromUtf8(c.label))))
            << said.toStdString();
        EXPECT_TRUE(said.endsWith(BracketRefusedText)) << said.toStdString();
        EXPECT_TRUE(BracketRefusedText.contains(QStringLiteral("«[»")));
        EXPECT_FALSE(QFileInfo::exists(path)) << "nothing is written";
        if (c.field) {
            EXPECT_EQ(std::vector<uint8_t>(c.field, c.field + c.width), before);
        }
    }
    EXPECT_TRUE(platform.saveFilters.isEmpty()) << "the dialog is never shown";
}

TEST_F(ValueSafety, OtherRefusedTextsSayWhyAndTextsWithoutBracketPass) {
    window->Edit73->setText(QStringLiteral("Сеть")); // refused for its letters
    EXPECT_FALSE(EditToData(*window));
    EXPECT_EQ(window->focusWidget(), window->Edit73);
    ASSERT_EQ(platform.explanations.size(), 1);
    EXPECT_EQ(
        platform.explanations[0],
        QStringLiteral("Edit73: Вкладка «MQTT», поле «Имя сети WiFi (SSID)». Допустимы только латинские "
                       "буквы, цифры, пробел и знаки препинания, без русских букв и без знаков «{», «|», "
                       "«}», «~»."));

    window->Edit73->setText(QStringLiteral("net]"));
    window->Edit10->setText(QStringLiteral("Куб]"));
    EXPECT_TRUE(Save());
    EXPECT_EQ(QFileInfo(path).size(), static_cast<qint64>(ConfigFileSize));
}

// A sensor identifier whose bytes spell a tag: the edit takes it (its CRC is right), the file would
// not load back, so Save reports it on its edit and writes nothing.
TEST_F(ValueSafety, SensorIdentifierSpellingATagIsReportedOnItsEdit) {
    uint64_t id = 0;
    ASSERT_TRUE(SensorIdFromText(TagIdentifier, id));
    for (QLineEdit* edit : {window->Edit2, window->Edit5, window->Edit9}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        SetDefaults(DeviceConfig);
        FromDataToEdit(*window);
        window->PageControl1->setCurrentIndex(7);
        edit->setText(QString::fromLatin1(TagIdentifier));
        const int beeps = platform.errorBeeps;
        EXPECT_FALSE(Save());
        EXPECT_EQ(platform.errorBeeps, beeps + 1);
        EXPECT_EQ(window->PageControl1->currentIndex(), 0);
        EXPECT_EQ(window->focusWidget(), edit);
        ASSERT_FALSE(platform.explanations.isEmpty());
        EXPECT_TRUE(platform.explanations.back().startsWith(edit->objectName() + QStringLiteral(": ")));
        EXPECT_TRUE(platform.explanations.back().contains(QStringLiteral("«[BOT6]»")))
            << platform.explanations.back().toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    EXPECT_TRUE(platform.saveFilters.isEmpty());
    EXPECT_TRUE(platform.errors.isEmpty());
}

// A field that would not load back is reported on the control that shows it, in the window's words:
// no file tag; nothing is written.
TEST_F(ValueSafety, OtherFieldsThatWouldNotLoadBackAreReportedOnTheirControl) {
    window->ComboBox16->setCurrentIndex(-1); // heno -1: the loader would not take its byte 0xFF
    window->PageControl1->setCurrentIndex(6);
    EXPECT_FALSE(Save());
    EXPECT_TRUE(platform.errors.isEmpty());
    EXPECT_EQ(platform.errorBeeps, 1);
    EXPECT_EQ(window->PageControl1->currentIndex(), 2);
    EXPECT_EQ(window->focusWidget(), window->ComboBox16);
    ASSERT_EQ(platform.explanations.size(), 1);
    EXPECT_EQ(
        platform.explanations[0],
        QStringLiteral("ComboBox16: Вкладка «Уставки нагревателя», поле «Помехоподавление». Это значение "
                       "не прочиталось бы из файла таким, как есть. Файл не записан."));
    EXPECT_FALSE(QFileInfo::exists(path));

    // A record built here, with a tag in a name that the window would have refused.
    DeviceConfig_t cfg = DeviceConfig;
    cfg.BHEA.heno = 0;
    std::memcpy(cfg.BTCH.nma2, "[BOT6]", NameWidth);
    EXPECT_FALSE(CheckedFileBytes(*window, cfg));
    EXPECT_TRUE(platform.errors.isEmpty());
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
    EXPECT_EQ(window->focusWidget(), window->Edit11);
    ASSERT_EQ(platform.explanations.size(), 2);
    EXPECT_EQ(
        platform.explanations[1],
        QStringLiteral("Edit11: Вкладка «Каналы температуры», поле «Дополнительное место 2». Значение "
                       "содержит метку «[BOT6]», и файл открылся бы с другими значениями. Файл не записан."));
}

// A file that already holds such a value opens as it always did: the loader is not changed.
TEST_F(ValueSafety, FileHoldingATagOpensAsTheLoaderReadsIt) {
    DeviceConfig_t written = DeviceConfig;
    std::memcpy(written.BTCH.nma1, "[BOT6]", NameWidth);
    const std::vector<uint8_t> bytes = ConfigFileBytes(written);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
              static_cast<qint64>(bytes.size()));
    file.close();

    DeviceConfig_t expected = DeviceConfig;
    Parse(bytes.data(), bytes.size(), expected);
    ASSERT_NE(expected.BOTx[5].oper, written.BOTx[5].oper) << "the fixture must show the change";
    platform.openFileNames = {path};
    EXPECT_TRUE(OpenCommand(*window));
    EXPECT_EQ(std::memcmp(&DeviceConfig, &expected, sizeof expected), 0);
    EXPECT_EQ(window->Edit10->text(), QStringLiteral("[BOT6]"));
}

// The real platform says it in a tooltip under the control.
TEST_F(ValueSafety, DesktopPlatformShowsTheWordsBesideTheControl) {
    window->show();
    SetPlatform(nullptr);
    CurrentPlatform().ExplainControl(window->Edit73, BracketRefusedText);
    const bool visible = QToolTip::isVisible();
    const QString text = QToolTip::text();
    QToolTip::hideText();
    SetPlatform(&platform);
    EXPECT_TRUE(visible);
    EXPECT_EQ(text, BracketRefusedText);
}

} // namespace
