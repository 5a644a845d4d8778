// The Send command's delivery: the send driver over the run's HID transport.
#pragma once

#include "device/Messages.h"

// Every message of the scope through LirvUsb(), as one command: the controller is held open meanwhile.
SendResult SendConfiguration(SendScope scope, const DeviceConfig_t& cfg = DeviceConfig);
