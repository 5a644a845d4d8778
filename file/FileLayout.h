// The one description of the .lcfg layout: sections, their entries, where each field lies in
// DeviceConfig_t and how the loader takes its value. The writer, the reader and the exports use it.
#pragma once

#include "model/Record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// How a field's value is read and shown.
enum class FieldKind : uint8_t {
    Unsigned, // little-endian number, zero-extended into the record
    Signed,   // two's complement number (heof, psot)
    SensorId, // romx: 8 bytes, CRC byte first
    Name,     // nma1..nma4: 6 cp1251 characters padded with blanks
    Text,     // BMQT texts: cp1251 followed by zero bytes
};

// What the loader does with a value of the right length.
enum class LoadRule : uint8_t {
    Copied,           // taken as it is
    Name,             // copied, then every byte of 0x20 or below becomes a blank
    TakenIf,          // taken when lo <= v <= hi, else ignored
    Clamped,          // lo..hi (signed for FieldKind::Signed)
    ClampedAtMost,    // at most hi
    FirstByteTakenIf, // only the first byte, taken as the whole value when lo <= byte <= hi
    FirstByte,        // only the first byte, taken as the whole value
    SensorId,         // taken when the identifier's CRC is right
    PidSetPoint,      // pdus: its bounds follow the pdso already read
    PidMinPower,      // pdmn: clamped, then kept below the pdmx already read
};

struct EntryDef {
    std::string_view tag; // four characters; the last is "x" for the numbered families romx, heux
    uint8_t width;        // value bytes in the file: the field's least significant bytes
    FieldKind kind;
    uint8_t size;    // bytes of one element in the record
    uint16_t offset; // of the field (its first element) in the section's record
    uint8_t items;   // 8 for romx and heux, otherwise 1
    LoadRule rule;
    int32_t lo;
    int32_t hi;
};

struct SectionDef {
    std::string_view name;             // four characters; the last is "x" for BOTx, BDOx, BDIx
    uint8_t items;                     // 8, 2, 3 for the numbered sections, otherwise 1
    uint16_t offset;                   // of the section (its first item) in DeviceConfig_t
    uint16_t stride;                   // bytes from one item to the next
    std::span<const EntryDef> entries; // file order
    // rows of `entries` loaded first, in this order; the rows it does not name follow in file order
    std::span<const uint8_t> readingOrder;
};

// The twelve kinds of section in file order.
std::span<const SectionDef> SectionDefs();

// A tag as it stands in the file: four ASCII bytes, item digits in place.
using Tag = std::array<char, 4>;
inline std::string_view TagText(const Tag& tag) {
    return {tag.data(), tag.size()};
}

// One entry of the file: a field of one item of one section.
struct EntryInstance {
    const SectionDef* section;
    int sectionItem; // 1-based
    const EntryDef* entry;
    int entryItem; // 1-based (romx channel, heux level)
    Tag tag;
    int sectionIndex; // into FileLayout().sections
};

// One section of the file.
struct SectionInstance {
    const SectionDef* def;
    int item; // 1-based
    Tag name;
    int firstEntry; // into FileLayout().entries
    int entryCount;
    std::vector<int> readingOrder; // indices into FileLayout().entries
};

// The 22 sections and 295 entries of every file, in file order.
struct Layout {
    std::vector<SectionInstance> sections;
    std::vector<EntryInstance> entries;
};
const Layout& FileLayout();

// Bytes of every written file, summed from the layout table when the program is built.
extern const size_t ConfigFileSize;
inline constexpr size_t SectionOverhead = 16; // header 7, trailer 9
inline constexpr size_t EntryOverhead = 14;   // opening tag 6, closing tag with CR 8

// The bytes of a field in a record.
uint8_t* FieldAddress(DeviceConfig_t& cfg, const EntryInstance& e);
const uint8_t* FieldAddress(const DeviceConfig_t& cfg, const EntryInstance& e);

// A numeric field as the record holds it (signed fields sign-extended).
int64_t FieldNumber(const DeviceConfig_t& cfg, const EntryInstance& e);

// Stores a number into a numeric field at its full width in the record.
void SetFieldNumber(DeviceConfig_t& cfg, const EntryInstance& e, int64_t value);

// The entry of `tag` ("pdmx", "rom3", ...) inside a section instance, or nullptr.
const EntryInstance* FindEntry(const SectionInstance& section, std::string_view tag);
// The section instance named `name` ("BOT3", ...), or nullptr.
const SectionInstance* FindSection(std::string_view name);
