/*
 * Loads the file, lays its record out as shown lines and prints them as one text, masking the
 * passwords unless the option is set.
 */
#include "cli/CommandSupport.h"
#include "cli/Presentation.h"

int RunShow(const CommandArguments& arguments, CommandIo& io) {
    CommandParser command("show",
                          "Loads FILE as the window's Open command does and prints every control "
                          "of the window with its label and the value it would show, tab by tab. "
                          "Decimals use the regional separator (LC_NUMERIC, LANG).",
                          {{"FILE", "The .lcfg file to read."}});
    const int secrets =
        command.addOption({{"with-secrets"}, "Show the passwords instead of masking them.", {}});
    // Parsing comes first because the file name and the option are read from its result; a value
    // ends the command.
    if (const auto exit = command.parse(arguments, io)) return *exit;

    const auto cfg = LoadConfigFile(command.positionals().front(), "show", io);
    if (!cfg) return ExitFailure;
    io.out << FormatShownLines(PresentRecord(*cfg, LocaleDecimalSeparator(), command.isSet(secrets)));
    return ExitOk;
}
