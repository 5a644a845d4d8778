/*
 * Sends a loaded configuration to the controller and sums up the result in one line. RunSend
 * checks the arguments, fills a scope, loads the file and passes both to SendConfiguration;
 * SendOutcomeLine then words the result. The exit status follows the result's ok flag, while the
 * count of accepted messages decides whether an explanation is added.
 */
#include "cli/SendCommand.h"

#include "cli/CommandSupport.h"

#include <charconv>

std::string SendOutcomeLine(const SendResult& result) {
    std::string line = "sent " + std::to_string(result.sent) + (result.sent == 1 ? " message" : " messages") +
                       ", " + std::to_string(result.accepted) + " accepted";
    if (result.failed.empty()) return line;
    line += "; not accepted: ";
    // Three messages with none accepted end in "not accepted: all" instead of a list; a single
    // refused message is still named with its number and label.
    if (result.accepted == 0 && result.sent > 1) return line + "all";
    for (size_t i = 0; i < result.failed.size(); ++i) {
        const MessageOutcome& f = result.failed[i];
        line += (i ? ", #" : "#") + std::to_string(f.ordinal) + " (" + MessageLabel(f.message) + ")";
    }
    return line;
}

namespace {

// A tab index as written: an optional sign and decimal digits, nothing else.
std::optional<int> TabIndex(const std::string& text) {
    std::string_view digits = text;
    // std::from_chars takes a minus sign but no plus, so the plus is removed first: "+4" gives 4.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Comparing the end pointer refuses trailing text such as "4x"; the error code covers text
    // without digits and numbers too large for int.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

} // namespace

int RunSend(const CommandArguments& arguments, CommandIo& io) {
    const std::string name = "send";
    CommandParser command(name,
                          "Loads FILE as the window's Open command does and sends it to the controller "
                          "as the window's Send command does: every tab, or the tab given with --tab. "
                          "Prints one line with how many messages the controller accepted. Exit "
                          "status 0 when it accepted every one, 1 when it did not (or FILE cannot be "
                          "read), 2 for wrong arguments.",
                          {{"FILE", "The .lcfg file to send."}});
    const int tab = command.addOption({{"tab"},
                                       "Send only the tab with index N: 0 temperature channels, 1 stop "
                                       "set-points, 2 heater, 3 display, 4 take-off (all eight stages), "
                                       "5 discrete inputs and outputs, 6 pressure, 7 PID, 8 MQTT.",
                                       "N"});
    const int voltmeter = command.addOption({{"voltmeter"},
                                             "Send the voltmeter pair with the heater settings, as the "
                                             "heater tab's check box \"Отправлять\" does.",
                                             {}});
    // A value here is the exit status of a command that ends at parsing. The options and
    // positionals below are read only after this succeeds.
    if (const auto exit = command.parse(arguments, io)) return *exit;

    SendScope scope;
    scope.voltmeter = command.isSet(voltmeter);
    if (command.isSet(tab)) {
        const std::string text = command.value(tab);
        const std::optional<int> index = TabIndex(text);
        // TabIndex lets negative numbers through, so the range is checked here: "-1" and "9" get
        // the same message as "abc".
        if (!index || *index < 0 || *index >= TabCount) {
            ReportError(io, name, "--tab takes a tab index from 0 to 8, not \"" + text + "\"");
            return ExitUsage;
        }
        scope.allTabs = false;
        scope.tab = *index;
    }

    // The tab is checked before the file is read, so a wrong index gives ExitUsage even when FILE
    // cannot be read.
    const auto cfg = LoadConfigFile(command.positionals().front(), name, io);
    if (!cfg) return ExitFailure;
    const SendResult result = SendConfiguration(scope, *cfg);
    io.out << SendOutcomeLine(result) << "\n";
    // The output is buffered, so the result line is pushed out before the error text follows it.
    io.out.flush();
    // If some messages were accepted, a controller did answer and the line above already names the
    // rest.
    if (!result.ok && result.accepted == 0) {
        // Without the HID library no controller can ever be found: its reason helps more than a listing.
        const HIDLibrary<DataUSB_t>& transport = LirvUsb();
        // An empty reason stands for a usable transport and selects the first of the two messages
        // below.
        const std::string reason = transport.available() ? std::string() : transport.unavailableReason();
        ReportError(io, name,
                    reason.empty()
                        ? "no controller took the messages; \"lirvctl devices\" tells what is attached"
                        : "no controller can be found: " + reason);
    }
    return result.ok ? ExitOk : ExitFailure;
}
