#include "model/Record.h"

#include <cstring>

namespace {

// Named code only for what the section defaults cannot say: the fields that differ from one item of
// a numbered section to the next, and the bytes SetDefaults leaves alone.

void ResetChannels(BTCH_t& s) {
    // Only the six characters: the zero byte behind each name is never written.
    uint8_t* const names[] = {s.nma1, s.nma2, s.nma3, s.nma4};
    uint8_t behind[std::size(names)];
    for (size_t i = 0; i < std::size(names); ++i)
        behind[i] = names[i][NameWidth];
    s = ChannelDefaults;
    for (size_t i = 0; i < std::size(names); ++i)
        names[i][NameWidth] = behind[i];
}

void ResetStage(BOTx_t& s, int stageNumber) {
    const uint8_t ordo = s.ordo; // belongs to the operator and survives a reset
    s = StageDefaults;
    s.oper = static_cast<uint16_t>(10 + stageNumber);
    s.ordo = ordo;
}

void ResetOutput(BDOx_t& s, int outputIndex) {
    s = OutputDefaults;
    s.doch = static_cast<uint16_t>(outputIndex);
    s.dotn = outputIndex == 0 ? 400 : 500;
    s.dotf = outputIndex == 0 ? 300 : 400;
}

} // namespace

DeviceConfig_t ProgramStartConfig() {
    DeviceConfig_t cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.BMQT = NetworkStartValues;
    return cfg;
}

DeviceConfig_t DeviceConfig = ProgramStartConfig();

void SetDefaults(DeviceConfig_t& cfg) {
    ResetChannels(cfg.BTCH);
    cfg.BFST = StopDefaults;
    cfg.BHEA = HeaterDefaults;
    cfg.BDIS = DisplayDefaults;
    for (int n = 1; n <= StageCount; ++n)
        ResetStage(cfg.BOTx[n - 1], n);
    for (int i = 0; i < OutputCount; ++i)
        ResetOutput(cfg.BDOx[i], i);
    cfg.BPER = PumpDefaults;
    for (BDIx_t& input : cfg.BDIx)
        input = InputDefaults;
    cfg.BPSK = StillPressureDefaults;
    cfg.BPSA = ExtraPressureDefaults;
    cfg.BPID = PidDefaults;
}

void SetDefaults() {
    SetDefaults(DeviceConfig);
}
