// Form to record: the controls' values read into the configuration record, checked, scaled and
// clamped, page by page in each page's reading order (convert/WindowTable.cpp), stopping at the
// first control refused. Nothing is staged: the fields read before a refusal keep their new values.
#pragma once

#include <string_view>

#include "convert/FormRefusal.h"
#include "convert/FormValues.h"
#include "model/Record.h"

struct FormReading {
    Refusal refusal;        // the first control not taken, with its words; empty when all were
    FormValues corrections; // controls the reading put back itself (ComboBox24 to "х")

    bool ok() const { return !refusal; }
};

// Reads page `tab` (FormTab) of `form` into `cfg`; the take-off page reads stage `stage` (0..7; any
// other stage reads nothing). `decimalSeparator`: the regional one, UTF-8 (",").
// A control missing from `form` is skipped, as if it were not there.
FormReading ReadFormTab(int tab, const FormValues& form, std::string_view decimalSeparator,
                        DeviceConfig_t& cfg, int stage = 0);

// All nine pages in tab order, the take-off page for stage `stage` (ComboBox19's position); stops at
// the first page that refuses a control.
FormReading ReadForm(const FormValues& form, int stage, std::string_view decimalSeparator,
                     DeviceConfig_t& cfg);
