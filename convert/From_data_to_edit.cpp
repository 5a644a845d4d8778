#include "convert/From_data_to_edit.h"

#include <string>

#include <QLocale>
#include <QSignalBlocker>

#include "app/Lirv_config.h"
#include "convert/Cp1251.h"
#include "convert/NumberText.h"
#include "convert/SensorId.h"
#include "convert/Window_table.h"
#include "file/Tegi.h"

namespace {

// Read at the moment of showing, so a change of the default locale takes effect at once.
std::string DecimalSeparator() {
    return QLocale().decimalPoint().toStdString();
}

void SetText(QLineEdit* edit, const std::string& utf8) {
    SetEditText(edit, QString::fromStdString(utf8));
}

void ShowInteger(QLineEdit* edit, int64_t value) {
    SetText(edit, IntegerText(value));
}
void ShowTenths(QLineEdit* edit, int64_t value) {
    SetText(edit, TenthsText(value, DecimalSeparator()));
}

// An index with no item leaves the list without a selection.
void ShowIndex(QComboBox* list, int64_t index) {
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(index >= 0 && index < list->count() ? static_cast<int>(index) : -1);
}

void ShowCheck(QCheckBox* box, int64_t value) {
    const QSignalBlocker blocker(box);
    box->setChecked(value != 0);
}

// The entry a row's field names; a stage's fields in stage `stage` (0-based).
const EntryInstance* EntryOf(const FieldRef& field, int stage) {
    std::string section(field.section);
    if (section.back() == 'x')
        section.back() = static_cast<char>('1' + (field.item == 0 ? stage : field.item - 1));
    const SectionInstance* instance = FindSection(section);
    return instance ? FindEntry(*instance, field.tag) : nullptr;
}

// Shows every field of page `tab` that its reading rule shows alone; the others are left to the
// page's routine. `stage`: the stage shown on the take-off page.
void ShowPlainFields(TForm1& form, int tab, const DeviceConfig_t& cfg, int stage = 0) {
    for (const WindowControl& row : WindowControls()) {
        if (row.tab != tab || row.field.empty()) continue;
        const EntryInstance* e = EntryOf(row.field, stage);
        QWidget* control = form.ControlOf(row);
        if (e == nullptr || control == nullptr) continue;
        auto* edit = qobject_cast<QLineEdit*>(control);
        auto* list = qobject_cast<QComboBox*>(control);
        switch (row.reading) {
        case Reading::Number:
            SetText(edit, ScaledText(FieldNumber(cfg, *e), row.decimals, DecimalSeparator()));
            break;
        case Reading::Code:
            ShowIndex(list, FieldNumber(cfg, *e));
            break;
        case Reading::CodePlusOne:
            ShowIndex(list, FieldNumber(cfg, *e) - 1);
            break;
        case Reading::Switch:
            ShowIndex(list, FieldNumber(cfg, *e) != 0 ? 1 : 0);
            break;
        case Reading::Flag:
            ShowCheck(qobject_cast<QCheckBox*>(control), FieldNumber(cfg, *e));
            break;
        case Reading::SensorId:
            SetText(edit, SensorIdToText(FieldAddress(cfg, *e)));
            break;
        case Reading::Name:
        case Reading::NetworkText:
            SetText(edit, Cp1251FieldToUtf8(FieldAddress(cfg, *e), e->entry->width));
            break;
        case Reading::None:
        case Reading::OutputType:
        case Reading::PidUnit:
        case Reading::EndCondition:
            break;
        }
    }
}

} // namespace

void ChannelsToEdit(TForm1& form, const DeviceConfig_t& cfg) {
    ShowPlainFields(form, 0, cfg);
}

void StopsToEdit(TForm1& form, const DeviceConfig_t& cfg) {
    ShowPlainFields(form, 1, cfg);
}

void HeaterToEdit(TForm1& form, const DeviceConfig_t& cfg) {
    ShowPlainFields(form, 2, cfg);
}

void DisplayToEdit(TForm1& form, const DeviceConfig_t& cfg) {
    ShowPlainFields(form, 3, cfg);
}

namespace {

// Edit63 shows the field ComboBox23 chooses, each in its own unit.
void ShowEndCondition(TForm1& form, const BOTx_t& s) {
    switch (s.omeo) {
    case 0:
        ShowInteger(form.Edit63, s.opct);
        break;
    case 1:
        ShowInteger(form.Edit63, s.optm);
        break;
    case 2:
        ShowTenths(form.Edit63, s.optk);
        break;
    case 3:
        ShowTenths(form.Edit63, s.opcg);
        break;
    case 4:
        ShowInteger(form.Edit63, s.opdi);
        break;
    case 5:
        ShowInteger(form.Edit63, s.opsd);
        break;
    default:
        SetText(form.Edit63, {});
        break;
    }
}

} // namespace

void StageToEdit(TForm1& form, uint8_t index, const DeviceConfig_t& cfg) {
    if (index >= StageCount) return; // no such stage: nothing to show, and nothing read past the record
    ShowPlainFields(form, 4, cfg, index);
    ShowEndCondition(form, cfg.BOTx[index]);
    // The left heater list counts only while the right one names a level.
    const int level = form.ComboBox25->currentIndex();
    form.ComboBox24->setEnabled(level >= 1 && level <= 8);
}

void DiscreteToEdit(TForm1& form, const DeviceConfig_t& cfg) {
    ShowPlainFields(form, 5, cfg);
    // One list for two fields: the contact type and whether it is inverted.
    QComboBox* const types[OutputCount] = {form.ComboBox27, form.ComboBox29};
    for (int i = 0; i < OutputCount; ++i)
        ShowIndex(types[i], int64_t{cfg.BDOx[i].doty} + 2 * int64_t{cfg.BDOx[i].dooc});
}

void PressureToEdit(TForm1& form, const DeviceConfig_t& cfg) {
    ShowPlainFields(form, 6, cfg);
}

void PidToEdit(TForm1& form, const DeviceConfig_t& cfg) {
    ShowPlainFields(form, 7, cfg);
    const BPID_t& s = cfg.BPID;
    // A temperature channel is set in tenths of a degree, an analogue input in hundredths.
    const int decimals = s.pdso < 8 ? 1 : 2;
    SetText(form.Edit47, ScaledText(s.pdus, decimals, DecimalSeparator()));
    SetText(form.Edit54, ScaledText(s.pdse, decimals, DecimalSeparator()));
}

void MqttToEdit(TForm1& form, const DeviceConfig_t& cfg) {
    ShowPlainFields(form, 8, cfg);
}

void FromDataToEdit(TForm1& form, const DeviceConfig_t& cfg) {
    ChannelsToEdit(form, cfg);
    StopsToEdit(form, cfg);
    HeaterToEdit(form, cfg);
    DisplayToEdit(form, cfg);
    const int stage = form.ComboBox19->currentIndex();
    StageToEdit(form, static_cast<uint8_t>(stage < 0 ? StageCount : stage), cfg);
    DiscreteToEdit(form, cfg);
    PressureToEdit(form, cfg);
    PidToEdit(form, cfg);
    MqttToEdit(form, cfg);
}
