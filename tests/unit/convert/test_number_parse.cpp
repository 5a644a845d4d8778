/*
 * Checks how a typed decimal number becomes the integer that is stored. ParseDecimal turns the
 * text into a double, ScaledNumber gives the value times the field's scale as a float, and
 * ClampNumber and TruncateNumber bring it into range and cut it toward zero; ConvertNumber covers
 * the whole path. Text that is no number gives nullopt, while a number that is too large or too
 * small is accepted and clamped. ParseWholeNumber stands apart and takes neither separator nor
 * exponent.
 */
#include "convert/NumberParse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct ConvertCase {
    const char* text;
    int scale;
    int32_t min;
    int32_t max;
    // Empty when the text must be refused; a number outside min..max is not refused but gives the
    // nearer bound.
    std::optional<int32_t> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failing row is printed as raw bytes.
void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" scale " << c.scale;
}

class ConvertNumberTable : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertNumberTable, CommaSeparator) {
    const ConvertCase& c = GetParam();
    EXPECT_EQ(ConvertNumber(c.text, ",", c.scale, c.min, c.max), c.expected) << "text \"" << c.text << '"';
}

// Truncation comes after scaling and goes toward zero: "-0,55" at 10 is -5.5 and gives -5. With
// bounds of -9 and 9, "-0,9" is kept as -9, while "-1,0" scales to -10 and is clamped. Blanks
// around the number are accepted, but not a tab, a newline or a blank inside it.
INSTANTIATE_TEST_SUITE_P(
    Fields, ConvertNumberTable,
    ::testing::Values(
        // 0,7 times 10 is exactly 7, not 6.99999988
        ConvertCase{"0,7", 10, 0, 1500, 7}, ConvertCase{"99,99", 10, 0, 1500, 999},
        ConvertCase{"200", 10, 0, 1500, 1500}, ConvertCase{"-5", 10, 0, 1500, 0},
        ConvertCase{"-0,55", 10, -150, 150, -5}, ConvertCase{"  12,5  ", 10, 0, 1500, 125},
        ConvertCase{"+3", 1, 0, 100, 3}, ConvertCase{"1,085", 1000, 200, 2000, 1085},
        ConvertCase{"6,89", 100, 0, 65000, 689}, ConvertCase{"0,29", 100, 0, 65000, 29},
        ConvertCase{"1E2", 1, 0, 1000, 100}, ConvertCase{"1,5e-1", 10, 0, 100, 1},
        ConvertCase{"2e+1", 1, 0, 100, 20}, ConvertCase{",5", 10, 0, 100, 5},
        ConvertCase{"5,", 10, 0, 100, 50}, ConvertCase{"-0,9", 10, -9, 9, -9},
        ConvertCase{"-1,0", 10, -9, 9, -9}, ConvertCase{"0", 1, 1, 999, 1},
        // beyond the single and the double range: clamped like any other number
        ConvertCase{"1e39", 1, 0, 1500, 1500}, ConvertCase{"-1e39", 1, -150, 150, -150},
        ConvertCase{"1e400", 10, 0, 1500, 1500}, ConvertCase{"-1e400", 10, -150, 150, -150},
        ConvertCase{"1e-400", 10, 0, 1500, 0}, ConvertCase{"1e99999999999999999999", 1, 0, 9, 9},
        ConvertCase{"340282356779733661637539395458142568448", 1, 0, 9, 9},
        ConvertCase{"", 10, 0, 1500, std::nullopt}, ConvertCase{"   ", 10, 0, 1500, std::nullopt},
        ConvertCase{"0.7", 10, 0, 1500, std::nullopt}, ConvertCase{"1 000", 1, 0, 9999, std::nullopt},
        ConvertCase{"1,2,3", 10, 0, 1500, std::nullopt}, ConvertCase{",", 10, 0, 1500, std::nullopt},
        ConvertCase{"-", 10, 0, 1500, std::nullopt}, ConvertCase{"+-1", 10, 0, 1500, std::nullopt},
        ConvertCase{"1e", 1, 0, 100, std::nullopt}, ConvertCase{"1e+", 1, 0, 100, std::nullopt},
        ConvertCase{"e5", 1, 0, 100, std::nullopt}, ConvertCase{"0x10", 1, 0, 100, std::nullopt},
        ConvertCase{"inf", 1, 0, 100, std::nullopt}, ConvertCase{"nan", 1, 0, 100, std::nullopt},
        ConvertCase{"\t1", 1, 0, 100, std::nullopt}, ConvertCase{"1\n", 1, 0, 100, std::nullopt},
        ConvertCase{"- 1", 1, 0, 100, std::nullopt}, ConvertCase{"1 e2", 1, 0, 1000, std::nullopt}));

TEST(ParseDecimal, FollowsTheGivenSeparator) {
    EXPECT_EQ(ParseDecimal("0.5", "."), 0.5);
    EXPECT_FALSE(ParseDecimal("0,5", "."));
    // a separator of several bytes, as some locales have
    EXPECT_EQ(ParseDecimal("2\xD9\xAB"
                           "5",
                           "\xD9\xAB"),
              2.5);
    EXPECT_FALSE(ParseDecimal("2,5", "\xD9\xAB"));
}

TEST(ParseDecimal, LongTextsAndExtremes) {
    EXPECT_EQ(ParseDecimal(std::string(5000, '0') + "1", ","), 1.0);
    // Built by appending: optimising GCC 12 warns falsely (-Wrestrict) on "literal" + std::string&&.
    EXPECT_EQ(ParseDecimal(std::string("0,").append(5000, '0') + "1e5001", ","), 1.0);
    // 400 nines lie beyond the double range, about 1.8e308; the text is still a number, so the
    // result is infinity and not nullopt.
    EXPECT_EQ(ParseDecimal(std::string(400, '9'), ","), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseDecimal(std::string("-").append(400, '9'), ","), -std::numeric_limits<double>::infinity());
    EXPECT_FALSE(ParseDecimal(std::string(5000, '1') + "x", ","));
    // Underflow counts as zero, not as a failed parse. -0.0 equals 0.0, so the sign of the zero is
    // left open here.
    const std::optional<double> tiny = ParseDecimal("-1e-999", ",");
    ASSERT_TRUE(tiny);
    EXPECT_EQ(*tiny, 0.0);
}

TEST(ToSingle, RoundsAndSaturatesAtTheSingleRange) {
    EXPECT_EQ(ToSingle(0.7), 0.7f);
    // This double is slightly above the largest float, about 3.40282347e38, but close enough to
    // round back down to it.
    EXPECT_EQ(ToSingle(3.4028235e38), std::numeric_limits<float>::max());
    EXPECT_EQ(ToSingle(3.5e38), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ToSingle(-1e300), -std::numeric_limits<float>::infinity());
}

// The text of a stored value as the window shows it: value / scale with all its decimals.
std::string ShownText(int32_t value, int scale, int decimals) {
    const int32_t magnitude = value < 0 ? -value : value;
    std::string fraction = std::to_string(magnitude % scale);
    // Pads the fraction on the left: 5 with three decimals becomes "005". Scale must be 10 to the
    // power of decimals, or the unsigned subtraction could wrap.
    fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
    // The sign is written apart because the whole part can be zero: -5 in tenths is "-0,5".
    std::string text = value < 0 ? "-" : "";
    return text.append(std::to_string(magnitude / scale)).append(",").append(fraction);
}

TEST(ConvertNumber, EveryValueAtTheFieldResolutionReadsBackUnchanged) {
    // 0,53 in hundredths is 0.529999971 in single precision; times 100 that would truncate to 52
    EXPECT_EQ(ConvertNumber("0,53", ",", 100, 0, 65000), 53);
    EXPECT_EQ(ConvertNumber("0,251", ",", 1000, 200, 2000), 251);
    const struct {
        int scale;
        int decimals;
        int32_t min;
        int32_t max;
    } ranges[] = {{10, 1, -150, 2500}, {100, 2, 0, 65000}, {1000, 3, 200, 2000}};
    for (const auto& r : ranges) {
        int changed = 0;
        for (int32_t v = r.min; v <= r.max; ++v) {
            const std::string text = ShownText(v, r.scale, r.decimals);
            const std::optional<int32_t> read = ConvertNumber(text, ",", r.scale, r.min, r.max);
            // An empty result differs from v as well. The count rises only on a mismatch, and just
            // the first three are reported in full.
            if (read != v && ++changed <= 3)
                ADD_FAILURE() << '"' << text << "\" reads as " << read.value_or(-1);
        }
        EXPECT_EQ(changed, 0) << "scale " << r.scale;
    }
}

TEST(ScaledNumber, KeepsTheValueBeforeTruncation) {
    // 3,04 scaled is 30.4: above an obes of 30 although it would truncate to 30
    const std::optional<float> v = ScaledNumber("3,04", ",", 10);
    ASSERT_TRUE(v);
    EXPECT_GT(*v, 30.0f);
    EXPECT_LT(*v, 31.0f);
    EXPECT_EQ(ScaledNumber("3,0", ",", 10), 30.0f);
    EXPECT_EQ(ScaledNumber("x", ",", 10), std::nullopt);
}

TEST(ClampAndTruncate, TowardZero) {
    EXPECT_EQ(TruncateNumber(ClampNumber(-5.5f, -150, 150)), -5);
    EXPECT_EQ(TruncateNumber(ClampNumber(5.99f, -150, 150)), 5);
    // Clamping has to come before truncation, because converting an infinity to an integer is
    // undefined.
    EXPECT_EQ(ClampNumber(std::numeric_limits<float>::infinity(), 1, 9999), 9999.0f);
    EXPECT_EQ(ClampNumber(-std::numeric_limits<float>::infinity(), 1, 9999), 1.0f);
}

TEST(ParseWholeNumber, SignedDecimalOnly) {
    EXPECT_EQ(ParseWholeNumber("12345"), 12345);
    EXPECT_EQ(ParseWholeNumber(" -7 "), -7);
    EXPECT_EQ(ParseWholeNumber("+99999"), 99999);
    EXPECT_EQ(ParseWholeNumber("0"), 0);
    // A value too large for the result is refused here, where ConvertNumber would clamp it.
    for (const char* bad : {"", " ", "-", "1,5", "1.5", "1e3", "0x10", "12a", "1 2", "99999999999999999999"})
        EXPECT_EQ(ParseWholeNumber(bad), std::nullopt) << bad;
}

} // namespace
