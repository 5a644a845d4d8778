/*
 * Serialises a record by appending to one vector: the layout table sets the order of sections and
 * entries, and each value is copied as raw bytes from the record's memory.
 */
#include "file/Writer.h"

namespace {

constexpr uint8_t CR = 0x0D;

void Put(std::vector<uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace

// `value` must have `width` readable bytes; they go out unescaped, so they may themselves contain
// brackets or CR. A four-byte tag with a 2-byte value adds 6 + 2 + 7 + 1 = 16 bytes.
void WriteEntry(std::vector<uint8_t>& out, std::string_view tag, const uint8_t* value, size_t width) {
    Put(out, "[");
    Put(out, tag);
    Put(out, "]");
    out.insert(out.end(), value, value + width);
    Put(out, "[/");
    Put(out, tag);
    Put(out, "]");
    out.push_back(CR);
}

void WriteSection(std::vector<uint8_t>& out, const SectionInstance& section, const DeviceConfig_t& cfg) {
    const auto name = TagText(section.name);
    Put(out, "[");
    Put(out, name);
    Put(out, "]");
    out.push_back(CR);
    const auto& entries = FileLayout().entries;
    // `firstEntry` indexes the one entry list that the sections share, so a section is a
    // contiguous run of it.
    for (int i = section.firstEntry; i < section.firstEntry + section.entryCount; ++i) {
        const EntryInstance& e = entries[static_cast<size_t>(i)];
        // The leading bytes of a wider field are its least significant ones.
        WriteEntry(out, TagText(e.tag), FieldAddress(cfg, e), e.entry->width);
    }
    Put(out, "[/");
    Put(out, name);
    Put(out, "]");
    out.push_back(CR);
    out.push_back(CR);
}

std::vector<uint8_t> ConfigFileBytes(const DeviceConfig_t& cfg) {
    std::vector<uint8_t> out;
    // Room for the whole file up front spares the appends from reallocating.
    out.reserve(ConfigFileSize);
    for (const SectionInstance& section : FileLayout().sections)
        WriteSection(out, section, cfg);
    return out;
}
