#include "convert/FormWriter.h"

#include <string>

#include "convert/Cp1251.h"
#include "convert/EndConditions.h"
#include "convert/NumberText.h"
#include "convert/WindowTable.h"
#include "file/FileLayout.h"
#include "model/Limits.h"
#include "model/SensorId.h"

namespace {

// The entry a row's field names; a stage's fields in stage `stage` (0-based).
const EntryInstance* EntryOf(const FieldRef& field, int stage) {
    std::string section(field.section);
    if (section.back() == 'x')
        section.back() = static_cast<char>('1' + (field.item == 0 ? stage : field.item - 1));
    const SectionInstance* instance = FindSection(section);
    return instance ? FindEntry(*instance, field.tag) : nullptr;
}

// A list shows an index with no item as no selection.
void ShowIndex(FormValues& shown, const WindowControl& row, int64_t index) {
    const bool item = index >= 0 && index < static_cast<int64_t>(row.items.size());
    shown.SetPosition(row, item ? static_cast<int>(index) : -1);
}

// Shows every field of page `tab` that its reading rule shows alone; the others are left to the
// page's own rules below. `stage`: the stage shown on the take-off page.
void ShowPlainFields(FormValues& shown, int tab, const DeviceConfig_t& cfg, std::string_view separator,
                     int stage) {
    for (const WindowControl& row : WindowControls()) {
        if (row.tab != tab || row.field.empty() || row.name.empty()) continue;
        const EntryInstance* e = EntryOf(row.field, stage);
        if (e == nullptr) continue;
        switch (row.reading) {
        case Reading::Number:
            shown.SetText(row.name, ScaledText(FieldNumber(cfg, *e), row.decimals, separator));
            break;
        case Reading::Code:
            ShowIndex(shown, row, FieldNumber(cfg, *e));
            break;
        case Reading::CodePlusOne:
            ShowIndex(shown, row, FieldNumber(cfg, *e) - 1);
            break;
        case Reading::Switch:
            ShowIndex(shown, row, FieldNumber(cfg, *e) != 0 ? 1 : 0);
            break;
        case Reading::Flag:
            shown.SetChecked(row.name, FieldNumber(cfg, *e) != 0);
            break;
        case Reading::SensorId:
            shown.SetText(row.name, SensorIdToText(FieldAddress(cfg, *e)));
            break;
        case Reading::Name:
        case Reading::NetworkText:
            shown.SetText(row.name, Cp1251FieldToUtf8(FieldAddress(cfg, *e), e->entry->width));
            break;
        case Reading::None:
        case Reading::OutputType:
        case Reading::PidUnit:
        case Reading::EndCondition:
            break;
        }
    }
}

void ShowStage(FormValues& shown, const DeviceConfig_t& cfg, std::string_view separator, int stage) {
    ShowPlainFields(shown, FormTab::Stage, cfg, separator, stage);
    shown.SetText("Edit63", EndConditionText(cfg, stage, static_cast<int>(cfg.BOTx[stage].omeo), separator));
    // The left heater list counts only while the right one names a level.
    const int level = shown.Position("ComboBox25");
    shown["ComboBox24"].enabled = level >= 1 && level <= 8;
}

void ShowDiscrete(FormValues& shown, const DeviceConfig_t& cfg, std::string_view separator) {
    ShowPlainFields(shown, FormTab::Discrete, cfg, separator, 0);
    // One list for two fields: the contact type and whether it is of the "о" kind.
    const char* const types[OutputCount] = {"ComboBox27", "ComboBox29"};
    for (int i = 0; i < OutputCount; ++i)
        ShowIndex(shown, *FindControl(types[i]), int64_t{cfg.BDOx[i].doty} + 2 * int64_t{cfg.BDOx[i].dooc});
}

void ShowPid(FormValues& shown, const DeviceConfig_t& cfg, std::string_view separator) {
    ShowPlainFields(shown, FormTab::Pid, cfg, separator, 0);
    const BPID_t& s = cfg.BPID;
    // A temperature channel is set in tenths of a degree, an analogue input in hundredths.
    const int decimals = s.pdso < Limits::BPID::FirstAnalogSource ? 1 : 2;
    shown.SetText("Edit47", ScaledText(s.pdus, decimals, separator));
    shown.SetText("Edit54", ScaledText(s.pdse, decimals, separator));
}

} // namespace

std::string EndConditionText(const DeviceConfig_t& cfg, int stage, int condition,
                             std::string_view separator) {
    const auto conditions = EndConditions();
    if (stage < 0 || stage >= StageCount || condition < 0 ||
        static_cast<size_t>(condition) >= conditions.size())
        return {};
    const EndCondition& c = conditions[static_cast<size_t>(condition)];
    return ScaledText(FieldNumber(cfg, *EntryOf({"BOTx", c.tag, 0}, stage)), c.decimals, separator);
}

namespace {

void ShowTabInto(FormValues& shown, int tab, const DeviceConfig_t& cfg, std::string_view separator,
                 int stage) {
    switch (tab) {
    case FormTab::Stage:
        // no such stage: nothing to show, and nothing read past the record
        if (stage >= 0 && stage < StageCount) ShowStage(shown, cfg, separator, stage);
        break;
    case FormTab::Discrete:
        ShowDiscrete(shown, cfg, separator);
        break;
    case FormTab::Pid:
        ShowPid(shown, cfg, separator);
        break;
    default:
        ShowPlainFields(shown, tab, cfg, separator, 0);
        break;
    }
}

} // namespace

FormValues ShowFormTab(int tab, const DeviceConfig_t& cfg, std::string_view separator, int stage) {
    FormValues shown;
    ShowTabInto(shown, tab, cfg, separator, stage);
    return shown;
}

FormValues ShowRecord(const DeviceConfig_t& cfg, int stage, std::string_view separator) {
    FormValues shown;
    for (int tab = 0; tab < FormTab::Count; ++tab)
        ShowTabInto(shown, tab, cfg, separator, stage);
    return shown;
}
