/*
 * Prints one configuration file as JSON on the command's output, stopping with ExitFailure before
 * anything is printed when the file cannot be loaded.
 */
#include "cli/CommandSupport.h"
#include "cli/RecordJson.h"

int RunExport(const CommandArguments& arguments, CommandIo& io) {
    CommandParser command("export",
                          "Loads FILE as the window's Open command does (defaults first, then every "
                          "entry the loader accepts) and prints the record as JSON. Any file loads; "
                          "a damaged one gives what the window would make of it.",
                          {{"FILE", "The .lcfg file to read."}});
    // addOption must come before parse; the handle it returns is what isSet asks for afterwards.
    const int secrets =
        command.addOption({{"with-secrets"}, "Include the WiFi and MQTT passwords (mqpw, mqpm).", {}});
    if (const auto exit = command.parse(arguments, io)) return *exit;

    const auto cfg = LoadConfigFile(command.positionals().front(), "export", io);
    if (!cfg) return ExitFailure;
    io.out << RecordToJson(*cfg, command.isSet(secrets));
    return ExitOk;
}
