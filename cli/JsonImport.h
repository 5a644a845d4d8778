// Builds a configuration record from the JSON that `lirvctl export` writes.
#pragma once

#include "model/Record.h"

#include <string>
#include <string_view>
#include <vector>

struct ImportOutcome {
    bool ok = false;
    std::string error;              // names the key and what is wrong with it, when !ok
    std::vector<std::string> notes; // one line per field that its loading rule changed or did not take
};

// Starts `cfg` from program start and the defaults, then passes every value the JSON holds through
// the loading rule of its file entry, in the order the loader reads them. An unknown section or tag,
// a value of the wrong type, a number that does not fit its field, or a text too long for its field
// fails the whole import. Password values never appear in the notes or the error.
ImportOutcome ImportJson(std::string_view json, DeviceConfig_t& cfg);
