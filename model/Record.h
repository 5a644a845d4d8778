// The configuration record of one ЛИРВ controller, its defaults and the process-wide instance.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

inline constexpr int StageCount = 8;   // take-off stages BOT1..BOT8
inline constexpr int OutputCount = 2;  // discrete outputs BDO1, BDO2
inline constexpr int InputCount = 3;   // discrete inputs BDI1..BDI3
inline constexpr int ChannelCount = 8; // temperature channels, romx
inline constexpr int LevelCount = 8;   // heater levels, heux

inline constexpr int NameWidth = 6;    // nma1..nma4 in the file and the messages
inline constexpr int Text14Width = 14; // mqlw, mqpw, mqlm, mqpm
inline constexpr int Text30Width = 30; // mqsr

// Each section's struct is followed by its defaults, every field by name in the struct's order (the
// build warns of one left out). `SetDefaults` puts them in section by section, so a field's default is
// said here alone.

// Every channel starts with the placeholder identifier 280000000000001E.
inline constexpr uint64_t DefaultSensorId = 0x280000000000001EULL;

// Temperature channels.
struct BTCH_t {
    uint8_t chku; // channel of the still: 0..7 = channel 1..8, 8 = item "K"
    uint8_t chni; // column bottom
    uint8_t chve; // column top
    uint8_t chde; // reflux condenser
    uint8_t cha1; // additional places 1..4
    uint8_t cha2;
    uint8_t cha3;
    uint8_t cha4;
    // 6 cp1251 characters, blank-padded, then a zero byte: "Радиат", "Улица ", "Водавх", "Спирт "
    uint8_t nma1[NameWidth + 1];
    uint8_t nma2[NameWidth + 1];
    uint8_t nma3[NameWidth + 1];
    uint8_t nma4[NameWidth + 1];
    uint8_t coun; // channels in use, 1..8
    // 1-Wire ROM codes, CRC byte in the low byte
    uint64_t romx[ChannelCount];
};
inline constexpr BTCH_t ChannelDefaults = {.chku = 3,
                                           .chni = 2,
                                           .chve = 1,
                                           .chde = 0,
                                           .cha1 = 4,
                                           .cha2 = 5,
                                           .cha3 = 6,
                                           .cha4 = 7,
                                           .nma1 = "\xD0\xE0\xE4\xE8\xE0\xF2",
                                           .nma2 = "\xD3\xEB\xE8\xF6\xE0 ",
                                           .nma3 = "\xC2\xEE\xE4\xE0\xE2\xF5",
                                           .nma4 = "\xD1\xEF\xE8\xF0\xF2 ",
                                           .coun = 1,
                                           .romx = {DefaultSensorId, DefaultSensorId, DefaultSensorId,
                                                    DefaultSensorId, DefaultSensorId, DefaultSensorId,
                                                    DefaultSensorId, DefaultSensorId}};

// Stop set-points.
struct BFST_t {
    uint16_t fstk; // 0.1 °C
    uint16_t fstc; // 0.1 °C
    uint16_t fstd; // 0.1 °C
    uint8_t fsdi;  // 0 = none, 1..3 = input
    uint16_t fsti; // hours
    uint8_t fsno;  // stage 1..8
    uint16_t fsui; // minutes
    uint16_t fsp1; // 0.01 kPa
    uint16_t fsa1; // 0.1 °C
    uint16_t fsa2;
    uint16_t fsa3;
    uint16_t fsa4;
};
inline constexpr BFST_t StopDefaults = {.fstk = 991,
                                        .fstc = 950,
                                        .fstd = 750,
                                        .fsdi = 3,
                                        .fsti = 72,
                                        .fsno = 5,
                                        .fsui = 1,
                                        .fsp1 = 650,
                                        .fsa1 = 1500,
                                        .fsa2 = 1500,
                                        .fsa3 = 1500,
                                        .fsa4 = 1500};

// Heater.
struct BHEA_t {
    uint16_t hete;             // 0.1 °C
    uint8_t hetu;              // level 1..8, 9 = "П"
    uint32_t hevn;             // 0 still, 1 column top, 2 column bottom
    uint8_t hedi;              // 0 = none, 1..3 = input
    uint8_t hedu;              // level 1..8, 9 = "П"
    uint16_t heux[LevelCount]; // tenths
    uint16_t hemf;             // thousandths
    int16_t heof;              // 0.1 V
    uint16_t hepw;             // W
    uint8_t heno;              // 0 off, 1 on
};
inline constexpr BHEA_t HeaterDefaults = {.hete = 740,
                                          .hetu = 7,
                                          .hevn = 1,
                                          .hedi = 0,
                                          .hedu = 5,
                                          .heux = {300, 500, 800, 1000, 1150, 1500, 1850, 2500},
                                          .hemf = 1085,
                                          .heof = 0,
                                          .hepw = 2000,
                                          .heno = 0};

// Display.
struct BDIS_t {
    uint8_t dico;  // colour scheme 0..9
    uint32_t dicu; // cursor type 0..3
};
inline constexpr BDIS_t DisplayDefaults = {.dico = 2, .dicu = 0};

// One take-off stage.
struct BOTx_t {
    uint16_t otkf; // speed follows still temperature, 0/1
    uint16_t osrv; // servo, %
    uint16_t oper; // period, s
    uint16_t obes; // 0.1 %
    uint16_t omis; // 0.1 %
    uint16_t odos; // 0.1 %
    uint16_t ocvn; // 0 column top, 1 column bottom
    uint16_t ospc; // 0.1 °C
    uint16_t ostc; // 0.1 °C
    uint16_t ospd; // 0.1 °C
    uint16_t ostd; // 0.1 °C
    uint32_t omeo; // end condition 0..5
    uint16_t optk; // 0.1 °C
    uint16_t opcg; // 0.1 °C
    uint16_t opct; // count
    uint16_t optm; // minutes
    uint8_t opdi;  // input number
    uint16_t otst; // minutes
    uint32_t otsm; // stabilisation mode 0..2
    uint16_t opsd; // %
    uint8_t onva;  // 0 none, 1..8, 9 = "П"
    uint8_t onvo;  // 0 none, 1..8, 9 = empty item
    uint16_t oton; // 0.1 °C
    uint16_t otof; // 0.1 °C
    uint8_t ordo;  // take-off through output 1; SetDefaults leaves it alone
};
inline constexpr BOTx_t StageDefaults = {.otkf = 0,
                                         .osrv = 55,
                                         .oper = 0, // 10 + the stage's number, given by SetDefaults
                                         .obes = 500,
                                         .omis = 50,
                                         .odos = 10,
                                         .ocvn = 1,
                                         .ospc = 3,
                                         .ostc = 1,
                                         .ospd = 3,
                                         .ostd = 1,
                                         .omeo = 1,
                                         .optk = 921,
                                         .opcg = 965,
                                         .opct = 200,
                                         .optm = 60,
                                         .opdi = 1,
                                         .otst = 0,
                                         .otsm = 0,
                                         .opsd = 8,
                                         .onva = 0,
                                         .onvo = 0,
                                         .oton = 400,
                                         .otof = 300,
                                         .ordo = 0}; // SetDefaults leaves ordo as it was

// One discrete output.
struct BDOx_t {
    uint16_t doch; // channel 0..7
    uint16_t dotn; // 0.1 °C
    uint16_t dotf; // 0.1 °C
    uint16_t doty; // 0 normally open, 1 normally closed
    uint32_t dost; // state without heating 0..2
    uint16_t dooc; // 1 for the "о" variants
};
// doch, dotn and dotf differ between the two outputs: SetDefaults gives them.
inline constexpr BDOx_t OutputDefaults = {.doch = 0, .dotn = 0, .dotf = 0, .doty = 0, .dost = 1, .dooc = 0};

// Peristaltic pump.
struct BPER_t {
    uint8_t pron;
    uint16_t prfc; // Hz
    uint16_t prfp; // Hz
};
inline constexpr BPER_t PumpDefaults = {.pron = 0, .prfc = 150, .prfp = 250};

// One discrete input.
struct BDIx_t {
    uint8_t dity; // 0 normally open, 1 normally closed
};
inline constexpr BDIx_t InputDefaults = {.dity = 0};

// Pressure sensor of the still.
struct BPSK_t {
    uint32_t pst1; // 0 none, 1 measured, 2 fixed
    uint16_t pshi; // 0.01 kPa
    uint16_t pslo; // 0.01 kPa
    uint32_t psnk; // 0..2
    int8_t psot;   // 0.1 °C
    uint16_t psfx; // 0.01 kPa
};
inline constexpr BPSK_t StillPressureDefaults = {
    .pst1 = 0, .pshi = 689, .pslo = 47, .psnk = 0, .psot = 0, .psfx = 400};

// Additional pressure sensor.
struct BPSA_t {
    uint8_t psty;
    uint16_t pshi; // 0.01 kPa
    uint16_t pslo; // 0.01 kPa
};
inline constexpr BPSA_t ExtraPressureDefaults = {.psty = 0, .pshi = 689, .pslo = 47};

// PID regulator.
struct BPID_t {
    uint32_t pdso; // 0..7 = T1..T8, 8 = Ain1, 9 = Ain2
    uint16_t pdus; // 0.1 °C for T1..T8, hundredths for Ain1/Ain2
    uint16_t pdkp; // hundredths
    uint16_t pdki;
    uint16_t pdkd;
    uint16_t pdpd; // s
    uint8_t pdmx;  // %
    uint8_t pdmn;  // %
    uint16_t pdse; // same unit as pdus
    uint8_t pdmd;  // 0 angle, 1 voltage
};
inline constexpr BPID_t PidDefaults = {.pdso = 8,
                                       .pdus = 100,
                                       .pdkp = 9000,
                                       .pdki = 100,
                                       .pdkd = 2000,
                                       .pdpd = 1,
                                       .pdmx = 100,
                                       .pdmn = 5,
                                       .pdse = 4,
                                       .pdmd = 0};

// WiFi and MQTT; texts are cp1251 followed by zero bytes. SetDefaults leaves the section alone; a run
// starts with these placeholders, which the operator is expected to replace.
struct BMQT_t {
    uint8_t mqlw[Text14Width];
    uint8_t mqpw[Text14Width];
    uint8_t mqsr[Text30Width];
    uint16_t mqpt;
    uint8_t mqlm[Text14Width];
    uint8_t mqpm[Text14Width];
};
inline constexpr BMQT_t NetworkStartValues = {.mqlw = "login_wf",
                                              .mqpw = "wifi_pw",
                                              .mqsr = "mqtt.example",
                                              .mqpt = 12345,
                                              .mqlm = "login_mqtt",
                                              .mqpm = "change_me"};

struct DeviceConfig_t {
    BTCH_t BTCH;
    BFST_t BFST;
    BHEA_t BHEA;
    BDIS_t BDIS;
    BOTx_t BOTx[StageCount];
    BDOx_t BDOx[OutputCount];
    BPER_t BPER;
    BDIx_t BDIx[InputCount];
    BPSK_t BPSK;
    BPSA_t BPSA;
    BPID_t BPID;
    BMQT_t BMQT;
};

// The file, the messages and the tests read the record as raw bytes at fixed offsets.
static_assert(std::is_trivially_copyable_v<DeviceConfig_t> && std::is_standard_layout_v<DeviceConfig_t>);

// The record as it stands at program start: zero, but for the network start values.
DeviceConfig_t ProgramStartConfig();

// The one record of the run.
extern DeviceConfig_t DeviceConfig;

// Puts the defaults into every field but BMQT and ordo. The window resets its own stage list after it.
void SetDefaults(DeviceConfig_t& cfg);
void SetDefaults();
