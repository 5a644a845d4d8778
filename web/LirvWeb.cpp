// The page's way into the core: the window table, the form's rules, Open, Save and the messages of a
// Send. The page keeps no configuration of its own: the one record lives here, as in the window, and
// every rule that reads or shows a control is the core's. Values travel as plain objects keyed by
// control name: {"Edit14": {text, position, checked[, enabled][, hint]}, …}.
#include "web/TableJson.h"

#include "convert/DependentRules.h"
#include "convert/FormReader.h"
#include "convert/FormRefusal.h"
#include "convert/FormValues.h"
#include "convert/FormWriter.h"
#include "convert/NumberParse.h"
#include "convert/PressureCalc.h"
#include "convert/WindowTable.h"
#include "device/Messages.h"
#include "file/FileAccess.h"
#include "file/LoadBack.h"
#include "file/Loader.h"
#include "file/Writer.h"
#include "model/Record.h"
#include "model/SensorId.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <vector>

using emscripten::val;

namespace {

// The locale the window is made for writes and reads numbers with a comma.
constexpr std::string_view Separator = ",";

val ByteArray(const uint8_t* data, std::size_t size) {
    // A copy the page owns: a view into the module's memory dies when the memory grows.
    return val::global("Uint8Array").new_(emscripten::typed_memory_view(size, data)).call<val>("slice");
}

FormValues FromPage(const val& values) {
    FormValues form;
    const val names = val::global("Object").call<val>("keys", values);
    const int count = names["length"].as<int>();
    for (int i = 0; i < count; ++i) {
        const std::string name = names[i].as<std::string>();
        const val value = values[name];
        ControlValue& control = form[name];
        if (value["text"].isString()) control.text = value["text"].as<std::string>();
        if (value["position"].isNumber()) control.position = value["position"].as<int>();
        if (!value["checked"].isUndefined()) control.checked = value["checked"].as<bool>();
    }
    return form;
}

// Handed over as one text the page's JSON reader turns into objects: far fewer crossings into script
// than setting every property from here.
val ToPage(const FormValues& form) {
    std::string json = "{";
    for (const auto& [name, control] : form.ByName()) {
        if (json.size() > 1) json += ',';
        AppendJsonString(json, name);
        json += ":{\"text\":";
        AppendJsonString(json, control.text);
        json += ",\"position\":" + std::to_string(control.position);
        json += control.checked ? ",\"checked\":true" : ",\"checked\":false";
        if (control.enabled) json += *control.enabled ? ",\"enabled\":true" : ",\"enabled\":false";
        if (control.hint) {
            json += ",\"hint\":";
            AppendJsonString(json, *control.hint);
        }
        json += '}';
    }
    json += '}';
    return val::global("JSON").call<val>("parse", json);
}

val RefusalToPage(const Refusal& refusal) {
    val result = val::object();
    result.set("control", refusal.control ? std::string(refusal.control->name) : std::string());
    result.set("tab", refusal.control ? refusal.control->tab : -1);
    result.set("stage", refusal.stage);
    result.set("words", refusal.words);
    return result;
}

// {ok, refusal?, corrections, values?}: a reading's outcome as the page carries it out.
val ReadingToPage(const FormReading& reading) {
    val result = val::object();
    result.set("ok", reading.ok());
    if (!reading.ok()) result.set("refusal", RefusalToPage(reading.refusal));
    result.set("corrections", ToPage(reading.corrections));
    return result;
}

// The record as the program has it right after start.
void StartRecord() {
    DeviceConfig = ProgramStartConfig();
    SetDefaults(DeviceConfig);
}

// What every control shows for the record, the take-off page for `stage`, with both outputs' marks.
val ShowRecordOnPage(int stage) {
    FormValues form = ShowRecord(DeviceConfig, stage, Separator);
    form.Apply(ContactMarks(form));
    return ToPage(form);
}

// Open: the bytes of a file, read leniently into the record as the window reads them.
void OpenFile(const std::string& bytes) {
    Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), DeviceConfig);
}

// The record as a file would hold it, unchecked: what the stages the page does not show hold.
val RecordBytes() {
    const std::vector<uint8_t> bytes = ConfigFileBytes(DeviceConfig);
    return ByteArray(bytes.data(), bytes.size());
}

// Every page into the record, the take-off page for `stage`; stops at the first control refused.
val ReadPage(const val& values, int stage) {
    return ReadingToPage(ReadForm(FromPage(values), stage, Separator, DeviceConfig));
}

// Save: the form read into the record, then the file of the record, only if it loads back.
val SaveFile(const val& values, int stage) {
    const FormReading reading = ReadForm(FromPage(values), stage, Separator, DeviceConfig);
    val result = ReadingToPage(reading);
    if (!reading.ok()) return result;
    const LoadBackResult checked = FileBytesThatLoadBack(DeviceConfig);
    if (checked.ok()) {
        result.set("bytes", ByteArray(checked.bytes.data(), checked.bytes.size()));
    } else {
        result.set("ok", false);
        result.set("refusal", RefusalToPage(LoadBackRefusalOfForm(checked)));
    }
    return result;
}

// Send, first half: the form read into the record, then every message of the scope built from it,
// numbered on from the last send, in the order the controller takes them. The page delivers them.
val PlanSend(const val& values, int stage, bool allTabs, int tab, bool voltmeter) {
    const FormReading reading = ReadForm(FromPage(values), stage, Separator, DeviceConfig);
    val result = ReadingToPage(reading);
    if (!reading.ok()) return result;
    std::vector<uint8_t> bytes;
    val labels = val::array();
    const SendScope scope{allTabs, tab, voltmeter};
    const std::vector<PlannedMessage> planned = MessagesOfScope(scope);
    std::size_t next = 0;
    SendConfiguration(scope, [&](const DataUSB_t& message) {
        const auto* raw = reinterpret_cast<const uint8_t*>(&message);
        bytes.insert(bytes.end(), raw, raw + sizeof message);
        labels.call<void>("push", MessageLabel(planned.at(next++)));
        return true;
    });
    result.set("bytes", ByteArray(bytes.data(), bytes.size()));
    result.set("labels", labels);
    return result;
}

// The dependent controls, each the form's own rule.
val StageSelectedOnPage(const val& values, int steppedFrom, int droppedFrom, int selected) {
    return ReadingToPage(
        StageSelected(FromPage(values), steppedFrom, droppedFrom, selected, Separator, DeviceConfig));
}
val StageListOpeningOnPage(const val& values, int shown) {
    return ReadingToPage(StageListOpening(FromPage(values), shown, Separator, DeviceConfig));
}
val EndConditionChosenOnPage(const val& values, int stage) {
    return ToPage(EndConditionChosen(FromPage(values), stage, Separator, DeviceConfig));
}
val HeaterLevelChosenOnPage(const val& values) {
    return ToPage(HeaterLevelChosen(FromPage(values)));
}
val OutputTypeChosenOnPage(const val& values, int output) {
    return ToPage(OutputTypeChosen(FromPage(values), output));
}
val PidSourceChosenOnPage(const val& values) {
    return ReadingToPage(PidSourceChosen(FromPage(values), Separator, DeviceConfig));
}
val OutputChannelHintOnPage(const val& values, const std::string& list) {
    return ToPage(OutputChannelHint(FromPage(values), list, DeviceConfig));
}
val StopTabCaptionsOnPage(const val& values) {
    return ToPage(StopTabCaptions(FromPage(values)));
}
val VoltmeterCaptionOnPage(const val& values) {
    return ToPage(VoltmeterCaption(FromPage(values)));
}

// The calibration of a pressure sensor from the two measured points of "Расчет для АЦП", into the
// two result edits `top` (at 3.3 V) and `at512` (at 0.4125 V). {changes, failed?, error?}: an input
// out of its bounds is put back to the bound before the next is read; a text that is no number stops
// there; equal voltages give the run time's floating-point message.
val Calculate(const val& values, const std::string& top, const std::string& at512) {
    const FormValues form = FromPage(values);
    FormValues changes;
    val result = val::object();
    struct Input {
        const char* name;
        float upper;
        const char* upperText;
    };
    constexpr Input inputs[] = {
        {"Edit64", CalcPressureMax, "650"},
        {"Edit66", CalcPressureMax, "650"},
        {"Edit67", CalcVoltageMax, "5,500"},
        {"Edit68", CalcVoltageMax, "5,500"},
    };
    float read[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> number = ParseDecimal(form.Text(inputs[i].name), Separator);
        if (!number) {
            result.set("failed", std::string(inputs[i].name));
            if (const WindowControl* control = FindControl(inputs[i].name))
                result.set("words", RefusalWords(*control, RefusalReason::NotANumber, -1, Separator));
            result.set("changes", ToPage(changes));
            return result;
        }
        const CalcBounded bounded = BoundCalcInput(ToSingle(*number), inputs[i].upper);
        if (bounded.bound == CalcBound::Upper) changes.SetText(inputs[i].name, inputs[i].upperText);
        if (bounded.bound == CalcBound::Zero) changes.SetText(inputs[i].name, "0");
        read[i] = bounded.value;
    }
    const float p1 = read[0], p2 = read[1], u1 = read[2], u2 = read[3];
    try {
        const float result1 = InterpolatePressure(u1, u2, p1, p2, CalcVoltageTop);
        const float result2 = InterpolatePressure(u1, u2, p1, p2, CalcVoltage512);
        changes.SetText(top, CalcResultText(result1, Separator));
        changes.SetText(at512, CalcResultText(result2, Separator));
    } catch (const FloatingPointError& error) {
        result.set("error", std::string(error.what()));
    }
    result.set("changes", ToPage(changes));
    return result;
}

// The four inputs of the calculation as at start, and after "R" beside them.
val CalcStartTexts() {
    FormValues texts;
    texts.SetText("Edit64", "10,00");
    texts.SetText("Edit66", "0,00");
    texts.SetText("Edit67", "4,700");
    texts.SetText("Edit68", "0,200");
    return ToPage(texts);
}

// "R" beside the identifiers: every valid identifier is stored at once, every other edit shows the
// placeholder, channel 8 first.
val ResetSensorIds(const val& values) {
    const FormValues form = FromPage(values);
    FormValues changes;
    constexpr const char* edits[] = {"Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9"};
    for (int channel = ChannelCount - 1; channel >= 0; --channel)
        if (!SensorIdFromText(form.Text(edits[channel]), DeviceConfig.BTCH.romx[channel]))
            changes.SetText(edits[channel], std::string(PlaceholderSensorIdText));
    return ToPage(changes);
}

} // namespace

EMSCRIPTEN_BINDINGS(lirv) {
    emscripten::constant("messageSize", static_cast<int>(MessageSize));
    emscripten::constant("fileSize", static_cast<int>(ConfigFileSize));
    // Open takes no larger file than the desktop reads.
    emscripten::constant("maxInputBytes", static_cast<double>(MaxInputBytes));
    emscripten::function("windowTable", &WindowTableJson);
    emscripten::function("startRecord", &StartRecord);
    emscripten::function("showRecord", &ShowRecordOnPage);
    emscripten::function("openFile", &OpenFile);
    emscripten::function("recordBytes", &RecordBytes);
    emscripten::function("readForm", &ReadPage);
    emscripten::function("saveFile", &SaveFile);
    emscripten::function("planSend", &PlanSend);
    emscripten::function("stageSelected", &StageSelectedOnPage);
    emscripten::function("stageListOpening", &StageListOpeningOnPage);
    emscripten::function("endConditionChosen", &EndConditionChosenOnPage);
    emscripten::function("heaterLevelChosen", &HeaterLevelChosenOnPage);
    emscripten::function("outputTypeChosen", &OutputTypeChosenOnPage);
    emscripten::function("pidSourceChosen", &PidSourceChosenOnPage);
    emscripten::function("outputChannelHint", &OutputChannelHintOnPage);
    emscripten::function("stopTabCaptions", &StopTabCaptionsOnPage);
    emscripten::function("voltmeterCaption", &VoltmeterCaptionOnPage);
    emscripten::function("calculate", &Calculate);
    emscripten::function("calcStartTexts", &CalcStartTexts);
    emscripten::function("resetSensorIds", &ResetSensorIds);
}
