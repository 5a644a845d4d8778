// The bounds of the record's fields as the window reader and the file loader apply them, named for the
// file layout and the window table; a field added later gives its bounds in its file-layout entry alone.
#pragma once

#include <cstdint>

// Inclusive bounds of a stored value, and the factor between the stored value and the number shown
// (10 for tenths; 1 for plain numbers and list codes).
struct Limit {
    int32_t min;
    int32_t max;
    int32_t scale = 1;

    constexpr bool contains(int64_t v) const { return v >= min && v <= max; }
    constexpr int64_t clamp(int64_t v) const { return v < min ? min : v > max ? max : v; }
};

namespace Limits {

namespace BTCH {
inline constexpr Limit coun{1, 8}; // position + 1
inline constexpr Limit chku{0, 8}; // 0..7 channel, 8 the item "K"
inline constexpr Limit chni{0, 8};
inline constexpr Limit chve{0, 8};
inline constexpr Limit chde{0, 8};
inline constexpr Limit cha{0, 7};            // cha1..cha4
inline constexpr int NameBytes = 6;          // nma1..nma4
inline constexpr uint8_t NameMinByte = 0x20; // lower bytes become blanks
} // namespace BTCH

namespace BFST {
inline constexpr Limit fstk{0, 1500, 10};
inline constexpr Limit fstc{0, 1500, 10};
inline constexpr Limit fstd{0, 1500, 10};
inline constexpr Limit fsdi{0, 3};
inline constexpr Limit fsti{1, 999};
inline constexpr Limit fsno{1, 8}; // position + 1
inline constexpr Limit fsui{1, 99};
inline constexpr Limit fsp1{1, 65000, 100};
inline constexpr Limit fsa{0, 1500, 10}; // fsa1..fsa4
} // namespace BFST

namespace BHEA {
inline constexpr Limit heux{300, 2500, 10};
inline constexpr Limit hedi{0, 3};
inline constexpr Limit hedu{1, 9}; // position + 1
inline constexpr Limit hevn{0, 2};
inline constexpr Limit hetu{1, 9}; // position + 1
inline constexpr Limit hete{10, 1000, 10};
inline constexpr Limit hepw{100, 9999};
inline constexpr Limit heno{0, 1};
inline constexpr Limit hemf{200, 2000, 1000};
inline constexpr Limit heof{-150, 150, 10};
} // namespace BHEA

namespace BDIS {
inline constexpr Limit dico{0, 9};
inline constexpr Limit dicu{0, 3};
} // namespace BDIS

namespace BOTx {
inline constexpr Limit otkf{0, 1};
inline constexpr Limit otst{0, 900};
inline constexpr Limit otsm{0, 2};
inline constexpr Limit oper{1, 3600};
inline constexpr Limit obes{1, 1000, 10};
inline constexpr Limit omis{1, 1000, 10}; // and omis <= obes
inline constexpr Limit odos{0, 500, 10};
inline constexpr Limit osrv{0, 100};
inline constexpr Limit ocvn{0, 1};
inline constexpr Limit ospc{0, 350, 10}; // and ospc > ostc
inline constexpr Limit ostc{0, 350, 10};
inline constexpr Limit ospd{0, 350, 10}; // and ospd > ostd
inline constexpr Limit ostd{0, 350, 10};
inline constexpr Limit omeo{0, 5};
inline constexpr Limit opct{1, 9999};
inline constexpr Limit optm{1, 9999};
inline constexpr Limit optk{1, 1250, 10};
inline constexpr Limit opcg{1, 1250, 10};
inline constexpr Limit opdi{1, 3};
inline constexpr Limit opsd{8, 99};
inline constexpr Limit onva{0, 9};
inline constexpr Limit onvo{0, 9}; // 0 whenever onva is 0
inline constexpr Limit oton{1, 1250, 10};
inline constexpr Limit otof{1, 1250, 10}; // forced to oton - 1 when not below oton
inline constexpr Limit ordo{0, 1};
} // namespace BOTx

namespace BDOx {
inline constexpr Limit doch{0, 7};
inline constexpr Limit doty{0, 1}; // bit 0 of the output-type list
inline constexpr Limit dooc{0, 1}; // bit 1 of the output-type list
inline constexpr Limit dost{0, 2};
inline constexpr Limit dotn{1, 1250, 10};
inline constexpr Limit dotf{1, 1250, 10}; // forced to dotn - 1 when not below dotn
} // namespace BDOx

namespace BDIx {
inline constexpr Limit dity{0, 1};
} // namespace BDIx

namespace BPER {
inline constexpr Limit pron{0, 1};
inline constexpr Limit prfc{1, 2000};
inline constexpr Limit prfp{1, 2000};
} // namespace BPER

namespace BPSK {
inline constexpr Limit pst1{0, 2};
inline constexpr Limit pshi{0, 65000, 100};
inline constexpr Limit pslo{0, 65000, 100};
inline constexpr Limit psot{-9, 9, 10};
inline constexpr Limit psfx{0, 2000, 100};
inline constexpr Limit psnk{0, 2};
} // namespace BPSK

namespace BPSA {
inline constexpr Limit psty{0, 1};
inline constexpr Limit pshi{0, 65000, 100};
inline constexpr Limit pslo{0, 65000, 100};
} // namespace BPSA

namespace BPID {
inline constexpr Limit pdso{0, 9};
inline constexpr uint32_t FirstAnalogSource = 8; // pdso 8, 9: Ain1, Ain2; below: T1..T8
inline constexpr Limit pdmd{0, 1};
inline constexpr Limit pdusTemperature{1, 1250, 10};
inline constexpr Limit pdusAnalog{0, 65000, 100};
inline constexpr Limit pdkp{0, 9999, 100};
inline constexpr Limit pdki{0, 9999, 100};
inline constexpr Limit pdkd{0, 9999, 100};
inline constexpr Limit pdpd{1, 90};
inline constexpr Limit pdmx{5, 100};
inline constexpr Limit pdmn{5, 100}; // forced below pdmx; pdmx - 1 below 5 gives pdmn 5, pdmx 6
inline constexpr Limit pdseTemperature{0, 999, 10};
inline constexpr Limit pdseAnalog{0, 999, 100};
} // namespace BPID

namespace BMQT {
inline constexpr int mqlwMaxChars = 13;
inline constexpr int mqpwMaxChars = 13;
inline constexpr int mqsrMaxChars = 28;
inline constexpr int mqlmMaxChars = 13;
inline constexpr int mqpmMaxChars = 13;
inline constexpr uint8_t TextMinByte = 0x20; // blank
inline constexpr uint8_t TextMaxByte = 0x7A; // "z"
inline constexpr Limit mqpt{0, 65535};
} // namespace BMQT

} // namespace Limits
