// What the commands share: their argument parser, reading and writing files, error lines.
#pragma once

#include "cli/Command.h"
#include "file/FileAccess.h"
#include "file/Loadfromfile.h"
#include "model/Def_global.h"

#include <QByteArray>
#include <QCommandLineParser>

#include <optional>

// A command's parser with --help and `positionals` (name, description) already added.
class CommandParser {
public:
    CommandParser(const QString& command, const QString& description,
                  std::initializer_list<std::pair<QString, QString>> positionals);
    QCommandLineParser& parser() { return parser_; }
    // A positional argument that may be left out; it follows the required ones.
    void addOptionalPositional(const QString& name, const QString& description, const QString& syntax);

    // Parses; on --help prints the help and on a usage error one line. Returns the exit code to end
    // with, or nullopt when the command should run.
    std::optional<int> parse(const QStringList& arguments, CommandIo& io);

    const QStringList positionals() const { return parser_.positionalArguments(); }

private:
    QString command_;
    QCommandLineParser parser_;
    int required_;
    int optional_ = 0;
};

// Writes "lirvctl <command>: <message>" as one line on the error stream, control bytes as codes:
// messages repeat file names, JSON keys and texts that may hold anything.
void ReportError(CommandIo& io, const QString& command, const QString& message);

// A command-line argument as text, from the bytes the system gave: a byte that is not part of UTF-8
// becomes U+DC80 ... U+DCFF, so that a file name comes back from PathArgument byte for byte.
QString ArgumentFromBytes(const char* bytes);

// The file name an argument stands for: the bytes ArgumentFromBytes was given.
FilePath PathArgument(const QString& argument);

// A file name for a message, with control bytes and bytes that are not UTF-8 escaped.
QString Shown(const FilePath& path);

// EscapeForDisplay for Qt strings: what every command prints that came from a file or the user.
QString Printable(const QString& text);

// The whole file (at most MaxInputBytes, a regular file only), or nullopt with the reason reported.
std::optional<QByteArray> ReadWholeFile(const QString& path, const QString& command, CommandIo& io);

// The same, with "-" (or an empty path) standing for the standard input.
std::optional<QByteArray> ReadFileOrStdin(const QString& path, const QString& command, CommandIo& io);

// A file read in small pieces and located on the way, holding only what Parse reads (with repeats
// for check), or nullopt with the reason reported.
std::optional<LoadedFile> LocateInputFile(const QString& path, bool repeats, const QString& command,
                                          CommandIo& io);

// Loads a file as the window's Open does: from program start, SetDefaults, then every accepted entry.
std::optional<DeviceConfig_t> LoadConfigFile(const QString& path, const QString& command, CommandIo& io);

// Refuses to go on, with a message, when something stands at `path` and `force` is not given.
bool RefuseToReplace(const QString& path, bool force, const QString& command, CommandIo& io);

// Creates `path`, or with `force` replaces it, through StoreFile: only once all bytes are written and
// synced, keeping the owner and mode of a file replaced. A new file is readable and writable by its
// owner only. Without `force` nothing is ever replaced, even a file that appears meanwhile. A note
// about a written file (its folder could not be synced) is said on the error stream; it is a success.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, bool force, const QString& command,
                    CommandIo& io);

// The decimal separator the window would use: QLocale() from the environment.
std::string LocaleDecimalSeparator();
