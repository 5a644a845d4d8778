// Every page reader over a table of inputs, shared by the window's readers (tests/gui) and the form
// rules without widgets (tests/unit/convert): for each case the control it returns and every field of
// its page afterwards. The record starts filled with 0xA5 while the form shows the defaults, so a
// field the reader did not write shows as "-", and no byte outside the page's fields may change.
//
// The expected lines were recorded once from the hand-written readers of commit 7b3b2ad, before the
// readers walked the window table; they hold every later reader to the same bytes and the same
// control. A case's line lists only the fields that differ from its page's line for the form as
// shown ("shown"). A case that no longer matches is printed as it now comes out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/Record.h"

namespace ReaderCaseTable {

constexpr uint8_t Fill = 0xA5;
constexpr int ShownStage = 2; // the take-off page reads stage 3

// How the generic inputs of a control are chosen.
enum class Sort { Number, Name, Id, Text, Port, List, TypedList, Check };

struct Control {
    const char* name;
    Sort sort;
};

struct Page {
    const char* name;
    std::vector<std::string> sections; // whose fields the reader writes
    std::vector<Control> controls;     // in the order the reader reads them
};

const std::vector<Page>& Pages();

// One control set to one value: an edit's text; a list's position as "#3" ("#-1": no selection,
// "#last") or, for a list one may type into, its text; a check box's "on" or "off".
struct Change {
    std::string control;
    std::string value;
};

struct Case {
    std::string page;
    std::vector<Change> changes;

    std::string Name() const {
        std::string name = page;
        for (const Change& c : changes)
            name += " " + c.control + "=" + c.value;
        return name;
    }
};

std::vector<Case> AllCases();

struct Outcome {
    std::string returned;                                    // the control's name, or "none"
    std::vector<std::pair<std::string, std::string>> fields; // "BOT3.otkf" and its text, file order
    std::string stray; // the first byte written outside the page's fields
};

// The outcome of a reading of `page` that returned `returned` and left `cfg` (filled with Fill first).
Outcome OutcomeOf(const Page& page, const DeviceConfig_t& cfg, std::string returned);

// Runs every case through `run`, which shows the defaults with stage ShownStage, applies the case's
// changes, reads the page into a record filled with Fill and gives OutcomeOf (the take-off page also
// "ComboBox24" and its position "#3" after the reading); expects every outcome as recorded.
void ExpectOutcomesAsRecorded(const std::function<Outcome(const Page&, const Case&)>& run);

} // namespace ReaderCaseTable
