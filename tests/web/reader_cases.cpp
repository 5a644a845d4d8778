// The window's recorded reader cases for the page's tests: each case's changes and the control the
// readers refuse, written as JSON to the file named on the command line. The refusals are taken from
// the form's rules only after every case has come out as recorded, so the file holds the recording;
// beside each, the control refused when the reading goes into the record the form shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "convert/FormReader.h"
#include "convert/FormWriter.h"
#include "convert/WindowTable.h"
#include "shared/ReaderCaseTable.h"
#include "web/TableJson.h"

namespace {

using namespace ReaderCaseTable;

const char* OutputPath = nullptr;

// As a person sets a control: an edit's text no longer than it takes, a list's item by position.
void Apply(FormValues& form, const Change& change) {
    const WindowControl* row = FindControl(change.control);
    ASSERT_NE(row, nullptr) << change.control;
    const std::string& value = change.value;
    switch (row->kind) {
    case ControlKind::Edit: {
        size_t end = 0;
        for (int n = 0; end < value.size() && (row->maxLength <= 0 || n < row->maxLength); ++n)
            do
                ++end;
            while (end < value.size() && (static_cast<uint8_t>(value[end]) & 0xC0) == 0x80);
        form.SetText(row->name, value.substr(0, end));
        break;
    }
    case ControlKind::List:
    case ControlKind::TypedList: {
        const int count = static_cast<int>(row->items.size());
        if (value.front() != '#') {
            form[row->name].text = value;
            break;
        }
        const int position = value == "#last" ? count - 1 : std::stoi(value.substr(1));
        form.SetPosition(row->name, position >= 0 && position < count ? position : -1);
        break;
    }
    case ControlKind::Check:
        form.SetChecked(row->name, value == "on");
        break;
    default:
        FAIL() << change.control << " is not an input";
    }
}

TEST(ReaderCasesForThePage, AsRecorded) {
    ASSERT_NE(OutputPath, nullptr);
    struct Refused {
        Case c;
        std::string returned;          // as recorded, read into a filled record
        std::string returnedOverShown; // read into the record the form shows
    };
    std::vector<Refused> outcomes;
    ExpectOutcomesAsRecorded([&](const Page& page, const Case& c) {
        DeviceConfig_t shown;
        std::memset(&shown, 0, sizeof shown);
        SetDefaults(shown);
        FormValues form = ShowRecord(shown, ShownStage, ",");
        form.SetPosition("ComboBox19", ShownStage);
        for (const Change& change : c.changes)
            Apply(form, change);
        DeviceConfig_t cfg;
        std::memset(&cfg, Fill, sizeof cfg);
        int tab = 0;
        while (Pages()[static_cast<size_t>(tab)].name != std::string(page.name))
            ++tab;
        const FormReading reading = ReadFormTab(tab, form, ",", cfg, ShownStage);
        form.Apply(reading.corrections);
        const std::string returned = reading.refusal ? std::string(reading.refusal.control->name) : "none";
        // The page reads into the record it shows, not into a filled one: where a rule compares with
        // a field the reading has not yet stored, the outcome over the shown record is the page's.
        DeviceConfig_t overShown = shown;
        const FormReading readingOverShown = ReadFormTab(tab, form, ",", overShown, ShownStage);
        outcomes.push_back(
            {c, returned,
             readingOverShown.refusal ? std::string(readingOverShown.refusal.control->name) : "none"});
        Outcome out = OutcomeOf(page, cfg, returned);
        if (page.name == std::string("Stage"))
            // Appended: "#" + a temporary string trips a false -Wrestrict in GCC 12 at -O3.
            out.fields.emplace_back("ComboBox24",
                                    std::string("#").append(std::to_string(form.Position("ComboBox24"))));
        return out;
    });
    ASSERT_FALSE(HasFailure()) << "the cases no longer come out as recorded: nothing written";
    std::string json = "{\"shownStage\":" + std::to_string(ShownStage) + ",\"cases\":[";
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const auto& [c, returned, returnedOverShown] = outcomes[i];
        json += i ? ",{" : "{";
        json += "\"name\":";
        AppendJsonString(json, c.Name());
        json += ",\"returned\":";
        AppendJsonString(json, returned);
        json += ",\"returnedOverShown\":";
        AppendJsonString(json, returnedOverShown);
        json += ",\"changes\":[";
        for (size_t k = 0; k < c.changes.size(); ++k) {
            json += k ? ",[" : "[";
            AppendJsonString(json, c.changes[k].control);
            json += ',';
            AppendJsonString(json, c.changes[k].value);
            json += ']';
        }
        json += "]}";
    }
    json += "]}";
    FILE* file = std::fopen(OutputPath, "wb");
    ASSERT_NE(file, nullptr) << OutputPath;
    std::fwrite(json.data(), 1, json.size(), file);
    std::fclose(file);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: reader_cases OUTPUT.json\n");
        return 2;
    }
    OutputPath = argv[1];
    return RUN_ALL_TESTS();
}
