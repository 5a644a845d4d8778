// The window's recorded reader cases for the page's tests: each case's changes and the control the
// readers refuse, written as JSON to the file named on the command line. The refusals are taken from
// the form's rules only after every case has come out as recorded, so the file holds the recording;
// beside each, the control refused when the reading goes into the record the form shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "convert/FormReader.h"
#include "convert/FormWriter.h"
#include "convert/WindowTable.h"
#include "shared/ReaderCaseForm.h"
#include "shared/ReaderCaseTable.h"
#include "web/TableJson.h"

namespace {

using namespace ReaderCaseTable;

const char* OutputPath = nullptr;

TEST(ReaderCasesForThePage, AsRecorded) {
    ASSERT_NE(OutputPath, nullptr);
    struct Refused {
        Case c;
        std::string returned;          // as recorded, read into a filled record
        std::string returnedOverShown; // read into the record the form shows
    };
    std::vector<Refused> outcomes;
    ExpectOutcomesAsRecorded([&](const Page& page, const Case& c) {
        RulesReading read = ReadThroughRules(page, c);
        // The page reads into the record it shows, not into a filled one: where a rule compares with
        // a field the reading has not yet stored, the outcome over the shown record is the page's.
        DeviceConfig_t overShown = ShownRecord();
        const FormReading readingOverShown = ReadFormTab(TabOf(page), read.form, ",", overShown, ShownStage);
        outcomes.push_back(
            {c, read.returned,
             readingOverShown.refusal ? std::string(readingOverShown.refusal.control->name) : "none"});
        return read.outcome;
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
