/*
 * Compares two configuration files by the stored bytes of their fields and prints what differs as
 * the window would show it. Both records are presented with the same settings, so line i of one
 * belongs to line i of the other, and RunDiff walks them in step, writing tab and group headings
 * only above lines that differ.
 */
#include "cli/CommandSupport.h"
#include "cli/Presentation.h"

#include <cstring>

namespace {

const std::string Name = "diff";

inline constexpr int ExitDiffer = 1;
// Kept apart from ExitDiffer so that a script can tell an unreadable file from a real difference.
inline constexpr int ExitError = 2;

bool SameFields(const ShownLine& line, const DeviceConfig_t& a, const DeviceConfig_t& b) {
    // A line with no fields never enters the loop and so counts as equal.
    for (const EntryInstance* e : line.fields)
        if (std::memcmp(FieldAddress(a, *e), FieldAddress(b, *e), e->entry->size) != 0) return false;
    return true;
}

// Every line shows fields of the layout only, so two records equal in every field differ in no line:
// the common case of comparing a file with its copy needs neither record presented.
bool SameRecords(const DeviceConfig_t& a, const DeviceConfig_t& b) {
    for (const EntryInstance& e : FileLayout().entries)
        if (std::memcmp(FieldAddress(a, e), FieldAddress(b, e), e.entry->size) != 0) return false;
    return true;
}

} // namespace

int RunDiff(const CommandArguments& arguments, CommandIo& io) {
    CommandParser command(Name,
                          "Loads A and B as the window's Open command does and lists the fields whose "
                          "values differ, tab by tab, with the window's label and both values as the "
                          "window shows them (A -> B). Exit status 0: equal; 1: they differ; 2: a "
                          "file cannot be read.",
                          {{"A", "The first .lcfg file."}, {"B", "The second .lcfg file."}});
    const int secrets =
        command.addOption({{"with-secrets"}, "Show differing passwords instead of masking them.", {}});
    if (const auto exit = command.parse(arguments, io)) return *exit;

    const auto a = LoadConfigFile(command.positionals().at(0), Name, io);
    if (!a) return ExitError;
    const auto b = LoadConfigFile(command.positionals().at(1), Name, io);
    if (!b) return ExitError;

    if (SameRecords(*a, *b)) return ExitOk;

    const std::string separator = LocaleDecimalSeparator();
    const bool withSecrets = command.isSet(secrets);
    const std::vector<ShownLine> left = PresentRecord(*a, separator, withSecrets);
    const std::vector<ShownLine> right = PresentRecord(*b, separator, withSecrets);

    std::string text;
    int tab = -1;
    std::string group;
    for (size_t i = 0; i < left.size() && i < right.size(); ++i) {
        const ShownLine& line = left[i];
        // Stored bytes decide, not the shown text: two different passwords are listed even when
        // both values are masked.
        if (SameFields(line, *a, *b)) continue;
        if (line.tab != tab) {
            text.append(line.tabCaption).append("\n");
            tab = line.tab;
            // A new tab may open with a group named like the last one, which still needs its
            // heading.
            group.clear();
        }
        if (line.group != group) {
            // An unnamed group prints no heading but is still remembered, so a named group that
            // comes back after it gets its heading again.
            if (!line.group.empty()) text.append("  ").append(line.group).append("\n");
            group = line.group;
        }
        text += "    ";
        if (!line.label.empty()) text.append(line.label).append(" ");
        text.append("[").append(line.control).append("]: ").append(line.value).append(" -> ");
        text.append(right[i].value).append("\n");
    }
    io.out << text;
    return text.empty() ? ExitOk : ExitDiffer;
}
