// Record to form: what every control of a page shows for the configuration record. Only the controls
// a page shows a field in (and ComboBox24's enabled state on the take-off page) are in the answer.
#pragma once

#include <string>
#include <string_view>

#include "convert/FormValues.h"
#include "model/Record.h"

// Page `tab` (FormTab); the take-off page shows stage `stage` (0..7; any other: nothing).
// Numbers with `decimalSeparator`, UTF-8 (",").
FormValues ShowFormTab(int tab, const DeviceConfig_t& cfg, std::string_view decimalSeparator, int stage = 0);

// Every page, the take-off page for `stage`.
FormValues ShowRecord(const DeviceConfig_t& cfg, int stage, std::string_view decimalSeparator);

// Edit63's text for end condition `condition` (ComboBox23's position) of stage `stage` (0..7), in
// that condition's unit; "" for no condition.
std::string EndConditionText(const DeviceConfig_t& cfg, int stage, int condition,
                             std::string_view decimalSeparator);
