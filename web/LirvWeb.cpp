// The page's way into the core: the window table, the record, Open, Save and the messages of a Send.
// The page keeps no configuration of its own; the one record lives here, as in the window.
#include "web/TableJson.h"

#include "device/Sender_to_lirv.h"
#include "file/LoadBack.h"
#include "file/Loadfromfile.h"
#include "model/Def_global.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

using emscripten::val;

namespace {

val ByteArray(const uint8_t* data, std::size_t size) {
    // A copy the page owns: a view into the module's memory dies when the memory grows.
    return val::global("Uint8Array").new_(emscripten::typed_memory_view(size, data)).call<val>("slice");
}

// The record as the program has it right after start.
void StartRecord() {
    DeviceConfig = ProgramStartConfig();
    SetDefaults(DeviceConfig);
}

// Open: the bytes of a file, read leniently into the record as the window reads them.
void OpenFile(const std::string& bytes) {
    Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), DeviceConfig);
}

// Save: the file of the record, only if it loads back; else the field to blame.
val SaveFile() {
    const LoadBackResult checked = FileBytesThatLoadBack(DeviceConfig);
    val result = val::object();
    result.set("ok", checked.ok());
    if (checked.ok()) {
        result.set("bytes", ByteArray(checked.bytes.data(), checked.bytes.size()));
    } else {
        result.set("field", EntryLabel(*checked.field));
        result.set("refusal", LoadBackRefusal(checked));
    }
    return result;
}

// Send, first half: every message of the scope built from the record, numbered on from the last
// send, in the order the controller gets them. The page delivers them and tells the outcomes.
val PlanSend(bool allTabs, int tab, bool voltmeter) {
    std::vector<uint8_t> bytes;
    std::vector<std::string> labels;
    const std::vector<PlannedMessage> planned = MessagesOfScope({allTabs, tab, voltmeter});
    std::size_t next = 0;
    SendConfiguration({allTabs, tab, voltmeter}, [&](const DataUSB_t& message) {
        const auto* raw = reinterpret_cast<const uint8_t*>(&message);
        bytes.insert(bytes.end(), raw, raw + sizeof message);
        labels.push_back(MessageLabel(planned[next++]));
        return true;
    });
    val result = val::object();
    result.set("bytes", ByteArray(bytes.data(), bytes.size()));
    val names = val::array();
    for (const std::string& label : labels)
        names.call<void>("push", label);
    result.set("labels", names);
    return result;
}

} // namespace

EMSCRIPTEN_BINDINGS(lirv) {
    emscripten::constant("messageSize", static_cast<int>(MessageSize));
    emscripten::function("windowTable", &WindowTableJson);
    emscripten::function("startRecord", &StartRecord);
    emscripten::function("openFile", &OpenFile);
    emscripten::function("saveFile", &SaveFile);
    emscripten::function("planSend", &PlanSend);
}
