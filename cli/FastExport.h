// `lirvctl export FILE [--with-secrets]` without Qt: the commonest call, in a process that does not load
// QtCore. Anything else, or anything that goes wrong, is left to the full program, which then prints
// exactly what it always has.
#pragma once

#include <optional>
#include <string>
#include <vector>

// `arguments` are the command line's words after the program name, as UTF-8 (on Linux argv's bytes).
// Returns the exit code when the export is done, or nullopt when the full program must run.
std::optional<int> ExportWithoutQt(const std::vector<std::string>& arguments);
