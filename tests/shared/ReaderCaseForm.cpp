/*
 * Plays a reader case on a FormValues instead of on real widgets. ShownRecord supplies the
 * defaults, ReadThroughRules shows them, hands each change to Apply, reads the page's tab into a
 * filled record and lets OutcomeOf put the result into words. The steps build on one another:
 * changes before the reading, corrections after it, and ComboBox24's position last.
 */
#include "shared/ReaderCaseForm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "convert/FormReader.h"
#include "convert/FormWriter.h"
#include "convert/WindowTable.h"

namespace ReaderCaseTable {

namespace {

// As a list takes a position: one without an item leaves no selection.
void Choose(FormValues& form, const WindowControl& row, int position) {
    form.SetPosition(row.name,
                     position >= 0 && static_cast<size_t>(position) < row.items.size() ? position : -1);
}

// An edit takes no more characters than its maximum length, as a typed or pasted text.
std::string WithinLength(const std::string& text, int maxLength) {
    if (maxLength <= 0) return text;
    size_t end = 0;
    // Counts UTF-8 characters, not bytes: the inner loop steps over a lead byte and then its
    // continuation bytes (10xxxxxx), so a letter is not split. With a limit of 2, "Жab" ends at
    // byte 3 and gives "Жa".
    for (int characters = 0; end < text.size() && characters < maxLength; ++characters)
        do
            ++end;
        while (end < text.size() && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80);
    return text.substr(0, end);
}

} // namespace

void Apply(FormValues& form, const Change& change) {
    const WindowControl* row = FindControl(change.control);
    // A fatal assertion returns from Apply alone; the caller goes on.
    ASSERT_NE(row, nullptr) << change.control;
    const std::string& value = change.value;
    switch (row->kind) {
    case ControlKind::Edit:
        form.SetText(row->name, WithinLength(value, row->maxLength));
        break;
    case ControlKind::List:
    case ControlKind::TypedList:
        // Tested before the general "#" form, as std::stoi could not convert "last".
        if (value == "#last")
            Choose(form, *row, static_cast<int>(row->items.size()) - 1);
        else if (value.front() == '#')
            Choose(form, *row, std::stoi(value.substr(1)));
        else
            form[row->name].text = value; // typed: the chosen position stays
        break;
    case ControlKind::Check:
        form.SetChecked(row->name, value == "on");
        break;
    default:
        FAIL() << change.control << " is not an input";
    }
}

DeviceConfig_t ShownRecord() {
    DeviceConfig_t shown;
    std::memset(&shown, 0, sizeof shown);
    SetDefaults(shown);
    return shown;
}

int TabOf(const Page& page) {
    for (size_t i = 0; i < Pages().size(); ++i)
        if (std::string(Pages()[i].name) == page.name) return static_cast<int>(i);
    return -1;
}

RulesReading ReadThroughRules(const Page& page, const Case& c) {
    FormValues form = ShowRecord(ShownRecord(), ShownStage, ",");
    form.SetPosition("ComboBox19", ShownStage);
    for (const Change& change : c.changes)
        Apply(form, change);

    DeviceConfig_t cfg;
    std::memset(&cfg, Fill, sizeof cfg);
    const FormReading reading = ReadFormTab(TabOf(page), form, ",", cfg, ShownStage);
    // Needed before ComboBox24 is read below: with ComboBox25 at #0 and ComboBox24 at #3 the
    // recorded position is back at #0.
    form.Apply(reading.corrections);
    std::string returned = reading.refusal ? std::string(reading.refusal.control->name) : "none";
    Outcome outcome = OutcomeOf(page, cfg, returned);
    if (page.name == std::string("Stage"))
        // Appended: "#" + a temporary string trips a false -Wrestrict in GCC 12 at -O3.
        outcome.fields.emplace_back("ComboBox24",
                                    std::string("#").append(std::to_string(form.Position("ComboBox24"))));
    return {std::move(form), std::move(returned), std::move(outcome)};
}

} // namespace ReaderCaseTable
