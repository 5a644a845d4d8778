// The window's side of the gate in front of Save: the file's bytes, or the refused field reported.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/Record.h"

class QWidget;

// The bytes of `cfg` as a file when every field loads back unchanged. Otherwise nothing: the control
// showing the refused field is reported like a bad value (tab, stage, focus, error beep, words beside
// it); a field no control shows, in a message.
std::optional<std::vector<uint8_t>> CheckedFileBytes(QWidget& form, const DeviceConfig_t& cfg = DeviceConfig);
