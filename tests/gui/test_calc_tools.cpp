/*
 * Drives the pressure calculator by typing into its four input edits, clicking its buttons and
 * reading back the edits, beeps and error messages. A click reads P1, P2, U1 and U2 in that order,
 * writes a bounded text back where a number is out of range, and then fills one pair of result
 * edits. Text that is no number stops the reading with a beep, while a floating point error is
 * reported as a message; either way the results stay. The last test turns to the sensor
 * identifiers, which end up in the shared DeviceConfig.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "app/CalcTools.h"
#include "convert/PressureCalc.h"
#include "model/SensorId.h"
#include "support/WindowFixture.h"

namespace {

class CalcTools : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        window->show();
        window->PageControl1->setCurrentWidget(window->Tab_Press);
    }

    // Arguments go point by point, pressure then voltage. That is neither the order of the edit
    // numbers nor the order in which a click reads them.
    void TypeInputs(const char* p1, const char* u1, const char* p2, const char* u2) {
        window->Edit64->setText(QString::fromUtf8(p1));
        window->Edit67->setText(QString::fromUtf8(u1));
        window->Edit66->setText(QString::fromUtf8(p2));
        window->Edit68->setText(QString::fromUtf8(u2));
    }

    // No calculation yields this word, so an edit that still holds it was not written.
    void MarkResults() {
        for (QLineEdit* result : {window->Edit41, window->Edit42, window->Edit45, window->Edit46})
            result->setText(QStringLiteral("keep"));
    }

    void ExpectResultsKept() {
        for (QLineEdit* result : {window->Edit41, window->Edit42, window->Edit45, window->Edit46})
            EXPECT_EQ(result->text(), QStringLiteral("keep")) << result->objectName().toStdString();
    }

    // The expected text comes from the program's own functions, so a match shows which inputs
    // reached them, not that the arithmetic is right. InterpolatePressure takes both voltages
    // first, unlike the parameters here. The separator is fixed to a comma, so this does not suit
    // CalcToolsWithPoint.
    static QString Result(float p1, float u1, float p2, float u2, float u) {
        return QString::fromStdString(CalcResultText(InterpolatePressure(u1, u2, p1, p2, u), ","));
    }
};

TEST_F(CalcTools, StartTextsGiveTheDefaultCalibration) {
    window->Button7->click();
    // The start texts put pressure 0 at 0.2 and 10 at 4.7. A straight line through both rises by
    // 10 / 4.5, so 6,89 lies near 3.3 and 0,47 near 0.41.
    EXPECT_EQ(window->Edit41->text(), QStringLiteral("6,89"));
    EXPECT_EQ(window->Edit42->text(), QStringLiteral("0,47"));
    MarkResults();
    window->Button8->click();
    EXPECT_EQ(window->Edit45->text(), QStringLiteral("6,89"));
    EXPECT_EQ(window->Edit46->text(), QStringLiteral("0,47"));
    EXPECT_EQ(window->Edit41->text(), QStringLiteral("keep")) << "Button8 writes only its own pair";
    EXPECT_EQ(platform.errorBeeps, 0);
}

TEST_F(CalcTools, InputsOutOfRangeAreBoundedInTheirEdits) {
    // Each row holds the typed texts, the texts expected after the click and the numbers the
    // calculation should use. Pressures are held to 0..650 and voltages to 0..5.5. A text in range
    // stays as typed, so 0,00 is not shortened to 0.
    const struct {
        const char *p1, *u1, *p2, *u2;
        const char *p1After, *u1After, *p2After, *u2After;
        float p1Used, u1Used, p2Used, u2Used;
    } cases[] = {
        {"700", "4,700", "0,00", "0,200", "650", "4,700", "0,00", "0,200", 650, 4.7f, 0, 0.2f},
        {"10,00", "-1", "0,00", "0,200", "10,00", "0", "0,00", "0,200", 10, 0, 0, 0.2f},
        {"10,00", "4,700", "-3", "6", "10,00", "4,700", "0", "5,500", 10, 4.7f, 0, 5.5f},
        {"650,5", "5,6", "1e3", "-0,001", "650", "5,500", "650", "0", 650, 5.5f, 650, 0},
    };
    // In the last row 1e3 is read as 1000 and becomes 650, just as 650,5 does. Two equal pressures
    // then give 650 in both results.
    for (const auto& c : cases) {
        TypeInputs(c.p1, c.u1, c.p2, c.u2);
        window->Button7->click();
        EXPECT_EQ(window->Edit64->text(), QString::fromUtf8(c.p1After)) << c.p1;
        EXPECT_EQ(window->Edit67->text(), QString::fromUtf8(c.u1After)) << c.u1;
        EXPECT_EQ(window->Edit66->text(), QString::fromUtf8(c.p2After)) << c.p2;
        EXPECT_EQ(window->Edit68->text(), QString::fromUtf8(c.u2After)) << c.u2;
        EXPECT_EQ(window->Edit41->text(), Result(c.p1Used, c.u1Used, c.p2Used, c.u2Used, CalcVoltageTop));
        EXPECT_EQ(window->Edit42->text(), Result(c.p1Used, c.u1Used, c.p2Used, c.u2Used, CalcVoltage512));
    }
    EXPECT_TRUE(platform.errors.isEmpty());
    EXPECT_EQ(platform.errorBeeps, 0);
}

TEST_F(CalcTools, TextThatIsNotANumberStopsAfterTheInputsBeforeIt) {
    // Both nines exceed 5.5, so finding them unchanged shows that the voltages were not reached.
    TypeInputs("700", "9", "abc", "9");
    MarkResults();
    window->Button7->click();
    EXPECT_EQ(window->Edit64->text(), QStringLiteral("650")) << "bounded before the stop";
    EXPECT_EQ(window->Edit67->text(), QStringLiteral("9")) << "the voltages come after P2";
    EXPECT_EQ(window->Edit68->text(), QStringLiteral("9"));
    EXPECT_EQ(window->focusWidget(), window->Edit66);
    EXPECT_EQ(platform.errorBeeps, 1);
    ExpectResultsKept();

    // The reader called directly reports the same stop through its result: failed points at the
    // edit at fault.
    const CalcInputs outcome = ReadCalcInputs(*window);
    EXPECT_EQ(outcome.failed, window->Edit66);
}

TEST_F(CalcTools, VoltagesAreReadAfterBothPressures) {
    // P2 is good here, so the reading gets past it and stops at U1.
    TypeInputs("10,00", "x", "0,00", "0,200");
    window->Button8->click();
    EXPECT_EQ(window->focusWidget(), window->Edit67);
    EXPECT_EQ(platform.errorBeeps, 1);
}

TEST_F(CalcTools, EqualPressuresGiveThatPressure) {
    // The voltages differ, so the slope is 0 / 4.5 = 0 and each voltage gives 12,5, shown with two
    // decimals.
    TypeInputs("12,5", "4,700", "12,5", "0,200");
    window->Button7->click();
    EXPECT_EQ(window->Edit41->text(), QStringLiteral("12,50"));
    EXPECT_EQ(window->Edit42->text(), QStringLiteral("12,50"));
}

TEST_F(CalcTools, FloatingPointErrorsAreShownAndKeepTheResults) {
    // The messages follow from dividing the pressure difference by the voltage difference: 10 / 0
    // is a division by zero, 0 / 0 is invalid, and 650 over the smallest float, about 1.4e-45,
    // exceeds the largest, about 3.4e38.
    const struct {
        const char *p1, *u1, *p2, *u2;
        const char* text;
    } cases[] = {
        {"10,00", "1,0", "0,00", "1", "Floating point division by zero"},
        {"10,00", "7", "0,00", "5,500", "Floating point division by zero"}, // equal once bounded
        {"12,5", "1,0", "12,5", "1,0", "Invalid floating point operation"},
        {"650", "1e-45", "0,00", "0", "Floating point overflow"}, // beyond single precision
    };
    for (const auto& c : cases) {
        platform.errors.clear();
        TypeInputs(c.p1, c.u1, c.p2, c.u2);
        MarkResults();
        window->Button7->click();
        window->Button8->click();
        // Each button reports the error once, so a row leaves two equal messages. Without the
        // clearing above, those of earlier rows would pile up.
        EXPECT_EQ(platform.errors, QStringList({QString::fromUtf8(c.text), QString::fromUtf8(c.text)}))
            << c.u1;
        ExpectResultsKept();
    }
    EXPECT_EQ(platform.errorBeeps, 0);
}

TEST_F(CalcTools, ResetPutsTheStartTextsBackWithoutComputing) {
    TypeInputs("1", "2", "3", "4");
    MarkResults();
    window->Button1->click();
    EXPECT_EQ(window->Edit64->text(), QStringLiteral("10,00"));
    EXPECT_EQ(window->Edit66->text(), QStringLiteral("0,00"));
    EXPECT_EQ(window->Edit67->text(), QStringLiteral("4,700"));
    EXPECT_EQ(window->Edit68->text(), QStringLiteral("0,200"));
    ExpectResultsKept();
}

// The fixed texts follow the regional separator, so they read back under a locale with a point.
class CalcToolsWithPoint : public CalcTools {
protected:
    // The locale has to change before the base class prepares the window, because the start texts
    // must already carry the point. The default holds for the whole process, hence the saved copy.
    void SetUp() override {
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        CalcTools::SetUp();
    }
    void TearDown() override {
        CalcTools::TearDown();
        QLocale::setDefault(saved_);
    }

private:
    QLocale saved_;
};

TEST_F(CalcToolsWithPoint, StartTextsUseTheRegionalSeparatorSoTheFirstCalculationWorks) {
    EXPECT_EQ(window->Edit64->text(), QStringLiteral("10.00"));
    EXPECT_EQ(window->Edit67->text(), QStringLiteral("4.700"));
    window->Button7->click();
    EXPECT_EQ(window->Edit41->text(), QStringLiteral("6.89"));
    EXPECT_EQ(window->Edit42->text(), QStringLiteral("0.47"));
    EXPECT_EQ(platform.errorBeeps, 0);
}

TEST_F(CalcToolsWithPoint, FixedTextsUseTheRegionalSeparator) {
    window->Button1->click();
    EXPECT_EQ(window->Edit64->text(), QStringLiteral("10.00"));
    EXPECT_EQ(window->Edit66->text(), QStringLiteral("0.00"));
    EXPECT_EQ(window->Edit67->text(), QStringLiteral("4.700"));
    EXPECT_EQ(window->Edit68->text(), QStringLiteral("0.200"));
    // 6 is above the bound, so the text checked next is one the program wrote itself.
    window->Edit67->setText(QStringLiteral("6"));
    window->Button7->click();
    EXPECT_EQ(window->Edit67->text(), QStringLiteral("5.500"));
    EXPECT_EQ(platform.errorBeeps, 0);
    window->Button1->click();
    window->Button7->click();
    EXPECT_EQ(window->Edit41->text(), QStringLiteral("6.89"));
    EXPECT_EQ(window->Edit42->text(), QStringLiteral("0.47"));
    EXPECT_EQ(platform.errorBeeps, 0);
}

TEST_F(CalcTools, IdentifierResetReplacesOnlyInvalidOnesAndStoresTheValid) {
    // Position i matches romx[i]: Edit2 is channel 1 and Edit9 is channel 8.
    QLineEdit* edits[] = {window->Edit2, window->Edit3, window->Edit4, window->Edit5,
                          window->Edit6, window->Edit7, window->Edit8, window->Edit9};
    // None of the texts below gives this value, so a channel that was not stored can be told
    // apart.
    for (uint64_t& romx : DeviceConfig.BTCH.romx)
        romx = 0x1111;
    for (QLineEdit* edit : edits)
        edit->setText(QStringLiteral("280000000000001E"));
    window->Edit4->setText(QStringLiteral("28000000000000")); // 14 characters
    window->Edit7->setText(QStringLiteral("0000000000000000"));
    // The lower case e alone makes this identifier invalid, whereas sixteen zeros pass and are
    // stored as 0.
    window->Edit9->setText(QStringLiteral("280000000000001e"));

    window->Button6->click();

    EXPECT_EQ(window->Edit4->text(), QStringLiteral("280000000000001E"));
    EXPECT_EQ(window->Edit9->text(), QStringLiteral("280000000000001E"));
    EXPECT_EQ(window->Edit7->text(), QStringLiteral("0000000000000000"));
    const BTCH_t& channels = DeviceConfig.BTCH;
    // A replaced identifier appears in its edit only; the same click does not store it.
    EXPECT_EQ(channels.romx[2], 0x1111u) << "channel 3 keeps its value";
    EXPECT_EQ(channels.romx[7], 0x1111u) << "channel 8 keeps its value";
    EXPECT_EQ(channels.romx[5], 0u);
    for (int channel : {0, 1, 3, 4, 6})
        EXPECT_EQ(channels.romx[channel], PlaceholderSensorIdValue) << channel;
    EXPECT_EQ(platform.errorBeeps, 0);
}

} // namespace
