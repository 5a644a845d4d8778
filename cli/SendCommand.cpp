/*
 * Loads a configuration file, sends it to the controller and reports the result in one line.
 * RunSend turns the options into a SendScope, and checks them before it touches the file or sends
 * anything. SendOutcomeLine words the counts and names the messages that were not accepted.
 */
#include "cli/SendCommand.h"

#include "cli/CommandSupport.h"

QString SendOutcomeLine(const SendResult& result) {
    QString line = QStringLiteral("sent %1 %2, %3 accepted")
                       .arg(result.sent)
                       .arg(result.sent == 1 ? QStringLiteral("message") : QStringLiteral("messages"))
                       .arg(result.accepted);
    if (result.failed.empty()) return line;
    line += QStringLiteral("; not accepted: ");
    // "all" replaces the list only for several messages; a single refused one is still named by
    // number and label.
    if (result.accepted == 0 && result.sent > 1) return line + QStringLiteral("all");
    QStringList failed;
    for (const MessageOutcome& f : result.failed)
        failed
            << QStringLiteral("#%1 (%2)").arg(f.ordinal).arg(QString::fromStdString(MessageLabel(f.message)));
    return line + failed.join(QStringLiteral(", "));
}

int RunSend(const QStringList& arguments, CommandIo& io) {
    const QString name = QStringLiteral("send");
    CommandParser command(
        name,
        QStringLiteral("Loads FILE as the window's Open command does and sends it to the controller "
                       "as the window's Send command does: every tab, or the tab given with --tab. "
                       "Prints one line with how many messages the controller accepted. Exit "
                       "status 0 when it accepted every one, 1 when it did not (or FILE cannot be "
                       "read), 2 for wrong arguments."),
        {{QStringLiteral("FILE"), QStringLiteral("The .lcfg file to send.")}});
    const QCommandLineOption tab(
        QStringLiteral("tab"),
        QStringLiteral("Send only the tab with index N: 0 temperature channels, 1 stop "
                       "set-points, 2 heater, 3 display, 4 take-off (all eight stages), "
                       "5 discrete inputs and outputs, 6 pressure, 7 PID, 8 MQTT."),
        QStringLiteral("N"));
    const QCommandLineOption voltmeter(
        QStringLiteral("voltmeter"),
        QStringLiteral("Send the voltmeter pair with the heater settings, as the "
                       "heater tab's check box \"Отправлять\" does."));
    command.parser().addOption(tab);
    command.parser().addOption(voltmeter);
    // Option values may be read only after this call has parsed the arguments.
    if (const auto exit = command.parse(arguments, io)) return *exit;

    SendScope scope;
    scope.voltmeter = command.parser().isSet(voltmeter);
    if (command.parser().isSet(tab)) {
        const QString text = command.parser().value(tab);
        bool number = false;
        const int index = text.toInt(&number);
        // toInt returns 0 for text that is not a number, which would pass as tab 0, so the flag is
        // tested as well.
        if (!number || index < 0 || index >= TabCount) {
            ReportError(io, name,
                        QStringLiteral("--tab takes a tab index from 0 to 8, not \"%1\"").arg(text));
            return ExitUsage;
        }
        // Without --tab both fields keep the values that SendScope starts with.
        scope.allTabs = false;
        scope.tab = index;
    }

    const QString path = command.positionals().first();
    const auto cfg = LoadConfigFile(path, name, io);
    // A file that did not load ends the command before any message is sent.
    if (!cfg) return ExitFailure;
    const SendResult result = SendConfiguration(scope, *cfg);
    io.out << SendOutcomeLine(result) << "\n";
    // Flushed so that the outcome line is out before the error text that may follow.
    io.out.flush();
    // The hint appears only when nothing was accepted; after a partial success the controller did
    // answer, and the outcome line names what it refused.
    if (!result.ok && result.accepted == 0)
        ReportError(
            io, name,
            QStringLiteral("no controller took the messages; \"lirvctl devices\" tells what is attached"));
    return result.ok ? ExitOk : ExitFailure;
}
