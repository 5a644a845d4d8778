#include "file/LoadBack.h"
#include "file/Loader.h"
#include "file/Writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

DeviceConfig_t Defaults() {
    DeviceConfig_t cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg = ProgramStartConfig();
    SetDefaults(cfg);
    return cfg;
}

// Independently of the check: the file written from `cfg`, opened by the searching loader in a
// program that holds other values everywhere, gives every field of `cfg` (names: their six bytes).
bool OpensAsItIs(const DeviceConfig_t& cfg) {
    const std::vector<uint8_t> file = ConfigFileBytes(cfg);
    DeviceConfig_t opened;
    std::memset(&opened, 0xA5, sizeof opened);
    ParseBySearch(file.data(), file.size(), opened);
    for (const EntryInstance& e : FileLayout().entries) {
        const size_t bytes = e.entry->kind == FieldKind::Name ? e.entry->width : e.entry->size;
        if (std::memcmp(FieldAddress(cfg, e), FieldAddress(opened, e), bytes) != 0) return false;
    }
    return true;
}

TEST(LoadBack, RecordThatLoadsBackGivesTheWriterBytes) {
    DeviceConfig_t cfg = Defaults();
    cfg.BOTx[2].oper = 0x5B; // a "[" byte in a number spells no tag
    cfg.BFST.fsa1 = 0x055B;
    std::memcpy(cfg.BMQT.mqlw, "net]x", 5);
    // A tag of an entry that the loader found before it: the file still opens the same.
    std::memcpy(cfg.BMQT.mqlm, "a[mqpw]zz", 9);
    const LoadBackResult result = FileBytesThatLoadBack(cfg);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.field, nullptr);
    EXPECT_EQ(result.changed, nullptr);
    EXPECT_EQ(result.bytes, ConfigFileBytes(cfg));
    EXPECT_EQ(result.bytes.size(), ConfigFileSize);
    EXPECT_EQ(LoadBackRefusal(result), "");
    EXPECT_TRUE(OpensAsItIs(cfg));
}

// Values that would make the written file open with other values.
TEST(LoadBack, ValuesThatDoNotLoadBackAreRefusedNamingTheField) {
    const struct {
        const char* what;
        std::function<void(DeviceConfig_t&)> change;
        const char* field;
        const char* tag; // "" when the value holds none
    } cases[] = {
        {"place name [BOT6]", [](DeviceConfig_t& c) { std::memcpy(c.BTCH.nma1, "[BOT6]", 6); }, "BTCH nma1",
         "[BOT6]"},
        {"WiFi name a[mqpw]zz", [](DeviceConfig_t& c) { std::memcpy(c.BMQT.mqlw, "a[mqpw]zz", 9); },
         "BMQT mqlw", "[mqpw]"},
        {"MQTT login a[mqpm]zz", [](DeviceConfig_t& c) { std::memcpy(c.BMQT.mqlm, "a[mqpm]zz", 9); },
         "BMQT mqlm", "[mqpm]"},
        {"server [/BMQT]", [](DeviceConfig_t& c) { std::memcpy(c.BMQT.mqsr, "[/BMQT]", 7); }, "BMQT mqsr",
         "[/BMQT]"},
        // 5D36544F425B2860: its CRC is right, and its bytes, CRC first, end in "[BOT6]".
        {"sensor identifier", [](DeviceConfig_t& c) { c.BTCH.romx[0] = 0x5D36544F425B2860ULL; }, "BTCH rom1",
         "[BOT6]"},
        {"identifier of channel 5", [](DeviceConfig_t& c) { c.BTCH.romx[4] = 0x5D36544F425B2860ULL; },
         "BTCH rom5", "[BOT6]"},
        {"a list without a selection (-1)", [](DeviceConfig_t& c) { c.BHEA.heno = 0xFF; }, "BHEA heno", ""},
        {"a code wider than its file byte", [](DeviceConfig_t& c) { c.BPID.pdso = 0x108; }, "BPID pdso", ""},
        {"minimum power not below the maximum",
         [](DeviceConfig_t& c) {
             c.BPID.pdmx = 40;
             c.BPID.pdmn = 40;
         },
         "BPID pdmn", ""},
        {"a control byte in a name", [](DeviceConfig_t& c) { c.BTCH.nma3[2] = 0x07; }, "BTCH nma3", ""},
    };
    for (const auto& c : cases) {
        DeviceConfig_t cfg = Defaults();
        c.change(cfg);
        const LoadBackResult result = FileBytesThatLoadBack(cfg);
        ASSERT_FALSE(result.ok()) << c.what;
        EXPECT_TRUE(result.bytes.empty()) << c.what;
        EXPECT_EQ(EntryLabel(*result.field), c.field) << c.what;
        EXPECT_EQ(result.tag, c.tag) << c.what;
        ASSERT_NE(result.changed, nullptr) << c.what;
        const std::string refusal = LoadBackRefusal(result);
        EXPECT_EQ(refusal.rfind(c.field, 0), 0u) << refusal;
        if (*c.tag) {
            EXPECT_NE(refusal.find(std::string("\"") + c.tag + "\""), std::string::npos) << refusal;
        }

        EXPECT_FALSE(OpensAsItIs(cfg)) << c.what;
    }
}

TEST(LoadBack, TheTagInAPlaceNameChangesAStageAsSeen) {
    DeviceConfig_t cfg = Defaults();
    std::memcpy(cfg.BTCH.nma1, "[BOT6]", 6);
    const LoadBackResult result = FileBytesThatLoadBack(cfg);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(EntryLabel(*result.changed).substr(0, 4), "BOT6");
    // Appended: optimising GCC 12 warns falsely (-Wrestrict) on "literal" + std::string&&.
    const std::string among = std::string("(").append(EntryLabel(*result.changed)).append(" among them)");
    EXPECT_NE(LoadBackRefusal(result).find(among), std::string::npos);
}

} // namespace
