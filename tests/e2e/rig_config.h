// The configuration the rig sends and what the controller must receive for it, written out here
// from the file layout and the message item tables, so that none of it comes from the code under test.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rig {

using Bytes = std::vector<uint8_t>;
using Report = std::array<uint8_t, 41>;

struct FileEntry {
    std::string tag; // as written, numbered families with their digit ("rom3", "heu8")
    int width;
};

struct FileSection {
    std::string name; // as written ("BOT5")
    std::vector<FileEntry> entries;
};

// The 22 sections of a configuration file in file order.
const std::vector<FileSection>& FileLayout();

// Value bytes by section and tag, at file width.
using Values = std::map<std::string, std::map<std::string, Bytes>>;

// A configuration far from the defaults (nearly every field differs, stage and output fields differ
// between units) that the reader takes unchanged: every value lies within its field's rule.
Values RigValues();

// RigValues with the texts a window keeps only as it shows them made plain: the network name in
// Latin letters, the password without bytes behind its end. Opened in a window (or the page) and
// sent, it must arrive as it stands.
Values FormValues();

// The configuration file for `values`.
Bytes FileBytes(const Values& values);

// The reports of tab `tab` (0..8) as the controller must receive them, numbered from `number`
// (advanced past each message; 65535 is followed by 1).
std::vector<Report> ExpectedTab(const Values& values, int tab, bool voltmeter, uint16_t& number);
// All nine tabs in order.
std::vector<Report> ExpectedAllTabs(const Values& values, bool voltmeter, uint16_t& number);

// The Dallas/Maxim CRC-8 over stored bytes 7 down to 1 of a sensor identifier.
uint8_t SensorCrc(const Bytes& stored);

} // namespace rig
