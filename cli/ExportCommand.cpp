/*
 * Loads one configuration file into a record and prints that record as JSON, with the passwords
 * included only on request.
 */
#include "cli/CommandSupport.h"
#include "cli/RecordJson.h"

int RunExport(const QStringList& arguments, CommandIo& io) {
    CommandParser command(
        QStringLiteral("export"),
        QStringLiteral("Loads FILE as the window's Open command does (defaults first, then every "
                       "entry the loader accepts) and prints the record as JSON. Any file loads; "
                       "a damaged one gives what the window would make of it."),
        {{QStringLiteral("FILE"), QStringLiteral("The .lcfg file to read.")}});
    const QCommandLineOption secrets(QStringLiteral("with-secrets"),
                                     QStringLiteral("Include the WiFi and MQTT passwords (mqpw, mqpm)."));
    command.parser().addOption(secrets);
    if (const auto exit = command.parse(arguments, io)) return *exit;

    const auto cfg = LoadConfigFile(command.positionals().first(), QStringLiteral("export"), io);
    // Leaves before any JSON is printed, so a program reading the output never gets part of a
    // record from a file that could not be loaded.
    if (!cfg) return ExitFailure;
    io.out << QString::fromStdString(RecordToJson(*cfg, command.parser().isSet(secrets)));
    io.out.flush();
    return ExitOk;
}
