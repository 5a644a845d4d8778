// Every list of the window offers exactly the codes its field's bounds allow: a list that gains an
// item without its bound (or a bound that moves without its list) fails here.
#include "convert/WindowTable.h"
#include "model/Limits.h"
#include "model/Record.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace {

namespace L = Limits;

// The bound of each field a list chooses, by section and tag as the window table names them.
const std::map<std::pair<std::string_view, std::string_view>, Limit> ListFieldBounds = {
    {{"BTCH", "coun"}, L::BTCH::coun}, {{"BTCH", "chku"}, L::BTCH::chku}, {{"BTCH", "chni"}, L::BTCH::chni},
    {{"BTCH", "chve"}, L::BTCH::chve}, {{"BTCH", "chde"}, L::BTCH::chde}, {{"BTCH", "cha1"}, L::BTCH::cha},
    {{"BTCH", "cha2"}, L::BTCH::cha},  {{"BTCH", "cha3"}, L::BTCH::cha},  {{"BTCH", "cha4"}, L::BTCH::cha},
    {{"BFST", "fsdi"}, L::BFST::fsdi}, {{"BFST", "fsno"}, L::BFST::fsno}, {{"BHEA", "heno"}, L::BHEA::heno},
    {{"BHEA", "hedi"}, L::BHEA::hedi}, {{"BHEA", "hedu"}, L::BHEA::hedu}, {{"BHEA", "hevn"}, L::BHEA::hevn},
    {{"BHEA", "hetu"}, L::BHEA::hetu}, {{"BDIS", "dico"}, L::BDIS::dico}, {{"BDIS", "dicu"}, L::BDIS::dicu},
    {{"BOTx", "otkf"}, L::BOTx::otkf}, {{"BOTx", "otsm"}, L::BOTx::otsm}, {{"BOTx", "ocvn"}, L::BOTx::ocvn},
    {{"BOTx", "omeo"}, L::BOTx::omeo}, {{"BOTx", "onvo"}, L::BOTx::onvo}, {{"BOTx", "onva"}, L::BOTx::onva},
    {{"BDOx", "doch"}, L::BDOx::doch}, {{"BDOx", "dost"}, L::BDOx::dost}, {{"BDIx", "dity"}, L::BDIx::dity},
    {{"BPSK", "pst1"}, L::BPSK::pst1}, {{"BPSK", "psnk"}, L::BPSK::psnk}, {{"BPID", "pdso"}, L::BPID::pdso},
    {{"BPID", "pdmd"}, L::BPID::pdmd},
};

std::string RowName(const WindowControl& row) {
    return std::string(row.name) + " (" + std::string(row.field.section) + " " + std::string(row.field.tag) +
           ")";
}

TEST(ListBounds, EveryListOffersTheCodesItsFieldAllows) {
    std::set<std::pair<std::string_view, std::string_view>> chosen;
    for (const WindowControl& row : WindowControls()) {
        if (row.reading != Reading::Code && row.reading != Reading::CodePlusOne &&
            row.reading != Reading::Switch)
            continue;
        chosen.insert({row.field.section, row.field.tag});
        const auto bound = ListFieldBounds.find({row.field.section, row.field.tag});
        ASSERT_NE(bound, ListFieldBounds.end())
            << RowName(row) << ": a list whose field's bound is not listed here";
        const auto items = static_cast<int32_t>(row.items.size());
        // A code is the chosen item's position, or the position plus one.
        const int32_t first = row.reading == Reading::CodePlusOne ? 1 : 0;
        EXPECT_EQ(bound->second.min, first) << RowName(row);
        EXPECT_EQ(bound->second.max, first + items - 1) << RowName(row) << " has " << items << " items";
    }
    // Every field listed above is still chosen from a list: a stale line would hide a renamed reading.
    for (const auto& [field, bound] : ListFieldBounds)
        EXPECT_EQ(chosen.count(field), 1u) << field.first << " " << field.second << " is no list's field";
}

// The output-type list gives both bits of an output at once: type = position % 2, variant = position / 2.
TEST(ListBounds, TheOutputTypeListCoversBothBits) {
    int lists = 0;
    for (const WindowControl& row : WindowControls()) {
        if (row.reading != Reading::OutputType) continue;
        ++lists;
        EXPECT_EQ(static_cast<int32_t>(row.items.size()),
                  (L::BDOx::doty.max - L::BDOx::doty.min + 1) * (L::BDOx::dooc.max - L::BDOx::dooc.min + 1))
            << row.name;
    }
    EXPECT_EQ(lists, OutputCount);
}

} // namespace
