// The reader cases over the form's rules without widgets: the form as the window shows it at start,
// then a case's changes made as a person makes them. Shared by the unit tests and the page's recording.
#pragma once

#include <string>

#include "convert/FormValues.h"
#include "shared/ReaderCaseTable.h"

namespace ReaderCaseTable {

// As a person sets a control: an edit's text no longer than it takes, a list's item by position
// ("#3", "#last"; one without an item leaves no selection), a typed list's text, a box "on" or not.
void Apply(FormValues& form, const Change& change);

// The record the form shows at start: the defaults.
DeviceConfig_t ShownRecord();

// The position of `page` among Pages(), which is its tab.
int TabOf(const Page& page);

// `page` read through the form's rules after `c`'s changes, made on the form showing ShownRecord()
// with the take-off page at ShownStage, into a record filled with Fill.
struct RulesReading {
    FormValues form;      // as the reading left it, its corrections made
    std::string returned; // the control refused, or "none"
    Outcome outcome;      // for the take-off page also ComboBox24's position, as "#N"
};
RulesReading ReadThroughRules(const Page& page, const Case& c);

} // namespace ReaderCaseTable
