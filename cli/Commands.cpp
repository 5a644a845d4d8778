/*
 * Picks the command named on the command line and runs it. The list LIRV_COMMANDS is expanded
 * twice, once into function declarations and once into the rows of Table, so names, functions and
 * summaries stay together. RunLirvctl parses only the options before the command name, answers
 * --version and --help itself, and otherwise hands the rest to the matching row, whose exit code
 * it returns.
 */
#include "cli/Command.h"
#include "cli/CommandSupport.h"

#include <QCommandLineParser>

#ifndef LIRV_VERSION
#define LIRV_VERSION "1.08"
#endif

using CommandFunction = int(const QStringList& arguments, CommandIo& io);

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

// For check this becomes "CommandFunction RunCheck;", which declares int RunCheck(const
// QStringList&, CommandIo&). It must stand outside the unnamed namespace, or the names would mean
// other functions than those defined in the commands' own files.
#define LIRV_DECLARE(name, function, summary) CommandFunction function;
LIRV_COMMANDS(LIRV_DECLARE)
#undef LIRV_DECLARE

namespace {

#define LIRV_ROW(name, function, summary) CommandDef{name, summary, &function},
// Static storage, so the span from Commands() stays valid for the whole run. The order of the list
// is the order in the help.
const CommandDef Table[] = {LIRV_COMMANDS(LIRV_ROW)};
#undef LIRV_ROW

QString ProgramHelp(const QCommandLineParser& parser) {
    QString text = QStringLiteral("Usage: lirvctl [--help] [--version] <command> [arguments]\n\n");
    text += parser.applicationDescription() + "\n\nCommands:\n";
    // The width -8 pads on the right: "new" gets five blanks, and the summaries line up for names
    // of up to eight characters.
    for (const CommandDef& c : Table)
        text += QStringLiteral("  %1  %2\n")
                    .arg(QString::fromLatin1(c.name), -8)
                    .arg(QString::fromUtf8(c.summary));
    text += QStringLiteral("\nOptions:\n  -h, --help     show this help\n  -v, --version  show the version\n"
                           "\n\"lirvctl <command> --help\" tells about one command.\n");
    return text;
}

} // namespace

std::span<const CommandDef> Commands() {
    return Table;
}

int RunLirvctl(const QStringList& arguments, CommandIo& io) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("lirvctl, the command-line companion of the ЛИРВ configurator."));
    // Everything after the command name belongs to the command.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help(QStringList{"h", "help"}, QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringList{"v", "version"}, QStringLiteral("Show the version."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("The command to run."));
    if (!parser.parse(arguments)) {
        io.err << "lirvctl: " << Printable(parser.errorText()) << "\n";
        io.err.flush();
        return ExitUsage;
    }
    // Tested first, so --version wins when --help is given too.
    if (parser.isSet(version)) {
        io.out << "lirvctl " << LIRV_VERSION << "\n";
        io.out.flush();
        return ExitOk;
    }
    const QStringList positional = parser.positionalArguments();
    if (parser.isSet(help) || positional.isEmpty()) {
        // Help that was asked for is normal output with status 0; a missing command gets the same
        // text on the error stream with ExitUsage.
        QTextStream& stream = positional.isEmpty() && !parser.isSet(help) ? io.err : io.out;
        stream << ProgramHelp(parser);
        stream.flush();
        return parser.isSet(help) ? ExitOk : ExitUsage;
    }
    for (const CommandDef& c : Table) {
        if (positional.first() != QLatin1String(c.name)) continue;
        // The command's parser skips the first item as the program name, so one is put back:
        // "check", "a.lcfg" becomes "lirvctl check", "a.lcfg".
        QStringList commandArguments{QStringLiteral("lirvctl ") + c.name};
        commandArguments += positional.mid(1);
        return c.run(commandArguments, io);
    }
    io.err << "lirvctl: unknown command \"" << Printable(positional.first())
           << "\"; \"lirvctl --help\" lists the commands\n";
    io.err.flush();
    return ExitUsage;
}
