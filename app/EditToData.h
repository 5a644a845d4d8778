// Taking the window back into the record: one reader per tab, each the form's reader (FormReader.h)
// over what the tab's widgets hold. Reporting a refusal is the window's (app/FormCommands.h).
#pragma once

#include <cstdint>

#include "model/Record.h"

#include <QString>

class QWidget;

// Why a text edit holding "[" is refused.
extern const QString BracketRefusedText;

// Each reader writes its fields in order and returns the first control it did not accept, or nullptr.
// `form`: the window whose controls carry the window table's names.
QWidget* EditToChannels(QWidget& form, DeviceConfig_t& cfg = DeviceConfig);
QWidget* EditToStops(QWidget& form, DeviceConfig_t& cfg = DeviceConfig);
QWidget* EditToHeater(QWidget& form, DeviceConfig_t& cfg = DeviceConfig);
QWidget* EditToDisplay(QWidget& form, DeviceConfig_t& cfg = DeviceConfig); // never reports
QWidget* EditToStage(QWidget& form, uint8_t index, DeviceConfig_t& cfg = DeviceConfig);
QWidget* EditToDiscrete(QWidget& form, DeviceConfig_t& cfg = DeviceConfig);
QWidget* EditToPressure(QWidget& form, DeviceConfig_t& cfg = DeviceConfig);
QWidget* EditToPid(QWidget& form, DeviceConfig_t& cfg = DeviceConfig);
QWidget* EditToMqtt(QWidget& form, DeviceConfig_t& cfg = DeviceConfig);
