#include "file/LoadBack.h"

#include "file/Loader.h"
#include "file/Writer.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string_view>

namespace {

// Every name the loader looks for: the 22 section names and every field tag.
const std::set<std::string_view>& LoaderNames() {
    static const std::set<std::string_view> names = [] {
        std::set<std::string_view> all;
        for (const SectionInstance& s : FileLayout().sections)
            all.insert(TagText(s.name));
        for (const EntryInstance& e : FileLayout().entries)
            all.insert(TagText(e.tag));
        return all;
    }();
    return names;
}

// The first opening "[" N "]" or closing "[/" N "]" of a loader name that starts inside the value at
// `start` (and may run on into the bytes behind it); empty when there is none.
std::string TagInValue(const std::vector<uint8_t>& file, size_t start, size_t width) {
    for (size_t at = start; at < start + width; ++at) {
        if (file[at] != '[') continue;
        for (const size_t open : {size_t{1}, size_t{2}}) {
            if (open == 2 && (at + 1 >= file.size() || file[at + 1] != '/')) continue;
            if (at + open + 5 > file.size() || file[at + open + 4] != ']') continue;
            const std::string_view name(reinterpret_cast<const char*>(&file[at + open]), 4);
            if (LoaderNames().count(name))
                return std::string(reinterpret_cast<const char*>(&file[at]), open + 5);
        }
    }
    return {};
}

// The whole field as the record holds it, so a code wider than its file byte counts; but not the
// zero byte that ends a place name in the record and never goes to the file.
size_t ComparedBytes(const EntryInstance& e) {
    return e.entry->kind == FieldKind::Name ? e.entry->width : e.entry->size;
}

} // namespace

std::string EntryLabel(const EntryInstance& entry) {
    return std::string(TagText(FileLayout().sections[static_cast<size_t>(entry.sectionIndex)].name)) + " " +
           std::string(TagText(entry.tag));
}

LoadBackResult FileBytesThatLoadBack(const DeviceConfig_t& cfg) {
    LoadBackResult result;
    std::vector<uint8_t> file = ConfigFileBytes(cfg);
    // Every field starts other than in `cfg`: the loader leaves the network texts and ordo as they
    // were when it does not take their entry, and a file opened elsewhere must bring them too.
    DeviceConfig_t loaded;
    std::memcpy(&loaded, &cfg, sizeof loaded);
    for (const EntryInstance& e : FileLayout().entries) {
        uint8_t* field = FieldAddress(loaded, e);
        for (size_t i = 0; i < ComparedBytes(e); ++i)
            field[i] = static_cast<uint8_t>(~field[i]);
    }
    Parse(file.data(), file.size(), loaded);

    for (const EntryInstance& e : FileLayout().entries)
        if (std::memcmp(FieldAddress(cfg, e), FieldAddress(loaded, e), ComparedBytes(e)) != 0) {
            result.changed = &e;
            break;
        }
    if (!result.changed) {
        result.bytes = std::move(file);
        return result;
    }

    // Blame the value that holds a tag; where none does, the field that changes is the fault itself.
    size_t offset = 0;
    for (const SectionInstance& section : FileLayout().sections) {
        offset += 7;
        for (int i = section.firstEntry; i < section.firstEntry + section.entryCount; ++i) {
            const EntryInstance& e = FileLayout().entries[static_cast<size_t>(i)];
            const size_t start = offset + 6;
            offset = start + e.entry->width + 8;
            if (result.field) continue;
            std::string tag = TagInValue(file, start, e.entry->width);
            if (!tag.empty()) {
                result.field = &e;
                result.tag = std::move(tag);
            }
        }
        offset += 9;
    }
    if (!result.field) result.field = result.changed;
    return result;
}

std::string LoadBackRefusal(const LoadBackResult& result) {
    if (result.ok()) return {};
    std::string text = EntryLabel(*result.field);
    if (!result.tag.empty())
        text += ": the value holds the tag \"" + result.tag + "\", so the file would open with other values";
    else
        text += ": the value would not load back as it is";
    if (result.changed != result.field) text += " (" + EntryLabel(*result.changed) + " among them)";
    return text;
}
