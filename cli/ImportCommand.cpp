/*
 * Turns an exported JSON text back into a configuration file, with the file written as the last
 * step so that an earlier error leaves nothing behind. RunImport reads the JSON, ImportJson fills
 * the record through the loader's rules, FileBytesThatLoadBack makes the bytes and tests them, and
 * WriteConfigFile is given exactly those bytes.
 */
#include "cli/CommandSupport.h"
#include "cli/JsonImport.h"
#include "file/LoadBack.h"

namespace {

const std::string Name = "import";

} // namespace

int RunImport(const CommandArguments& arguments, CommandIo& io) {
    CommandParser command(
        Name,
        "Builds a configuration from JSON in the form that \"lirvctl export\" "
        "prints and writes it as a .lcfg file. A field the JSON lacks keeps its "
        "value after program start. Every value goes through the rule the "
        "loader applies to that entry of a file; each one changed or not taken "
        "is reported on standard error with its section, tag and the value used. An unknown "
        "section or tag, a key given twice, a value of the wrong type or size, "
        "a text too long for its field, or a text holding \"[\", U+0000 or a lone "
        "surrogate is an error, and nothing is written; so is a record whose bytes "
        "would not load back as they are (a sensor identifier spelling a tag). The JSON may "
        "be at most 1 MiB (an export is about 5 KB). "
        "Exit status 0: written; 1: an error, nothing written; 2: wrong "
        "arguments.",
        {{"JSON", "The JSON file to read; - reads the standard input."},
         {"OUT.lcfg", "The configuration file to write."}});
    const int force = command.addOption({{"force"}, "Replace OUT.lcfg if it exists.", {}});
    if (const auto exit = command.parse(arguments, io)) return *exit;

    const std::string& out = command.positionals().at(1);
    // Asked before the JSON is read, so that a run which may not replace its target ends without
    // waiting for standard input.
    if (RefuseToReplace(out, command.isSet(force), Name, io)) return ExitFailure;
    const auto json =
        ReadFileOrStdin(command.positionals().at(0), MaxImportBytes, "a JSON export ever is", Name, io);
    if (!json) return ExitFailure;

    DeviceConfig_t cfg = ProgramStartConfig();
    // The view borrows the bytes of json, so json has to live through the call.
    const ImportOutcome outcome =
        ImportJson(std::string_view(reinterpret_cast<const char*>(json->data()), json->size()), cfg);
    if (!outcome.ok) {
        ReportError(io, Name, outcome.error + "; nothing written");
        return ExitFailure;
    }
    // Notes tell of changed values and do not stop the import; the load-back test below can still
    // refuse the record after they are printed.
    for (const std::string& note : outcome.notes)
        ReportError(io, Name, note);

    const LoadBackResult checked = FileBytesThatLoadBack(cfg);
    if (!checked.ok()) {
        ReportError(io, Name, LoadBackRefusal(checked) + "; nothing written");
        return ExitFailure;
    }
    if (!WriteConfigFile(out, checked.bytes, command.isSet(force), Name, io)) return ExitFailure;
    io.out << Shown(PathArgument(out)) << ": " << checked.bytes.size() << " bytes written\n";
    return ExitOk;
}
