// Code page 1251 (Windows Cyrillic) to and from UTF-8, without any locale or Qt codec.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every byte becomes one character; 0x00..0x7F are ASCII. 0x98, the one byte without a character,
// becomes U+FFFD. Zero bytes are converted like any other byte: callers cut the text themselves.
std::string Cp1251ToUtf8(const uint8_t* bytes, size_t length);

// The text of a fixed-width field: the bytes before the first zero byte (at most `width`), decoded.
std::string Cp1251FieldToUtf8(const uint8_t* field, size_t width);

// The cp1251 bytes of a UTF-8 text; nullopt when the text is not valid UTF-8 or holds a character
// that code page 1251 cannot represent.
std::optional<std::vector<uint8_t>> Utf8ToCp1251(std::string_view utf8);

// As Utf8ToCp1251, but every character without a byte (and every byte of broken UTF-8) becomes "?".
std::vector<uint8_t> Utf8ToCp1251Lossy(std::string_view utf8);

// The Unicode code point of one cp1251 byte; U+FFFD for 0x98.
char32_t Cp1251ToCodePoint(uint8_t byte);

// The cp1251 byte of one code point, or nullopt when the code page has none.
std::optional<uint8_t> CodePointToCp1251(char32_t codePoint);
