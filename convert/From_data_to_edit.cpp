#include "convert/From_data_to_edit.h"

#include "app/Lirv_config.h"

void ChannelsToEdit(TForm1&, const DeviceConfig_t&) {}
void StopsToEdit(TForm1&, const DeviceConfig_t&) {}
void HeaterToEdit(TForm1&, const DeviceConfig_t&) {}
void DisplayToEdit(TForm1&, const DeviceConfig_t&) {}
void StageToEdit(TForm1&, uint8_t, const DeviceConfig_t&) {}
void DiscreteToEdit(TForm1&, const DeviceConfig_t&) {}
void PressureToEdit(TForm1&, const DeviceConfig_t&) {}
void PidToEdit(TForm1&, const DeviceConfig_t&) {}
void MqttToEdit(TForm1&, const DeviceConfig_t&) {}

void FromDataToEdit(TForm1& form, const DeviceConfig_t& cfg)
{
    ChannelsToEdit(form, cfg);
    StopsToEdit(form, cfg);
    HeaterToEdit(form, cfg);
    DisplayToEdit(form, cfg);
    StageToEdit(form, 0, cfg);
    DiscreteToEdit(form, cfg);
    PressureToEdit(form, cfg);
    PidToEdit(form, cfg);
    MqttToEdit(form, cfg);
}
