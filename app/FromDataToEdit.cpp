/*
 * Turns parts of a configuration record into form values and writes them into the window's
 * controls. The tab routines go through ShowTab, which asks the form's writer for one tab's values
 * and hands them to ShowInForm, while FromDataToEdit does the same with ShowRecord for the whole
 * record.
 */
#include "app/FromDataToEdit.h"

#include <QComboBox>

#include "app/FormWidgets.h"
#include "convert/FormWriter.h"

namespace {

void ShowTab(QWidget& form, int tab, const DeviceConfig_t& cfg, int stage = 0) {
    ShowInForm(form, ShowFormTab(tab, cfg, DecimalSeparator(), stage));
}

} // namespace

void ChannelsToEdit(QWidget& form, const DeviceConfig_t& cfg) {
    ShowTab(form, FormTab::Channels, cfg);
}

void StopsToEdit(QWidget& form, const DeviceConfig_t& cfg) {
    ShowTab(form, FormTab::Stops, cfg);
}

void HeaterToEdit(QWidget& form, const DeviceConfig_t& cfg) {
    ShowTab(form, FormTab::Heater, cfg);
}

void DisplayToEdit(QWidget& form, const DeviceConfig_t& cfg) {
    ShowTab(form, FormTab::Display, cfg);
}

void StageToEdit(QWidget& form, uint8_t index, const DeviceConfig_t& cfg) {
    ShowTab(form, FormTab::Stage, cfg, index);
}

void DiscreteToEdit(QWidget& form, const DeviceConfig_t& cfg) {
    ShowTab(form, FormTab::Discrete, cfg);
}

void PressureToEdit(QWidget& form, const DeviceConfig_t& cfg) {
    ShowTab(form, FormTab::Pressure, cfg);
}

void PidToEdit(QWidget& form, const DeviceConfig_t& cfg) {
    ShowTab(form, FormTab::Pid, cfg);
}

void MqttToEdit(QWidget& form, const DeviceConfig_t& cfg) {
    ShowTab(form, FormTab::Network, cfg);
}

void FromDataToEdit(QWidget& form, const DeviceConfig_t& cfg) {
    const auto* selector = qobject_cast<const QComboBox*>(WidgetOf(form, "ComboBox19"));
    // Without ComboBox19 or a selection in it this is -1, and StageCount is passed on instead, one
    // past the last zero-based stage position.
    const int stage = selector ? selector->currentIndex() : -1;
    ShowInForm(form, ShowRecord(cfg, stage < 0 ? StageCount : stage, DecimalSeparator()));
}
