// Reading what a rig scenario left in its results folder, and the checks every judge of it shares.
#pragma once

#include "rig_config.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace rig {

std::optional<std::string> Slurp(const std::string& path);

// "0A 1B ..." for a failure message.
std::string Hex(const Report& r);

// What one attached device program saw.
struct Device {
    std::vector<Report> reports;
    std::size_t trailingBytes = 0;       // bytes of a report that was not 41 bytes long
    std::vector<std::string> setReports; // "SET_REPORT" lines of its log
};

// The device program's record and log in `dir` (reports.bin, device.log).
Device ReadDevice(const std::string& dir);

// The reports arrived as wanted, each in its place.
void ExpectReports(const std::vector<Report>& got, const std::vector<Report>& want);

// Every SET_REPORT the device saw was a feature report 0 of 41 bytes, taken whole.
void ExpectCleanLog(const Device& d);

} // namespace rig
