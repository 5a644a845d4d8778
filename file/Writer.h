// Writes DeviceConfig_t as a .lcfg file: always 5134 bytes, every section at its fixed offset.
#pragma once

#include "file/FileLayout.h"

#include <cstdint>
#include <string_view>
#include <vector>

// "[" tag "]", the value bytes, "[/" tag "]" CR.
void WriteEntry(std::vector<uint8_t>& out, std::string_view tag, const uint8_t* value, size_t width);

// Header "[" name "]" CR, the section's entries in file order, trailer "[/" name "]" CR CR.
void WriteSection(std::vector<uint8_t>& out, const SectionInstance& section, const DeviceConfig_t& cfg);

// The whole file: the 22 sections in file order. No value is checked or converted.
std::vector<uint8_t> ConfigFileBytes(const DeviceConfig_t& cfg);
