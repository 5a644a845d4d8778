// Taking the window back into the record: one reader per tab, checking and converting every control.
#pragma once

#include <cstdint>

#include "model/Def_global.h"

#include <QString>

class QWidget;
class TForm1;

// Reads all nine tabs in tab order, the take-off tab for the stage ComboBox19 selects. At the first
// control not accepted: its tab comes to the front, it gets the focus, the error beep sounds, false.
bool EditToData(TForm1& form, DeviceConfig_t& cfg = DeviceConfig);

// Reports a control as EditToData does: its tab to the front, the focus, the error beep; then
// `explanation`, when given, in words beside it (the beep alone does not say why).
void ReportControl(TForm1& form, QWidget* control, const QString& explanation = {});

// Why a text edit holding "[" is refused.
extern const QString BracketRefusedText;

// Each reader writes its fields in order and returns the first control it did not accept, or nullptr.
QWidget* EditToChannels(TForm1& form, DeviceConfig_t& cfg = DeviceConfig);
QWidget* EditToStops(TForm1& form, DeviceConfig_t& cfg = DeviceConfig);
QWidget* EditToHeater(TForm1& form, DeviceConfig_t& cfg = DeviceConfig);
QWidget* EditToDisplay(TForm1& form, DeviceConfig_t& cfg = DeviceConfig); // never reports
QWidget* EditToStage(TForm1& form, uint8_t index, DeviceConfig_t& cfg = DeviceConfig);
QWidget* EditToDiscrete(TForm1& form, DeviceConfig_t& cfg = DeviceConfig);
QWidget* EditToPressure(TForm1& form, DeviceConfig_t& cfg = DeviceConfig);
QWidget* EditToPid(TForm1& form, DeviceConfig_t& cfg = DeviceConfig);
QWidget* EditToMqtt(TForm1& form, DeviceConfig_t& cfg = DeviceConfig);
