/*
 * Reads a single tab of the window into the record. Each public reader only picks a tab number;
 * ReadTab collects the widgets' values, lets ReadFormTab fill the record, writes corrections back
 * to the window and turns a refusal into the widget concerned.
 */
#include "app/EditToData.h"

#include "app/FormWidgets.h"
#include "convert/FormReader.h"
#include "convert/WindowTable.h"

namespace {

// Reads page `tab` of the widgets by the form's reader; the controls it puts back are shown at once.
QWidget* ReadTab(QWidget& form, int tab, DeviceConfig_t& cfg, int stage = 0) {
    const FormReading reading = ReadFormTab(tab, FormValuesOf(form), DecimalSeparator(), cfg, stage);
    ShowInForm(form, reading.corrections);
    // Corrections are shown even when a control was refused, so the window may have changed
    // although the caller gets a widget back.
    return reading.refusal ? WidgetOf(form, reading.refusal.control->name) : nullptr;
}

} // namespace

// Built during static initialization, in no fixed order with other files, so no other static
// initializer may read it.
const QString BracketRefusedText = QString::fromStdString(ReasonText(RefusalReason::TagStart));

QWidget* EditToChannels(QWidget& form, DeviceConfig_t& cfg) {
    return ReadTab(form, FormTab::Channels, cfg);
}

QWidget* EditToStops(QWidget& form, DeviceConfig_t& cfg) {
    return ReadTab(form, FormTab::Stops, cfg);
}

QWidget* EditToHeater(QWidget& form, DeviceConfig_t& cfg) {
    return ReadTab(form, FormTab::Heater, cfg);
}

QWidget* EditToDisplay(QWidget& form, DeviceConfig_t& cfg) {
    return ReadTab(form, FormTab::Display, cfg);
}

// The index counts from zero, as the selector's does: 2 reads the page as stage 3.
QWidget* EditToStage(QWidget& form, uint8_t index, DeviceConfig_t& cfg) {
    return ReadTab(form, FormTab::Stage, cfg, index);
}

QWidget* EditToDiscrete(QWidget& form, DeviceConfig_t& cfg) {
    return ReadTab(form, FormTab::Discrete, cfg);
}

QWidget* EditToPressure(QWidget& form, DeviceConfig_t& cfg) {
    return ReadTab(form, FormTab::Pressure, cfg);
}

QWidget* EditToPid(QWidget& form, DeviceConfig_t& cfg) {
    return ReadTab(form, FormTab::Pid, cfg);
}

QWidget* EditToMqtt(QWidget& form, DeviceConfig_t& cfg) {
    return ReadTab(form, FormTab::Network, cfg);
}
