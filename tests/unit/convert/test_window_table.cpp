/*
 * Checks the table of window controls against the file layout and against its own ordering rules.
 * Most tests walk WindowControls() and compare each row with something worked out separately: the
 * entry its field resolves to, the bounds BoundsOf gives, or the sequence its page should form.
 * The others put fixed fields and names through FieldEntry, BoundsOf and FindControl and expect
 * known answers. No state passes between tests, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "convert/WindowTable.h"
#include "file/FileLayout.h"
#include "model/Limits.h"

namespace {

// The file-layout entry a row names; the stage's fields are looked up in stage 1.
const EntryInstance* EntryOf(const FieldRef& field) {
    std::string section(field.section);
    // A section name ending in 'x' stands for a numbered set, and the item replaces the x: BDOx
    // with item 2 becomes BDO2, while item 0 counts as 1, so BOTx becomes BOT1. This yields a
    // single digit, so items must stay within 0 to 9. The section must not be empty, since back()
    // needs a character; callers skip rows without a field first.
    if (section.back() == 'x') section.back() = static_cast<char>('0' + (field.item == 0 ? 1 : field.item));
    const SectionInstance* instance = FindSection(section);
    return instance ? FindEntry(*instance, field.tag) : nullptr;
}

TEST(WindowTable, EveryFieldIsAnEntryOfTheFileLayout) {
    for (const WindowControl& row : WindowControls()) {
        if (row.field.empty()) continue;
        SCOPED_TRACE(std::string(row.name));
        EXPECT_NE(EntryOf(row.field), nullptr);
        // Item 0 is kept for stage fields: a BOTx row must carry it, and a row of another section
        // must name a real item.
        EXPECT_EQ(row.field.item == 0, row.field.section == "BOTx");
    }
}

TEST(WindowTable, NoFieldIsShownByTwoControls) {
    // Entries are compared by address, so two rows that spell a field differently but resolve to
    // the same entry still clash.
    std::set<const EntryInstance*> seen;
    for (const WindowControl& row : WindowControls())
        if (!row.field.empty()) {
            EXPECT_TRUE(seen.insert(EntryOf(row.field)).second) << row.name;
        }
}

// Unnamed rows are allowed and may repeat; only names that are given must differ.
TEST(WindowTable, NamesAreUnique) {
    std::set<std::string_view> names;
    for (const WindowControl& row : WindowControls())
        if (!row.name.empty()) {
            EXPECT_TRUE(names.insert(row.name).second) << row.name;
        }
}

// Each page's Tab stops are one walk 0, 1, 2 ...; the whole walk goes page by page.
TEST(WindowTable, EachPageHasOneTabWalk) {
    for (int tab = 0; tab < static_cast<int>(WindowTabs().size()); ++tab) {
        SCOPED_TRACE("page " + std::to_string(tab));
        std::set<int> order;
        int stops = 0;
        for (const WindowControl& row : WindowControls())
            if (row.tab == tab && row.tabOrder >= 0) {
                // A negative tabOrder marks a row that is no Tab stop, so it is left out of the
                // count.
                ++stops;
                EXPECT_TRUE(order.insert(row.tabOrder).second) << row.name;
            }
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(*order.begin(), 0);
        // Distinct numbers that start at 0 and end at the count less one leave no gap: four stops
        // must be 0, 1, 2 and 3.
        EXPECT_EQ(*order.rbegin(), stops - 1);
    }
    const std::vector<const WindowControl*> walk = TabWalk();
    ASSERT_FALSE(walk.empty());
    for (size_t i = 1; i < walk.size(); ++i) {
        const WindowControl& a = *walk[i - 1];
        const WindowControl& b = *walk[i];
        // After stop 5 of page 0 may come only stop 6 of page 0 or stop 0 of page 1, so the walk
        // neither skips a page nor returns to one.
        EXPECT_TRUE(b.tab == a.tab ? b.tabOrder == a.tabOrder + 1 : b.tab == a.tab + 1 && b.tabOrder == 0)
            << a.name << " then " << b.name;
    }
}

TEST(WindowTable, EachReadingFitsItsControl) {
    for (const WindowControl& row : WindowControls()) {
        SCOPED_TRACE(std::string(row.name));
        const bool list = row.kind == ControlKind::List || row.kind == ControlKind::TypedList;
        EXPECT_EQ(list, !row.items.empty());
        // A row has a reading exactly when it has a field, except EndCondition, which may stand
        // without one.
        EXPECT_EQ(row.reading != Reading::None, !row.field.empty() || row.reading == Reading::EndCondition);
        switch (row.reading) {
        case Reading::Number: {
            EXPECT_EQ(row.kind, ControlKind::Edit);
            EXPECT_GE(row.decimals, 0);
            // The scale is ten to the power of the decimals: 0 gives 1, 1 gives 10 and 3 gives
            // 1000.
            int scale = 1;
            for (int i = 0; i < row.decimals; ++i)
                scale *= 10;
            EXPECT_EQ(BoundsOf(row).scale, scale);
            break;
        }
        case Reading::Code:
        case Reading::CodePlusOne:
            EXPECT_TRUE(list);
            break;
        case Reading::Switch:
        case Reading::OutputType:
            EXPECT_EQ(row.kind, ControlKind::List);
            break;
        case Reading::Flag:
            EXPECT_EQ(row.kind, ControlKind::Check);
            break;
        default:
            break;
        }
        // Decimals and a limit mean something only for numbers; other rows must hold -1 and null.
        if (row.reading != Reading::Number) {
            EXPECT_EQ(row.decimals, -1);
            EXPECT_EQ(row.limit, nullptr);
        }
    }
}

// A Number row without bounds of its own reads by its field's entry. Where a row has its own, Open
// must load every value the window stores unchanged: the window's bounds lie within the file's.
TEST(WindowTable, TheWindowStoresOnlyWhatTheFileLoadsUnchanged) {
    int rows = 0;
    for (const WindowControl& row : WindowControls()) {
        if (row.reading != Reading::Number) continue;
        SCOPED_TRACE(std::string(row.name));
        // With the limit cleared on a copy, BoundsOf falls back to the field's entry, which gives
        // the file's bounds for the same row.
        WindowControl byEntry = row;
        byEntry.limit = nullptr;
        const Limit window = BoundsOf(row);
        const Limit file = BoundsOf(byEntry);
        EXPECT_GE(window.min, file.min);
        EXPECT_LE(window.max, file.max);
        // The bounds above are compared as bare numbers, which holds only if both sides use one
        // scale.
        EXPECT_EQ(window.scale, file.scale);
        ++rows;
    }
    // Without this the test would also pass on a table that has no Number row.
    EXPECT_GT(rows, 0);
}

TEST(WindowTable, BoundsOfARowWithoutItsOwnComeFromItsEntry) {
    struct Case {
        FieldRef field;
        int decimals;
        // Minimum, maximum and scale, in that order; the scale follows from the decimals beside
        // it.
        Limit expected;
    };
    const Case cases[] = {
        {{"BHEA", "hemf", 1}, 3, {200, 2000, 1000}}, // clamped
        {{"BPSK", "psot", 1}, 1, {-9, 9, 10}},       // signed, clamped
        {{"BFST", "fstk", 1}, 1, {0, 1500, 10}},     // at most: from 0
        {{"BFST", "fsdi", 1}, 0, {0, 3, 1}},         // taken if in range
        {{"BOTx", "oper", 0}, 0, {0, 3600, 1}},      // the stage's entry
        {{"BOTx", "otkf", 3}, 0, {0, 1, 1}},         // first byte, taken if in range
        {{"BMQT", "mqpt", 1}, 0, {0, 65535, 1}},     // taken as it is: two bytes
        {{"BPSK", "pst1", 1}, 0, {0, 255, 1}},       // taken as it is: one byte in the file
        {{"BDOx", "doch", 2}, 0, {0, 255, 1}},       // only the first byte
        {{"BPID", "pdmn", 1}, 0, {5, 100, 1}},       // clamped, then below pdmx
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field.section) + "." + std::string(c.field.tag));
        // The row gets no limit of its own, so BoundsOf has to work from the field and the
        // decimals.
        WindowControl row{};
        row.kind = ControlKind::Edit;
        row.reading = Reading::Number;
        row.field = c.field;
        row.decimals = c.decimals;
        const Limit got = BoundsOf(row);
        EXPECT_EQ(got.min, c.expected.min);
        EXPECT_EQ(got.max, c.expected.max);
        EXPECT_EQ(got.scale, c.expected.scale);
    }
    const WindowControl* own = FindControl("Edit23"); // oper: 1..3600 in the window, 0..3600 in a file
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(BoundsOf(*own).min, 1);
    EXPECT_EQ(BoundsOf(*own).max, 3600);
}

TEST(WindowTable, AFieldNamesItsEntryInTheRightItem) {
    const EntryInstance* stage = FieldEntry({"BOTx", "oper", 0});
    ASSERT_NE(stage, nullptr);
    // An entry keeps its section as an index into the layout, so the name is read back through it;
    // item 0 must have led to stage 1.
    EXPECT_EQ(TagText(FileLayout().sections[static_cast<size_t>(stage->sectionIndex)].name), "BOT1");
    const EntryInstance* output = FieldEntry({"BDOx", "dotn", 2});
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->sectionItem, 2);
    EXPECT_EQ(TagText(output->tag), "dotn");
    const EntryInstance* level = FieldEntry({"BHEA", "heu3", 1});
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->entryItem, 3);
    EXPECT_EQ(FieldEntry({"BHEA", "nope", 1}), nullptr);
    // An empty field is a valid question here and answers null, unlike in EntryOf above, which
    // needs a section name.
    EXPECT_EQ(FieldEntry({"", "", 0}), nullptr);
}

TEST(WindowTable, ParentsComeBeforeTheirChildrenOnTheSamePage) {
    // Holds the names that can serve as a parent so far: the pages first, then each Panel as its
    // row is passed. Creating controls in table order therefore finds every parent already there.
    std::set<std::string_view> made;
    for (const WindowTab& tab : WindowTabs())
        made.insert(tab.name);
    for (const WindowControl& row : WindowControls()) {
        EXPECT_TRUE(made.count(row.place.parent)) << row.name << " in " << row.place.parent;
        if (row.kind == ControlKind::Panel) made.insert(row.name);
    }
}

TEST(WindowTable, FindsAControlByName) {
    const WindowControl* edit = FindControl("Edit14");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->field.tag, "fstk");
    EXPECT_EQ(edit->decimals, 1);
    EXPECT_EQ(FindControl("Edit999"), nullptr);
    // Rows may be unnamed, so an empty name must not find one of them.
    EXPECT_EQ(FindControl(""), nullptr);
}

// Every control that carries a value into the record is read once, in a walk 1, 2, 3 ... of its page.
TEST(WindowTable, EachPageReadsEveryFieldOnceInOneWalk) {
    for (int tab = 0; tab < static_cast<int>(WindowTabs().size()); ++tab) {
        SCOPED_TRACE("page " + std::to_string(tab));
        std::set<int> order;
        int read = 0;
        for (const WindowControl& row : WindowControls()) {
            if (row.tab != tab) continue;
            // Read orders count from 1, and a row without a reading must not have a positive one.
            EXPECT_EQ(row.readOrder > 0, row.reading != Reading::None) << row.name;
            if (row.readOrder <= 0) continue;
            ++read;
            EXPECT_TRUE(order.insert(row.readOrder).second) << row.name;
        }
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(*order.begin(), 1);
        // As with the Tab stops, distinct numbers from 1 up to the count leave no gap.
        EXPECT_EQ(*order.rbegin(), read);
        const std::span<const WindowControl* const> walk = ReadingOrder(tab);
        // The sizes must agree before the loop indexes the walk up to the number of rows counted.
        ASSERT_EQ(static_cast<int>(walk.size()), read);
        for (int i = 0; i < read; ++i) {
            EXPECT_EQ(walk[i]->tab, tab);
            EXPECT_EQ(walk[i]->readOrder, i + 1);
        }
    }
    // A page number just below or just above the valid range gives an empty walk.
    EXPECT_TRUE(ReadingOrder(-1).empty());
    EXPECT_TRUE(ReadingOrder(static_cast<int>(WindowTabs().size())).empty());
}

// A network text is read into its field up to the edit's maximum length, which must be the field's
// capacity: the bytes after it are never written.
TEST(WindowTable, NetworkTextsTakeTheirFieldsCapacity) {
    namespace M = Limits::BMQT;
    const std::pair<std::string_view, int> capacities[] = {{"mqlw", M::mqlwMaxChars},
                                                           {"mqpw", M::mqpwMaxChars},
                                                           {"mqsr", M::mqsrMaxChars},
                                                           {"mqlm", M::mqlmMaxChars},
                                                           {"mqpm", M::mqpmMaxChars}};
    int texts = 0;
    for (const WindowControl& row : WindowControls()) {
        if (row.reading != Reading::NetworkText) continue;
        ++texts;
        bool known = false;
        for (const auto& [tag, capacity] : capacities)
            if (row.field.tag == tag) {
                known = true;
                EXPECT_EQ(row.maxLength, capacity) << row.name;
            }
        EXPECT_TRUE(known) << row.name;
    }
    // The loop sees only rows that exist; the count notices when a text has no row.
    EXPECT_EQ(texts, static_cast<int>(std::size(capacities)));
}

} // namespace
