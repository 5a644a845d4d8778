#include "cli/CommandSupport.h"
#include "cli/JsonImport.h"
#include "file/LoadBack.h"

namespace {

const QString Name = QStringLiteral("import");

} // namespace

int RunImport(const QStringList& arguments, CommandIo& io) {
    CommandParser command(
        Name,
        QStringLiteral("Builds a configuration from JSON in the form that \"lirvctl export\" "
                       "prints and writes it as a .lcfg file. A field the JSON lacks keeps its "
                       "value after program start. Every value goes through the rule the "
                       "loader applies to that entry of a file; each one changed or not taken "
                       "is reported on standard error with its section, tag and the value used. An unknown "
                       "section or tag, a key given twice, a value of the wrong type or size, "
                       "a text too long for its field, or a text holding \"[\", U+0000 or a lone "
                       "surrogate is an error, and nothing is written; so is a record whose bytes "
                       "would not load back as they are (a sensor identifier spelling a tag). "
                       "Exit status 0: written; 1: an error, nothing written; 2: wrong "
                       "arguments."),
        {{QStringLiteral("JSON"), QStringLiteral("The JSON file to read; - reads the standard input.")},
         {QStringLiteral("OUT.lcfg"), QStringLiteral("The configuration file to write.")}});
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("Replace OUT.lcfg if it exists."));
    command.parser().addOption(force);
    if (const auto exit = command.parse(arguments, io)) return *exit;

    const QString out = command.positionals().at(1);
    if (RefuseToReplace(out, command.parser().isSet(force), Name, io)) return ExitFailure;
    const auto json = ReadFileOrStdin(command.positionals().at(0), Name, io);
    if (!json) return ExitFailure;

    DeviceConfig_t cfg = ProgramStartConfig();
    const ImportOutcome outcome =
        ImportJson(std::string_view(json->constData(), static_cast<size_t>(json->size())), cfg);
    if (!outcome.ok) {
        ReportError(io, Name, QString::fromStdString(outcome.error) + QStringLiteral("; nothing written"));
        return ExitFailure;
    }
    for (const std::string& note : outcome.notes)
        ReportError(io, Name, QString::fromStdString(note));

    const LoadBackResult checked = FileBytesThatLoadBack(cfg);
    if (!checked.ok()) {
        ReportError(io, Name,
                    QString::fromStdString(LoadBackRefusal(checked)) + QStringLiteral("; nothing written"));
        return ExitFailure;
    }
    const QByteArray data(reinterpret_cast<const char*>(checked.bytes.data()),
                          static_cast<qsizetype>(checked.bytes.size()));
    if (!WriteWholeFile(out, data, command.parser().isSet(force), Name, io)) return ExitFailure;
    io.out << Shown(PathArgument(out)) << ": " << data.size() << " bytes written\n";
    io.out.flush();
    return ExitOk;
}
