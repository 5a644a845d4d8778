// The record as the window shows it, control by control: for `lirvctl show` and `lirvctl diff`.
#pragma once

#include "file/FileLayout.h"

#include <string>
#include <string_view>
#include <vector>

// One control of the window with the field or fields it shows.
struct ShownLine {
    int tab;                     // 0..8
    std::string_view tabCaption; // "Каналы температуры", from the window's table
    std::string group;           // heading of the control's group, or the stage / output / input
    std::string label;           // the window's label (a place name for its channel list); may be empty
    std::string control;         // "Edit14"
    std::string value;           // as the window shows it; a list code without an item shows as "(code)"
    std::vector<const EntryInstance*> fields; // doty and dooc share one list
};

// Every control that shows a field, tab by tab in the window's order; each field of the record is in
// exactly one line. Decimals use `decimalSeparator`; the passwords are "********" unless `withSecrets`.
std::vector<ShownLine> PresentRecord(const DeviceConfig_t& cfg, std::string_view decimalSeparator,
                                     bool withSecrets);

// Tab captions, indented group headings and "label [control]: value" lines.
std::string FormatShownLines(const std::vector<ShownLine>& lines);
