/*
 * Runs a whole send over the shared HID transport, which stays held from before the first message
 * until after the last.
 */
#include "device/SendToController.h"

#include "device/HidTransport.h"

SendResult SendConfiguration(SendScope scope, const DeviceConfig_t& cfg) {
    HIDLibrary<DataUSB_t>& transport = LirvUsb();
    const HIDLibrary<DataUSB_t>::Hold hold(transport);
    return SendConfiguration(
        scope, [&](const DataUSB_t& m) { return transport.send(m); }, MessageNumber, cfg);
}
