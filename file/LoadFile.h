// A configuration file loaded from disk: read in pieces and located on the way, the one way every
// lirvctl command that loads a file does it, with Qt or without.
#pragma once

#include "file/FileAccess.h"
#include "file/Loader.h"
#include "model/Record.h"

#include <optional>
#include <string>

// The file read through ReadInputFileInPieces and located (with repeats for check), holding only what
// Parse reads; or nullopt, with the one line ReadInputFile would give in `error`.
std::optional<LoadedFile> LocateFile(const FilePath& path, bool repeats, std::string& error);

// Loads a file as the window's Open does: from program start, SetDefaults, then every accepted entry;
// or nullopt, with the reason in `error`.
std::optional<DeviceConfig_t> LoadConfig(const FilePath& path, std::string& error);
