// Shows the configuration record in the window's controls; setting a control runs no handler.
#pragma once

#include <cstdint>

#include "model/Def_global.h"

class TForm1;

void FromDataToEdit(TForm1& form, const DeviceConfig_t& cfg = DeviceConfig);

void ChannelsToEdit(TForm1& form, const DeviceConfig_t& cfg = DeviceConfig);
void StopsToEdit(TForm1& form, const DeviceConfig_t& cfg = DeviceConfig);
void HeaterToEdit(TForm1& form, const DeviceConfig_t& cfg = DeviceConfig);
void DisplayToEdit(TForm1& form, const DeviceConfig_t& cfg = DeviceConfig);
// index: the stage's position 0..7 (stage 1..8).
void StageToEdit(TForm1& form, uint8_t index, const DeviceConfig_t& cfg = DeviceConfig);
void DiscreteToEdit(TForm1& form, const DeviceConfig_t& cfg = DeviceConfig);
void PressureToEdit(TForm1& form, const DeviceConfig_t& cfg = DeviceConfig);
void PidToEdit(TForm1& form, const DeviceConfig_t& cfg = DeviceConfig);
void MqttToEdit(TForm1& form, const DeviceConfig_t& cfg = DeviceConfig);
