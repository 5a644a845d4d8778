#include "convert/PrintableText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PrintableText, ControlBytesBecomeCodesAndPrintableTextStays) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain", "plain"},
        {"Куб Царга", "Куб Царга"},                                // Cyrillic stays as it is
        {"\x1B[2J\x1B]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"}, // clear screen, window title
        {std::string("a\0b", 3), "a\\x00b"},
        {"\r\n\t", "\\x0D\\x0A\\x09"},
        {"\x7F", "\\x7F"},
        {"\xC2\x9B"
         "31m",
         "\\xC2\\x9B31m"},        // C1 CSI, as UTF-8
        {"\xC2\xA0", "\xC2\xA0"}, // U+00A0 is printable
        {"\xFF"
         "a",
         "\\xFFa"},                               // not UTF-8
        {"\xD0", "\\xD0"},                        // a sequence cut off
        {"\xC0\x80", "\\xC0\\x80"},               // overlong NUL
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},      // a surrogate in UTF-8
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}, // outside the basic plane
        {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},         // U+FFFD, what export writes for 0x98
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintableText(c.text), c.shown) << c.shown;
}

} // namespace
