#include "model/SensorId.h"

#include <gtest/gtest.h>

namespace {

TEST(SensorId, CrcTableFollowsThePolynomial) {
    const uint8_t start[16] = {0x00, 0x5E, 0xBC, 0xE2, 0x61, 0x3F, 0xDD, 0x83,
                               0xC2, 0x9C, 0x7E, 0x20, 0xA3, 0xFD, 0x1F, 0x41};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(SensorIdCrcTable[i], start[i]) << i;
    EXPECT_EQ(SensorIdCrcTable[255], 0x35);
}

TEST(SensorId, PlaceholderStoresAsLittleEndianBytes) {
    uint64_t rom = 0;
    ASSERT_TRUE(SensorIdFromText("280000000000001E", rom));
    EXPECT_EQ(rom, PlaceholderSensorIdValue);
    const uint8_t stored[8] = {0x1E, 0, 0, 0, 0, 0, 0, 0x28};
    EXPECT_TRUE(SensorIdValid(stored));
    EXPECT_EQ(SensorIdToText(stored), "280000000000001E");
}

TEST(SensorId, TextsThatAreAccepted) {
    // 10 family with a serial and its CRC; sixteen zeros (CRC of zeros is 0).
    struct Case {
        const char* text;
        uint64_t value;
    };
    const Case cases[] = {{"280000000000001E", 0x280000000000001EULL},
                          {"0000000000000000", 0},
                          {"1000080234AB2CCF", 0x1000080234AB2CCFULL},
                          {"28FF4C1D6116038F", 0x28FF4C1D6116038FULL}};
    for (const Case& c : cases) {
        uint64_t rom = 0x1111;
        EXPECT_TRUE(SensorIdFromText(c.text, rom)) << c.text;
        EXPECT_EQ(rom, c.value) << c.text;
        EXPECT_EQ(SensorIdToText(rom), c.text);
    }
}

TEST(SensorId, TextsThatAreRejectedLeaveTheDestination) {
    const char* texts[] = {
        "280000000000001e",  // lower case
        "280000000000001F",  // wrong CRC byte
        "28000000000001E",   // 15 characters
        "280000000000001E0", // 17 characters
        " 80000000000001E",  // leading blank
        "280000000000001 ",  // trailing blank
        "28000000-000001E",  // sign
        "28000000000G001E",  // not a digit
        "",
        "1000080234AB2CCE", // another family, CRC off by one
    };
    for (const char* t : texts) {
        uint64_t rom = 0x0123456789ABCDEFULL;
        EXPECT_FALSE(SensorIdFromText(t, rom)) << t;
        EXPECT_EQ(rom, 0x0123456789ABCDEFULL) << t;
    }
}

TEST(SensorId, CheckCoversEverySerialByte) {
    // Flipping any bit of bytes 1..7 must break the check: a checker that skipped a byte would pass.
    for (int byte = 1; byte < 8; ++byte)
        for (int bit = 0; bit < 8; ++bit) {
            const uint64_t broken = PlaceholderSensorIdValue ^ (uint64_t{1} << (8 * byte + bit));
            EXPECT_FALSE(SensorIdValid(broken)) << byte << ":" << bit;
        }
}

TEST(SensorId, TextIsZeroPadded) {
    const uint8_t stored[8] = {0x0F, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(SensorIdToText(stored), "000000000000000F");
    EXPECT_EQ(SensorIdToText(uint64_t{0}), "0000000000000000");
    EXPECT_EQ(SensorIdToText(~uint64_t{0}), "FFFFFFFFFFFFFFFF");
}

} // namespace
