/*
 * Runs the check of one .lcfg file: it locates the file's parts, has CheckLoadedFile turn them
 * into findings, prints one finding per line and lets the exit code tell whether there were any.
 */
#include "cli/CommandSupport.h"
#include "cli/FileCheck.h"

// 1 has a meaning of its own here: the file would not load unchanged.
inline constexpr int ExitChanged = 1;
// Same number as ExitUsage, so status 2 stands for wrong arguments as well.
inline constexpr int ExitUnreadable = 2;

int RunCheck(const CommandArguments& arguments, CommandIo& io) {
    CommandParser command("check",
                          "Tells what the window's Open command would make of FILE: each section "
                          "missing or without its trailer; each entry missing, of the wrong "
                          "length, not taken or clamped (from -> to); each sensor identifier "
                          "rejected; place names whose control bytes become blanks; entries of "
                          "which only the first byte is read and whose other byte is not zero; entries "
                          "given again in their section (the first counts); and bytes "
                          "outside the sections, which are ignored. Exit status 0: the file "
                          "loads unchanged; 1: something would be changed or dropped; 2: the "
                          "file cannot be read.",
                          {{"FILE", "The .lcfg file to check."}});
    // Past this line there is exactly one positional argument, which front() below relies on.
    if (const auto exit = command.parse(arguments, io)) return *exit;

    const std::string& path = command.positionals().front();
    // True asks for repeated entries too, so that the findings can name them. When nothing comes
    // back, the reason has already been printed.
    const auto file = LocateInputFile(path, true, "check", io);
    if (!file) return ExitUnreadable;
    const std::vector<std::string> findings = CheckLoadedFile(*file);
    for (const std::string& finding : findings)
        io.out << finding << "\n";
    if (findings.empty()) io.out << Shown(PathArgument(path)) << ": loads unchanged\n";
    return findings.empty() ? ExitOk : ExitChanged;
}
