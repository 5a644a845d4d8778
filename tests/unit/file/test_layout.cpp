// The layout table unrolled: every section loads each of its entries once, in its loading order.
#include "file/FileLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// An unknown section adds a failure and gives an empty list, so the caller's comparison fails too
// and no null pointer is followed.
std::vector<std::string> LoadingOrder(const std::string& name) {
    std::vector<std::string> tags;
    const SectionInstance* s = FindSection(name);
    if (!s) {
        ADD_FAILURE() << name << " is not in the layout";
        return tags;
    }
    // The order holds indices into the layout's whole entry table, not positions within the
    // section.
    for (int index : s->readingOrder)
        tags.emplace_back(TagText(FileLayout().entries[static_cast<size_t>(index)].tag));
    return tags;
}

TEST(Layout, EverySectionLoadsEachOfItsEntriesOnce) {
    for (const SectionInstance& s : FileLayout().sections) {
        SCOPED_TRACE(std::string(TagText(s.name)));
        // A set drops duplicates, so equal sizes mean that no entry is listed twice. With the
        // count and the smallest and largest index checked below, the order must be a permutation
        // of the section's range: three different indices from 10 to 12 can only be 10, 11 and 12.
        std::set<int> seen(s.readingOrder.begin(), s.readingOrder.end());
        EXPECT_EQ(seen.size(), s.readingOrder.size());
        EXPECT_EQ(static_cast<int>(s.readingOrder.size()), s.entryCount);
        // Ends the test here, since an empty set has no smallest or largest element to read.
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(*seen.begin(), s.firstEntry);
        EXPECT_EQ(*seen.rbegin(), s.firstEntry + s.entryCount - 1);
    }
}

TEST(Layout, SectionsLoadInTheirOwnOrder) {
    const std::vector<std::string> heater = {"heu1", "heu2", "heu3", "heu4", "heu5", "heu6",
                                             "heu7", "heu8", "hedi", "hedu", "hevn", "hetu",
                                             "hete", "hepw", "heno", "hemf", "heof"};
    EXPECT_EQ(LoadingOrder("BHEA"), heater);
    const std::vector<std::string> stops = {"fstk", "fstc", "fstd", "fsdi", "fsti", "fsno",
                                            "fsui", "fsp1", "fsa1", "fsa2", "fsa3", "fsa4"};
    EXPECT_EQ(LoadingOrder("BFST"), stops);
    const std::vector<std::string> channels = {"nma1", "nma2", "nma3", "nma4", "coun", "rom1", "rom2",
                                               "rom3", "rom4", "rom5", "rom6", "rom7", "rom8", "chku",
                                               "chni", "chve", "chde", "cha1", "cha2", "cha3", "cha4"};
    EXPECT_EQ(LoadingOrder("BTCH"), channels);
    const std::vector<std::string> display = {"dico", "dicu"}; // no order of its own: file order
    EXPECT_EQ(LoadingOrder("BDIS"), display);
}

} // namespace
