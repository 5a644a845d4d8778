/*
 * Decodes a text of hex messages line by line: ParseHexMessageLine turns a line into bytes, a
 * complaint or neither, and DescribeMessage writes the bytes out as readable text. A bad line does
 * not end the run; it is reported and the next one is read. The exit status keeps the worst result
 * met.
 */
#include "cli/CommandSupport.h"
#include "cli/HexMessage.h"
#include "cli/MessageDecoder.h"

#include <sstream>

namespace {

const QString Name = QStringLiteral("decode");

inline constexpr int ExitFlagged = 1;
inline constexpr int ExitBadInput = 2;

} // namespace

int RunDecode(const QStringList& arguments, CommandIo& io) {
    CommandParser command(
        Name,
        QStringLiteral("Reads configuration messages as hexadecimal text, one message per line: "
                       "41 bytes, or 42 with the report id 0 first, as pairs of hex digits with "
                       "blanks allowed between bytes; blank lines are skipped. Prints each "
                       "message's number and group and what it is, then every item with its "
                       "parameter, the field it carries and the value. Whatever does not fit "
                       "the table of its kind is flagged with \"!\" and its bytes; without "
                       "--with-secrets they are masked from the first item that does not fit, "
                       "as a password may lie there. Exit status "
                       "0: everything fits; 1: something was flagged; 2: a line is not a "
                       "message, or the input cannot be read."),
        {});
    command.addOptionalPositional(
        QStringLiteral("FILE"),
        QStringLiteral("The text to read; without it, or with -, the standard input."),
        QStringLiteral("[FILE|-]"));
    // Has to be added before parse, which rejects options it does not know.
    const QCommandLineOption secrets(QStringLiteral("with-secrets"),
                                     QStringLiteral("Show the passwords instead of masking them."));
    command.parser().addOption(secrets);
    if (const auto exit = command.parse(arguments, io)) return *exit;

    // Without FILE, value(0) is an empty string, which ReadFileOrStdin takes for the standard
    // input, as it does "-".
    const auto input = ReadFileOrStdin(command.positionals().value(0), Name, io);
    if (!input) return ExitBadInput;

    int exit = ExitOk;
    const QList<QByteArray> lines = input->split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const HexLine parsed =
            ParseHexMessageLine(std::string_view(line.constData(), static_cast<size_t>(line.size())));
        if (const auto* bad = std::get_if<HexBadLine>(&parsed)) {
            ReportError(io, Name,
                        QStringLiteral("line %1: %2").arg(i + 1).arg(QString::fromStdString(bad->reason)));
            exit = ExitBadInput;
            continue;
        }
        // What is neither a complaint nor a message is a blank line, such as the empty piece that
        // split leaves after a final newline.
        const auto* message = std::get_if<HexMessageBytes>(&parsed);
        if (!message) continue;
        std::ostringstream text;
        // DescribeMessage stands first so that it fills the text even when the status is already
        // set. A flagged message only raises ExitOk to 1, so a bad line before or after it still
        // gives 2.
        if (!DescribeMessage(message->data(), command.parser().isSet(secrets), text) && exit == ExitOk)
            exit = ExitFlagged;
        io.out << QString::fromStdString(text.str());
    }
    io.out.flush();
    return exit;
}
