/*
 * Converts sensor identifiers between text, bytes and a 64-bit number and checks their CRC.
 * Parsing builds the number, which is split into bytes and run through a table made at compile
 * time; the byte-array form of the text output goes back through the number.
 */
#include "model/SensorId.h"

namespace {

constexpr std::array<uint8_t, 256> MakeCrcTable() {
    std::array<uint8_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0x8C : crc >> 1;
        table[i] = static_cast<uint8_t>(crc);
    }
    return table;
}

constexpr std::array<uint8_t, 256> CrcTable = MakeCrcTable();
static_assert(CrcTable[1] == 0x5E && CrcTable[2] == 0xBC && CrcTable[15] == 0x41);

void ToBytes(uint64_t value, uint8_t bytes[8]) {
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t FromBytes(const uint8_t bytes[8]) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

} // namespace

const std::array<uint8_t, 256> SensorIdCrcTable = CrcTable;

bool SensorIdValid(const uint8_t bytes[8]) {
    uint8_t crc = 0;
    // The top byte enters first: 280000000000001E starts at table entry 0x28, then takes six zero
    // bytes and ends at 1E.
    for (int i = 7; i >= 1; --i)
        crc = CrcTable[crc ^ bytes[i]];
    return crc == bytes[0];
}

bool SensorIdValid(uint64_t romx) {
    uint8_t bytes[8];
    ToBytes(romx, bytes);
    return SensorIdValid(bytes);
}

bool SensorIdFromText(std::string_view text, uint64_t& destination) {
    // Sixteen digits of four bits fill the 64-bit value exactly, so the shifts below lose nothing.
    if (text.size() != 16) return false;
    uint64_t value = 0;
    for (const char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        value = (value << 4) | digit;
    }
    if (!SensorIdValid(value)) return false;
    destination = value;
    return true;
}

std::string SensorIdToText(const uint8_t bytes[8]) {
    return SensorIdToText(FromBytes(bytes));
}

std::string SensorIdToText(uint64_t romx) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text(16, '0');
    // Works from the last digit back, as the low four bits come off first.
    for (int i = 15; i >= 0; --i, romx >>= 4)
        text[static_cast<size_t>(i)] = Digits[romx & 0xF];
    return text;
}
