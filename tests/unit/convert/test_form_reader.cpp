// The form's reader without widgets over the shared table of reader cases: the same changes, the same
// fields stored and the same control refused as the window's readers.
#include <gtest/gtest.h>

#include <cstdint>

#include "convert/FormReader.h"
#include "convert/FormWriter.h"
#include "shared/ReaderCaseForm.h"
#include "shared/ReaderCaseTable.h"

namespace {

using namespace ReaderCaseTable;

TEST(FormReader, EachPageStoresAndRefusesAsRecorded) {
    ExpectOutcomesAsRecorded(
        [](const Page& page, const Case& c) { return ReadThroughRules(page, c).outcome; });
}

// A typed text names an item whatever the case of its letters, Cyrillic ones too, as the window's
// typed lists find their items.
TEST(FormReader, TypedTextFindsItsItemWithoutCase) {
    const DeviceConfig_t shown = ShownRecord();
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
