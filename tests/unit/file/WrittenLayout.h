// Where a section stands in every written file, summed from the file layout, for tests that name
// byte positions without stating them.
#pragma once

#include "file/FileLayout.h"

#include <cstddef>
#include <string_view>

struct WrittenPlace {
    size_t offset = 0; // of its header
    size_t length = 0; // header to trailer, its two CR bytes included
};

// The place of the section named `name` ("BPER", "BOT3"); a name of no section gives offset
// ConfigFileSize and length 0.
inline WrittenPlace WrittenPlaceOf(std::string_view name) {
    const Layout& layout = FileLayout();
    WrittenPlace place;
    for (const SectionInstance& s : layout.sections) {
        place.length = SectionOverhead;
        for (int e = s.firstEntry; e < s.firstEntry + s.entryCount; ++e)
            place.length += EntryOverhead + layout.entries[static_cast<size_t>(e)].entry->width;
        if (TagText(s.name) == name) return place;
        place.offset += place.length;
    }
    return {ConfigFileSize, 0};
}
