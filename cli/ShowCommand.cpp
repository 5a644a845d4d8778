/*
 * Runs as a straight line: parse the arguments, load the file into a record, turn the record into
 * lines of label and value, write them out. A parse that already settles the exit code, or a load
 * that fails, returns before any of the listing is written.
 */
#include "cli/CommandSupport.h"
#include "cli/Presentation.h"

int RunShow(const QStringList& arguments, CommandIo& io) {
    CommandParser command(
        QStringLiteral("show"),
        QStringLiteral("Loads FILE as the window's Open command does and prints every control "
                       "of the window with its label and the value it would show, tab by tab. "
                       "Decimals use the regional separator (LC_NUMERIC, LANG)."),
        {{QStringLiteral("FILE"), QStringLiteral("The .lcfg file to read.")}});
    const QCommandLineOption secrets(QStringLiteral("with-secrets"),
                                     QStringLiteral("Show the passwords instead of masking them."));
    // Added before parse runs, so that the parser knows the option; isSet below is then false
    // unless it was given, which keeps the passwords masked.
    command.parser().addOption(secrets);
    if (const auto exit = command.parse(arguments, io)) return *exit;

    const auto cfg = LoadConfigFile(command.positionals().first(), QStringLiteral("show"), io);
    if (!cfg) return ExitFailure;
    const auto lines = PresentRecord(*cfg, LocaleDecimalSeparator(), command.parser().isSet(secrets));
    io.out << QString::fromStdString(FormatShownLines(lines));
    io.out.flush();
    return ExitOk;
}
