/*
 * Checks how the texts and list choices in the window become fields of a DeviceConfig_t record.
 * Most tests set a few controls, call the reader of one tab on the scratch record cfg, and expect
 * null or the control at fault. Others call EditToData, which takes the tabs in order into the
 * global DeviceConfig, stops at the first tab with a bad control, shows that tab, focuses the
 * control and beeps once. What was stored before the bad control stays stored. Numbers follow the
 * default locale, here mostly Russian with a decimal comma, and are kept as scaled integers, so
 * 0,7 in tenths is 7.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <QLocale>

#include "app/EditToData.h"
#include "app/FormCommands.h"
#include "app/FromDataToEdit.h"
#include "model/SensorId.h"
#include "support/WindowFixture.h"

namespace {

// A valid identifier of family 28 with the given serial: the CRC of bytes 7..1 in byte 0.
uint64_t ValidId(uint64_t serial) {
    // The family goes into the top byte and the serial, cut to 48 bits, into the six below it,
    // leaving the lowest byte zero for the CRC. Serial 0x1234 gives 0x2800000000123400 before the
    // CRC is added.
    const uint64_t withoutCrc = (0x28ULL << 56) | ((serial & 0xFFFFFFFFFFFFULL) << 8);
    uint8_t crc = 0;
    // The bytes must go in from the family down to the lowest serial byte, because a table CRC
    // depends on their order. Byte 0 is left out, as the result goes there.
    for (int i = 7; i >= 1; --i)
        crc = SensorIdCrcTable[crc ^ static_cast<uint8_t>(withoutCrc >> (8 * i))];
    return withoutCrc | crc;
}

QString IdText(uint64_t id) {
    return QString::fromStdString(SensorIdToText(id));
}

// Compares the whole memory of both records, so a write to a field that the test does not mention
// is caught as well.
bool SameRecord(const DeviceConfig_t& a, const DeviceConfig_t& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The readers fill whichever record they are given. Tests that call one directly pass cfg, so the
// global DeviceConfig stays as it was and can serve as the reference.
class ReaderTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Padding bytes must compare equal too when whole records are compared.
        std::memset(&cfg, 0, sizeof cfg);
        // Comes after the base set-up, so cfg starts out with the values that the fixture leaves
        // in DeviceConfig.
        cfg = DeviceConfig;
    }

    DeviceConfig_t cfg;
};

// One text typed into Edit14 and the tenths expected in fstk.
struct StopCase {
    const char* text;
    uint16_t fstk;
};

class StopConversion : public ReaderTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopConversion, Edit14IntoFstk) {
    window->Edit14->setText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(EditToStops(*window, cfg), nullptr);
    EXPECT_EQ(cfg.BFST.fstk, GetParam().fstk);
}

// The text is scaled by ten and cut, not rounded: "99,99" becomes 999,9 and then 999. Results are
// held within 0 to 1500, so "200" gives 1500 and "-5" gives 0 without a report. "9e9" needs the
// limit applied before the value is narrowed to 16 bits, or a wrapped number would be stored.
// Blanks around the number and exponents are accepted.
INSTANTIATE_TEST_SUITE_P(RussianSeparator, StopConversion,
                         ::testing::Values(StopCase{"0,7", 7}, StopCase{"99,99", 999}, StopCase{"200", 1500},
                                           StopCase{"-5", 0}, StopCase{" 7,5 ", 75}, StopCase{"1e1", 100},
                                           StopCase{"9e9", 1500}));

// A point is not the decimal separator here, so the text is refused and not read as 7 or 0. The
// field keeps its former value.
TEST_F(ReaderTest, PointUnderRussianSettingsIsReportedOnEdit14) {
    const uint16_t before = DeviceConfig.BFST.fstk;
    window->Edit14->setText("0.7");
    EXPECT_FALSE(EditToData(*window));
    EXPECT_EQ(window->PageControl1->currentIndex(), 1);
    EXPECT_EQ(window->focusWidget(), window->Edit14);
    EXPECT_EQ(platform.errorBeeps, 1);
    EXPECT_EQ(DeviceConfig.BFST.fstk, before);
}

TEST_F(ReaderTest, EmptyTextIsNotANumber) {
    for (QLineEdit* edit : {window->Edit14, window->Edit1, window->Edit18, window->Edit72}) {
        // Both the record and the controls are restored on each pass. Otherwise the edit emptied
        // in the pass before would still be blank and could be reported in place of the one under
        // test.
        cfg = DeviceConfig;
        FromDataToEdit(*window, cfg);
        edit->clear();
        EXPECT_EQ(EditToStops(*window, cfg), edit) << edit->objectName().toStdString();
    }
}

// "-0,55" is -5,5 tenths and is cut to -5, where rounding down would give -6. "-99" is -990 tenths
// and is held at the lower limit of -150.
TEST_F(ReaderTest, HeaterOffsetTruncatesTowardZero) {
    window->Edit22->setText("-0,55");
    EXPECT_EQ(EditToHeater(*window, cfg), nullptr);
    EXPECT_EQ(cfg.BHEA.heof, -5);
    window->Edit22->setText("-99");
    EXPECT_EQ(EditToHeater(*window, cfg), nullptr);
    EXPECT_EQ(cfg.BHEA.heof, -150);
}

TEST_F(ReaderTest, PointSeparatorLocale) {
    QLocale::setDefault(QLocale::c());
    // The other edits still show commas from the Russian settings. Rewriting them with points
    // keeps them from being refused, so the outcome depends on Edit14 alone.
    FromDataToEdit(*window, cfg);
    window->Edit14->setText("0.7");
    QWidget* withPoint = EditToStops(*window, cfg);
    // Kept aside at once, because the second reading goes into the same record.
    const uint16_t fstk = cfg.BFST.fstk;
    window->Edit14->setText("0,7");
    QWidget* withComma = EditToStops(*window, cfg);
    // The default locale belongs to the whole process, so Russian is put back before the results
    // are checked.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(withPoint, nullptr);
    EXPECT_EQ(fstk, 7);
    EXPECT_EQ(withComma, window->Edit14);
}

TEST_F(ReaderTest, FailureInTab1WithTab5BadAsWell) {
    // Copied before the reading, then given by hand just those changes that should survive it. The
    // final comparison of whole records shows that nothing else was stored.
    DeviceConfig_t expected = DeviceConfig;
    // tab 0 changes, read completely
    window->Edit10->setText("Тест");
    window->ComboBox1->setCurrentIndex(3);
    window->Edit2->setText(IdText(ValidId(0x1234)));
    // tab 1: Edit14 is read, Edit15 is bad, Edit16 comes after it
    window->Edit14->setText("12,3");
    window->Edit15->setText("abc");
    window->Edit16->setText("1,0");
    // tab 5 bad too, and changed before its bad control
    window->ComboBox26->setCurrentIndex(5);
    // Edit35 on tab 5 would be reported too if the reading went on after tab 1; a single beep and
    // the focus on Edit15 show that it does not.
    window->Edit35->setText("x");

    ASSERT_FALSE(EditToData(*window));
    EXPECT_EQ(window->PageControl1->currentIndex(), 1);
    EXPECT_EQ(window->focusWidget(), window->Edit15);
    EXPECT_EQ(platform.errorBeeps, 1);

    // "Тест" in the Windows-1251 code page takes four bytes, and blanks fill the name up to six.
    const uint8_t name[NameWidth] = {0xD2, 0xE5, 0xF1, 0xF2, ' ', ' '};
    std::memcpy(expected.BTCH.nma1, name, NameWidth);
    expected.BTCH.chde = 3;
    expected.BTCH.romx[0] = ValidId(0x1234);
    expected.BFST.fstk = 123;
    // The stored 123 comes from Edit14, read ahead of the bad Edit15. Neither the "1,0" in Edit16
    // nor the choice in ComboBox26 may appear in the record.
    EXPECT_TRUE(SameRecord(DeviceConfig, expected));
}

// Unlike the number fields, a bad identifier does not end the reading of its tab. The remaining
// channels are still stored, the bad ones keep their old value, and the first bad control is the
// one reported.
TEST_F(ReaderTest, InvalidIdentifiersInChannels3And6) {
    QLineEdit* const edits[] = {window->Edit2, window->Edit3, window->Edit4, window->Edit5,
                                window->Edit6, window->Edit7, window->Edit8, window->Edit9};
    for (int ch = 0; ch < ChannelCount; ++ch)
        edits[ch]->setText(IdText(ValidId(0x100 + ch)));
    window->Edit4->setText("280000000000001F"); // wrong CRC
    window->Edit7->setText("280000000000001e"); // lower case
    // Marker values that are no results of the texts above, so an overwritten or cleared
    // identifier would show. Index 2 is channel 3 in Edit4, index 5 is channel 6 in Edit7.
    cfg.BTCH.romx[2] = 0x1111;
    cfg.BTCH.romx[5] = 0x6666;

    EXPECT_EQ(EditToChannels(*window, cfg), window->Edit4);
    for (int ch = 0; ch < ChannelCount; ++ch) {
        if (ch == 2 || ch == 5) continue;
        EXPECT_EQ(cfg.BTCH.romx[ch], ValidId(0x100 + ch)) << "channel " << ch + 1;
    }
    EXPECT_EQ(cfg.BTCH.romx[2], 0x1111u);
    EXPECT_EQ(cfg.BTCH.romx[5], 0x6666u);

    // The same controls once more through EditToData, which has to pass on the first bad channel,
    // not the last.
    ASSERT_FALSE(EditToData(*window));
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
    EXPECT_EQ(window->focusWidget(), window->Edit4);
}

// A typed name and the bytes that must end up in the six-byte field.
struct NameCase {
    const char* text;
    std::vector<uint8_t> bytes;
};

class NameReading : public ReaderTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameReading, SixBlankPaddedBytes) {
    cfg.BTCH.nma2[NameWidth] = 0x5A; // the byte after the six is never written
    SetEditText(window->Edit11, QString::fromUtf8(GetParam().text));
    EXPECT_EQ(EditToChannels(*window, cfg), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(cfg.BTCH.nma2, cfg.BTCH.nma2 + NameWidth), GetParam().bytes);
    EXPECT_EQ(cfg.BTCH.nma2[NameWidth], 0x5A);
}

// Short names are filled with blanks, a tab becomes a blank, and a character that the code page
// lacks becomes one "?". The last two texts start with a character that takes two UTF-16 units in
// a QString, yet it must use one place, so "abcde" still fits behind it. That literal is split
// because a hex escape would otherwise swallow the letters a to f.
INSTANTIATE_TEST_SUITE_P(Names, NameReading,
                         ::testing::Values(NameCase{"Спирт", {0xD1, 0xEF, 0xE8, 0xF0, 0xF2, ' '}},
                                           NameCase{"", {' ', ' ', ' ', ' ', ' ', ' '}},
                                           NameCase{"abcdef", {'a', 'b', 'c', 'd', 'e', 'f'}},
                                           NameCase{"a\tb", {'a', ' ', 'b', ' ', ' ', ' '}},
                                           // a character without a byte in the code page
                                           NameCase{"x\xE2\x9C\x93y", {'x', '?', 'y', ' ', ' ', ' '}},
                                           NameCase{"\xF0\x9F\x98\x80", {'?', ' ', ' ', ' ', ' ', ' '}},
                                           // a character outside the basic plane is still one character
                                           NameCase{"\xF0\x9F\x98\x80"
                                                    "abcdef",
                                                    {'?', 'a', 'b', 'c', 'd', 'e'}}));

// Eleven letters are cut to "Дефлег" without a report; excess length is no error for names.
TEST_F(ReaderTest, NameLongerThanSixKeepsTheFirstSix) {
    SetEditText(window->Edit12, QStringLiteral("Дефлегматор"));
    EXPECT_EQ(EditToChannels(*window, cfg), nullptr);
    const uint8_t expected[NameWidth] = {0xC4, 0xE5, 0xF4, 0xEB, 0xE5, 0xE3};
    EXPECT_EQ(std::memcmp(cfg.BTCH.nma3, expected, NameWidth), 0);
}

TEST_F(ReaderTest, NetworkTextsAreCheckedByteByByte) {
    struct Case {
        QLineEdit* edit;
        uint8_t* field;
        QString text;
        bool accepted;
        std::vector<uint8_t> stored; // the field's first bytes afterwards
    };
    // Refused texts are stored all the same, so "Сеть" leaves its Windows-1251 bytes in the field
    // although Edit73 is reported. The check mark has no byte in the code page; here the stored
    // text ends before it, where a channel name would get a "?". The expected bytes for "broker|x"
    // stop at the bar, so nothing is claimed about what follows.
    const std::vector<Case> cases = {
        {window->Edit73,
         cfg.BMQT.mqlw,
         QStringLiteral("MyNet 5"),
         true,
         {'M', 'y', 'N', 'e', 't', ' ', '5', 0}},
        {window->Edit73, cfg.BMQT.mqlw, QStringLiteral("Сеть"), false, {0xD1, 0xE5, 0xF2, 0xFC, 0}},
        {window->Edit73, cfg.BMQT.mqlw, QStringLiteral("a{b"), false, {'a', '{', 'b', 0}},
        {window->Edit73, cfg.BMQT.mqlw, QStringLiteral("ok\u2713"), false, {'o', 'k', 0}},
        {window->Edit74, cfg.BMQT.mqpw, QStringLiteral("pa~ss"), false, {'p', 'a', '~', 's', 's', 0}},
        {window->Edit77, cfg.BMQT.mqlm, QStringLiteral("user"), true, {'u', 's', 'e', 'r', 0}},
        {window->Edit78, cfg.BMQT.mqpm, QStringLiteral("z"), true, {'z', 0}},
        {window->Edit75,
         cfg.BMQT.mqsr,
         QStringLiteral("broker|x"),
         false,
         {'b', 'r', 'o', 'k', 'e', 'r', '|'}},
    };
    for (const Case& c : cases) {
        // The field pointers in the cases point into cfg. They stay valid because the record is
        // assigned in place and not replaced by another object.
        cfg = DeviceConfig;
        // Refills the controls, so the refused text of an earlier case cannot be reported again.
        FromDataToEdit(*window, cfg);
        c.edit->setText(c.text);
        QWidget* reported = EditToMqtt(*window, cfg);
        EXPECT_EQ(reported, c.accepted ? nullptr : c.edit) << c.text.toStdString();
        EXPECT_EQ(std::vector<uint8_t>(c.field, c.field + c.stored.size()), c.stored) << c.text.toStdString();
    }
}

// At 28 characters the text fills its share of the field and no zero is written behind it. Code
// that reads mqsr must therefore stop after 28 bytes and not rely on a terminator.
TEST_F(ReaderTest, ServerNameOf28CharactersLeavesTheLastTwoBytes) {
    cfg.BMQT.mqsr[28] = 0x11;
    cfg.BMQT.mqsr[29] = 0x22;
    const QString server = QStringLiteral("abcdefghijklmnopqrstuvwxyz01");
    window->Edit75->setText(server);
    EXPECT_EQ(EditToMqtt(*window, cfg), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cfg.BMQT.mqsr), 28), server.toStdString());
    EXPECT_EQ(cfg.BMQT.mqsr[28], 0x11);
    EXPECT_EQ(cfg.BMQT.mqsr[29], 0x22);
}

// Out-of-range ports are reported, not pulled to the nearest limit as the set-points are. "65536"
// leaves the old 4321 instead of storing 65535 or wrapping to 0, while 0 itself is accepted.
TEST_F(ReaderTest, PortMustBeAWholeNumberWithin16Bits) {
    const struct {
        const char* text;
        bool accepted;
        uint16_t port;
    } cases[] = {{"1883", true, 1883},   {"0", true, 0},      {"65535", true, 65535}, {"65536", false, 4321},
                 {"99999", false, 4321}, {"-1", false, 4321}, {"1,5", false, 4321},   {"", false, 4321}};
    for (const auto& c : cases) {
        // Set again for each case, so a refused text can be told from one that stored a number.
        cfg.BMQT.mqpt = 4321;
        window->Edit76->setText(c.text);
        EXPECT_EQ(EditToMqtt(*window, cfg), c.accepted ? nullptr : window->Edit76) << c.text;
        EXPECT_EQ(cfg.BMQT.mqpt, c.port) << c.text;
    }
}

TEST_F(ReaderTest, ListsWithoutSelectionAndTypedLists) {
    // Without a selection the position is -1. A field that holds the plain position gets it as the
    // byte 0xFF, while one that holds position + 1 gets 0. Neither counts as an error.
    window->ComboBox10->setCurrentIndex(-1); // fsdi, a plain code
    window->ComboBox11->setCurrentIndex(-1); // fsno, position + 1
    EXPECT_EQ(EditToStops(*window, cfg), nullptr);
    EXPECT_EQ(cfg.BFST.fsdi, 0xFF);
    EXPECT_EQ(cfg.BFST.fsno, 0);

    window->ComboBox9->setEditText("5");
    EXPECT_EQ(EditToChannels(*window, cfg), nullptr);
    EXPECT_EQ(cfg.BTCH.coun, 5);
    // A typed 9 gives 0, the same as no selection in a position + 1 list, and nothing is reported.
    window->ComboBox9->setEditText("9");
    EXPECT_EQ(EditToChannels(*window, cfg), nullptr);
    EXPECT_EQ(cfg.BTCH.coun, 0);

    window->ComboBox33->setEditText(QStringLiteral("вкл."));
    EXPECT_EQ(EditToPressure(*window, cfg), nullptr);
    EXPECT_EQ(cfg.BPSK.psnk, 2u);
    // Text that matches no item is taken as -1, which the 32-bit psnk holds as 0xFFFFFFFF.
    window->ComboBox33->setEditText(QStringLiteral("что-то"));
    EXPECT_EQ(EditToPressure(*window, cfg), nullptr);
    EXPECT_EQ(cfg.BPSK.psnk, 0xFFFFFFFFu);
}

TEST_F(ReaderTest, OutputTypeBitsAndSwitchOffForcedBelowSwitchOn) {
    // The position in the list carries two flags: its low bit goes to doty and the next one to
    // dooc. Position 2 is binary 10, giving doty 0 and dooc 1; position 1 gives the reverse.
    window->ComboBox27->setCurrentIndex(2); // "оНР"
    window->ComboBox29->setCurrentIndex(1); // "НЗ"
    window->Edit35->setText("40,0");
    window->Edit36->setText("45,0");
    window->Edit37->setText("0,1");
    window->Edit38->setText("0,1");
    EXPECT_EQ(EditToDiscrete(*window, cfg), nullptr);
    EXPECT_EQ(cfg.BDOx[0].doty, 0);
    EXPECT_EQ(cfg.BDOx[0].dooc, 1);
    EXPECT_EQ(cfg.BDOx[1].doty, 1);
    EXPECT_EQ(cfg.BDOx[1].dooc, 0);
    EXPECT_EQ(cfg.BDOx[0].dotn, 400);
    // The typed 45,0 lies above the switch-on of 40,0, so it is replaced by one unit less than the
    // switch-on: 400 - 1 = 399. The text is corrected silently, not reported.
    EXPECT_EQ(cfg.BDOx[0].dotf, 399);
    // a switch-on of 1 leaves a switch-off of 0, below its own minimum
    EXPECT_EQ(cfg.BDOx[1].dotn, 1);
    EXPECT_EQ(cfg.BDOx[1].dotf, 0);
}

// "-0,9" is -9 tenths. "-5" would be -50 and is held at the lower limit, which is also -9, so both
// texts end in the same value.
TEST_F(ReaderTest, PressureCorrectionIsSigned) {
    window->Edit43->setText("-0,9");
    EXPECT_EQ(EditToPressure(*window, cfg), nullptr);
    EXPECT_EQ(cfg.BPSK.psot, -9);
    window->Edit43->setText("-5");
    EXPECT_EQ(EditToPressure(*window, cfg), nullptr);
    EXPECT_EQ(cfg.BPSK.psot, -9);
}

// The source's position in its list, the four typed texts, and the stored values expected from
// them.
struct PidCase {
    int source;
    const char* setPoint;
    const char* sensitivity;
    const char* maxPower;
    const char* minPower;
    uint16_t pdus;
    uint16_t pdse;
    uint8_t pdmx;
    uint8_t pdmn;
};

class PidReading : public ReaderTest, public ::testing::WithParamInterface<PidCase> {};

TEST_P(PidReading, ScaleFollowsTheSourceAndMinimumStaysBelowMaximum) {
    const PidCase& c = GetParam();
    window->ComboBox35->setCurrentIndex(c.source);
    window->Edit47->setText(c.setPoint);
    window->Edit54->setText(c.sensitivity);
    window->Edit52->setText(c.maxPower);
    window->Edit53->setText(c.minPower);
    EXPECT_EQ(EditToPid(*window, cfg), nullptr);
    EXPECT_EQ(cfg.BPID.pdso, static_cast<uint32_t>(c.source));
    EXPECT_EQ(cfg.BPID.pdus, c.pdus);
    EXPECT_EQ(cfg.BPID.pdse, c.pdse);
    EXPECT_EQ(cfg.BPID.pdmx, c.pdmx);
    EXPECT_EQ(cfg.BPID.pdmn, c.pdmn);
}

// With source 8 or 9 the set-point and sensitivity are kept in hundredths; with 0, 3 and 7 in
// tenths, so "50" is 5000 or 500. "200" with source 0 is held at 1250, and its sensitivity at 999.
// A set-point of 0 becomes 1 for source 0 but stays 0 for source 8. Maximum power is at least 6
// and minimum power at least 5 but below the maximum: "50" with "80" gives 50 and 49, "5" with "2"
// gives 6 and 5.
INSTANTIATE_TEST_SUITE_P(Pid, PidReading,
                         ::testing::Values(PidCase{3, "50", "0,5", "50", "80", 500, 5, 50, 49},
                                           PidCase{9, "50", "0,5", "50", "20", 5000, 50, 50, 20},
                                           PidCase{0, "200", "200", "5", "5", 1250, 999, 6, 5},
                                           PidCase{8, "0", "9,99", "100", "99", 0, 999, 100, 99},
                                           PidCase{0, "0", "0", "5", "2", 1, 0, 6, 5},
                                           PidCase{7, "12,34", "1,23", "6", "5", 123, 12, 6, 5}));

TEST_F(ReaderTest, PidSourceChangesTheScaleOfTheSetPoint) {
    window->ComboBox35->setCurrentIndex(0);
    window->Edit47->setText("50,0");
    ASSERT_EQ(EditToPid(*window, cfg), nullptr);
    EXPECT_EQ(cfg.BPID.pdus, 500);
    // The text of the set-point stays as it is. The second reading must scale it by the source now
    // selected, not by the one that the first reading left in the record: 50,0 turns from 500 into
    // 5000.
    window->ComboBox35->setCurrentIndex(8);
    ASSERT_EQ(EditToPid(*window, cfg), nullptr);
    EXPECT_EQ(cfg.BPID.pdus, 5000);
}

// Base for the take-off tab, which shows one stage at a time.
class StageReaderTest : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        // Fills the tab from stage 0 of cfg, so a test needs to type only the values it is about
        // and the rest read back as valid.
        StageToEdit(*window, 0, cfg);
    }
    // Refers into cfg and is no copy: a value assigned through it is what the next reading finds.
    BOTx_t& stage() { return cfg.BOTx[0]; }
};

// 3,0 and 3,04 both become 30 when cut to tenths, so comparing the stored numbers would let the
// larger minimum through. The typed numbers are compared instead, and an equal minimum is
// accepted. The speed in obes is stored before the minimum is refused.
TEST_F(StageReaderTest, MinimumSpeedComparedBeforeTruncation) {
    window->Edit24->setText("3,0");
    window->Edit25->setText("3,04");
    const uint16_t omisBefore = stage().omis;
    EXPECT_EQ(EditToStage(*window, 0, cfg), window->Edit25);
    EXPECT_EQ(stage().obes, 30);
    EXPECT_EQ(stage().omis, omisBefore);
    window->Edit25->setText("3,0");
    EXPECT_EQ(EditToStage(*window, 0, cfg), nullptr);
    EXPECT_EQ(stage().omis, 30);
}

// The stop must lie above the start. It is checked against the newly typed start if that converts,
// and against the start in the record if not; only then is it stored. After that the start must
// lie below the stop as stored. With a start of "x" and a stop of "0,5", a record holding 10
// reports Edit27, since 5 is not above 10, while one holding 3 stores the 5 and reports Edit28.
TEST_F(StageReaderTest, StopAndStartThresholds) {
    const struct {
        uint16_t recordStart; // ostc held before the reading
        const char* stop;     // Edit27
        const char* start;    // Edit28
        const char* reported; // object name, or "" when accepted
        uint16_t ospc;
        uint16_t ostc;
    } cases[] = {
        // both lowered below the old start at once
        {10, "0,5", "0,3", "", 5, 3},
        {10, "2,0", "1,5", "", 20, 15},
        // equal thresholds are always reported
        {0, "1,0", "1,0", "Edit27", 77, 0},
        {50, "1,0", "1,0", "Edit27", 77, 50},
        // a start that does not convert: the stop is compared with the record
        {10, "0,5", "x", "Edit27", 77, 10},
        {3, "0,5", "x", "Edit28", 5, 3},
        // a start above the stop
        {0, "0,5", "0,9", "Edit27", 77, 0},
        // the start is compared with the stop as stored (truncated)
        {0, "0,55", "0,5", "Edit28", 5, 0},
        {0, "x", "0,1", "Edit27", 77, 0},
    };
    for (const auto& c : cases) {
        // 77 is the result of none of the typed stops, so finding it afterwards shows that the
        // stop was not stored.
        stage().ospc = 77;
        stage().ostc = c.recordStart;
        window->Edit27->setText(c.stop);
        window->Edit28->setText(c.start);
        QWidget* reported = EditToStage(*window, 0, cfg);
        const std::string name = reported ? reported->objectName().toStdString() : std::string();
        EXPECT_EQ(name, c.reported) << c.stop << " / " << c.start;
        EXPECT_EQ(stage().ospc, c.ospc) << c.stop << " / " << c.start;
        EXPECT_EQ(stage().ostc, c.ostc) << c.stop << " / " << c.start;
    }
}

TEST_F(StageReaderTest, DifferenceThresholdsFollowTheSameRule) {
    // The old start of 10 is above the new stop of 5. Checking against the record alone would
    // refuse this pair, though 5 and 3 are in order.
    stage().ostd = 10;
    window->Edit29->setText("0,5");
    window->Edit30->setText("0,3");
    EXPECT_EQ(EditToStage(*window, 0, cfg), nullptr);
    EXPECT_EQ(stage().ospd, 5);
    EXPECT_EQ(stage().ostd, 3);
    window->Edit29->setText("0,3");
    window->Edit30->setText("0,3");
    EXPECT_EQ(EditToStage(*window, 0, cfg), window->Edit29);
}

TEST_F(StageReaderTest, EndConditionGoesToOneField) {
    // A marker in one of the fields the selected condition does not use; it must outlast the
    // reading.
    stage().opct = 17;
    window->ComboBox23->setCurrentIndex(4); // "Дискр.вход"
    window->Edit63->setText("7");
    EXPECT_EQ(EditToStage(*window, 0, cfg), nullptr);
    EXPECT_EQ(stage().omeo, 4u);
    // The typed 7 is held at the upper limit of 3 for this condition.
    EXPECT_EQ(stage().opdi, 3);
    EXPECT_EQ(stage().opct, 17);

    window->ComboBox23->setCurrentIndex(2); // "Темп.куба", tenths
    window->Edit63->setText("92,15");
    EXPECT_EQ(EditToStage(*window, 0, cfg), nullptr);
    // 92,15 is 921,5 tenths, cut to 921.
    EXPECT_EQ(stage().optk, 921);

    window->ComboBox23->setCurrentIndex(5); // "Относ. объему %", 8..99
    window->Edit63->setText("3");
    EXPECT_EQ(EditToStage(*window, 0, cfg), nullptr);
    EXPECT_EQ(stage().opsd, 8);

    const DeviceConfig_t before = cfg;
    // With no condition selected the number still has to convert, but it goes into none of the
    // value fields.
    window->ComboBox23->setCurrentIndex(-1);
    window->Edit63->setText("5");
    EXPECT_EQ(EditToStage(*window, 0, cfg), nullptr);
    // Covers four 16-bit fields in one go, starting at optk. That holds only while those four
    // stand side by side in BOTx_t, so a change in their order would alter what is checked here.
    EXPECT_EQ(std::memcmp(&before.BOTx[0].optk, &cfg.BOTx[0].optk, sizeof(uint16_t) * 4), 0);
    EXPECT_EQ(cfg.BOTx[0].opdi, before.BOTx[0].opdi);
    EXPECT_EQ(cfg.BOTx[0].opsd, before.BOTx[0].opsd);

    // The empty text is reported even now, when a valid number would have been stored nowhere.
    window->Edit63->setText("");
    EXPECT_EQ(EditToStage(*window, 0, cfg), window->Edit63);
}

TEST_F(StageReaderTest, SwitchOffForcedBelowSwitchOn) {
    window->Edit33->setText("40,0");
    window->Edit34->setText("45,0");
    EXPECT_EQ(EditToStage(*window, 0, cfg), nullptr);
    // 45,0 is not below 40,0, so the switch-off becomes 400 - 1 = 399.
    EXPECT_EQ(stage().oton, 400);
    EXPECT_EQ(stage().otof, 399);
}

TEST_F(StageReaderTest, NoHeaterLevelForcesTheSecondListToItsFirstItem) {
    window->ComboBox25->setCurrentIndex(0); // "х"
    window->ComboBox24->setCurrentIndex(6);
    // A marker that must be cleared, so the 0 found afterwards is the reader's work and not a
    // leftover.
    stage().onvo = 4;
    EXPECT_EQ(EditToStage(*window, 0, cfg), nullptr);
    EXPECT_EQ(stage().onva, 0);
    EXPECT_EQ(stage().onvo, 0);
    // This reader also writes back to the window: the list itself moves to its first item, so what
    // is shown agrees with what was stored.
    EXPECT_EQ(window->ComboBox24->currentIndex(), 0);

    window->ComboBox25->setCurrentIndex(3);
    window->ComboBox24->setCurrentIndex(6);
    EXPECT_EQ(EditToStage(*window, 0, cfg), nullptr);
    EXPECT_EQ(stage().onva, 3);
    EXPECT_EQ(stage().onvo, 6);
}

TEST_F(StageReaderTest, ReadsIntoTheStageAskedFor) {
    window->Edit23->setText("123");
    const DeviceConfig_t before = cfg;
    // The tab was filled from stage 0, yet the values go to the stage passed in. The stages before
    // it must stay untouched byte for byte.
    EXPECT_EQ(EditToStage(*window, 5, cfg), nullptr);
    EXPECT_EQ(cfg.BOTx[5].oper, 123);
    EXPECT_TRUE(std::memcmp(&cfg.BOTx[0], &before.BOTx[0], sizeof(BOTx_t) * 5) == 0);
    // a stage index beyond the eight stages touches nothing
    DeviceConfig_t guarded = cfg;
    EXPECT_EQ(EditToStage(*window, 255, guarded), nullptr);
    EXPECT_TRUE(SameRecord(guarded, cfg));
}

// Follows one bad threshold through EditToData: what comes earlier on the tab is stored, what
// comes later is not, and the tabs behind it are not reached.
TEST_F(ReaderTest, TakeOffTabGoesToTheSelectedStageAndStopsThere) {
    window->ComboBox19->setCurrentIndex(2);
    DeviceConfig_t expected = DeviceConfig;
    // read before the bad control
    window->ComboBox20->setCurrentIndex(1);
    window->Edit23->setText("123");
    window->Edit27->setText("0,55");
    // bad: the stop just stored (5) is not above 5,0
    window->Edit28->setText("0,5");
    // after it, on this tab and the next ones: never read
    window->Edit29->setText("2,0");
    window->Edit33->setText("50,0");
    window->CheckBox2->setChecked(true);
    window->ComboBox26->setCurrentIndex(5);

    ASSERT_FALSE(EditToData(*window));
    EXPECT_EQ(window->PageControl1->currentIndex(), 4);
    EXPECT_EQ(window->focusWidget(), window->Edit28);
    EXPECT_EQ(platform.errorBeeps, 1);

    // The list position, the number and the stop from Edit27 are the whole change. The stop is
    // stored although the start after it is refused.
    expected.BOTx[2].otkf = 1;
    expected.BOTx[2].oper = 123;
    expected.BOTx[2].ospc = 5;
    EXPECT_TRUE(SameRecord(DeviceConfig, expected));

    // with no stage selected the take-off tab stores nothing and reports nothing
    window->ComboBox19->setCurrentIndex(-1);
    // Taken anew, because the failed reading has already left its values in DeviceConfig.
    expected = DeviceConfig;
    EXPECT_TRUE(EditToData(*window));
    // The bad Edit28 no longer matters, as its tab is passed over, and the reading now gets as far
    // as ComboBox26. Its position 5, set before the first attempt, is the one change.
    expected.BDOx[0].doch = 5;
    EXPECT_TRUE(SameRecord(DeviceConfig, expected));
}

TEST_F(ReaderTest, ShownHundredthsAndThousandthsReadBackUnchanged) {
    // each of these loses one unit when the typed number is rounded to single before scaling
    DeviceConfig.BFST.fsp1 = 59;
    DeviceConfig.BHEA.hemf = 251;
    DeviceConfig.BPSK.pshi = 53;
    DeviceConfig.BPSK.pslo = 105;
    DeviceConfig.BPSK.psfx = 209;
    DeviceConfig.BPSA.pshi = 418;
    DeviceConfig.BPID.pdkp = 117;
    DeviceConfig.BPID.pdse = 234;
    FromDataToEdit(*window);
    // Taken after the values were shown and before they are read back, so it holds what the texts
    // stand for.
    const DeviceConfig_t shown = DeviceConfig;
    ASSERT_TRUE(EditToData(*window));
    EXPECT_TRUE(SameRecord(DeviceConfig, shown));
    EXPECT_EQ(window->Edit41->text(), QStringLiteral("0,53"));
    EXPECT_EQ(DeviceConfig.BPSK.pshi, 53);
}

// Reading must undo showing exactly. If it did not, opening the window and saving without typing
// anything could alter a configuration.
TEST_F(ReaderTest, DefaultsReadBackUnchanged) {
    // the window shows the defaults after start; reading them changes no field
    const DeviceConfig_t before = DeviceConfig;
    ASSERT_TRUE(EditToData(*window));
    EXPECT_TRUE(SameRecord(DeviceConfig, before));
    EXPECT_EQ(platform.errorBeeps, 0);
}

} // namespace
