// The loader's benchmark inputs, of any size: the benchmark times them at 64 MiB, the loader's tests
// feed them in pieces at a few KiB.
#pragma once

#include "file/FileLayout.h"
#include "file/Writer.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace parse_inputs {

inline std::vector<uint8_t> Repeat(size_t size, const std::string& head,
                                   const std::vector<std::string>& pieces, const std::string& tail) {
    std::vector<uint8_t> buf(head.begin(), head.end());
    buf.reserve(size);
    for (size_t i = 0; buf.size() + tail.size() < size; ++i) {
        const std::string& p = pieces[i % pieces.size()];
        buf.insert(buf.end(), p.begin(), p.end());
    }
    buf.insert(buf.end(), tail.begin(), tail.end());
    return buf;
}

enum ParseInput {
    Defaults,
    Random,
    AllOpenBrackets,
    RepeatedSectionOpenings,
    RepeatedEntryOpenings,
    SectionCycle,
    SectionAlternation,
    SectionCycleWithClosings,
    NearMissNames,
    NearMissOtherBits,
    AllOpenedThenPairs,
    ParseInputKinds
};

inline std::string Opening(std::string_view name) {
    return std::string("[").append(name).append("]");
}
inline std::string Closing(std::string_view name) {
    return std::string("[/").append(name).append("]");
}

inline std::string AllSectionsOpened() {
    std::string head;
    for (const SectionInstance& s : FileLayout().sections)
        head += Opening(TagText(s.name));
    return head;
}

// Each section's and entry's name with its last byte xored with flip(i) for the i-th, as an opening and
// a closing tag, `rounds` times over.
template <class Flip> std::vector<std::string> NearMissPairs(int rounds, Flip flip) {
    std::vector<std::string> names, tags;
    for (const SectionInstance& s : FileLayout().sections)
        names.emplace_back(TagText(s.name));
    for (const EntryInstance& e : FileLayout().entries)
        names.emplace_back(TagText(e.tag));
    for (size_t i = 0; i < names.size() * static_cast<size_t>(rounds); ++i) {
        std::string name = names[i % names.size()];
        name[3] = static_cast<char>(name[3] ^ flip(i));
        tags.push_back(Opening(name));
        tags.push_back(Closing(name));
    }
    return tags;
}

// The input of a kind, about `size` bytes long (the defaults file is always 5134).
inline std::vector<uint8_t> ParseInputBytes(ParseInput input, size_t size) {
    const Layout& layout = FileLayout();
    std::vector<uint8_t> buf;
    switch (input) {
    case Defaults: {
        DeviceConfig_t cfg = ProgramStartConfig();
        SetDefaults(cfg);
        buf = ConfigFileBytes(cfg);
        break;
    }
    case Random: {
        buf.resize(size / 8 * 8);
        std::mt19937_64 rng(1);
        for (size_t i = 0; i < buf.size(); i += 8) {
            const uint64_t v = rng();
            std::memcpy(buf.data() + i, &v, 8);
        }
        break;
    }
    case AllOpenBrackets:
        buf.assign(size, '[');
        break;
    case RepeatedSectionOpenings:
        buf = Repeat(size, "", {"[BTCH]"}, "");
        break;
    case RepeatedEntryOpenings: {
        // One section whose range spans the whole buffer, full of its own opening tags.
        std::vector<std::string> tags;
        for (const EntryInstance& e : FileLayout().entries)
            if (e.sectionIndex == 0) tags.push_back(std::string(1, '[').append(TagText(e.tag)).append("]"));
        buf = Repeat(size, "[BTCH]\r", tags, "[/BTCH]\r\r");
        break;
    }
    case SectionCycle: {
        // Each section's opening tag, then the next one's, over and over: none ever closes.
        std::vector<std::string> tags;
        for (const SectionInstance& s : layout.sections)
            tags.push_back(Opening(TagText(s.name)));
        buf = Repeat(size, "", tags, "");
        break;
    }
    case SectionAlternation: {
        // The first section's opening tag before each other section's in turn.
        std::vector<std::string> tags;
        for (size_t i = 1; i < layout.sections.size(); ++i)
            tags.push_back(Opening(TagText(layout.sections[0].name)) +
                           Opening(TagText(layout.sections[i].name)));
        buf = Repeat(size, "", tags, "");
        break;
    }
    case SectionCycleWithClosings: {
        // The same with the closing tags of the entries of each section between the openings.
        std::vector<std::string> tags;
        for (const SectionInstance& s : layout.sections) {
            tags.push_back(Opening(TagText(s.name)));
            tags.push_back(Closing(TagText(layout.entries[static_cast<size_t>(s.firstEntry)].tag)));
        }
        buf = Repeat(size, "", tags, "");
        break;
    }
    case NearMissNames:
        // Every name and tag with its last byte changed, as openings and closings, inside open sections:
        // tags of unknown names, each looked up in the name table.
        buf = Repeat(size, AllSectionsOpened(), NearMissPairs(1, [](size_t) { return 1; }), "");
        break;
    case NearMissOtherBits:
        // The same with the other bits of the last byte flipped in turn: names one bit away from a known
        // one, each looked up in the name table.
        buf = Repeat(size, AllSectionsOpened(), NearMissPairs(7, [](size_t i) { return 2 << (i % 7); }), "");
        break;
    case AllOpenedThenPairs: {
        // Every section opened and never closed, then every entry's tag pair in turn, over and over.
        std::vector<std::string> tags;
        for (const EntryInstance& e : layout.entries)
            tags.push_back(Opening(TagText(e.tag)) + Closing(TagText(e.tag)));
        buf = Repeat(size, AllSectionsOpened(), tags, "");
        break;
    }
    case ParseInputKinds:
        break;
    }
    return buf;
}

} // namespace parse_inputs
