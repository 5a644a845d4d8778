// The configuration message as it travels to the controller: what the message builders fill and the
// HID transport writes, known to both without either knowing the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

inline constexpr std::size_t MessageSize = 41;
inline constexpr std::size_t ItemAreaSize = 36;
inline constexpr uint8_t MessageKindByte = 1; // byte 3 of every message

// One configuration message as it travels; numbers are little-endian, no padding.
struct DataUSB_t {
    uint8_t reserved;  // always 0
    uint8_t number[2]; // message number, low byte first
    uint8_t kind;      // always 1
    uint8_t group;
    uint8_t items[ItemAreaSize];
};
static_assert(sizeof(DataUSB_t) == MessageSize, "the controller takes exactly 41 bytes");
static_assert(std::is_trivially_copyable_v<DataUSB_t>, "messages are copied byte for byte into reports");
