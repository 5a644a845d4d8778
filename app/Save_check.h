// The window's side of the gate in front of Save: the file's bytes, or the refused field reported.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/Def_global.h"

class TForm1;

// The bytes of `cfg` as a file when every field loads back unchanged. Otherwise nothing: a sensor
// identifier is reported on its edit like a bad value (tab, focus, error beep, words beside it),
// any other field in a message box naming it.
std::optional<std::vector<uint8_t>> CheckedFileBytes(TForm1& form, const DeviceConfig_t& cfg = DeviceConfig);
