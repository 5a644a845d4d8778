// What the loader would make of a configuration file, finding by finding.
#pragma once

#include "file/Loader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One line per thing the Open command would change, drop or ignore: sections missing or without a
// trailer, entries missing, of the wrong length, not taken or clamped, identifiers rejected, place
// names whose control bytes become blanks, entries read by their first byte whose other byte is
// dropped, bytes outside every section, and entries given twice in a section (the later one is
// dropped). Empty: the file loads unchanged.
std::vector<std::string> CheckConfigBytes(const uint8_t* bytes, size_t length);

// The same for a file located with repeats (PieceLocator(true), LocateAndKeep(..., true)).
std::vector<std::string> CheckLoadedFile(const LoadedFile& file);
