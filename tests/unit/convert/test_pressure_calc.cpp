/*
 * Pins the pressure calculator's arithmetic: a straight line through two voltage and pressure
 * points, read at a given voltage. It also covers the bounds put on inputs and the text made from
 * a result. Where rounding matters the expected values are exact, so reordering the float
 * operations or changing their precision can fail a test. Division errors and overflow must arrive
 * as FloatingPointError, not as infinity or NaN.
 */
#include "convert/PressureCalc.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

TEST(InterpolatePressure, StartPointsGiveTheDefaultCalibration) {
    // At 3.3 V the line gives (3.3 - 0.2) / 4.5 * 10, about 6.889.
    const float hi = InterpolatePressure(4.7f, 0.2f, 10.0f, 0.0f, CalcVoltageTop);
    const float lo = InterpolatePressure(4.7f, 0.2f, 10.0f, 0.0f, CalcVoltage512);
    EXPECT_NEAR(hi, 6.8888f, 1e-4f);
    EXPECT_NEAR(lo, 0.4722f, 1e-4f);
    EXPECT_EQ(CalcResultText(hi, ","), "6,89");
    EXPECT_EQ(CalcResultText(lo, ","), "0,47");
}

TEST(InterpolatePressure, SingleDifferencesThenOneRoundingFromExtended) {
    // Each result differs both from working wholly in single precision and from taking the
    // differences in double precision.
    struct Case {
        float u1, u2, p1, p2, u, result;
    };
    // Hexadecimal floats fix each result to the last bit, which a rounded decimal would blur. The
    // fourth row works out to about 50.41.
    const Case cases[] = {
        {4.345f, 4.139f, 301.24f, 33.68f, 0.4125f, -0x1.2c66eap+12f},
        {1.75f, 1.493f, 553.46f, 172.04f, 3.3f, 0x1.64bb5p+11f},
        {0.611f, 1.094f, 333.37f, 60.08f, 0.4125f, 0x1.bdaf4ep+8f},
        {2.012f, 4.781f, 79.92f, 131.0f, 0.4125f, 0x1.934f9ap+5f},
        {2.775f, 5.14f, 17.29f, 624.71f, 0.4125f, -0x1.26be7ap+9f},
    };
    // Exact equality is intended; a tolerance would hide the differences in precision these rows
    // were picked for.
    for (const Case& c : cases)
        EXPECT_EQ(InterpolatePressure(c.u1, c.u2, c.p1, c.p2, c.u), c.result)
            << c.u1 << " " << c.u2 << " " << c.p1 << " " << c.p2 << " " << c.u;
    // At U = U1 the line passes through P1.
    EXPECT_EQ(InterpolatePressure(3.3f, 0.7f, 17.0f, 3.0f, CalcVoltageTop), 17.0f);
}

TEST(InterpolatePressure, EqualPressuresGiveThatPressure) {
    EXPECT_EQ(InterpolatePressure(4.7f, 0.2f, 12.5f, 12.5f, CalcVoltageTop), 12.5f);
    EXPECT_EQ(InterpolatePressure(4.7f, 0.2f, 12.5f, 12.5f, CalcVoltage512), 12.5f);
}

TEST(InterpolatePressure, EqualVoltagesRaiseTheFloatingPointError) {
    struct Case {
        float u1, u2, p1, p2, u;
        const char* text;
    };
    // A nonzero numerator over zero is a zero divide, and zero over zero is invalid. The last two
    // rows together fit only a numerator multiplied out before the division: dividing either
    // factor first would turn one of them into a zero divide.
    const Case cases[] = {
        {1.0f, 1.0f, 10.0f, 0.0f, 3.3f, ZeroDivideText},
        {0.0f, 0.0f, 650.0f, 0.0f, 0.4125f, ZeroDivideText},
        {1.0f, 1.0f, 10.0f, 10.0f, 3.3f, InvalidOpText},          // c is 0
        {3.3f, 3.3f, 10.0f, 0.0f, CalcVoltageTop, InvalidOpText}, // a is 0
    };
    for (const Case& c : cases) {
        try {
            InterpolatePressure(c.u1, c.u2, c.p1, c.p2, c.u);
            // Without this, a call that returned normally would pass unnoticed.
            ADD_FAILURE() << "no error for " << c.u1 << " " << c.p1 << " " << c.p2;
        } catch (const FloatingPointError& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
    // The rows above compare against these same constants, so their wording is checked here on its
    // own.
    EXPECT_STREQ(ZeroDivideText, "Floating point division by zero");
    EXPECT_STREQ(InvalidOpText, "Invalid floating point operation");
}

TEST(InterpolatePressure, ResultBeyondSingleRangeIsAnOverflow) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    // 650 * 3.3 over the smallest denormal is about 1.5e48: it fits a double but not a float. This
    // line proves that something is thrown; the try below checks only the text.
    EXPECT_THROW(InterpolatePressure(tiny, 0.0f, 650.0f, 0.0f, CalcVoltageTop), FloatingPointError);
    try {
        InterpolatePressure(tiny, 0.0f, 650.0f, 0.0f, CalcVoltageTop);
    } catch (const FloatingPointError& e) {
        EXPECT_STREQ(e.what(), OverflowText);
    }
    // Small but representable results are no error.
    const float r = InterpolatePressure(1e-30f, 0.0f, 650.0f, 0.0f, CalcVoltageTop);
    EXPECT_TRUE(std::isfinite(r));
    // 650 * 3.3 / 1e-30 is about 2.1e33, still within float range.
    EXPECT_GT(r, 1e33f);
}

TEST(BoundCalcInput, KeepsZeroToUpper) {
    struct Case {
        float value, upper, result;
        CalcBound bound;
    };
    // The upper limit itself counts as kept, and so does negative zero, as it is not below zero.
    const Case cases[] = {
        {700.0f, CalcPressureMax, 650.0f, CalcBound::Upper},
        {650.0f, CalcPressureMax, 650.0f, CalcBound::Kept},
        {std::numeric_limits<float>::infinity(), CalcPressureMax, 650.0f, CalcBound::Upper},
        {-1.0f, CalcVoltageMax, 0.0f, CalcBound::Zero},
        {-0.0f, CalcVoltageMax, -0.0f, CalcBound::Kept},
        {5.6f, CalcVoltageMax, 5.5f, CalcBound::Upper},
        {4.7f, CalcVoltageMax, 4.7f, CalcBound::Kept},
    };
    for (const Case& c : cases) {
        const CalcBounded b = BoundCalcInput(c.value, c.upper);
        // Negative and positive zero compare equal here, so only the bound check tells those cases
        // apart.
        EXPECT_EQ(b.value, c.result) << c.value;
        EXPECT_EQ(b.bound, c.bound) << c.value;
    }
}

TEST(CalcResultText, TwoDecimalsWithTheGivenSeparator) {
    struct Case {
        float value;
        const char* separator;
        const char* text;
    };
    // 0.125 is an exact tie and goes away from zero to 0,13, where rounding to even would give
    // 0,12. A value that rounds to zero loses its minus sign, and the separator may take more than
    // one byte.
    const Case cases[] = {
        {6.8888f, ",", "6,89"},
        {0.4722f, ".", "0.47"},
        {0.0f, ",", "0,00"},
        {-0.004f, ",", "0,00"},
        {-1.5f, ",", "-1,50"},
        {650.0f, ",", "650,00"},
        {0.125f, ",", "0,13"},
        {-0.375f, ",", "-0,38"},
        {18850.0f, ",", "18850,00"},
        {0.05f, "\u066B",
         "0\u066B"
         "05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalcResultText(c.value, c.separator), c.text) << c.value;
    // The largest float is written out in all its 39 digits, with no exponent and no cut-off.
    EXPECT_EQ(CalcResultText(FLT_MAX, ","), "340282346638528859811704183484516925440,00");
}

} // namespace
