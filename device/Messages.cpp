/*
 * Turns a device configuration into numbered USB messages and hands them to a sink. Constant
 * tables say which fields go into which message; they are checked at compile time for size and
 * naming, and tied to the file layout when the first item is looked up. A send expands its scope
 * into a list of planned messages, then builds and delivers them one at a time. Every build
 * advances the caller's counter, and the sending path and the named builders share one buffer, so
 * a message must be used or copied before the next is built.
 */
#include "device/Messages.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The counter is advanced before use, so the first message built with it carries number 2.
uint16_t MessageNumber = 1;
DataUSB_t DataUSB{};

// Zero is skipped: 65535 wraps to 0 and becomes 1. The caller's counter is changed in place.
uint16_t AdvanceMessageNumber(uint16_t& number) {
    ++number;
    if (number == 0) number = 1;
    return number;
}

namespace {

// An item carrying the entry at the width the file keeps it (or, for a wider record field that the
// file keeps at one byte, that byte).
constexpr MessageItem I(uint8_t length, uint8_t parameter, std::string_view section, std::string_view tag) {
    // The length counts the whole item, including the length and parameter bytes: 3 leaves one
    // byte for the value, 4 leaves two and 10 leaves eight.
    return MessageItem{length, parameter, section, tag};
}
// The least significant byte of a field the file keeps at two bytes.
constexpr MessageItem Low(uint8_t length, uint8_t parameter, std::string_view section, std::string_view tag) {
    // A field holding 0x0102 is sent as 0x02; the upper byte is not carried.
    return MessageItem{length, parameter, section, tag, false, true};
}
// "level number, then heux of that level"
constexpr MessageItem Level(std::string_view tag) {
    // All levels share parameter 0 and are told apart by the level byte. The five bytes are
    // length, parameter, level and a two-byte value.
    return MessageItem{5, 0, "BHEA", tag, true};
}
// Left out of the message altogether when it is built without the voltmeter option.
constexpr MessageItem Voltmeter(uint8_t parameter, std::string_view tag) {
    return MessageItem{4, parameter, "BHEA", tag, false, false, true};
}

// 3 + 3 + 10 + 10 + 10 fills the 36-byte item area exactly, so nothing can be added here without
// moving an item to another message.
constexpr MessageItem Channels1Items[] = {I(3, 8, "BTCH", "coun"), I(3, 9, "BTCH", "chku"),
                                          I(10, 0, "BTCH", "rom1"), I(10, 1, "BTCH", "rom2"),
                                          I(10, 2, "BTCH", "rom3")};
constexpr MessageItem Channels2Items[] = {I(3, 10, "BTCH", "chni"), I(3, 11, "BTCH", "chve"),
                                          I(10, 3, "BTCH", "rom4"), I(10, 4, "BTCH", "rom5"),
                                          I(10, 5, "BTCH", "rom6")};
constexpr MessageItem Channels3Items[] = {
    I(3, 12, "BTCH", "chde"), I(3, 13, "BTCH", "cha1"), I(10, 6, "BTCH", "rom7"), I(10, 7, "BTCH", "rom8"),
    I(3, 14, "BTCH", "cha2"), I(3, 15, "BTCH", "cha3"), I(3, 16, "BTCH", "cha4")};
constexpr MessageItem ChannelNamesItems[] = {I(8, 17, "BTCH", "nma1"), I(8, 18, "BTCH", "nma2"),
                                             I(8, 19, "BTCH", "nma3"), I(8, 20, "BTCH", "nma4")};
constexpr MessageItem Stop1Items[] = {
    I(4, 0, "BFST", "fstk"),  I(4, 1, "BFST", "fstc"), I(4, 2, "BFST", "fstd"), I(4, 4, "BFST", "fsti"),
    I(4, 12, "BFST", "fsp1"), I(4, 6, "BFST", "fsui"), I(3, 3, "BFST", "fsdi"), I(3, 5, "BFST", "fsno")};
constexpr MessageItem Stop2Items[] = {I(4, 8, "BFST", "fsa1"), I(4, 9, "BFST", "fsa2"),
                                      I(4, 10, "BFST", "fsa3"), I(4, 11, "BFST", "fsa4")};
// Seven levels take 35 bytes; an eighth would make 40, which is why heu8 travels in the heater
// message.
constexpr MessageItem HeaterLevelsItems[] = {Level("heu1"), Level("heu2"), Level("heu3"), Level("heu4"),
                                             Level("heu5"), Level("heu6"), Level("heu7")};
// Exactly 36 bytes with the two voltmeter items and 28 without them.
constexpr MessageItem HeaterItems[] = {
    I(3, 1, "BHEA", "hedi"), I(3, 2, "BHEA", "hedu"), I(3, 3, "BHEA", "hevn"), I(3, 5, "BHEA", "hetu"),
    I(4, 4, "BHEA", "hete"), I(4, 6, "BHEA", "hepw"), I(3, 9, "BHEA", "heno"), Level("heu8"),
    Voltmeter(7, "hemf"),    Voltmeter(8, "heof")};
constexpr MessageItem DisplayItems[] = {I(3, 0, "BDIS", "dico"), I(3, 1, "BDIS", "dicu")};
// The x in BOTx is a placeholder that LookUp replaces with the unit's digit, so one table serves
// every stage.
constexpr MessageItem Stage1Items[] = {
    Low(3, 0, "BOTx", "otkf"), I(4, 1, "BOTx", "otst"), I(3, 2, "BOTx", "otsm"),
    I(4, 3, "BOTx", "oper"),   I(4, 4, "BOTx", "obes"), I(4, 5, "BOTx", "omis"),
    I(4, 6, "BOTx", "odos"),   I(4, 7, "BOTx", "osrv"), Low(3, 8, "BOTx", "ocvn")};
constexpr MessageItem Stage2Items[] = {
    I(4, 9, "BOTx", "ospc"),  I(4, 10, "BOTx", "ostc"), I(4, 11, "BOTx", "ospd"),
    I(4, 12, "BOTx", "ostd"), I(3, 13, "BOTx", "omeo"), I(4, 14, "BOTx", "opct"),
    I(4, 15, "BOTx", "optm"), I(4, 16, "BOTx", "optk"), I(4, 17, "BOTx", "opcg")};
constexpr MessageItem Stage3Items[] = {
    I(3, 18, "BOTx", "opdi"), I(4, 19, "BOTx", "opsd"), I(4, 23, "BOTx", "oton"), I(4, 22, "BOTx", "otof"),
    I(3, 21, "BOTx", "onva"), I(3, 20, "BOTx", "onvo"), I(3, 24, "BOTx", "ordo")};
constexpr MessageItem OutputItems[] = {Low(3, 0, "BDOx", "doch"), I(4, 2, "BDOx", "dotn"),
                                       I(4, 1, "BDOx", "dotf"),   Low(3, 3, "BDOx", "doty"),
                                       Low(3, 4, "BDOx", "dooc"), Low(3, 5, "BDOx", "dost")};
// One message covers three sections, so they are named in full and no placeholder is used. The tag
// repeats, and the parameter tells the items apart.
constexpr MessageItem InputsItems[] = {I(3, 0, "BDI1", "dity"), I(3, 1, "BDI2", "dity"),
                                       I(3, 2, "BDI3", "dity")};
constexpr MessageItem PumpItems[] = {I(3, 0, "BPER", "pron"), I(4, 1, "BPER", "prfc"),
                                     I(4, 2, "BPER", "prfp")};
// Mixes two sections in one message; the BPSA items use parameters from 128 up, clear of the BPSK
// ones.
constexpr MessageItem PressureItems[] = {
    I(3, 6, "BPSK", "pst1"),   I(4, 8, "BPSK", "pshi"),   I(4, 9, "BPSK", "pslo"),
    I(3, 7, "BPSK", "psnk"),   I(3, 4, "BPSK", "psot"),   I(4, 5, "BPSK", "psfx"),
    I(3, 128, "BPSA", "psty"), I(4, 131, "BPSA", "pshi"), I(4, 132, "BPSA", "pslo")};
constexpr MessageItem PidItems[] = {I(3, 0, "BPID", "pdso"), I(4, 1, "BPID", "pdus"), I(4, 2, "BPID", "pdkp"),
                                    I(4, 3, "BPID", "pdki"), I(4, 4, "BPID", "pdkd"), I(4, 5, "BPID", "pdpd"),
                                    I(3, 6, "BPID", "pdmx"), I(3, 7, "BPID", "pdmn"), I(4, 8, "BPID", "pdse"),
                                    I(3, 9, "BPID", "pdmd")};
constexpr MessageItem Network1Items[] = {I(16, 0, "BMQT", "mqlw"), I(16, 1, "BMQT", "mqpw"),
                                         I(4, 5, "BMQT", "mqpt")};
constexpr MessageItem Network2Items[] = {I(16, 2, "BMQT", "mqlm"), I(16, 3, "BMQT", "mqpm")};
constexpr MessageItem Network3Items[] = {I(32, 4, "BMQT", "mqsr")};

using K = MessageKind;
using G = GroupRule;

// Rows must stay in MessageKind order, because TableOf uses the kind as an index. For stage and
// output rows the group is a base to which the unit is added: outputs 0 and 1 become groups 5 and
// 6, just below the inputs at 7.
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

// Adds up all items, voltmeter ones included, so it tests the longest form of each message.
// BuildMessage writes without a bounds check and relies on this.
constexpr bool TablesFit() {
    for (std::size_t k = 0; k < std::size(Tables); ++k) {
        if (static_cast<std::size_t>(Tables[k].kind) != k) return false;
        std::size_t used = 0;
        for (const MessageItem& item : Tables[k].items)
            used += item.length;
        if (used > ItemAreaSize) return false;
    }
    return true;
}
static_assert(TablesFit(), "tables are in MessageKind order and every message fits its 36-byte item area");

constexpr std::string_view UnitSection(GroupRule rule) {
    return rule == GroupRule::Stage ? "BOTx" : rule == GroupRule::Output ? "BDOx" : "";
}

// The names have the file's shape, a stage or output table names only its own section, and the
// items of one table differ in what the decoder tells them apart by: length, parameter, level.
constexpr bool ItemsNameEntries() {
    for (const MessageTable& t : Tables) {
        for (std::size_t i = 0; i < t.items.size(); ++i) {
            const MessageItem& item = t.items[i];
            if (item.section.size() != 4 || item.tag.size() != 4 || ValueWidth(item) < 1) return false;
            // The placeholder and the rule must agree: LookUp overwrites the last letter for stage
            // and output tables, and searches for the name unchanged for fixed ones.
            if ((item.section.back() == 'x') != (t.rule != GroupRule::Fixed)) return false;
            if (t.rule != GroupRule::Fixed && item.section != UnitSection(t.rule)) return false;
            if (item.levelNumber &&
                (item.length != 5 || item.section != "BHEA" || item.tag.substr(0, 3) != "heu"))
                return false;
            if (item.narrower && ValueWidth(item) != 1) return false;
            // Compares each pair once. Items with a level number share length and parameter, so
            // for them only a repeated tag is a clash.
            for (std::size_t j = 0; j < i; ++j) {
                const MessageItem& other = t.items[j];
                if (other.length == item.length && other.parameter == item.parameter &&
                    (!item.levelNumber || other.tag == item.tag))
                    return false;
            }
        }
    }
    return true;
}
static_assert(ItemsNameEntries(),
              "every item names a section and a tag as the file writes them, once per table");

// The value of a field is its least significant bytes only in little-endian memory.
static_assert(std::endian::native == std::endian::little);

// Evaluated at compile time to size the lookup array, so a longer table widens it without further
// edits.
constexpr std::size_t MostItems() {
    std::size_t most = 0;
    for (const MessageTable& t : Tables)
        most = std::max(most, t.items.size());
    return most;
}

// Unit 2 turns "BOTx" into "BOT3". Gives null when the layout lacks the section or the tag. A
// single digit is written, so units beyond 8 have no valid name.
const EntryInstance* LookUp(const MessageTable& table, const MessageItem& item, unsigned unit) {
    Tag name{item.section[0], item.section[1], item.section[2], item.section[3]};
    if (table.rule != GroupRule::Fixed) name[3] = static_cast<char>('1' + unit);
    const SectionInstance* section = FindSection(TagText(name));
    return section ? FindEntry(*section, item.tag) : nullptr;
}

// Every item of every unit looked up once in the file layout.
using Resolved =
    std::array<std::array<std::array<const EntryInstance*, MostItems()>, StageCount>, MessageKindCount>;

// Each table gets StageCount slots whatever its rule, so OutputCount must not exceed StageCount.
// Slots without a unit or an item stay null.
Resolved ResolveAll() {
    Resolved resolved{};
    for (const MessageTable& t : Tables)
        for (unsigned unit = 0; unit < UnitCount(t); ++unit)
            for (std::size_t i = 0; i < t.items.size(); ++i) {
                // The width test matters as much as the null test: a value wider than its field
                // would make BuildMessage copy bytes of whatever follows it.
                const EntryInstance* entry = LookUp(t, t.items[i], unit);
                // A table naming no entry of the layout is a fault of this program, never of its input.
                if (!entry || ValueWidth(t.items[i]) > entry->entry->size) {
                    std::fprintf(stderr, "%.*s names no field of the file layout\n", int(t.name.size()),
                                 t.name.data());
                    std::abort();
                }
                resolved[static_cast<std::size_t>(t.kind)][unit][i] = entry;
            }
    return resolved;
}

} // namespace

std::span<const MessageTable> MessageTables() {
    return Tables;
}

// Returns the table itself and not a copy; ItemEntry recognises tables by their address.
const MessageTable& TableOf(MessageKind kind) {
    return Tables[static_cast<std::size_t>(kind)];
}

// Units count from 0, so stage unit 2 with base 128 gives group 130.
uint8_t MessageGroup(const MessageTable& table, unsigned unit) {
    if (table.rule == GroupRule::Fixed) return table.group;
    return static_cast<uint8_t>(table.group + unit);
}

// The bound for the zero-based unit; a fixed table has the single unit 0.
unsigned UnitCount(const MessageTable& table) {
    switch (table.rule) {
    case GroupRule::Stage:
        return StageCount;
    case GroupRule::Output:
        return OutputCount;
    case GroupRule::Fixed:
        break;
    }
    return 1;
}

// The first call resolves every table, so a table that does not fit the layout ends the program
// here, whichever item was asked for.
const EntryInstance* ItemEntry(const MessageTable& table, const MessageItem& item, unsigned unit) {
    static const Resolved resolved = ResolveAll();
    // The item's position is worked out from its address, so callers must pass a reference into
    // the table's items and not a copy. A negative difference turns into a huge index, which the
    // range test below also catches.
    const auto index = static_cast<std::size_t>(&item - table.items.data());
    // Foreign tables, stray items and units out of range take the slow search, which can return
    // null.
    if (&TableOf(table.kind) != &table || index >= table.items.size() || unit >= UnitCount(table))
        return LookUp(table, item, unit);
    return resolved[static_cast<std::size_t>(table.kind)][unit][index];
}

// `unit` must be below UnitCount(table): the entry found for each item is used without a null
// test, and only units in range are sure to have one. The counter moves on even if the message is
// never delivered.
void BuildMessage(DataUSB_t& out, MessageKind kind, uint16_t& number, unsigned unit, bool voltmeter,
                  const DeviceConfig_t& cfg) {
    const MessageTable& table = TableOf(kind);
    const uint16_t n = AdvanceMessageNumber(number);
    // Leaves zeros after the last item, so nothing of the previous message remains in a reused
    // buffer.
    std::memset(&out, 0, sizeof out);
    // Low byte first: number 0x0102 is stored as 02 01.
    out.number[0] = static_cast<uint8_t>(n & 0xFF);
    out.number[1] = static_cast<uint8_t>(n >> 8);
    out.kind = MessageKindByte;
    out.group = MessageGroup(table, unit);

    uint8_t* p = out.items;
    for (const MessageItem& item : table.items) {
        // Skipped before the write position moves, so the following items close up and leave no
        // gap.
        if (item.voltmeterOnly && !voltmeter) continue;
        p[0] = item.length;
        p[1] = item.parameter;
        uint8_t* value = p + 2;
        const EntryInstance* entry = ItemEntry(table, item, unit);
        // The level byte takes the first value position and pushes the value itself one byte on.
        if (item.levelNumber) *value++ = static_cast<uint8_t>(entry->entryItem);
        // The value is the field's first bytes: all of a text, the low-order bytes of a number.
        std::memcpy(value, FieldAddress(cfg, *entry), ValueWidth(item));
        p += item.length;
    }
}

namespace {
// Every named builder below ends here. The reference it returns is to DataUSB, so keeping two
// results gives the same, latest message twice.
const DataUSB_t& Build(MessageKind kind, uint16_t& number, unsigned unit, bool voltmeter,
                       const DeviceConfig_t& cfg) {
    BuildMessage(DataUSB, kind, number, unit, voltmeter, cfg);
    return DataUSB;
}
} // namespace

const DataUSB_t& BuildChannels1(uint16_t& n, const DeviceConfig_t& c) {
    return Build(K::Channels1, n, 0, false, c);
}
const DataUSB_t& BuildChannels2(uint16_t& n, const DeviceConfig_t& c) {
    return Build(K::Channels2, n, 0, false, c);
}
const DataUSB_t& BuildChannels3(uint16_t& n, const DeviceConfig_t& c) {
    return Build(K::Channels3, n, 0, false, c);
}
const DataUSB_t& BuildChannelNames(uint16_t& n, const DeviceConfig_t& c) {
    return Build(K::ChannelNames, n, 0, false, c);
}
const DataUSB_t& BuildStop1(uint16_t& n, const DeviceConfig_t& c) {
    return Build(K::Stop1, n, 0, false, c);
}
const DataUSB_t& BuildStop2(uint16_t& n, const DeviceConfig_t& c) {
    return Build(K::Stop2, n, 0, false, c);
}
const DataUSB_t& BuildHeaterLevels(uint16_t& n, const DeviceConfig_t& c) {
    return Build(K::HeaterLevels, n, 0, false, c);
}
// The only builder with a voltmeter choice; the other tables have no item that depends on it, so
// their builders pass false.
const DataUSB_t& BuildHeater(uint16_t& n, bool voltmeter, const DeviceConfig_t& c) {
    return Build(K::Heater, n, 0, voltmeter, c);
}
const DataUSB_t& BuildDisplay(uint16_t& n, const DeviceConfig_t& c) {
    return Build(K::Display, n, 0, false, c);
}
// Stages count from 0: stage 0 reads section BOT1 and is sent as group 128.
const DataUSB_t& BuildStage1(uint16_t& n, unsigned stage, const DeviceConfig_t& c) {
    return Build(K::Stage1, n, stage, false, c);
}
const DataUSB_t& BuildStage2(uint16_t& n, unsigned stage, const DeviceConfig_t& c) {
    return Build(K::Stage2, n, stage, false, c);
}
const DataUSB_t& BuildStage3(uint16_t& n, unsigned stage, const DeviceConfig_t& c) {
    return Build(K::Stage3, n, stage, false, c);
}
// Output 1 reads section BDO2 and is sent as group 6.
const DataUSB_t& BuildOutput(uint16_t& n, unsigned output, const DeviceConfig_t& c) {
    return Build(K::Output, n, output, false, c);
}
const DataUSB_t& BuildInputs(uint16_t& n, const DeviceConfig_t& c) {
    return Build(K::Inputs, n, 0, false, c);
}
const DataUSB_t& BuildPump(uint16_t& n, const DeviceConfig_t& c) {
    return Build(K::Pump, n, 0, false, c);
}
const DataUSB_t& BuildPressure(uint16_t& n, const DeviceConfig_t& c) {
    return Build(K::Pressure, n, 0, false, c);
}
const DataUSB_t& BuildPid(uint16_t& n, const DeviceConfig_t& c) {
    return Build(K::Pid, n, 0, false, c);
}
const DataUSB_t& BuildNetwork1(uint16_t& n, const DeviceConfig_t& c) {
    return Build(K::Network1, n, 0, false, c);
}
const DataUSB_t& BuildNetwork2(uint16_t& n, const DeviceConfig_t& c) {
    return Build(K::Network2, n, 0, false, c);
}
const DataUSB_t& BuildNetwork3(uint16_t& n, const DeviceConfig_t& c) {
    return Build(K::Network3, n, 0, false, c);
}

// The order in each list is the order of sending. An unknown tab gives an empty list.
std::vector<PlannedMessage> MessagesOfTab(int tab) {
    switch (tab) {
    case 0:
        return {{K::Channels1}, {K::Channels2}, {K::Channels3}, {K::ChannelNames}};
    case 1:
        return {{K::Stop1}, {K::Stop2}};
    case 2:
        return {{K::HeaterLevels}, {K::Heater}};
    case 3:
        return {{K::Display}};
    case 4: {
        // Grouped by stage: all three messages of one stage come before the first of the next.
        std::vector<PlannedMessage> stages;
        for (unsigned s = 0; s < StageCount; ++s)
            for (MessageKind k : {K::Stage1, K::Stage2, K::Stage3})
                stages.push_back({k, s});
        return stages;
    }
    case 5:
        return {{K::Output, 0}, {K::Output, 1}, {K::Inputs}, {K::Pump}};
    case 6:
        return {{K::Pressure}};
    case 7:
        return {{K::Pid}};
    case 8:
        return {{K::Network1}, {K::Network2}, {K::Network3}};
    }
    return {};
}

// allTabs overrides `tab`. Without it, a tab number outside 0 to TabCount - 1 selects nothing.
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

std::string MessageLabel(const PlannedMessage& message) {
    // Labels count from 1, so unit 0 of Stage2 reads "stage 1 message 2".
    const std::string n = std::to_string(message.unit + 1);
    switch (message.kind) {
    case K::Stage1:
        return "stage " + n + " message 1";
    case K::Stage2:
        return "stage " + n + " message 2";
    case K::Stage3:
        return "stage " + n + " message 3";
    case K::Output:
        return "output " + n + " message";
    default:
        return std::string(TableOf(message.kind).name);
    }
}

// A refused message does not stop the run; the rest are still built and offered, and the result
// lists each failure. The sink sees the shared buffer, so it must copy whatever it wants to keep.
SendResult SendConfiguration(SendScope scope, const MessageSink& sink, uint16_t& number,
                             const DeviceConfig_t& cfg) {
    SendResult result;
    for (const PlannedMessage& m : MessagesOfScope(scope)) {
        BuildMessage(DataUSB, m.kind, number, m.unit, scope.voltmeter, cfg);
        // Counts attempts, not successes; `accepted` holds those the sink took.
        ++result.sent;
        // With no sink set, every message counts as failed, though the counter still advances.
        if (sink && sink(DataUSB)) {
            ++result.accepted;
        } else {
            result.ok = false;
            // `sent` is already raised, so it gives the message's position from 1, and `number` is
            // the one the message carries.
            result.failed.push_back({result.sent, number, m});
        }
    }
    return result;
}
