// What `lirvctl send` and `lirvctl devices` print, apart from the commands, so tests can read it.
#pragma once

#include "device/HidTransport.h"
#include "device/SendToController.h"

#include <string>

// "sent 42 messages, 41 accepted; not accepted: #17 (stage 5 message 2)"
std::string SendOutcomeLine(const SendResult& result);

// One line per candidate of the latest scan: path, description, whether it is the controller, and
// the system's reason when it could not be opened.
std::string DeviceListing(const HIDLibrary<DataUSB_t>& transport, unsigned interfaces);

// How to let the logged-in user open the controller.
std::string UdevRuleAdvice();
