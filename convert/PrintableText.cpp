#include "convert/PrintableText.h"

#include <cstdint>

namespace {

void AppendCode(std::string& out, uint8_t byte) {
    constexpr char Digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += Digits[byte >> 4];
    out += Digits[byte & 15];
}

// Length of the valid UTF-8 sequence at the start of `text` (shortest form, no surrogates, at most
// U+10FFFF), or 0 when it is not one; `codePoint` receives its value.
size_t SequenceLength(std::string_view text, char32_t& codePoint) {
    const auto lead = static_cast<uint8_t>(text[0]);
    size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80) return codePoint = lead, 1;
    if ((lead & 0xE0) == 0xC0)
        length = 2, value = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, value = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, value = lead & 0x07, least = 0x10000;
    else
        return 0;
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        value = value << 6 | (next & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

} // namespace

std::string PrintableText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t codePoint = 0;
        const size_t length = SequenceLength(utf8, codePoint);
        if (length == 0) {
            AppendCode(out, static_cast<uint8_t>(utf8[0]));
            utf8.remove_prefix(1);
            continue;
        }
        if (codePoint < 0x20 || codePoint == 0x7F) {
            AppendCode(out, static_cast<uint8_t>(codePoint));
        } else if (codePoint >= 0x80 && codePoint <= 0x9F) {
            // C1 controls (CSI among them) act like ESC sequences on many terminals.
            for (size_t i = 0; i < length; ++i)
                AppendCode(out, static_cast<uint8_t>(utf8[i]));
        } else {
            out.append(utf8.substr(0, length));
        }
        utf8.remove_prefix(length);
    }
    return out;
}
