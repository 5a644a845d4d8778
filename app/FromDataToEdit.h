// Shows the configuration record in the window's controls: each routine the form's writer
// (FormWriter.h) put into the widgets; setting a control runs no handler.
#pragma once

#include <cstdint>

#include "model/Record.h"

class QWidget;

// Every tab, the take-off tab for the stage ComboBox19 selects.
void FromDataToEdit(QWidget& form, const DeviceConfig_t& cfg = DeviceConfig);

void ChannelsToEdit(QWidget& form, const DeviceConfig_t& cfg = DeviceConfig);
void StopsToEdit(QWidget& form, const DeviceConfig_t& cfg = DeviceConfig);
void HeaterToEdit(QWidget& form, const DeviceConfig_t& cfg = DeviceConfig);
void DisplayToEdit(QWidget& form, const DeviceConfig_t& cfg = DeviceConfig);
// index: the stage's position 0..7 (stage 1..8).
void StageToEdit(QWidget& form, uint8_t index, const DeviceConfig_t& cfg = DeviceConfig);
void DiscreteToEdit(QWidget& form, const DeviceConfig_t& cfg = DeviceConfig);
void PressureToEdit(QWidget& form, const DeviceConfig_t& cfg = DeviceConfig);
void PidToEdit(QWidget& form, const DeviceConfig_t& cfg = DeviceConfig);
void MqttToEdit(QWidget& form, const DeviceConfig_t& cfg = DeviceConfig);
