// The configuration messages to the controller, one table per message kind, and the send driver.
#pragma once

#include "device/ConfigMessage.h"
#include "file/FileLayout.h"
#include "model/Record.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The run-wide message number: holds 1 at start, so the first message carries 2.
extern uint16_t MessageNumber;
// The one message buffer of the run, rewritten by every builder.
extern DataUSB_t DataUSB;

// Advances the counter (65535 is followed by 1, never 0) and returns the new value.
uint16_t AdvanceMessageNumber(uint16_t& number);

// One item of a message: its length and parameter number and the file-layout entry whose bytes it
// carries, named as the file names it. The value is the entry's least significant `length - 2` bytes
// (less the level number); numbers are little-endian as the record holds them.
struct MessageItem {
    uint8_t length; // whole item: length byte, parameter byte and value
    uint8_t parameter;
    std::string_view section;   // "BHEA", "BDI2"; "BOTx" and "BDOx" take the stage or output of the message
    std::string_view tag;       // "hete", "rom3", "heu8": the numbered families with their digit
    bool levelNumber = false;   // value is the level number of the heux entry, then the entry
    bool narrower = false;      // carries fewer bytes than the file keeps of the field
    bool voltmeterOnly = false; // written only when the voltmeter pair goes
};

// The value bytes of an item: its length less the length and parameter bytes and the level number.
constexpr std::size_t ValueWidth(const MessageItem& item) {
    return item.length - 2u - (item.levelNumber ? 1u : 0u);
}

enum class MessageKind : uint8_t {
    Channels1,
    Channels2,
    Channels3,
    ChannelNames,
    Stop1,
    Stop2,
    HeaterLevels,
    Heater,
    Display,
    Stage1,
    Stage2,
    Stage3,
    Output,
    Inputs,
    Pump,
    Pressure,
    Pid,
    Network1,
    Network2,
    Network3,
};
inline constexpr std::size_t MessageKindCount = 20;

enum class GroupRule : uint8_t {
    Fixed,  // group is `group`
    Stage,  // group is 128 + stage index (127 + stage number)
    Output, // group is 5 + output index
};

struct MessageTable {
    MessageKind kind;
    std::string_view name; // "channels message 1", "stage message 2", ...
    GroupRule rule;
    uint8_t group; // the fixed group, or the group of index 0
    std::span<const MessageItem> items;
};

// The twenty tables, in the order of MessageKind.
std::span<const MessageTable> MessageTables();
const MessageTable& TableOf(MessageKind kind);
// The group byte of a kind for stage/output index `unit` (ignored for fixed groups).
uint8_t MessageGroup(const MessageTable& table, unsigned unit);
// How many units a kind exists for: 8 stages, 2 outputs, otherwise 1.
unsigned UnitCount(const MessageTable& table);
// The file-layout entry an item of `table` carries for stage/output index `unit`; nullptr when the
// table names none (the tables are checked to name one for every unit).
const EntryInstance* ItemEntry(const MessageTable& table, const MessageItem& item, unsigned unit);

// Fills `out` with one message of `kind`: advances `number`, zeroes all 41 bytes, writes the header
// and the items. `unit` is the stage index 0..7 or output index 0..1.
void BuildMessage(DataUSB_t& out, MessageKind kind, uint16_t& number, unsigned unit, bool voltmeter,
                  const DeviceConfig_t& cfg);

// The builders of the twenty kinds; each fills the shared DataUSB and returns it.
const DataUSB_t& BuildChannels1(uint16_t& number, const DeviceConfig_t& cfg = DeviceConfig);
const DataUSB_t& BuildChannels2(uint16_t& number, const DeviceConfig_t& cfg = DeviceConfig);
const DataUSB_t& BuildChannels3(uint16_t& number, const DeviceConfig_t& cfg = DeviceConfig);
const DataUSB_t& BuildChannelNames(uint16_t& number, const DeviceConfig_t& cfg = DeviceConfig);
const DataUSB_t& BuildStop1(uint16_t& number, const DeviceConfig_t& cfg = DeviceConfig);
const DataUSB_t& BuildStop2(uint16_t& number, const DeviceConfig_t& cfg = DeviceConfig);
const DataUSB_t& BuildHeaterLevels(uint16_t& number, const DeviceConfig_t& cfg = DeviceConfig);
const DataUSB_t& BuildHeater(uint16_t& number, bool voltmeter, const DeviceConfig_t& cfg = DeviceConfig);
const DataUSB_t& BuildDisplay(uint16_t& number, const DeviceConfig_t& cfg = DeviceConfig);
const DataUSB_t& BuildStage1(uint16_t& number, unsigned stage, const DeviceConfig_t& cfg = DeviceConfig);
const DataUSB_t& BuildStage2(uint16_t& number, unsigned stage, const DeviceConfig_t& cfg = DeviceConfig);
const DataUSB_t& BuildStage3(uint16_t& number, unsigned stage, const DeviceConfig_t& cfg = DeviceConfig);
const DataUSB_t& BuildOutput(uint16_t& number, unsigned output, const DeviceConfig_t& cfg = DeviceConfig);
const DataUSB_t& BuildInputs(uint16_t& number, const DeviceConfig_t& cfg = DeviceConfig);
const DataUSB_t& BuildPump(uint16_t& number, const DeviceConfig_t& cfg = DeviceConfig);
const DataUSB_t& BuildPressure(uint16_t& number, const DeviceConfig_t& cfg = DeviceConfig);
const DataUSB_t& BuildPid(uint16_t& number, const DeviceConfig_t& cfg = DeviceConfig);
const DataUSB_t& BuildNetwork1(uint16_t& number, const DeviceConfig_t& cfg = DeviceConfig);
const DataUSB_t& BuildNetwork2(uint16_t& number, const DeviceConfig_t& cfg = DeviceConfig);
const DataUSB_t& BuildNetwork3(uint16_t& number, const DeviceConfig_t& cfg = DeviceConfig);

inline constexpr int TabCount = 9;

// What one Send covers: all tabs or the tab with index `tab`, and whether the voltmeter pair goes.
struct SendScope {
    bool allTabs = true;
    int tab = 0;
    bool voltmeter = false;
};

// One message of a send: its kind and the stage or output index.
struct PlannedMessage {
    MessageKind kind;
    unsigned unit = 0;
};

// The messages of tab `tab` (0..8) in the order they go; empty for any other index.
std::vector<PlannedMessage> MessagesOfTab(int tab);
std::vector<PlannedMessage> MessagesOfScope(const SendScope& scope);
// "channels message 1", "stage 5 message 2", "output 2 message".
std::string MessageLabel(const PlannedMessage& message);

struct MessageOutcome {
    unsigned ordinal; // 1-based position in the send
    uint16_t number;  // message number it carried
    PlannedMessage message;
};

struct SendResult {
    bool ok = true;    // every message accepted
    unsigned sent = 0; // messages built and offered
    unsigned accepted = 0;
    std::vector<MessageOutcome> failed;
};

// Delivers one message; true when the controller accepted it.
using MessageSink = std::function<bool(const DataUSB_t&)>;

// Builds every message of the scope into DataUSB and offers it to `sink` before building the next;
// a refused message does not stop the others.
SendResult SendConfiguration(SendScope scope, const MessageSink& sink, uint16_t& number = MessageNumber,
                             const DeviceConfig_t& cfg = DeviceConfig);
// The same through the run's HID transport: device/SendToController.h.
