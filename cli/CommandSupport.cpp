/*
 * Carries a command from its words to its files. CommandParser wraps ArgumentParser, adding the
 * help option and the count of positional arguments; a command goes on only when parse returns no
 * exit code. The file helpers turn an argument into a path, pass it to the loading and storing
 * functions and print the reason for a failure themselves, so the caller only has to choose an
 * exit code. Input read whole is held to a cap, and the decimal separator comes from the user's
 * regional settings.
 */
#include "cli/CommandSupport.h"

#include "file/LoadFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <langinfo.h>
#include <locale.h>
#endif

CommandParser::CommandParser(std::string command, std::string description,
                             std::initializer_list<std::pair<std::string, std::string>> positionals)
    : command_(std::move(command)), parser_(std::move(description)),
      required_(static_cast<int>(positionals.size())) {
    help_ = parser_.addOption({{"h", "help"}, "Shows this help.", {}});
    for (const auto& [name, text] : positionals)
        parser_.addPositional(name, text);
}

// Raises only the upper limit of the count that parse checks, so leaving the argument out is no
// error.
void CommandParser::addOptionalPositional(std::string name, std::string description, std::string syntax) {
    parser_.addPositional(std::move(name), std::move(description), std::move(syntax));
    ++optional_;
}

// `arguments` must hold at least the command's name. An unknown option is reported even beside
// --help, because the words are parsed first; --help in turn comes before the count, so "check
// --help" works without a FILE.
std::optional<int> CommandParser::parse(const CommandArguments& arguments, CommandIo& io) {
    // The first word is the command's own name.
    if (!parser_.parse(std::vector<std::string>(arguments.begin() + 1, arguments.end()))) {
        ReportError(io, command_, parser_.errorText());
        return ExitUsage;
    }
    if (parser_.isSet(help_)) {
        io.out << parser_.helpText("lirvctl " + command_);
        io.out.flush();
        return ExitOk;
    }
    const int given = static_cast<int>(parser_.positionals().size());
    // The first word beyond the limit is the one named: check takes one argument, so of two the
    // one at index 1 is unexpected; decode requires none and allows one, so 0 or 1 pass.
    if (given < required_ || given > required_ + optional_) {
        ReportError(io, command_,
                    given < required_
                        ? "missing argument; see lirvctl " + command_ + " --help"
                        : "unexpected argument \"" +
                              parser_.positionals()[static_cast<size_t>(required_ + optional_)] + "\"");
        return ExitUsage;
    }
    return std::nullopt;
}

void ReportError(CommandIo& io, const std::string& command, const std::string& message) {
    io.err << "lirvctl " << command << ": " << Printable(message) << "\n";
    io.err.flush();
}

namespace {

// Keeps the first `cap` + 1 bytes of a file and lets the rest pass, so that memory stays at the cap.
class CappedSink final : public PieceSink {
public:
    explicit CappedSink(size_t cap) : cap_(cap) { bytes_.reserve(cap + 1); }
    std::span<uint8_t> room() override {
        // Past the cap the reader still needs somewhere to write, so it gets a buffer that is
        // overwritten each time and never looked at.
        if (bytes_.size() > cap_) return scratch_;
        const size_t at = bytes_.size();
        // With a cap of 1 MiB, sixteen full pieces of 64 KiB make 1048576 bytes; the next room is
        // then a single byte, and filling it is enough to show that the file is too large.
        bytes_.resize(std::min(cap_ + 1, at + scratch_.size()));
        return std::span<uint8_t>(bytes_).subspan(at);
    }
    void took(size_t n) override {
        // Bytes that went to the scratch buffer are not counted, or the resize below would grow
        // the vector with the file.
        if (kept_ > cap_) return;
        kept_ += n;
        bytes_.resize(kept_);
    }
    // What was kept: the room offered last may hold no bytes of the file.
    std::vector<uint8_t>& bytes() {
        bytes_.resize(std::min(kept_, cap_ + 1));
        return bytes_;
    }

private:
    size_t cap_;
    size_t kept_ = 0;
    std::vector<uint8_t> bytes_;
    std::array<uint8_t, 64 * 1024> scratch_{};
};

// The standard input up to `cap` + 1 bytes: whatever follows is never read.
std::optional<std::vector<uint8_t>> ReadStandardInputUpTo(size_t cap, std::string& error) {
    std::vector<uint8_t> bytes(std::min<size_t>(cap + 1, 64 * 1024));
    size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > cap) break;
            // Doubles from 64 KiB but stops one byte past the cap: for 1 MiB the last sizes are
            // 524288, 1048576 and 1048577.
            bytes.resize(std::min(cap + 1, have * 2));
        }
        const size_t got = std::fread(bytes.data() + have, 1, bytes.size() - have, stdin);
        have += got;
        // fread gives 0 at the end of the input and on an error alike; ferror tells them apart.
        if (got == 0) {
            if (std::ferror(stdin)) {
                error = std::string("cannot read the standard input: ") + std::strerror(errno);
                return std::nullopt;
            }
            break;
        }
    }
    bytes.resize(have);
    return bytes;
}

} // namespace

std::optional<std::vector<uint8_t>> ReadFileOrStdin(const std::string& path, size_t cap,
                                                    const std::string& what, const std::string& command,
                                                    CommandIo& io) {
    const bool standardInput = path.empty() || path == "-";
    std::string error;
    std::optional<std::vector<uint8_t>> bytes;
    if (standardInput) {
        bytes = ReadStandardInputUpTo(cap, error);
    } else {
        CappedSink sink(cap);
        error = ReadInputFileInPieces(PathArgument(path), sink);
        // An empty error text means success, so a file without bytes still yields a vector and is
        // not taken for a failure below.
        if (error.empty()) bytes = std::move(sink.bytes());
    }
    if (!bytes) {
        ReportError(io, command, error);
        return std::nullopt;
    }
    // Both readers keep at most one byte more than the cap, and that byte is what this test looks
    // for; the true size is not known here.
    if (bytes->size() > cap) {
        const std::string name =
            standardInput ? std::string("the standard input") : Shown(PathArgument(path));
        ReportError(io, command,
                    name + " is larger than " + std::to_string(cap >> 20) + " MiB, more than " + what);
        return std::nullopt;
    }
    return bytes;
}

std::optional<LoadedFile> LocateInputFile(const std::string& path, bool repeats, const std::string& command,
                                          CommandIo& io) {
    std::string error;
    auto file = LocateFile(PathArgument(path), repeats, error);
    if (!file) ReportError(io, command, error);
    return file;
}

std::optional<DeviceConfig_t> LoadConfigFile(const std::string& path, const std::string& command,
                                             CommandIo& io) {
    std::string error;
    auto cfg = LoadConfig(PathArgument(path), error);
    if (!cfg) ReportError(io, command, error);
    return cfg;
}

bool RefuseToReplace(const std::string& path, bool force, const std::string& command, CommandIo& io) {
    const FilePath file = PathArgument(path);
    // This test does not hold the path: a file may still appear before the write, which
    // Placement::NewOnly in WriteConfigFile is there for.
    if (force || !PathExists(file)) return false;
    ReportError(io, command, Shown(file) + " exists; nothing written; --force replaces it");
    return true;
}

bool WriteConfigFile(const std::string& path, std::span<const uint8_t> bytes, bool replace,
                     const std::string& command, CommandIo& io) {
    const WriteOutcome written =
        StoreFile(PathArgument(path), bytes, replace ? Placement::Replace : Placement::NewOnly);
    if (written.status == WriteStatus::Written) {
        if (!written.note.empty()) ReportError(io, command, written.note);
        return true;
    }
    ReportError(io, command,
                written.error + (written.status == WriteStatus::Exists ? "; --force replaces it" : ""));
    return false;
}

namespace {

// Languages that write a decimal comma in their own regions, for a locale the system has no data for.
constexpr std::string_view CommaLanguages[] = {
    "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fo", "fr", "gl",
    "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky", "lt", "lv", "mk", "mn", "nb", "nl", "nn", "no",
    "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tg", "tk", "tr", "tt", "uk", "uz", "vi"};

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The locale the environment names, as the POSIX tools read it: LC_ALL, then LC_NUMERIC, then LANG.
std::string NumericLocaleName() {
    // A variable set to an empty text counts as unset, since Environment returns the same for
    // both.
    std::string name = Environment("LC_ALL");
    if (name.empty()) name = Environment("LC_NUMERIC");
    if (name.empty()) name = Environment("LANG");
    return name;
}

bool WritesDecimalComma(const std::string& language) {
    for (const std::string_view comma : CommaLanguages)
        if (language == comma) return true;
    return false;
}

} // namespace

std::string LocaleDecimalSeparator() {
    const std::string name = NumericLocaleName();
    // "de_DE.UTF-8" gives "de" and "C.UTF-8" gives "C"; a name with none of these marks is taken
    // whole.
    const std::string language = name.substr(0, name.find_first_of("_.@"));
#if defined(_WIN32)
    // A locale named in the environment (a POSIX shell on Windows) is honoured as elsewhere; else the
    // user's own regional setting.
    if (!name.empty()) return WritesDecimalComma(language) ? "," : ".";
    wchar_t text[8] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, text, 8);
    // The length counts the terminating zero, so 1 is an empty separator and 0 a failed call.
    if (length <= 1) return ".";
    char utf8[32] = {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length - 1, utf8, sizeof utf8, nullptr, nullptr);
    return size > 0 ? std::string(utf8, static_cast<size_t>(size)) : std::string(".");
#else
    if (name.empty() || language == "C" || language == "POSIX") return ".";
    // A locale object of its own leaves the program's global locale alone. Without data for the
    // name newlocale returns zero and the language list decides: "de" gives a comma, "en" a point.
    if (locale_t numeric = newlocale(LC_NUMERIC_MASK, name.c_str(), locale_t(0))) {
        // Copied into a string before freelocale, as the text belongs to the locale object.
        std::string separator = nl_langinfo_l(RADIXCHAR, numeric);
        freelocale(numeric);
        if (!separator.empty()) return separator;
    }
    return WritesDecimalComma(language) ? "," : ".";
#endif
}
