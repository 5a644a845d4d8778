/*
 * Gives a configuration record its starting values in two independent parts. ProgramStartConfig
 * zeroes a record and fills in just the BMQT texts and port, and the global DeviceConfig is built
 * from its result. SetDefaults goes through the other sections with a helper or a loop for each
 * and leaves BMQT as it finds it. The helpers assign field by field, so a byte they do not name
 * keeps its earlier value.
 */
#include "model/Def_global.h"

#include <cstring>

namespace {

// cp1251 bytes of the default place names: "Радиат", "Улица ", "Водавх", "Спирт ".
constexpr uint8_t DefaultName1[NameWidth] = {0xD0, 0xE0, 0xE4, 0xE8, 0xE0, 0xF2};
constexpr uint8_t DefaultName2[NameWidth] = {0xD3, 0xEB, 0xE8, 0xF6, 0xE0, 0x20};
constexpr uint8_t DefaultName3[NameWidth] = {0xC2, 0xEE, 0xE4, 0xE0, 0xE2, 0xF5};
constexpr uint8_t DefaultName4[NameWidth] = {0xD1, 0xEF, 0xE8, 0xF0, 0xF2, 0x20};

constexpr uint64_t PlaceholderSensorId = 0x280000000000001EULL;

// Zeroing the whole field first leaves zeros behind a short text, since strlen leaves the
// terminator out of the copy. The length is not checked: a text must be shorter than N for a
// closing zero to remain.
template <size_t N> void PutText(uint8_t (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, std::strlen(text));
}

void ChannelDefaults(BTCH_t& s) {
    s.coun = 1;
    s.chde = 0;
    s.chve = 1;
    s.chni = 2;
    s.chku = 3;
    for (uint64_t& rom : s.romx)
        rom = PlaceholderSensorId;
    s.cha1 = 4;
    s.cha2 = 5;
    s.cha3 = 6;
    s.cha4 = 7;
    // Only the six characters: the zero byte behind each name is never written.
    std::memcpy(s.nma1, DefaultName1, NameWidth);
    std::memcpy(s.nma2, DefaultName2, NameWidth);
    std::memcpy(s.nma3, DefaultName3, NameWidth);
    std::memcpy(s.nma4, DefaultName4, NameWidth);
}

void StopDefaults(BFST_t& s) {
    s.fstk = 991;
    s.fstc = 950;
    s.fstd = 750;
    s.fsdi = 3;
    s.fsti = 72;
    s.fsno = 5;
    s.fsui = 1;
    s.fsp1 = 650;
    s.fsa1 = s.fsa2 = s.fsa3 = s.fsa4 = 1500;
}

void HeaterDefaults(BHEA_t& s) {
    s.hete = 740;
    s.hetu = 7;
    s.hevn = 1;
    s.hedi = 0;
    s.hedu = 5;
    constexpr uint16_t levels[LevelCount] = {300, 500, 800, 1000, 1150, 1500, 1850, 2500};
    std::memcpy(s.heux, levels, sizeof levels);
    s.hemf = 1085;
    s.heof = 0;
    s.hepw = 2000;
    s.heno = 0;
}

void DisplayDefaults(BDIS_t& s) {
    s.dico = 2;
    s.dicu = 0;
}

void StageDefaults(BOTx_t& s, int stageNumber) {
    s.otkf = 0;
    s.osrv = 55;
    s.oper = static_cast<uint16_t>(10 + stageNumber);
    s.obes = 500;
    s.omis = 50;
    s.odos = 10;
    s.ocvn = 1;
    s.ospc = 3;
    s.ostc = 1;
    s.ospd = 3;
    s.ostd = 1;
    s.omeo = 1;
    s.optk = 921;
    s.opcg = 965;
    s.opct = 200;
    s.optm = 60;
    s.opdi = 1;
    s.otst = 0;
    s.otsm = 0;
    s.opsd = 8;
    s.onva = 0;
    s.onvo = 0;
    s.oton = 400;
    s.otof = 300;
    // ordo belongs to the operator and survives a reset
}

void OutputDefaults(BDOx_t& s, int outputIndex) {
    s.doch = static_cast<uint16_t>(outputIndex);
    // The first output gets 40.0 and 30.0 °C, the others 50.0 and 40.0, which keeps dotf below
    // dotn as Limits requires.
    s.dotn = outputIndex == 0 ? 400 : 500;
    s.dotf = outputIndex == 0 ? 300 : 400;
    s.doty = 0;
    s.dost = 1;
    s.dooc = 0;
}

void PumpDefaults(BPER_t& s) {
    s.pron = 0;
    s.prfc = 150;
    s.prfp = 250;
}

void StillPressureDefaults(BPSK_t& s) {
    s.pst1 = 0;
    s.pshi = 689;
    s.pslo = 47;
    s.psnk = 0;
    s.psot = 0;
    s.psfx = 400;
}

void ExtraPressureDefaults(BPSA_t& s) {
    s.psty = 0;
    s.pshi = 689;
    s.pslo = 47;
}

void PidDefaults(BPID_t& s) {
    // Source 8 is an analog input, so pdus and pdse count in hundredths: 100 means 1.00 and 4
    // means 0.04.
    s.pdso = 8;
    s.pdus = 100;
    s.pdkp = 9000;
    s.pdki = 100;
    s.pdkd = 2000;
    s.pdpd = 1;
    s.pdmx = 100;
    s.pdmn = 5;
    s.pdse = 4;
    s.pdmd = 0;
}

} // namespace

DeviceConfig_t ProgramStartConfig() {
    DeviceConfig_t cfg;
    // Clears the padding between fields too, which assignments would leave undefined in a record
    // read as raw bytes.
    std::memset(&cfg, 0, sizeof cfg);
    // Placeholders the operator is expected to replace; none of them is a real credential.
    PutText(cfg.BMQT.mqlw, "login_wf");
    PutText(cfg.BMQT.mqpw, "wifi_pw");
    PutText(cfg.BMQT.mqsr, "mqtt.example");
    cfg.BMQT.mqpt = 12345;
    PutText(cfg.BMQT.mqlm, "login_mqtt");
    PutText(cfg.BMQT.mqpm, "change_me");
    return cfg;
}

// Set by an ordinary function call, so a static initialiser in another file cannot count on
// finding it filled.
DeviceConfig_t DeviceConfig = ProgramStartConfig();

void SetDefaults(DeviceConfig_t& cfg) {
    ChannelDefaults(cfg.BTCH);
    StopDefaults(cfg.BFST);
    HeaterDefaults(cfg.BHEA);
    DisplayDefaults(cfg.BDIS);
    // Stages count from 1, so BOTx[0] gets oper 11; outputs below count from 0.
    for (int n = 1; n <= StageCount; ++n)
        StageDefaults(cfg.BOTx[n - 1], n);
    for (int i = 0; i < OutputCount; ++i)
        OutputDefaults(cfg.BDOx[i], i);
    PumpDefaults(cfg.BPER);
    for (BDIx_t& input : cfg.BDIx)
        input.dity = 0;
    StillPressureDefaults(cfg.BPSK);
    ExtraPressureDefaults(cfg.BPSA);
    PidDefaults(cfg.BPID);
}

void SetDefaults() {
    SetDefaults(DeviceConfig);
}
