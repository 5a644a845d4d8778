/*
 * Reads the whole text within its cap, cuts it into lines and parses each as one hex message.
 * Lines that are no message are reported and skipped, while the others are described on the
 * output. The exit code keeps the worst result seen, with bad input above flagged items, so one
 * bad line does not stop the rest from being decoded.
 */
#include "cli/CommandSupport.h"
#include "cli/HexMessage.h"
#include "cli/MessageDecoder.h"

#include <sstream>

namespace {

const std::string Name = "decode";

inline constexpr int ExitFlagged = 1;
// Equal to ExitUsage, so wrong arguments give 2 as well.
inline constexpr int ExitBadInput = 2;

} // namespace

int RunDecode(const CommandArguments& arguments, CommandIo& io) {
    CommandParser command(Name,
                          "Reads configuration messages as hexadecimal text, one message per line: "
                          "41 bytes, or 42 with the report id 0 first, as pairs of hex digits with "
                          "blanks allowed between bytes; blank lines are skipped. Prints each "
                          "message's number and group and what it is, then every item with its "
                          "parameter, the field it carries and the value. Whatever does not fit "
                          "the table of its kind is flagged with \"!\" and its bytes; without "
                          "--with-secrets they are masked from the first item that does not fit, "
                          "as a password may lie there. The text may be at most 1 MiB (a whole "
                          "send is under 6 KB); after 20 lines that are not messages the rest are "
                          "counted. Exit status "
                          "0: everything fits; 1: something was flagged; 2: a line is not a "
                          "message, or the input cannot be read.",
                          {});
    command.addOptionalPositional("FILE", "The text to read; without it, or with -, the standard input.",
                                  "[FILE|-]");
    const int secrets =
        command.addOption({{"with-secrets"}, "Show the passwords instead of masking them.", {}});
    if (const auto exit = command.parse(arguments, io)) return *exit;

    // The text completes the message for a large input: "... is larger than 1 MiB, more than the
    // messages of a send ever are".
    const auto input =
        ReadFileOrStdin(command.positional(0), MaxDecodeBytes, "the messages of a send ever are", Name, io);
    if (!input) return ExitBadInput;

    int exit = ExitOk;
    size_t badLines = 0;
    // Only a view: the lines cut from it point into `input`, which has to outlive the loop.
    const std::string_view text(reinterpret_cast<const char*>(input->data()), input->size());
    size_t number = 0;
    // With <= a text ending in a line break has one more, empty line: "ab\n" gives "ab" at 0 and
    // "" at 3. The next start is then 4, past the size, and the loop ends.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        const HexLine parsed = ParseHexMessageLine(line);
        if (const auto* bad = std::get_if<HexBadLine>(&parsed)) {
            if (++badLines <= MaxErrorLines)
                ReportError(io, Name, "line " + std::to_string(number) + ": " + bad->reason);
            exit = ExitBadInput;
            continue;
        }
        const auto* message = std::get_if<HexMessageBytes>(&parsed);
        if (!message) continue;
        std::ostringstream described;
        // DescribeMessage stands first so that it runs for each message; the test of `exit` keeps
        // a flagged message from lowering ExitBadInput to ExitFlagged.
        if (!DescribeMessage(message->data(), command.isSet(secrets), described) && exit == ExitOk)
            exit = ExitFlagged;
        io.out << described.str();
    }
    if (badLines > MaxErrorLines)
        ReportError(io, Name,
                    "… and " + std::to_string(badLines - MaxErrorLines) +
                        " more lines that are not messages");
    return exit;
}
