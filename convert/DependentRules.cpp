/*
 * Works out which controls must change after the user changes one. The functions read a FormValues
 * snapshot and return the changes without touching the form, so the caller has to apply them.
 * Rules that store go through ReadFormTab, which may refuse, and show the record again only after
 * success; EndConditionChosen writes its one field directly. Stage and output numbers outside
 * their range give an empty answer.
 */
#include "convert/DependentRules.h"

#include "convert/Cp1251.h"
#include "convert/FormWriter.h"

namespace {

bool IsStage(int index) {
    return index >= 0 && index < StageCount;
}

const char* const ClosedMark = "\"з\"";
const char* const OpenMark = "\"р\"";

// Each output's type list and its switch-on and switch-off captions.
struct Output {
    const char* type;
    const char* switchOn;
    const char* switchOff;
};
// Indexed by output number. OutputTypeChosen finds the other output as 1 - output, which works
// only with exactly two.
constexpr Output Outputs[OutputCount] = {{"ComboBox27", "Label104", "Label105"},
                                         {"ComboBox29", "Label106", "Label107"}};

// Normally open (0, 2): the switch-on caption shows the closed mark; normally closed (1, 3): the open one.
void ShowMarks(FormValues& changes, const Output& output, int position) {
    if (position == 0 || position == 2) {
        changes.SetText(output.switchOn, ClosedMark);
        changes.SetText(output.switchOff, OpenMark);
    } else if (position == 1 || position == 3) {
        changes.SetText(output.switchOn, OpenMark);
        changes.SetText(output.switchOff, ClosedMark);
    }
}

} // namespace

FormReading StageListOpening(const FormValues& form, int shown, std::string_view separator,
                             DeviceConfig_t& cfg) {
    if (!IsStage(shown)) return {};
    return ReadFormTab(FormTab::Stage, form, separator, cfg, shown);
}

// The form still holds the values of the stage being left, so these must be stored before the
// selected stage is shown over them. After a choice from the opened list nothing is stored here,
// because StageListOpening does that when the list opens.
FormReading StageSelected(const FormValues& form, int steppedFrom, int droppedFrom, int selected,
                          std::string_view separator, DeviceConfig_t& cfg) {
    FormReading outcome;
    if (!IsStage(selected)) return outcome;
    // Picking the stage already shown from the list is no change: the tab keeps what was typed.
    if (droppedFrom == selected) return outcome;
    if (IsStage(steppedFrom) && steppedFrom != selected) {
        // Stepped by keyboard or wheel: store the shown stage first, as opening the list does.
        outcome = ReadFormTab(FormTab::Stage, form, separator, cfg, steppedFrom);
        if (!outcome.ok()) {
            // The selector has already moved, so it is set back to the stage whose values are
            // still on the tab.
            outcome.corrections.SetPosition("ComboBox19", steppedFrom);
            return outcome;
        }
    }
    // The selected stage's controls are applied on top of whatever corrections the store returned.
    outcome.corrections.Apply(ShowFormTab(FormTab::Stage, cfg, separator, selected));
    return outcome;
}

// Only this one field is written, without reading the whole tab, so a wrong entry elsewhere on it
// cannot block the choice.
FormValues EndConditionChosen(const FormValues& form, int stage, std::string_view separator,
                              DeviceConfig_t& cfg) {
    FormValues changes;
    if (!IsStage(stage)) return changes;
    const int position = form.Position("ComboBox23");
    cfg.BOTx[stage].omeo = static_cast<uint32_t>(position);
    changes.SetText("Edit63", EndConditionText(cfg, stage, position, separator));
    return changes;
}

FormValues HeaterLevelChosen(const FormValues& form) {
    FormValues changes;
    const int position = form.Position("ComboBox25");
    if (position == 0 || position == 9) {
        changes.SetPosition("ComboBox24", 0);
        changes["ComboBox24"].enabled = false;
    } else {
        // the list keeps its item
        if (const ControlValue* shown = form.Find("ComboBox24")) changes["ComboBox24"] = *shown;
        changes["ComboBox24"].enabled = true;
    }
    return changes;
}

FormValues OutputTypeChosen(const FormValues& form, int output) {
    FormValues changes;
    if (output < 0 || output >= OutputCount) return changes;
    const Output& own = Outputs[output];
    const Output& other = Outputs[1 - output];
    // Only one output may be of an "о" type: the other output's list drops its "о", keeping the contact.
    const int position = form.Position(own.type);
    const int otherPosition = form.Position(other.type);
    // Positions 2 and 3 are the "о" types of contacts 0 and 1, so subtracting 2 keeps the contact.
    // If this output goes to 2 while the other is at 3, the other becomes 1. Its marks need no
    // update, since ShowMarks treats 1 and 3 alike.
    if (position >= 2 && otherPosition >= 2) changes.SetPosition(other.type, otherPosition - 2);
    ShowMarks(changes, own, position);
    return changes;
}

FormValues ContactMarks(const FormValues& form) {
    FormValues changes;
    for (const Output& output : Outputs)
        ShowMarks(changes, output, form.Position(output.type));
    return changes;
}

// A page that was taken is shown again from the record, so the controls hold the stored values in
// the form ShowFormTab gives them.
FormReading PidSourceChosen(const FormValues& form, std::string_view separator, DeviceConfig_t& cfg) {
    FormReading reading = ReadFormTab(FormTab::Pid, form, separator, cfg);
    if (reading.ok()) reading.corrections.Apply(ShowFormTab(FormTab::Pid, cfg, separator));
    return reading;
}

// The fixed column places are searched before the four named ones, and the first match wins. If
// ComboBox2 and ComboBox5 both choose channel 3, the hint is "Температура верха царги". The names
// come from the record, so one typed but not yet stored does not appear.
std::string ChannelLocationHint(const FormValues& form, int position, const DeviceConfig_t& cfg) {
    struct Place {
        const char* list;
        const char* hint;
    };
    static constexpr Place Column[] = {{"ComboBox4", "Температура куба"},
                                       {"ComboBox3", "Температура низа царги"},
                                       {"ComboBox2", "Температура верха царги"},
                                       {"ComboBox1", "Температура дефлегматора"}};
    for (const Place& place : Column)
        if (form.Position(place.list) == position) return place.hint;
    const char* const places[] = {"ComboBox5", "ComboBox6", "ComboBox7", "ComboBox8"};
    const uint8_t* names[] = {cfg.BTCH.nma1, cfg.BTCH.nma2, cfg.BTCH.nma3, cfg.BTCH.nma4};
    for (int i = 0; i < 4; ++i)
        if (form.Position(places[i]) == position) return Cp1251FieldToUtf8(names[i], NameWidth);
    return "нет";
}

FormValues OutputChannelHint(const FormValues& form, std::string_view list, const DeviceConfig_t& cfg) {
    FormValues changes;
    const ControlValue* value = form.Find(list);
    if (value == nullptr) return changes;
    // The whole value is copied so that only the hint differs from what the control holds now.
    changes[list] = *value;
    changes[list].hint = ChannelLocationHint(form, value->position, cfg);
    return changes;
}

// The names are read from the form, not the record, so they count before being stored: "Куб" in
// Edit10 makes Label108 "Куб, C >".
FormValues StopTabCaptions(const FormValues& form) {
    FormValues changes;
    const char* const names[] = {"Edit10", "Edit11", "Edit12", "Edit13"};
    const char* const labels[] = {"Label108", "Label109", "Label110", "Label111"};
    for (int i = 0; i < 4; ++i)
        changes.SetText(labels[i], std::string(form.Text(names[i])) + ", C >");
    return changes;
}

FormValues VoltmeterCaption(const FormValues& form) {
    FormValues changes;
    // The empty text is set on purpose: leaving the label out of the changes would keep the old
    // caption after unchecking.
    changes.SetText("Label118", form.Checked("CheckBox1") ? "Коэф.вольт-ра" : "");
    return changes;
}
