/*
 * Checks the conversion between code page 1251 and UTF-8 in both directions, for single
 * characters, whole texts and zero-ended fields. Byte 0x98 is the exception throughout: it has no
 * character, so it decodes to U+FFFD and nothing encodes back to it. The strict Utf8ToCp1251 gives
 * no value for text it cannot convert, while the lossy form puts "?" in its place.
 */
#include "convert/Cp1251.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Cp1251, EveryMappedByteSurvivesTheRoundTrip) {
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98) continue;
        const uint8_t byte = static_cast<uint8_t>(b);
        const std::string utf8 = Cp1251ToUtf8(&byte, 1);
        const auto back = Utf8ToCp1251(utf8);
        ASSERT_TRUE(back.has_value()) << "byte " << b;
        ASSERT_EQ(back->size(), 1u) << "byte " << b;
        EXPECT_EQ((*back)[0], byte) << "byte " << b;
    }
}

TEST(Cp1251, MappedBytesHaveDistinctCharacters) {
    // Only the upper half is compared, each pair once. Two bytes with the same character could not
    // both survive the round trip.
    for (int a = 0x80; a < 256; ++a) {
        for (int b = a + 1; b < 256; ++b) {
            if (a == 0x98 || b == 0x98) continue;
            EXPECT_NE(Cp1251ToCodePoint(static_cast<uint8_t>(a)), Cp1251ToCodePoint(static_cast<uint8_t>(b)))
                << a << " " << b;
        }
    }
}

TEST(Cp1251, KnownCharacters) {
    struct Case {
        uint8_t byte;
        char32_t codePoint;
    };
    const Case cases[] = {{0x41, U'A'}, {0x80, U'Ђ'},   {0x88, U'€'}, {0x97, U'—'},
                          {0x99, U'™'}, {0xA0, 0x00A0}, {0xA8, U'Ё'}, {0xB8, U'ё'},
                          {0xB9, U'№'}, {0xC0, U'А'},   {0xDF, U'Я'}, {0xE0, U'а'},
                          {0xFF, U'я'}, {0xA5, U'Ґ'},   {0xB4, U'ґ'}, {0x00, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1251ToCodePoint(c.byte), c.codePoint) << int(c.byte);
        EXPECT_EQ(CodePointToCp1251(c.codePoint), c.byte) << int(c.byte);
    }
}

TEST(Cp1251, ByteWithoutCharacterBecomesReplacement) {
    const uint8_t bytes[] = {'a', 0x98, 'b'};
    EXPECT_EQ(Cp1251ToUtf8(bytes, 3), "a\xEF\xBF\xBD"
                                      "b");
    EXPECT_FALSE(Utf8ToCp1251("\xEF\xBF\xBD").has_value());
}

TEST(Cp1251, DecodesPlaceNames) {
    const uint8_t name[] = {0xD3, 0xEB, 0xE8, 0xF6, 0xE0, 0x20};
    EXPECT_EQ(Cp1251ToUtf8(name, 6), "Улица ");
    const auto back = Utf8ToCp1251("Улица ");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, std::vector<uint8_t>(name, name + 6));
}

TEST(Cp1251, FieldStopsAtFirstZeroByteOrWidth) {
    // The zero at index 2 ends the text, so "c" and "d" are ignored; without a zero the width is
    // the limit.
    const uint8_t field[] = {'a', 'b', 0, 'c', 'd'};
    EXPECT_EQ(Cp1251FieldToUtf8(field, 5), "ab");
    const uint8_t full[] = {'x', 'y', 'z'};
    EXPECT_EQ(Cp1251FieldToUtf8(full, 3), "xyz");
    EXPECT_EQ(Cp1251FieldToUtf8(full, 2), "xy");
}

TEST(Cp1251, RejectsCharactersWithoutByteAndBrokenUtf8) {
    // The first two are valid characters the code page does not have. The others are broken UTF-8:
    // a cut sequence, an overlong zero, an encoded surrogate, and a byte UTF-8 never uses.
    const char* texts[] = {"中", "ä", "\xC3", "\xC0\x80", "\xED\xA0\x80", "a\xFF"};
    for (const char* t : texts)
        EXPECT_FALSE(Utf8ToCp1251(t).has_value()) << t;
}

TEST(Cp1251, LossyPutsQuestionMarkPerMissingCharacter) {
    // "中" takes three bytes in UTF-8 but yields a single "?".
    EXPECT_EQ(Utf8ToCp1251Lossy("Я中z"), (std::vector<uint8_t>{0xDF, '?', 'z'}));
    EXPECT_EQ(Utf8ToCp1251Lossy("a\xC3"), (std::vector<uint8_t>{'a', '?'}));
    EXPECT_EQ(Utf8ToCp1251Lossy(""), std::vector<uint8_t>{});
}

} // namespace
