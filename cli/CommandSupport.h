// What the commands share: their argument parser, reading and writing files, error lines.
#pragma once

#include "cli/ArgumentParser.h"
#include "cli/Command.h"
#include "file/FileAccess.h"
#include "file/Loader.h"
#include "model/Record.h"

#include <optional>
#include <string>
#include <utility>

// A command's parser with --help and `positionals` (name, description) already added.
class CommandParser {
public:
    CommandParser(std::string command, std::string description,
                  std::initializer_list<std::pair<std::string, std::string>> positionals);
    // An option of the command; returns its number for isSet and value.
    int addOption(OptionDef option) { return parser_.addOption(std::move(option)); }
    // A positional argument that may be left out; it follows the required ones.
    void addOptionalPositional(std::string name, std::string description, std::string syntax);

    // Parses; on --help prints the help and on a usage error one line. Returns the exit code to end
    // with, or nullopt when the command should run.
    std::optional<int> parse(const CommandArguments& arguments, CommandIo& io);

    bool isSet(int option) const { return parser_.isSet(option); }
    std::string value(int option) const { return parser_.value(option); }
    const std::vector<std::string>& positionals() const { return parser_.positionals(); }
    // The optional positional at `index`, or empty when it was left out.
    std::string positional(size_t index) const {
        return index < positionals().size() ? positionals()[index] : std::string();
    }

private:
    std::string command_;
    ArgumentParser parser_;
    int help_;
    int required_;
    int optional_ = 0;
};

// Writes "lirvctl <command>: <message>" as one line on the error stream, control bytes as codes:
// messages repeat file names, JSON keys and texts that may hold anything.
void ReportError(CommandIo& io, const std::string& command, const std::string& message);

// The file name an argument stands for: its bytes as the system gave them.
inline FilePath PathArgument(const std::string& argument) {
    return FilePath(argument);
}

// A file name for a message, with control bytes and bytes that are not UTF-8 escaped.
inline std::string Shown(const FilePath& path) {
    return path.display();
}

// EscapeForDisplay: what every command prints that came from a file or the user.
inline std::string Printable(std::string_view text) {
    return EscapeForDisplay(text);
}

// The whole file (at most `cap` bytes, which the message gives in MiB; a regular file only), or nullopt
// with the reason reported. "-" (or an empty path) stands for the standard input, of which no more
// than the cap and one byte is read.
std::optional<std::vector<uint8_t>> ReadFileOrStdin(const std::string& path, size_t cap,
                                                    const std::string& what, const std::string& command,
                                                    CommandIo& io);

// A file read in small pieces and located on the way, holding only what Parse reads (with repeats
// for check), or nullopt with the reason reported.
std::optional<LoadedFile> LocateInputFile(const std::string& path, bool repeats, const std::string& command,
                                          CommandIo& io);

// Loads a file as the window's Open does: from program start, SetDefaults, then every accepted entry.
std::optional<DeviceConfig_t> LoadConfigFile(const std::string& path, const std::string& command,
                                             CommandIo& io);

// Refuses to go on, with a message, when something stands at `path` and `force` is not given.
bool RefuseToReplace(const std::string& path, bool force, const std::string& command, CommandIo& io);

// Writes `bytes` as the file `path` through StoreFile, only once all are written and synced. With
// `replace`, a file there is replaced, keeping its owner and mode; without, nothing is ever replaced,
// even a file that appears meanwhile ("X exists; nothing written; --force replaces it"). A new file
// is readable and writable by its owner only. A note about a file written (its folder could not be
// synced) goes to the error stream; it is a success.
bool WriteConfigFile(const std::string& path, std::span<const uint8_t> bytes, bool replace,
                     const std::string& command, CommandIo& io);

// The decimal separator the window would use with the user's regional settings: on Windows the
// user's own; elsewhere that of LC_ALL, else LC_NUMERIC, else LANG.
std::string LocaleDecimalSeparator();

// The inputs that are never large: a JSON export is about 5 KB, a whole send's messages as hex
// under 6 KB. The caps keep the work on any input small.
inline constexpr size_t MaxImportBytes = size_t{1} << 20;
inline constexpr size_t MaxDecodeBytes = size_t{1} << 20;

// "… and N more" after the first MaxErrorLines of a kind of error line.
inline constexpr size_t MaxErrorLines = 20;
