/*
 * Turns the words after the program name into one command's run and an exit code. A single macro
 * list yields both the declarations of the command functions and the table that the help text and
 * the dispatch read, so the two cannot drift apart. Dispatch parses just the options before the
 * command name, answers --version and --help itself and hands the remaining words on. RunLirvctl
 * then flushes the output and may replace the exit code when writing failed.
 */
#include "cli/ArgumentParser.h"
#include "cli/Command.h"
#include "cli/CommandSupport.h"

#include <cerrno>
#include <cstring>

#ifndef LIRV_VERSION
#define LIRV_VERSION "1.08"
#endif

using CommandFunction = int(const CommandArguments& arguments, CommandIo& io);

// One line per command: its name, its function (defined in its own file) and its summary.
#define LIRV_COMMANDS(X)                                                                                     \
    X("new", RunNew, "write the configuration the window starts with as a new .lcfg file")                   \
    X("export", RunExport, "print a .lcfg file as JSON, as the window would load it")                        \
    X("show", RunShow, "print a .lcfg file tab by tab, as the window would show it")                         \
    X("import", RunImport, "build a .lcfg file from the JSON that export prints")                            \
    X("check", RunCheck, "tell what the window's Open would change or drop in a .lcfg file")                 \
    X("diff", RunDiff, "list the fields in which two .lcfg files differ, as the window shows them")          \
    X("decode", RunDecode, "explain configuration messages given as hex, one per line")                      \
    X("send", RunSend, "send a .lcfg file to the controller, all tabs or one, as the window's Send does")    \
    X("devices", RunDevices, "list the HID interfaces with the controller's ids and what each one is")

// Stands outside the unnamed namespace below, so that these names link to the functions defined in
// other files.
#define LIRV_DECLARE(name, function, summary) CommandFunction function;
LIRV_COMMANDS(LIRV_DECLARE)
#undef LIRV_DECLARE

namespace {

#define LIRV_ROW(name, function, summary) CommandDef{name, summary, &function},
// The rows keep the order of the list, which is also the order in the help.
const CommandDef Table[] = {LIRV_COMMANDS(LIRV_ROW)};
#undef LIRV_ROW

constexpr const char* Description = "lirvctl, the command-line companion of the ЛИРВ configurator.";

std::string ProgramHelp() {
    std::string text = "Usage: lirvctl [--help] [--version] <command> [arguments]\n\n";
    text += std::string(Description) + "\n\nCommands:\n";
    for (const CommandDef& c : Table) {
        std::string name = c.name;
        // Pads to 8 columns, so "new" gets five blanks; a longer name would not be cut but would
        // push its summary to the right.
        name.resize(std::max<size_t>(name.size(), 8), ' ');
        text += "  " + name + "  " + c.summary + "\n";
    }
    text += "\nOptions:\n  -h, --help     show this help\n  -v, --version  show the version\n"
            "\n\"lirvctl <command> --help\" tells about one command.\n";
    return text;
}

// The command line to its command; `ran` names the command that ran, if one did.
int Dispatch(const std::vector<std::string>& arguments, CommandIo& io, const CommandDef*& ran) {
    ArgumentParser parser(Description);
    // Everything after the command name belongs to the command.
    parser.stopOptionsAtFirstPositional();
    const int help = parser.addOption({{"h", "help"}, "Show this help.", {}});
    const int version = parser.addOption({{"v", "version"}, "Show the version.", {}});
    parser.addPositional("command", "The command to run.");
    if (!parser.parse(arguments)) {
        io.err << "lirvctl: " << Printable(parser.errorText()) << "\n";
        io.err.flush();
        return ExitUsage;
    }
    // Tested first, so --version wins when --help is given too.
    if (parser.isSet(version)) {
        io.out << "lirvctl " << LIRV_VERSION << "\n";
        return ExitOk;
    }
    const std::vector<std::string>& positional = parser.positionals();
    if (parser.isSet(help) || positional.empty()) {
        // A bare "lirvctl" is a usage error: the help goes to the error stream with ExitUsage,
        // which keeps it out of piped output. With --help it is the wanted output and the code is
        // ExitOk.
        TextOutput& stream = positional.empty() && !parser.isSet(help) ? io.err : io.out;
        stream << ProgramHelp();
        stream.flush();
        return parser.isSet(help) ? ExitOk : ExitUsage;
    }
    for (const CommandDef& c : Table) {
        if (positional.front() != c.name) continue;
        // The first word is the full name, such as "lirvctl export"; CommandParser::parse skips
        // it.
        CommandArguments commandArguments{std::string("lirvctl ") + c.name};
        commandArguments.insert(commandArguments.end(), positional.begin() + 1, positional.end());
        // Set before the run, so that RunLirvctl can name the command if its output is lost.
        ran = &c;
        return c.run(commandArguments, io);
    }
    io.err << "lirvctl: unknown command \"" << Printable(positional.front())
           << "\"; \"lirvctl --help\" lists the commands\n";
    io.err.flush();
    return ExitUsage;
}

} // namespace

std::span<const CommandDef> Commands() {
    return Table;
}

int RunLirvctl(const std::vector<std::string>& arguments, CommandIo& io) {
    const CommandDef* ran = nullptr;
    int exit = Dispatch(arguments, io, ran);
    // Buffered bytes may fail only when they are written out, so the flush has to come before the
    // test.
    io.out.flush();
    // A reader that stopped reading wants no more and no message; anything else is a lost output.
    if (io.out.failed() && io.out.failure() != EPIPE) {
        io.err << (ran ? std::string("lirvctl ") + ran->name : std::string("lirvctl"))
               << ": cannot write the output: " << std::strerror(io.out.failure()) << "\n";
        exit = ExitFailure;
    }
    io.err.flush();
    // A failure of the error stream cannot be reported on it, so the exit code alone tells.
    if (io.err.failed() && io.err.failure() != EPIPE) exit = ExitFailure;
    return exit;
}
