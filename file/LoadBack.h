// The one gate in front of every configuration write: the bytes go out only if they load back.
#pragma once

#include "file/FileLayout.h"

#include <cstdint>
#include <string>
#include <vector>

// What a write may put on disk. The format has no escaping and the loader takes the first match, so
// a value holding the bytes of a tag ("[BOT6]" in a name or a sensor identifier) would make the file
// open with other values; such a record is refused, naming the field.
struct LoadBackResult {
    std::vector<uint8_t> bytes;             // the file, when every field loads back unchanged; else empty
    const EntryInstance* field = nullptr;   // else the field to blame: the first, in file order, whose
                                            // value holds a tag, or else the first that loads otherwise
    const EntryInstance* changed = nullptr; // the first field, in file order, that would load otherwise
    std::string tag;                        // the tag text found in `field`'s value, when there is one

    bool ok() const { return field == nullptr; }
};

// Writes `cfg` as a file, loads the bytes again with the real loader into a record whose every field
// starts other than in `cfg` (so a field the loader keeps when its entry is not taken counts too), and
// compares every field at its full width in the record.
LoadBackResult FileBytesThatLoadBack(const DeviceConfig_t& cfg);

// "BTCH rom1", "BOT6 oper": the section as the file names it, then the field's tag.
std::string EntryLabel(const EntryInstance& entry);

// Why `result` refused, in one line for lirvctl: names the field, the tag and what would change.
std::string LoadBackRefusal(const LoadBackResult& result);
