/*
 * Turns one line of hexadecimal text into a message of fixed size, or into the reason why it is
 * not one. The line is split at blanks into groups; a group is checked in full before its digit
 * pairs become bytes. The total count then decides between a blank line, a bare message and a
 * report. Columns in the reasons count from 1.
 */
#include "cli/HexMessage.h"

#include <vector>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

HexLine ParseHexMessageLine(std::string_view line) {
    std::vector<uint8_t> bytes;
    size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        const size_t groupStart = i;
        while (i < line.size() && !IsBlank(line[i])) {
            if (HexDigit(line[i]) < 0)
                return HexBadLine{"not a hexadecimal digit at column " + std::to_string(i + 1)};
            ++i;
        }
        // Each group must hold whole bytes by itself: "0 1" is refused at column 1 and not read as
        // 01.
        if ((i - groupStart) % 2 != 0)
            return HexBadLine{"odd number of hexadecimal digits in the group at column " +
                              std::to_string(groupStart + 1)};
        // The checks above guarantee an even group of valid digits, so k + 1 stays inside it. "1F"
        // gives 1 * 16 + 15 = 31.
        for (size_t k = groupStart; k < i; k += 2) {
            // Stop early: a line far too long is refused without holding all of it.
            if (bytes.size() == HexReportSize)
                return HexBadLine{"more than " + std::to_string(HexReportSize) + " bytes"};
            bytes.push_back(static_cast<uint8_t>(HexDigit(line[k]) * 16 + HexDigit(line[k + 1])));
        }
    }
    if (bytes.empty()) return HexBlankLine{};
    size_t skip = 0;
    if (bytes.size() == HexReportSize) {
        if (bytes[0] != 0) return HexBadLine{"42 bytes, but the first (the report id) is not 0"};
        skip = 1;
    } else if (bytes.size() != HexMessageSize) {
        return HexBadLine{std::to_string(bytes.size()) +
                          " bytes; a message has 41, or 42 with report id 0 first"};
    }
    HexMessageBytes message{};
    for (size_t k = 0; k < HexMessageSize; ++k)
        message[k] = bytes[k + skip];
    return message;
}
