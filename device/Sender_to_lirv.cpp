/*
 * Turns the configuration record into numbered 41-byte messages and hands them one at a time to a
 * sink. Constant tables say which record fields each message carries, and one builder walks those
 * tables, so a change of layout is a change of table rather than of code. A send expands its scope
 * into a list of planned messages, builds each into the shared DataUSB buffer and offers it before
 * the next overwrites it. Both DataUSB and MessageNumber are plain globals without locking, so
 * building and sending belong to one thread at a time.
 */
#include "device/Sender_to_lirv.h"

#include "device/Usb_trans.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

// Holds the number last handed out, not the next one. It keeps counting from one send to the next
// when callers pass it as the counter.
uint16_t MessageNumber = 1;
// Every reference returned by a Build function points here, so an earlier result shows the newer
// message once another is built. Copy it if both are needed.
DataUSB_t DataUSB{};

// Changes the caller's counter in place. The uint16_t wraps from 65535 to 0 by itself, and the
// test then moves it on to 1, so 0 never goes out as a message number.
uint16_t AdvanceMessageNumber(uint16_t& number) {
    ++number;
    if (number == 0)
        number = 1;
    return number;
}

namespace {

struct FieldName {
    std::string_view section;
    std::string_view tag;
};

// Tags alone are not unique: pshi and pslo exist in both BPSK and BPSA, which is why those
// enumerators carry the section as a suffix. The switch has no default, so a compiler that checks
// enum switches can point out a field added to Field but not here; such a field gets two empty
// strings.
constexpr FieldName FieldNameOf(Field f) {
    switch (f) {
    case Field::coun: return {"BTCH", "coun"};
    case Field::chku: return {"BTCH", "chku"};
    case Field::chni: return {"BTCH", "chni"};
    case Field::chve: return {"BTCH", "chve"};
    case Field::chde: return {"BTCH", "chde"};
    case Field::cha1: return {"BTCH", "cha1"};
    case Field::cha2: return {"BTCH", "cha2"};
    case Field::cha3: return {"BTCH", "cha3"};
    case Field::cha4: return {"BTCH", "cha4"};
    case Field::romx: return {"BTCH", "romx"};
    case Field::nma1: return {"BTCH", "nma1"};
    case Field::nma2: return {"BTCH", "nma2"};
    case Field::nma3: return {"BTCH", "nma3"};
    case Field::nma4: return {"BTCH", "nma4"};
    case Field::fstk: return {"BFST", "fstk"};
    case Field::fstc: return {"BFST", "fstc"};
    case Field::fstd: return {"BFST", "fstd"};
    case Field::fsdi: return {"BFST", "fsdi"};
    case Field::fsti: return {"BFST", "fsti"};
    case Field::fsno: return {"BFST", "fsno"};
    case Field::fsui: return {"BFST", "fsui"};
    case Field::fsp1: return {"BFST", "fsp1"};
    case Field::fsa1: return {"BFST", "fsa1"};
    case Field::fsa2: return {"BFST", "fsa2"};
    case Field::fsa3: return {"BFST", "fsa3"};
    case Field::fsa4: return {"BFST", "fsa4"};
    case Field::hedi: return {"BHEA", "hedi"};
    case Field::hedu: return {"BHEA", "hedu"};
    case Field::hevn: return {"BHEA", "hevn"};
    case Field::hetu: return {"BHEA", "hetu"};
    case Field::hete: return {"BHEA", "hete"};
    case Field::hepw: return {"BHEA", "hepw"};
    case Field::heno: return {"BHEA", "heno"};
    case Field::heux: return {"BHEA", "heux"};
    case Field::hemf: return {"BHEA", "hemf"};
    case Field::heof: return {"BHEA", "heof"};
    case Field::dico: return {"BDIS", "dico"};
    case Field::dicu: return {"BDIS", "dicu"};
    case Field::otkf: return {"BOTx", "otkf"};
    case Field::otst: return {"BOTx", "otst"};
    case Field::otsm: return {"BOTx", "otsm"};
    case Field::oper: return {"BOTx", "oper"};
    case Field::obes: return {"BOTx", "obes"};
    case Field::omis: return {"BOTx", "omis"};
    case Field::odos: return {"BOTx", "odos"};
    case Field::osrv: return {"BOTx", "osrv"};
    case Field::ocvn: return {"BOTx", "ocvn"};
    case Field::ospc: return {"BOTx", "ospc"};
    case Field::ostc: return {"BOTx", "ostc"};
    case Field::ospd: return {"BOTx", "ospd"};
    case Field::ostd: return {"BOTx", "ostd"};
    case Field::omeo: return {"BOTx", "omeo"};
    case Field::opct: return {"BOTx", "opct"};
    case Field::optm: return {"BOTx", "optm"};
    case Field::optk: return {"BOTx", "optk"};
    case Field::opcg: return {"BOTx", "opcg"};
    case Field::opdi: return {"BOTx", "opdi"};
    case Field::opsd: return {"BOTx", "opsd"};
    case Field::oton: return {"BOTx", "oton"};
    case Field::otof: return {"BOTx", "otof"};
    case Field::onva: return {"BOTx", "onva"};
    case Field::onvo: return {"BOTx", "onvo"};
    case Field::ordo: return {"BOTx", "ordo"};
    case Field::doch: return {"BDOx", "doch"};
    case Field::dotn: return {"BDOx", "dotn"};
    case Field::dotf: return {"BDOx", "dotf"};
    case Field::doty: return {"BDOx", "doty"};
    case Field::dooc: return {"BDOx", "dooc"};
    case Field::dost: return {"BDOx", "dost"};
    case Field::dity: return {"BDIx", "dity"};
    case Field::pron: return {"BPER", "pron"};
    case Field::prfc: return {"BPER", "prfc"};
    case Field::prfp: return {"BPER", "prfp"};
    case Field::pst1: return {"BPSK", "pst1"};
    case Field::pshi_BPSK: return {"BPSK", "pshi"};
    case Field::pslo_BPSK: return {"BPSK", "pslo"};
    case Field::psnk: return {"BPSK", "psnk"};
    case Field::psot: return {"BPSK", "psot"};
    case Field::psfx: return {"BPSK", "psfx"};
    case Field::psty: return {"BPSA", "psty"};
    case Field::pshi_BPSA: return {"BPSA", "pshi"};
    case Field::pslo_BPSA: return {"BPSA", "pslo"};
    case Field::pdso: return {"BPID", "pdso"};
    case Field::pdus: return {"BPID", "pdus"};
    case Field::pdkp: return {"BPID", "pdkp"};
    case Field::pdki: return {"BPID", "pdki"};
    case Field::pdkd: return {"BPID", "pdkd"};
    case Field::pdpd: return {"BPID", "pdpd"};
    case Field::pdmx: return {"BPID", "pdmx"};
    case Field::pdmn: return {"BPID", "pdmn"};
    case Field::pdse: return {"BPID", "pdse"};
    case Field::pdmd: return {"BPID", "pdmd"};
    case Field::mqlw: return {"BMQT", "mqlw"};
    case Field::mqpw: return {"BMQT", "mqpw"};
    case Field::mqpt: return {"BMQT", "mqpt"};
    case Field::mqlm: return {"BMQT", "mqlm"};
    case Field::mqpm: return {"BMQT", "mqpm"};
    case Field::mqsr: return {"BMQT", "mqsr"};
    }
    return {"", ""};
}

// Finds the bytes of one field inside the record. The template serves both a const and a writable
// record, and the constness of Cfg decides whether the span is read-only. The span is a view into
// the caller's record, not a copy, so it lasts only as long as that record. An index out of range
// gives an empty span.
template <class Cfg>
auto Locate(Cfg& c, Field f, unsigned unit, unsigned element) {
    using Byte = std::conditional_t<std::is_const_v<Cfg>, const uint8_t, uint8_t>;
    using Span = std::span<Byte>;
    // Taking the member by auto& keeps an array type intact, so sizeof covers the whole array and
    // not just a pointer.
    auto bytes = [](auto& member) { return Span(reinterpret_cast<Byte*>(&member), sizeof(member)); };

    // Runs before any indexing and applies to every field, even those that use neither index: coun
    // with unit 8 of 8 stages is empty too. An element limit above ChannelCount would be cut off
    // here.
    if (unit >= StageCount || element >= ChannelCount)
        return Span();
    auto& st = c.BOTx[unit];
    // Units 2 to 7 are valid stages but not outputs. The reference falls back to output 0 so that
    // it never indexes past BDOx, and outputOk then turns the output fields of such a unit into
    // empty spans.
    auto& out = c.BDOx[unit < OutputCount ? unit : 0];
    const bool outputOk = unit < OutputCount;

    switch (f) {
    case Field::coun: return bytes(c.BTCH.coun);
    case Field::chku: return bytes(c.BTCH.chku);
    case Field::chni: return bytes(c.BTCH.chni);
    case Field::chve: return bytes(c.BTCH.chve);
    case Field::chde: return bytes(c.BTCH.chde);
    case Field::cha1: return bytes(c.BTCH.cha1);
    case Field::cha2: return bytes(c.BTCH.cha2);
    case Field::cha3: return bytes(c.BTCH.cha3);
    case Field::cha4: return bytes(c.BTCH.cha4);
    case Field::romx: return bytes(c.BTCH.romx[element]);
    case Field::nma1: return bytes(c.BTCH.nma1);
    case Field::nma2: return bytes(c.BTCH.nma2);
    case Field::nma3: return bytes(c.BTCH.nma3);
    case Field::nma4: return bytes(c.BTCH.nma4);
    case Field::fstk: return bytes(c.BFST.fstk);
    case Field::fstc: return bytes(c.BFST.fstc);
    case Field::fstd: return bytes(c.BFST.fstd);
    case Field::fsdi: return bytes(c.BFST.fsdi);
    case Field::fsti: return bytes(c.BFST.fsti);
    case Field::fsno: return bytes(c.BFST.fsno);
    case Field::fsui: return bytes(c.BFST.fsui);
    case Field::fsp1: return bytes(c.BFST.fsp1);
    case Field::fsa1: return bytes(c.BFST.fsa1);
    case Field::fsa2: return bytes(c.BFST.fsa2);
    case Field::fsa3: return bytes(c.BFST.fsa3);
    case Field::fsa4: return bytes(c.BFST.fsa4);
    case Field::hedi: return bytes(c.BHEA.hedi);
    case Field::hedu: return bytes(c.BHEA.hedu);
    case Field::hevn: return bytes(c.BHEA.hevn);
    case Field::hetu: return bytes(c.BHEA.hetu);
    case Field::hete: return bytes(c.BHEA.hete);
    case Field::hepw: return bytes(c.BHEA.hepw);
    case Field::heno: return bytes(c.BHEA.heno);
    // The guard at the top only tests against ChannelCount, so arrays with a limit of their own,
    // here and at dity, need this second test.
    case Field::heux: return element < LevelCount ? bytes(c.BHEA.heux[element]) : Span();
    case Field::hemf: return bytes(c.BHEA.hemf);
    case Field::heof: return bytes(c.BHEA.heof);
    case Field::dico: return bytes(c.BDIS.dico);
    case Field::dicu: return bytes(c.BDIS.dicu);
    case Field::otkf: return bytes(st.otkf);
    case Field::otst: return bytes(st.otst);
    case Field::otsm: return bytes(st.otsm);
    case Field::oper: return bytes(st.oper);
    case Field::obes: return bytes(st.obes);
    case Field::omis: return bytes(st.omis);
    case Field::odos: return bytes(st.odos);
    case Field::osrv: return bytes(st.osrv);
    case Field::ocvn: return bytes(st.ocvn);
    case Field::ospc: return bytes(st.ospc);
    case Field::ostc: return bytes(st.ostc);
    case Field::ospd: return bytes(st.ospd);
    case Field::ostd: return bytes(st.ostd);
    case Field::omeo: return bytes(st.omeo);
    case Field::opct: return bytes(st.opct);
    case Field::optm: return bytes(st.optm);
    case Field::optk: return bytes(st.optk);
    case Field::opcg: return bytes(st.opcg);
    case Field::opdi: return bytes(st.opdi);
    case Field::opsd: return bytes(st.opsd);
    case Field::oton: return bytes(st.oton);
    case Field::otof: return bytes(st.otof);
    case Field::onva: return bytes(st.onva);
    case Field::onvo: return bytes(st.onvo);
    case Field::ordo: return bytes(st.ordo);
    case Field::doch: return outputOk ? bytes(out.doch) : Span();
    case Field::dotn: return outputOk ? bytes(out.dotn) : Span();
    case Field::dotf: return outputOk ? bytes(out.dotf) : Span();
    case Field::doty: return outputOk ? bytes(out.doty) : Span();
    case Field::dooc: return outputOk ? bytes(out.dooc) : Span();
    case Field::dost: return outputOk ? bytes(out.dost) : Span();
    case Field::dity: return element < InputCount ? bytes(c.BDIx[element].dity) : Span();
    case Field::pron: return bytes(c.BPER.pron);
    case Field::prfc: return bytes(c.BPER.prfc);
    case Field::prfp: return bytes(c.BPER.prfp);
    case Field::pst1: return bytes(c.BPSK.pst1);
    case Field::pshi_BPSK: return bytes(c.BPSK.pshi);
    case Field::pslo_BPSK: return bytes(c.BPSK.pslo);
    case Field::psnk: return bytes(c.BPSK.psnk);
    case Field::psot: return bytes(c.BPSK.psot);
    case Field::psfx: return bytes(c.BPSK.psfx);
    case Field::psty: return bytes(c.BPSA.psty);
    case Field::pshi_BPSA: return bytes(c.BPSA.pshi);
    case Field::pslo_BPSA: return bytes(c.BPSA.pslo);
    case Field::pdso: return bytes(c.BPID.pdso);
    case Field::pdus: return bytes(c.BPID.pdus);
    case Field::pdkp: return bytes(c.BPID.pdkp);
    case Field::pdki: return bytes(c.BPID.pdki);
    case Field::pdkd: return bytes(c.BPID.pdkd);
    case Field::pdpd: return bytes(c.BPID.pdpd);
    case Field::pdmx: return bytes(c.BPID.pdmx);
    case Field::pdmn: return bytes(c.BPID.pdmn);
    case Field::pdse: return bytes(c.BPID.pdse);
    case Field::pdmd: return bytes(c.BPID.pdmd);
    case Field::mqlw: return bytes(c.BMQT.mqlw);
    case Field::mqpw: return bytes(c.BMQT.mqpw);
    case Field::mqpt: return bytes(c.BMQT.mqpt);
    case Field::mqlm: return bytes(c.BMQT.mqlm);
    case Field::mqpm: return bytes(c.BMQT.mqpm);
    case Field::mqsr: return bytes(c.BMQT.mqsr);
    }
    return Span();
}

// An ordinary item. The length includes its own byte and the parameter byte, so I(4, ...) carries
// two value bytes and I(10, ...) carries eight. The element matters only for the array fields
// romx, heux and dity; the stage or output is not stored here but comes from the message being
// built.
constexpr MessageItem I(uint8_t length, uint8_t parameter, Field field, uint8_t element = 0) {
    return MessageItem{length, parameter, field, element, false, false};
}
// Levels count from 1 but the array from 0: Level(3) stores element 2, and BuildMessage writes 3
// followed by two bytes of heux[2]. All levels share parameter 0, so the level number in the value
// is what tells them apart. The length 5 is two bytes of item header, one of level number and two
// of value.
constexpr MessageItem Level(uint8_t level) { // "level number, then heux of that level"
    return MessageItem{5, 0, Field::heux, static_cast<uint8_t>(level - 1), true, false};
}
// An item that BuildMessage leaves out entirely unless the voltmeter flag is set. It carries two
// value bytes.
constexpr MessageItem Voltmeter(uint8_t parameter, Field field) {
    return MessageItem{4, parameter, field, 0, false, true};
}

using F = Field;

// The order of entries in these tables is the order of the items in the message. The two 3-byte
// items and three 10-byte items fill the 36-byte area exactly, so the eight romx entries are
// spread over three messages. Parameter numbers must stay unique across all tables with the same
// group, since the group byte does not tell the messages apart.
constexpr MessageItem Channels1Items[] = {
    I(3, 8, F::coun), I(3, 9, F::chku), I(10, 0, F::romx, 0), I(10, 1, F::romx, 1), I(10, 2, F::romx, 2)};
constexpr MessageItem Channels2Items[] = {
    I(3, 10, F::chni), I(3, 11, F::chve), I(10, 3, F::romx, 3), I(10, 4, F::romx, 4), I(10, 5, F::romx, 5)};
constexpr MessageItem Channels3Items[] = {I(3, 12, F::chde),     I(3, 13, F::cha1), I(10, 6, F::romx, 6),
                                          I(10, 7, F::romx, 7),  I(3, 14, F::cha2), I(3, 15, F::cha3),
                                          I(3, 16, F::cha4)};
constexpr MessageItem ChannelNamesItems[] = {I(8, 17, F::nma1), I(8, 18, F::nma2), I(8, 19, F::nma3),
                                             I(8, 20, F::nma4)};
// Items need not follow parameter order: parameter 12 sits between 4 and 6 here. Each item carries
// its own parameter number, so a move changes the byte positions but not the pairing of number and
// value.
constexpr MessageItem Stop1Items[] = {I(4, 0, F::fstk),  I(4, 1, F::fstc), I(4, 2, F::fstd), I(4, 4, F::fsti),
                                      I(4, 12, F::fsp1), I(4, 6, F::fsui), I(3, 3, F::fsdi), I(3, 5, F::fsno)};
constexpr MessageItem Stop2Items[] = {I(4, 8, F::fsa1), I(4, 9, F::fsa2), I(4, 10, F::fsa3), I(4, 11, F::fsa4)};
// Seven levels take 35 of the 36 bytes. An eighth would need 40, so level 8 travels in the heater
// message instead.
constexpr MessageItem HeaterLevelsItems[] = {Level(1), Level(2), Level(3), Level(4), Level(5), Level(6), Level(7)};
// Takes 28 bytes without the voltmeter pair and exactly 36 with it, so no further item fits. The
// pair stands last, and leaving it out moves no other item.
constexpr MessageItem HeaterItems[] = {I(3, 1, F::hedi), I(3, 2, F::hedu), I(3, 3, F::hevn),
                                       I(3, 5, F::hetu), I(4, 4, F::hete), I(4, 6, F::hepw),
                                       I(3, 9, F::heno), Level(8),         Voltmeter(7, F::hemf),
                                       Voltmeter(8, F::heof)};
constexpr MessageItem DisplayItems[] = {I(3, 0, F::dico), I(3, 1, F::dicu)};
// The three stage messages go to the same group, so their parameters run on from one table to the
// next: 0 to 8, 9 to 17 and 18 to 24.
constexpr MessageItem Stage1Items[] = {I(3, 0, F::otkf), I(4, 1, F::otst), I(3, 2, F::otsm),
                                       I(4, 3, F::oper), I(4, 4, F::obes), I(4, 5, F::omis),
                                       I(4, 6, F::odos), I(4, 7, F::osrv), I(3, 8, F::ocvn)};
constexpr MessageItem Stage2Items[] = {I(4, 9, F::ospc),  I(4, 10, F::ostc), I(4, 11, F::ospd),
                                       I(4, 12, F::ostd), I(3, 13, F::omeo), I(4, 14, F::opct),
                                       I(4, 15, F::optm), I(4, 16, F::optk), I(4, 17, F::opcg)};
constexpr MessageItem Stage3Items[] = {I(3, 18, F::opdi), I(4, 19, F::opsd), I(4, 23, F::oton),
                                       I(4, 22, F::otof), I(3, 21, F::onva), I(3, 20, F::onvo),
                                       I(3, 24, F::ordo)};
constexpr MessageItem OutputItems[] = {I(3, 0, F::doch), I(4, 2, F::dotn), I(4, 1, F::dotf),
                                       I(3, 3, F::doty), I(3, 4, F::dooc), I(3, 5, F::dost)};
constexpr MessageItem InputsItems[] = {I(3, 0, F::dity, 0), I(3, 1, F::dity, 1), I(3, 2, F::dity, 2)};
constexpr MessageItem PumpItems[] = {I(3, 0, F::pron), I(4, 1, F::prfc), I(4, 2, F::prfp)};
// Mixes two record sections in one group: parameters 4 to 9 come from BPSK, while 128, 131 and 132
// come from BPSA. Both sections have a pshi and a pslo, so take care to pick the enumerator with
// the right suffix.
constexpr MessageItem PressureItems[] = {I(3, 6, F::pst1),        I(4, 8, F::pshi_BPSK),   I(4, 9, F::pslo_BPSK),
                                         I(3, 7, F::psnk),        I(3, 4, F::psot),        I(4, 5, F::psfx),
                                         I(3, 128, F::psty),      I(4, 131, F::pshi_BPSA), I(4, 132, F::pslo_BPSA)};
constexpr MessageItem PidItems[] = {I(3, 0, F::pdso), I(4, 1, F::pdus), I(4, 2, F::pdkp), I(4, 3, F::pdki),
                                    I(4, 4, F::pdkd), I(4, 5, F::pdpd), I(3, 6, F::pdmx), I(3, 7, F::pdmn),
                                    I(4, 8, F::pdse), I(3, 9, F::pdmd)};
// The two 16-byte texts and the 4-byte number fill the area exactly, and the remaining texts need
// 32 bytes each, so the network fields take three messages.
constexpr MessageItem Network1Items[] = {I(16, 0, F::mqlw), I(16, 1, F::mqpw), I(4, 5, F::mqpt)};
constexpr MessageItem Network2Items[] = {I(16, 2, F::mqlm), I(16, 3, F::mqpm)};
constexpr MessageItem Network3Items[] = {I(32, 4, F::mqsr)};

using K = MessageKind;
using G = GroupRule;

// TableOf uses the MessageKind value as an index, so rows must keep the enum order. The output row
// starts at group 5 and its two outputs use 5 and 6; a third output would run into the inputs
// group 7.
constexpr MessageTable Tables[] = {
    {K::Channels1, "channels message 1", G::Fixed, 1, Channels1Items},
    {K::Channels2, "channels message 2", G::Fixed, 1, Channels2Items},
    {K::Channels3, "channels message 3", G::Fixed, 1, Channels3Items},
    {K::ChannelNames, "channel names message", G::Fixed, 1, ChannelNamesItems},
    {K::Stop1, "stop message 1", G::Fixed, 2, Stop1Items},
    {K::Stop2, "stop message 2", G::Fixed, 2, Stop2Items},
    {K::HeaterLevels, "heater levels message", G::Fixed, 3, HeaterLevelsItems},
    {K::Heater, "heater message", G::Fixed, 3, HeaterItems},
    {K::Display, "display message", G::Fixed, 4, DisplayItems},
    {K::Stage1, "stage message 1", G::Stage, 128, Stage1Items},
    {K::Stage2, "stage message 2", G::Stage, 128, Stage2Items},
    {K::Stage3, "stage message 3", G::Stage, 128, Stage3Items},
    {K::Output, "output message", G::Output, 5, OutputItems},
    {K::Inputs, "inputs message", G::Fixed, 7, InputsItems},
    {K::Pump, "pump message", G::Fixed, 8, PumpItems},
    {K::Pressure, "pressure message", G::Fixed, 9, PressureItems},
    {K::Pid, "PID message", G::Fixed, 10, PidItems},
    {K::Network1, "network message 1", G::Fixed, 11, Network1Items},
    {K::Network2, "network message 2", G::Fixed, 11, Network2Items},
    {K::Network3, "network message 3", G::Fixed, 11, Network3Items},
};
static_assert(std::size(Tables) == MessageKindCount);

// Evaluated at compile time, so a row out of order or an overlong table stops the build instead of
// writing past the item area. The sum counts voltmeter items as present, which makes it the
// largest size a message can reach.
constexpr bool TablesFit() {
    for (std::size_t k = 0; k < std::size(Tables); ++k) {
        if (static_cast<std::size_t>(Tables[k].kind) != k)
            return false;
        std::size_t used = 0;
        for (const MessageItem& item : Tables[k].items)
            used += item.length;
        if (used > ItemAreaSize)
            return false;
    }
    return true;
}
static_assert(TablesFit(), "tables are in MessageKind order and every message fits its 36-byte item area");

// Reads a record number in the byte order of the host and widens it with zero bits, so on a
// little-endian machine the bytes 2C 01 give 300. A signed value keeps its bit pattern. memcpy
// avoids any demand on alignment. Sizes other than 1, 2, 4 and 8, the empty span included, give 0.
uint64_t LoadNumber(std::span<const uint8_t> b) {
    switch (b.size()) {
    case 1: return b[0];
    case 2: { uint16_t v; std::memcpy(&v, b.data(), 2); return v; }
    case 4: { uint32_t v; std::memcpy(&v, b.data(), 4); return v; }
    case 8: { uint64_t v; std::memcpy(&v, b.data(), 8); return v; }
    }
    return 0;
}

} // namespace

std::string_view FieldTag(Field field) { return FieldNameOf(field).tag; }
std::string_view FieldSection(Field field) { return FieldNameOf(field).section; }

// Decides whether BuildMessage copies bytes or converts a number. A text field missing from this
// list would pass through LoadNumber, which gives 0 for sizes other than 1, 2, 4 and 8, and its
// text would be lost.
bool FieldIsText(Field field) {
    switch (field) {
    case Field::nma1: case Field::nma2: case Field::nma3: case Field::nma4:
    case Field::mqlw: case Field::mqpw: case Field::mqlm: case Field::mqpm: case Field::mqsr:
        return true;
    default:
        return false;
    }
}

// The read-only overload, which BuildMessage uses. Both overloads share Locate and so agree on
// offsets and limits. Check for an empty span before using the data.
std::span<const uint8_t> FieldBytes(const DeviceConfig_t& cfg, Field field, unsigned unit, unsigned element) {
    return Locate(cfg, field, unit, element);
}

std::span<uint8_t> FieldBytes(DeviceConfig_t& cfg, Field field, unsigned unit, unsigned element) {
    return Locate(cfg, field, unit, element);
}

std::span<const MessageTable> MessageTables() { return Tables; }

const MessageTable& TableOf(MessageKind kind) { return Tables[static_cast<std::size_t>(kind)]; }

// Adds the unit to the row's base group: stage index 7 gives 128 + 7 = 135, and output index 1
// gives 5 + 1 = 6.
uint8_t MessageGroup(const MessageTable& table, unsigned unit) {
    if (table.rule == GroupRule::Fixed)
        return table.group;
    return static_cast<uint8_t>(table.group + unit);
}

unsigned UnitCount(const MessageTable& table) {
    switch (table.rule) {
    case GroupRule::Stage: return StageCount;
    case GroupRule::Output: return OutputCount;
    case GroupRule::Fixed: break;
    }
    return 1;
}

// The unit must be below UnitCount of the table. It is not tested here, and a field that cannot be
// located would travel as a number with value 0. Every call uses up one message number, whether or
// not the message is later accepted.
void BuildMessage(DataUSB_t& out, MessageKind kind, uint16_t& number, unsigned unit, bool voltmeter,
                  const DeviceConfig_t& cfg) {
    const MessageTable& table = TableOf(kind);
    const uint16_t n = AdvanceMessageNumber(number);
    // The buffer is reused, so without this the tail of a longer earlier message would remain
    // behind a shorter one. The zeros also pad texts shorter than their item.
    std::memset(&out, 0, sizeof out);
    // Low byte first: number 300 is 0x012C and goes out as 2C, then 01.
    out.number[0] = static_cast<uint8_t>(n & 0xFF);
    out.number[1] = static_cast<uint8_t>(n >> 8);
    out.kind = MessageKindByte;
    out.group = MessageGroup(table, unit);

    uint8_t* p = out.items;
    for (const MessageItem& item : table.items) {
        // Skips before p moves, so an omitted item leaves no gap between its neighbours.
        if (item.voltmeterOnly && !voltmeter)
            continue;
        p[0] = item.length;
        p[1] = item.parameter;
        uint8_t* value = p + 2;
        std::size_t width = item.length - 2u;
        // The level number takes the first value byte, so the width left for the field drops from
        // 3 to 2.
        if (item.levelNumber) {
            *value++ = static_cast<uint8_t>(item.element + 1);
            --width;
        }
        const std::span<const uint8_t> field = FieldBytes(cfg, item.field, unit, item.element);
        if (FieldIsText(item.field)) {
            // The smaller size wins: a longer text is cut at the item's width without a
            // terminator, and a shorter one keeps the zeros behind it.
            std::memcpy(value, field.data(), std::min(width, field.size()));
        } else {
            // Only the low-order bytes of a wider record field travel.
            const uint64_t v = LoadNumber(field);
            // Shifting writes the low byte first whatever the host order: 300 in two bytes becomes
            // 2C 01. A width above the field's size adds zero bytes. A numeric item must not be
            // wider than eight bytes, since a shift by 64 is undefined.
            for (std::size_t i = 0; i < width; ++i)
                value[i] = static_cast<uint8_t>(v >> (8 * i));
        }
        p += item.length;
    }
}

namespace {
// Ties the named builders below to the shared buffer. They pass unit 0 for kinds with a fixed
// group, and false for the voltmeter except in BuildHeater, as only the heater table has items
// that depend on it.
const DataUSB_t& Build(MessageKind kind, uint16_t& number, unsigned unit, bool voltmeter,
                       const DeviceConfig_t& cfg) {
    BuildMessage(DataUSB, kind, number, unit, voltmeter, cfg);
    return DataUSB;
}
} // namespace

const DataUSB_t& BuildChannels1(uint16_t& n, const DeviceConfig_t& c) { return Build(K::Channels1, n, 0, false, c); }
const DataUSB_t& BuildChannels2(uint16_t& n, const DeviceConfig_t& c) { return Build(K::Channels2, n, 0, false, c); }
const DataUSB_t& BuildChannels3(uint16_t& n, const DeviceConfig_t& c) { return Build(K::Channels3, n, 0, false, c); }
const DataUSB_t& BuildChannelNames(uint16_t& n, const DeviceConfig_t& c) {
    return Build(K::ChannelNames, n, 0, false, c);
}
const DataUSB_t& BuildStop1(uint16_t& n, const DeviceConfig_t& c) { return Build(K::Stop1, n, 0, false, c); }
const DataUSB_t& BuildStop2(uint16_t& n, const DeviceConfig_t& c) { return Build(K::Stop2, n, 0, false, c); }
const DataUSB_t& BuildHeaterLevels(uint16_t& n, const DeviceConfig_t& c) {
    return Build(K::HeaterLevels, n, 0, false, c);
}
const DataUSB_t& BuildHeater(uint16_t& n, bool voltmeter, const DeviceConfig_t& c) {
    return Build(K::Heater, n, 0, voltmeter, c);
}
const DataUSB_t& BuildDisplay(uint16_t& n, const DeviceConfig_t& c) { return Build(K::Display, n, 0, false, c); }
const DataUSB_t& BuildStage1(uint16_t& n, unsigned stage, const DeviceConfig_t& c) {
    return Build(K::Stage1, n, stage, false, c);
}
const DataUSB_t& BuildStage2(uint16_t& n, unsigned stage, const DeviceConfig_t& c) {
    return Build(K::Stage2, n, stage, false, c);
}
const DataUSB_t& BuildStage3(uint16_t& n, unsigned stage, const DeviceConfig_t& c) {
    return Build(K::Stage3, n, stage, false, c);
}
const DataUSB_t& BuildOutput(uint16_t& n, unsigned output, const DeviceConfig_t& c) {
    return Build(K::Output, n, output, false, c);
}
const DataUSB_t& BuildInputs(uint16_t& n, const DeviceConfig_t& c) { return Build(K::Inputs, n, 0, false, c); }
const DataUSB_t& BuildPump(uint16_t& n, const DeviceConfig_t& c) { return Build(K::Pump, n, 0, false, c); }
const DataUSB_t& BuildPressure(uint16_t& n, const DeviceConfig_t& c) { return Build(K::Pressure, n, 0, false, c); }
const DataUSB_t& BuildPid(uint16_t& n, const DeviceConfig_t& c) { return Build(K::Pid, n, 0, false, c); }
const DataUSB_t& BuildNetwork1(uint16_t& n, const DeviceConfig_t& c) { return Build(K::Network1, n, 0, false, c); }
const DataUSB_t& BuildNetwork2(uint16_t& n, const DeviceConfig_t& c) { return Build(K::Network2, n, 0, false, c); }
const DataUSB_t& BuildNetwork3(uint16_t& n, const DeviceConfig_t& c) { return Build(K::Network3, n, 0, false, c); }

// The list order is the sending order. All nine tabs together give 42 messages, 24 of them from
// the stages tab.
std::vector<PlannedMessage> MessagesOfTab(int tab) {
    switch (tab) {
    case 0: return {{K::Channels1}, {K::Channels2}, {K::Channels3}, {K::ChannelNames}};
    case 1: return {{K::Stop1}, {K::Stop2}};
    case 2: return {{K::HeaterLevels}, {K::Heater}};
    case 3: return {{K::Display}};
    case 4: {
        std::vector<PlannedMessage> stages;
        // The stage is the outer loop, so all three messages of one stage go before the next stage
        // begins.
        for (unsigned s = 0; s < StageCount; ++s)
            for (MessageKind k : {K::Stage1, K::Stage2, K::Stage3})
                stages.push_back({k, s});
        return stages;
    }
    // The two output indices are written out here, so this line must change together with
    // OutputCount.
    case 5: return {{K::Output, 0}, {K::Output, 1}, {K::Inputs}, {K::Pump}};
    case 6: return {{K::Pressure}};
    case 7: return {{K::Pid}};
    case 8: return {{K::Network1}, {K::Network2}, {K::Network3}};
    }
    return {};
}

// With allTabs set, the tab index is ignored. Otherwise a tab outside 0 to 8 matches nothing and
// the list is empty.
std::vector<PlannedMessage> MessagesOfScope(const SendScope& scope) {
    std::vector<PlannedMessage> all;
    for (int t = 0; t < TabCount; ++t) {
        if (scope.allTabs || scope.tab == t) {
            const auto tab = MessagesOfTab(t);
            all.insert(all.end(), tab.begin(), tab.end());
        }
    }
    return all;
}

// Units count from 0 but labels from 1. Stage and output names in the table lack the unit number,
// so they are put together here; the other kinds use their table name as it stands.
std::string MessageLabel(const PlannedMessage& message) {
    const std::string n = std::to_string(message.unit + 1);
    switch (message.kind) {
    case K::Stage1: return "stage " + n + " message 1";
    case K::Stage2: return "stage " + n + " message 2";
    case K::Stage3: return "stage " + n + " message 3";
    case K::Output: return "output " + n + " message";
    default: return std::string(TableOf(message.kind).name);
    }
}

// An empty scope returns ok with nothing sent, so check the sent count where that matters. The
// sink receives the shared buffer by reference and must finish with it, or copy it, before
// returning, because the next pass overwrites it.
SendResult SendConfiguration(SendScope scope, const MessageSink& sink, uint16_t& number,
                             const DeviceConfig_t& cfg) {
    SendResult result;
    for (const PlannedMessage& m : MessagesOfScope(scope)) {
        BuildMessage(DataUSB, m.kind, number, m.unit, scope.voltmeter, cfg);
        ++result.sent;
        // An empty sink counts as a refusal, which also avoids the exception that calling an empty
        // std::function throws.
        if (sink && sink(DataUSB)) {
            ++result.accepted;
        } else {
            result.ok = false;
            // Both values were advanced before the sink ran, so they describe this very message.
            // Starting from counter 1 with all tabs, a refused third message is recorded as
            // ordinal 3, number 4, kind Channels3.
            result.failed.push_back({result.sent, number, m});
        }
    }
    return result;
}

SendResult SendConfiguration(SendScope scope, const DeviceConfig_t& cfg) {
    HIDLibrary<DataUSB_t>& transport = LirvUsb();
    // Must be a named object declared before the send: it then lives until the function returns,
    // while an unnamed temporary would end on this line.
    const HIDLibrary<DataUSB_t>::Hold hold(transport);
    // The lambda selects the overload that takes a sink, so this is not recursion. It captures by
    // reference, which is sound because it is called only while this call runs.
    return SendConfiguration(scope, [&](const DataUSB_t& m) { return transport.send(m); }, MessageNumber, cfg);
}
