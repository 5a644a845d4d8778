// The record as the JSON object that `lirvctl export` prints and `lirvctl import` reads.
#pragma once

#include "file/FileLayout.h"

#include <string>

// True for the two password fields, mqpw and mqpm.
bool IsSecretField(const EntryInstance& entry);

// One object keyed by section names in file order, each an object keyed by field tags in file order.
// Numbers are the record's integers (signed fields signed, wide codes whole); "romx" the 16-digit
// text; "nmax" the 6 characters from cp1251; the network texts up to their first zero byte. The
// passwords are left out unless `withSecrets`. Two-space indentation, a final newline.
std::string RecordToJson(const DeviceConfig_t& cfg, bool withSecrets);

// A JSON string literal of UTF-8 text, quotes included.
std::string JsonQuoted(const std::string& utf8);
