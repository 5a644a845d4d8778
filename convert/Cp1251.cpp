/*
 * Both directions meet at Unicode code points and share one table for the upper 128 bytes:
 * decoding indexes it, encoding searches it for the matching entry. Text coming in as UTF-8 is
 * split into code points first, and each is then looked up. The strict and the lossy encoder run
 * the same loop and differ only in what they do when a step yields nothing. Nothing is kept
 * between calls.
 */
#include "convert/Cp1251.h"

#include <array>

namespace {

// Fills the table's gap at 0x98. It is also a real code point that UTF-8 input may contain, so the
// encoder has to turn it away explicitly.
constexpr char32_t NoCharacter = 0xFFFD;

// Code points of the bytes 0x80..0xFF; 0x98 is unassigned.
constexpr std::array<char32_t, 128> HighHalf = {
    0x0402,      0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC,      0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    NoCharacter, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0,      0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401,      0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0,      0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451,      0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410,      0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418,      0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420,      0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428,      0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430,      0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438,      0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440,      0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448,      0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

// The lead byte carries the length mark and the top bits, each following byte six more. For
// 0x0410: 0xC0 | 0x10 gives D0, then 0x80 | 0x10 gives 90. The value is not checked for surrogates
// or range.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at text[pos]; advances pos. nullopt for a malformed sequence
// (overlong forms, surrogates and values above U+10FFFF included), pos then past its first byte.
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& pos) {
    // The caller must ensure pos < text.size(). Stepping past the lead byte before any check means
    // a failure still advances, so the callers' loops end.
    const auto lead = static_cast<uint8_t>(text[pos++]);
    if (lead < 0x80) return lead;
    int extra;
    char32_t cp;
    // The smallest value that needs this many bytes. C0 80 decodes to 0, below 0x80, and is
    // therefore refused as overlong.
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // pos is at most text.size() here, so the subtraction cannot wrap, and the loop below stays
    // inside the text.
    if (text.size() - pos < static_cast<size_t>(extra)) return std::nullopt;
    for (int i = 0; i < extra; ++i) {
        const auto next = static_cast<uint8_t>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    // Moved only on success; after a fault the next call starts at the byte following the lead.
    pos += extra;
    return cp;
}

} // namespace

char32_t Cp1251ToCodePoint(uint8_t byte) {
    return byte < 0x80 ? byte : HighHalf[byte - 0x80];
}

std::optional<uint8_t> CodePointToCp1251(char32_t codePoint) {
    if (codePoint < 0x80) return static_cast<uint8_t>(codePoint);
    // The Cyrillic block is contiguous: answer it without the search.
    if (codePoint >= 0x0410 && codePoint <= 0x044F) return static_cast<uint8_t>(codePoint - 0x0410 + 0xC0);
    // Without this test the search would find the filler and answer 0x98, so a decoded 0x98 does
    // not convert back.
    if (codePoint == NoCharacter) return std::nullopt;
    // The index is the distance from 0x80: 0x0401 stands at index 40, which gives 0xA8.
    for (size_t i = 0; i < HighHalf.size(); ++i)
        if (HighHalf[i] == codePoint) return static_cast<uint8_t>(0x80 + i);
    return std::nullopt;
}

std::string Cp1251ToUtf8(const uint8_t* bytes, size_t length) {
    std::string out;
    // Only an estimate: table characters from U+0800 up, such as 0x20AC, take three bytes, and the
    // string then grows by itself.
    out.reserve(length * 2);
    for (size_t i = 0; i < length; ++i)
        AppendUtf8(out, Cp1251ToCodePoint(bytes[i]));
    return out;
}

std::string Cp1251FieldToUtf8(const uint8_t* field, size_t width) {
    size_t length = 0;
    // The width is tested first, so a field filled to its end without a zero is not read beyond
    // it.
    while (length < width && field[length] != 0)
        ++length;
    return Cp1251ToUtf8(field, length);
}

std::optional<std::vector<uint8_t>> Utf8ToCp1251(std::string_view utf8) {
    std::vector<uint8_t> out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        const auto cp = NextCodePoint(utf8, pos);
        // All or nothing: one bad sequence or unmapped character discards the bytes converted so
        // far.
        if (!cp) return std::nullopt;
        const auto byte = CodePointToCp1251(*cp);
        if (!byte) return std::nullopt;
        out.push_back(*byte);
    }
    return out;
}

std::vector<uint8_t> Utf8ToCp1251Lossy(std::string_view utf8) {
    std::vector<uint8_t> out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        const auto cp = NextCodePoint(utf8, pos);
        // An unmapped character costs one "?", since its whole sequence was consumed. A cut-off E2
        // 82 gives two, because each byte fails on its own.
        const auto byte = cp ? CodePointToCp1251(*cp) : std::nullopt;
        out.push_back(byte ? *byte : static_cast<uint8_t>('?'));
    }
    return out;
}
