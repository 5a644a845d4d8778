// 1-Wire ROM codes of the temperature sensors: text form, stored form and the CRC-8 check.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The Dallas/Maxim 1-Wire CRC-8 table (x^8 + x^5 + x^4 + 1, reflected 0x8C), built by the compiler.
extern const std::array<uint8_t, 256> SensorIdCrcTable;

// The identifier that replaces an invalid one: family 28, serial 0, CRC 1E.
inline constexpr uint64_t PlaceholderSensorIdValue = 0x280000000000001EULL;
inline constexpr std::string_view PlaceholderSensorIdText = "280000000000001E";

// True when the CRC of stored bytes 7..1 (family code first) equals stored byte 0.
bool SensorIdValid(const uint8_t bytes[8]);
bool SensorIdValid(uint64_t romx);

// Reads exactly 16 upper-case hexadecimal digits, most significant first, and checks the CRC.
// Only on success is `destination` written; otherwise it keeps its value.
bool SensorIdFromText(std::string_view text, uint64_t& destination);

// 16 upper-case hexadecimal digits with leading zeros; the CRC is not checked.
std::string SensorIdToText(const uint8_t bytes[8]);
std::string SensorIdToText(uint64_t romx);
