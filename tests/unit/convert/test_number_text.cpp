/*
 * Checks the integer, fixed-point and hexadecimal text of stored numbers. ScaledText takes an
 * integer and a number of decimals; TenthsText, HundredthsText and ThousandthsText do the same for
 * one, two and three decimals.
 */
#include "convert/NumberText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(NumberText, Integers) {
    EXPECT_EQ(IntegerText(72), "72");
    EXPECT_EQ(IntegerText(0), "0");
    EXPECT_EQ(IntegerText(-150), "-150");
    EXPECT_EQ(IntegerText(65535), "65535");
    // The magnitude of the smallest int64_t does not fit in int64_t, so negating it first would
    // overflow.
    EXPECT_EQ(IntegerText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

TEST(NumberText, ScaledValues) {
    struct Case {
        int64_t value;
        int decimals;
        const char* separator;
        const char* text;
    };
    // The fraction is padded with zeros, so 4 with two decimals is "0,04", and the sign stays when
    // the whole part is zero, as in "-0,5".
    const Case cases[] = {
        {991, 1, ",", "99,1"},
        {0, 1, ",", "0,0"},
        {-5, 1, ",", "-0,5"},
        {-150, 1, ",", "-15,0"},
        {-9, 1, ".", "-0.9"},
        {689, 2, ",", "6,89"},
        {4, 2, ",", "0,04"},
        {650, 2, ",", "6,50"},
        {65000, 2, ",", "650,00"},
        {1085, 3, ",", "1,085"},
        {5, 3, ".", "0.005"},
        {2000, 3, ",", "2,000"},
        {72, 0, ",", "72"},
        {-1, 2, ",", "-0,01"},
        {12345, 1, "\u066B",
         "1234\u066B"
         "5"},
        {4294967295LL, 2, ",", "42949672,95"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaledText(c.value, c.decimals, c.separator), c.text) << c.value << "/" << c.decimals;
    EXPECT_EQ(TenthsText(991, ","), "99,1");
    EXPECT_EQ(HundredthsText(100, ","), "1,00");
    EXPECT_EQ(ThousandthsText(200, "."), "0.200");
}

TEST(NumberText, Hex) {
    EXPECT_EQ(HexText(0x1E, 4), "001E");
    EXPECT_EQ(HexText(0, 1), "0");
    // The second argument is the least number of digits: 0 still gives all four.
    EXPECT_EQ(HexText(0xA077, 0), "A077");
    EXPECT_EQ(HexText(0x280000000000001EULL, 16), "280000000000001E");
}

} // namespace
