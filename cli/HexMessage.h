// Reading configuration messages written as hexadecimal text, one message per line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

inline constexpr size_t HexMessageSize = 41; // DataUSB_t
inline constexpr size_t HexReportSize = 42;  // the feature report: report id 0, then the message

// What one line of text holds.
struct HexBlankLine {};
struct HexBadLine {
    std::string reason;
};
using HexMessageBytes = std::array<uint8_t, HexMessageSize>;
using HexLine = std::variant<HexBlankLine, HexBadLine, HexMessageBytes>;

// Bytes are pairs of hexadecimal digits; blanks (space, tab, CR) may stand between bytes or groups
// of bytes, never inside one byte. A line of only blanks is blank. 42 bytes are taken as a feature
// report and must start with report id 0.
HexLine ParseHexMessageLine(std::string_view line);
