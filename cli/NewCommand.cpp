/*
 * Creates a configuration file from the program-start record with the defaults applied on top.
 * Each step that fails ends the command before the next, so the existing-file check comes before
 * any record is built.
 */
#include "cli/CommandSupport.h"
#include "file/FileLayout.h"
#include "file/LoadBack.h"

int RunNew(const CommandArguments& arguments, CommandIo& io) {
    CommandParser command("new",
                          "Writes the configuration the window shows right after it starts (the "
                          "defaults) as a .lcfg file of " +
                              std::to_string(ConfigFileSize) + " bytes.",
                          {{"FILE", "The file to create."}});
    const int force = command.addOption({{"force"}, "Replace FILE if it exists.", {}});
    if (const auto exit = command.parse(arguments, io)) return *exit;

    const std::string& path = command.positionals().front();
    if (RefuseToReplace(path, command.isSet(force), "new", io)) return ExitFailure;
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    // The bytes written below are the very ones this check returned, not a second encoding of
    // `cfg`; a failed check leaves before the file is touched.
    const LoadBackResult checked = FileBytesThatLoadBack(cfg);
    if (!checked.ok()) {
        ReportError(io, "new", LoadBackRefusal(checked) + "; nothing written");
        return ExitFailure;
    }
    if (!WriteConfigFile(path, checked.bytes, command.isSet(force), "new", io)) return ExitFailure;
    io.out << Shown(PathArgument(path)) << ": " << checked.bytes.size() << " bytes written\n";
    return ExitOk;
}
