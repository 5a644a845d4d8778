/*
 * Checks the two steps that prepare a device record: ProgramStartConfig supplies the network start
 * values, and SetDefaults then fills in the other settings. SetDefaults must leave the network
 * fields and ordo untouched, so it can run on a record already in use without losing them.
 */
#include "model/Record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(SetDefaults, FillsTheTablesDefaults) {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    EXPECT_EQ(cfg.BTCH.coun, 1);
    EXPECT_EQ(cfg.BTCH.chku, 3);
    EXPECT_EQ(cfg.BTCH.chde, 0);
    for (uint64_t rom : cfg.BTCH.romx)
        EXPECT_EQ(rom, 0x280000000000001EULL);
    // SetDefaults writes only the six characters; the zero compared as the seventh byte is already
    // there from ProgramStartConfig.
    EXPECT_EQ(std::memcmp(cfg.BTCH.nma2, "\xD3\xEB\xE8\xF6\xE0 ", 7), 0); // "Улица " and its zero byte
    EXPECT_EQ(cfg.BFST.fstk, 991);
    EXPECT_EQ(cfg.BHEA.heux[7], 2500);
    EXPECT_EQ(cfg.BHEA.hemf, 1085);
    EXPECT_EQ(cfg.BDIS.dico, 2);
    for (int n = 1; n <= StageCount; ++n)
        EXPECT_EQ(cfg.BOTx[n - 1].oper, 10 + n);
    EXPECT_EQ(cfg.BDOx[1].dotn, 500);
    EXPECT_EQ(cfg.BDOx[1].doch, 1);
    EXPECT_EQ(cfg.BPID.pdso, 8u);
    EXPECT_EQ(cfg.BPSK.pshi, 689);
}

TEST(SetDefaults, LeavesNetworkAndOrdoAlone) {
    DeviceConfig_t cfg = ProgramStartConfig();
    cfg.BOTx[4].ordo = 1;
    // Differs from the start value 12345, so a reset to that value would be noticed.
    cfg.BMQT.mqpt = 1883;
    cfg.BMQT.mqsr[0] = 'x';
    SetDefaults(cfg);
    EXPECT_EQ(cfg.BOTx[4].ordo, 1);
    EXPECT_EQ(cfg.BOTx[0].ordo, 0);
    EXPECT_EQ(cfg.BMQT.mqpt, 1883);
    EXPECT_EQ(cfg.BMQT.mqsr[0], 'x');
}

TEST(SetDefaults, ProgramStartHoldsNetworkStartValues) {
    const DeviceConfig_t cfg = ProgramStartConfig();
    EXPECT_STREQ(reinterpret_cast<const char*>(cfg.BMQT.mqlw), "login_wf");
    EXPECT_STREQ(reinterpret_cast<const char*>(cfg.BMQT.mqlm), "login_mqtt");
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(cfg.BMQT.mqpw)), 7u);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(cfg.BMQT.mqsr)), 12u);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(cfg.BMQT.mqpm)), 9u);
    EXPECT_EQ(cfg.BMQT.mqpt, 12345);
    // Still zero here: the 991 expected above comes from SetDefaults.
    EXPECT_EQ(cfg.BFST.fstk, 0);
}

} // namespace
