#include "cli/Presentation.h"

#include "cli/RecordJson.h"
#include "convert/Cp1251.h"
#include "convert/NumberText.h"
#include "convert/WindowTable.h"
#include "file/FileAccess.h"
#include "model/Limits.h"
#include "model/SensorId.h"

#include <algorithm>
#include <span>

namespace {

using Items = std::span<const std::string_view>;

// The window table's rows of one page and section, with the heading lirvctl prints above them.
struct Block {
    int tab;
    std::string_view section; // "x" last for the numbered ones, whose item number follows the group
    std::string_view group;
    std::string_view panel = {}; // only the rows on this panel; empty: every row of the section
    // The rows in lirvctl's order where it is not the window's, by control name; rows not named
    // follow in the window's order.
    std::span<const std::string_view> order = {};
};

constexpr std::string_view StageOrder[] = {
    "ComboBox20", "Edit31",     "Edit23", "Edit24",     "Edit26",     "Edit32",    "Edit25",
    "ComboBox22", "ComboBox21", "Edit27", "Edit28",     "Edit29",     "Edit30",    "ComboBox23",
    "Edit63",     "Edit34",     "Edit33", "ComboBox25", "ComboBox24", "CheckBox2",
};
constexpr std::string_view PumpOrder[] = {"Edit39", "CheckBox3", "Edit40"};
constexpr std::string_view ExtraPressureOrder[] = {"Edit45", "Edit46", "CheckBox5"};

constexpr Block Blocks[] = {
    {0, "BTCH", "Номера датчиков Т для каналов", "Panel11"},
    {0, "BTCH", "Привязка каналов  к местоположению", "Panel12"},
    {1, "BFST", ""},
    {2, "BHEA", ""},
    {3, "BDIS", ""},
    {4, "BOTx", "Номер отбора ", {}, StageOrder},
    {5, "BDOx", "Выход "},
    {5, "BDIx", "Вход "},
    {5, "BPER", "Перистальтика", {}, PumpOrder},
    {6, "BPSK", "Давление в кубе"},
    {6, "BPSA", "Давление дополнительное", {}, ExtraPressureOrder},
    {7, "BPID", ""},
    {8, "BMQT", ""},
};

// Controls whose label is what another control shows: a channel list is named by its place name, the
// heating threshold by the temperature it compares.
struct LabelledBy {
    std::string_view control;
    std::string_view by;
};
constexpr LabelledBy Labels[] = {
    {"ComboBox5", "Edit10"}, {"ComboBox6", "Edit11"},  {"ComboBox7", "Edit12"},
    {"ComboBox8", "Edit13"}, {"Edit19", "ComboBox14"},
};

// The one edit of the end condition shows the field ComboBox23 chooses; lirvctl prints all six, each
// labelled by its item of ComboBox23.
struct EndField {
    std::string_view tag;
    int decimals;
};
constexpr EndField EndConditionFields[] = {{"opct", 0}, {"optm", 0}, {"optk", 1},
                                           {"opcg", 1}, {"opdi", 0}, {"opsd", 0}};

// The section whose fields a row shows; the end condition's edit shows the stage's.
std::string_view SectionOf(const WindowControl& row) {
    return row.reading == Reading::EndCondition ? std::string_view("BOTx") : row.field.section;
}

// The rows of `block`, in lirvctl's order.
std::vector<const WindowControl*> RowsOf(const Block& block) {
    std::vector<const WindowControl*> rows;
    for (std::string_view name : block.order)
        if (const WindowControl* row = FindControl(name)) rows.push_back(row);
    for (const WindowControl& row : WindowControls()) {
        if (row.tab != block.tab || row.reading == Reading::None || SectionOf(row) != block.section) continue;
        if (!block.panel.empty() && row.place.parent != block.panel) continue;
        if (std::find(rows.begin(), rows.end(), &row) == rows.end()) rows.push_back(&row);
    }
    return rows;
}

// Appending, not operator+ on a literal: g++ 12 warns falsely (-Wrestrict) on that at -O2.
std::string Enclosed(std::string_view left, const std::string& text, std::string_view right) {
    std::string out(left);
    out.append(text).append(right);
    return out;
}

std::string ListText(Items items, int64_t index) {
    if (index >= 0 && index < static_cast<int64_t>(items.size()))
        return std::string(items[static_cast<size_t>(index)]);
    return Enclosed("(", IntegerText(index), ")");
}

// A field's value as its control shows it, by the row's reading rule, decimals and items.
std::string ShownValue(const WindowControl& row, const SectionInstance& section, const EntryInstance& e,
                       const DeviceConfig_t& cfg, std::string_view sep, bool withSecrets) {
    const int64_t v =
        e.entry->kind == FieldKind::Unsigned || e.entry->kind == FieldKind::Signed ? FieldNumber(cfg, e) : 0;
    const uint8_t* field = FieldAddress(cfg, e);
    switch (row.reading) {
    case Reading::Number:
        return ScaledText(v, row.decimals, sep);
    case Reading::SensorId:
        return SensorIdToText(field);
    // Texts come from the file: their control bytes are shown as codes, never sent to the terminal.
    case Reading::Name:
    case Reading::NetworkText:
        if (row.secret && !withSecrets) return "********";
        return Enclosed("\"", EscapeForDisplay(Cp1251FieldToUtf8(field, e.entry->width)), "\"");
    case Reading::Code:
        return ListText(row.items, v);
    case Reading::CodePlusOne:
        return ListText(row.items, v - 1);
    case Reading::Switch:
        return ListText(row.items, v != 0 ? 1 : 0);
    case Reading::Flag:
        return v != 0 ? "[x]" : "[ ]";
    case Reading::OutputType: {
        const EntryInstance* variant = FindEntry(section, "dooc");
        return ListText(row.items, v + 2 * (variant ? FieldNumber(cfg, *variant) : 0));
    }
    case Reading::PidUnit:
        return cfg.BPID.pdso < Limits::BPID::FirstAnalogSource ? TenthsText(v, sep) : HundredthsText(v, sep);
    case Reading::EndCondition:
    case Reading::None:
        break;
    }
    return {};
}

} // namespace

std::vector<ShownLine> PresentRecord(const DeviceConfig_t& cfg, std::string_view sep, bool withSecrets) {
    std::vector<ShownLine> lines;
    lines.reserve(FileLayout().entries.size()); // a field is in one line at most
    for (const Block& block : Blocks) {
        const std::vector<const WindowControl*> rows = RowsOf(block);
        const std::string_view tabCaption = WindowTabs()[static_cast<size_t>(block.tab)].caption;
        for (const SectionInstance& section : FileLayout().sections) {
            if (section.def->name != block.section) continue;
            std::string group(block.group);
            if (section.def->items > 1) group += std::to_string(section.item);
            const auto add = [&](std::string_view label, std::string_view control, const EntryInstance* e,
                                 std::string value) {
                lines.push_back(ShownLine{block.tab,
                                          tabCaption,
                                          group,
                                          std::string(label),
                                          std::string(control),
                                          std::move(value),
                                          {e}});
            };
            for (const WindowControl* row : rows) {
                // A numbered section's controls stand once per item, but the stage's once for all stages.
                if (section.def->items > 1 && row->field.item != 0 && row->field.item != section.item)
                    continue;
                if (row->reading == Reading::EndCondition) {
                    const WindowControl* choice = FindControl("ComboBox23");
                    for (size_t i = 0; i < std::size(EndConditionFields); ++i)
                        if (const EntryInstance* e = FindEntry(section, EndConditionFields[i].tag))
                            add(choice && i < choice->items.size() ? choice->items[i] : std::string_view(),
                                row->name, e,
                                ScaledText(FieldNumber(cfg, *e), EndConditionFields[i].decimals, sep));
                    continue;
                }
                const EntryInstance* e = FindEntry(section, row->field.tag);
                if (!e) continue;
                add(row->caption, row->name, e, ShownValue(*row, section, *e, cfg, sep, withSecrets));
                if (row->reading == Reading::OutputType)
                    if (const EntryInstance* variant = FindEntry(section, "dooc"))
                        lines.back().fields.push_back(variant);
                for (const LabelledBy& l : Labels) {
                    const WindowControl* by = l.control == row->name ? FindControl(l.by) : nullptr;
                    const EntryInstance* from = by ? FindEntry(section, by->field.tag) : nullptr;
                    if (!from) continue;
                    lines.back().label = ShownValue(*by, section, *from, cfg, sep, withSecrets);
                    if (by->reading == Reading::Name)
                        lines.back().label = lines.back().label.substr(1, lines.back().label.size() - 2);
                }
            }
        }
    }
    return lines;
}

std::string FormatShownLines(const std::vector<ShownLine>& lines) {
    std::string out;
    out.reserve(lines.size() * 64);
    int tab = -1;
    std::string group;
    for (const ShownLine& line : lines) {
        if (line.tab != tab) {
            out.append(line.tabCaption).append("\n");
            tab = line.tab;
            group.clear();
        }
        if (line.group != group) {
            if (!line.group.empty()) out.append("  ").append(line.group).append("\n");
            group = line.group;
        }
        out += "    ";
        if (!line.label.empty()) out.append(line.label).append(" ");
        out.append("[").append(line.control).append("]: ").append(line.value).append("\n");
    }
    return out;
}
