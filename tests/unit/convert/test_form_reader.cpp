// The form's reader without widgets over the shared table of reader cases: the same changes, the same
// fields stored and the same control refused as the window's readers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "convert/FormReader.h"
#include "convert/FormWriter.h"
#include "convert/WindowTable.h"
#include "shared/ReaderCaseTable.h"

namespace {

using namespace ReaderCaseTable;

// As a list takes a position: one without an item leaves no selection.
void Choose(FormValues& form, const WindowControl& row, int position) {
    form.SetPosition(row.name,
                     position >= 0 && static_cast<size_t>(position) < row.items.size() ? position : -1);
}

// An edit takes no more characters than its maximum length, as a typed or pasted text.
std::string WithinLength(const std::string& text, int maxLength) {
    if (maxLength <= 0) return text;
    size_t end = 0;
    for (int characters = 0; end < text.size() && characters < maxLength; ++characters)
        do
            ++end;
        while (end < text.size() && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80);
    return text.substr(0, end);
}

void Apply(FormValues& form, const Change& change) {
    const WindowControl* row = FindControl(change.control);
    ASSERT_NE(row, nullptr) << change.control;
    const std::string& value = change.value;
    switch (row->kind) {
    case ControlKind::Edit:
        form.SetText(row->name, WithinLength(value, row->maxLength));
        break;
    case ControlKind::List:
    case ControlKind::TypedList:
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

int TabOf(const Page& page) {
    for (size_t i = 0; i < Pages().size(); ++i)
        if (&Pages()[i] == &page) return static_cast<int>(i);
    return -1;
}

Outcome ReadThroughRules(const Page& page, const Case& c) {
    DeviceConfig_t shown;
    std::memset(&shown, 0, sizeof shown);
    SetDefaults(shown);
    FormValues form = ShowRecord(shown, ShownStage, ",");
    form.SetPosition("ComboBox19", ShownStage);
    for (const Change& change : c.changes)
        Apply(form, change);

    DeviceConfig_t cfg;
    std::memset(&cfg, Fill, sizeof cfg);
    const FormReading reading = ReadFormTab(TabOf(page), form, ",", cfg, ShownStage);
    form.Apply(reading.corrections);
    Outcome out = OutcomeOf(page, cfg, reading.refusal ? std::string(reading.refusal.control->name) : "none");
    if (page.name == std::string("Stage"))
        // Appended: "#" + a temporary string trips a false -Wrestrict in GCC 12 at -O3.
        out.fields.emplace_back("ComboBox24",
                                std::string("#").append(std::to_string(form.Position("ComboBox24"))));
    return out;
}

TEST(FormReader, EachPageStoresAndRefusesAsRecorded) {
    ExpectOutcomesAsRecorded(ReadThroughRules);
}

// A typed text names an item whatever the case of its letters, Cyrillic ones too, as the window's
// typed lists find their items.
TEST(FormReader, TypedTextFindsItsItemWithoutCase) {
    DeviceConfig_t shown;
    std::memset(&shown, 0, sizeof shown);
    SetDefaults(shown);
    FormValues form = ShowFormTab(FormTab::Pressure, shown, ",");
    const struct {
        const char* text;
        uint32_t psnk;
    } cases[] = {{"ВКЛ.", 2}, {"Х", 0}, {"вкл+атм.ДАВЛ.", 1}, {"вкл", 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        form["ComboBox33"].text = c.text;
        DeviceConfig_t cfg = shown;
        EXPECT_TRUE(ReadFormTab(FormTab::Pressure, form, ",", cfg).ok()) << c.text;
        EXPECT_EQ(cfg.BPSK.psnk, c.psnk) << c.text;
    }
}

} // namespace
