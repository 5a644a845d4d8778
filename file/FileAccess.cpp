/*
 * Makes byte strings fit to show in a message: the text is walked one UTF-8 sequence at a time,
 * well-formed ones are copied, and control characters and malformed bytes become \xNN; a path's
 * shown name comes from this.
 */
#include "file/FileAccess.h"

#include <cstdio>

size_t Utf8SequenceLength(std::string_view bytes, size_t at) {
    // Past the end this gives 0, so a sequence cut short, such as E2 82 at the end, is refused
    // without reading beyond the view.
    const auto byte = [&](size_t i) {
        return at + i < bytes.size() ? static_cast<uint8_t>(bytes[at + i]) : 0;
    };
    const auto continuation = [&](size_t i, uint8_t low = 0x80, uint8_t high = 0xBF) {
        const uint8_t b = byte(i);
        return at + i < bytes.size() && b >= low && b <= high;
    };
    const uint8_t lead = byte(0);
    if (at >= bytes.size()) return 0;
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms of ASCII, so they fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // no overlong forms, no surrogates
        const uint8_t low = lead == 0xE0 ? 0xA0 : 0x80;
        const uint8_t high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // nothing above U+10FFFF
        const uint8_t low = lead == 0xF0 ? 0x90 : 0x80;
        const uint8_t high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

std::string EscapeForDisplay(std::string_view bytes) {
    std::string shown;
    // Only a starting size: each escaped byte grows to four characters.
    shown.reserve(bytes.size());
    const auto escape = [&](uint8_t b) {
        char code[5];
        std::snprintf(code, sizeof code, "\\x%02X", b);
        shown += code;
    };
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = Utf8SequenceLength(bytes, i);
        const auto lead = static_cast<uint8_t>(bytes[i]);
        // U+0080 ... U+009F are C2 80 ... C2 9F: terminal controls as much as ESC is
        const bool control = length == 1
                                 ? (lead < 0x20 || lead == 0x7F)
                                 : length == 2 && lead == 0xC2 && static_cast<uint8_t>(bytes[i + 1]) < 0xA0;
        if (length == 0 || control) {
            // A malformed byte is skipped alone, so decoding resumes right after it: E2 41 gives
            // \xE2A. A control goes whole: C2 85 gives \xC2\x85.
            const size_t end = length == 0 ? i + 1 : i + length;
            for (; i < end; ++i)
                escape(static_cast<uint8_t>(bytes[i]));
            continue;
        }
        shown.append(bytes.substr(i, length));
        i += length;
    }
    return shown;
}

std::string FilePath::display() const {
    return EscapeForDisplay(native_);
}
