#include "cli/Presentation.h"

#include "cli/RecordJson.h"
#include "convert/Cp1251.h"
#include "convert/NumberText.h"
#include "convert/SensorId.h"
#include "convert/Window_table.h"
#include "file/FileAccess.h"
#include "model/Limits.h"

#include <span>

namespace {

enum class Shown : uint8_t {
    Integer,
    Tenths,
    Hundredths,
    Thousandths,
    SensorId,
    Name, // all six bytes up to a zero byte
    Text, // up to the first zero byte
    Password,
    List,       // item (value - offset)
    FlagList,   // item 1 when the value is not 0, else item 0
    OutputType, // item doty + 2 * dooc
    Check,
    PidUnit, // tenths for a temperature source, hundredths for an analogue one
};

using Items = std::span<const std::string_view>;

// The label and items of each control are the window table's; a row says only how a field is shown.
struct Row {
    std::string_view tag;     // field tag as in the file (doty stands for the doty/dooc pair)
    std::string_view control; // per item, separated by "|", for the numbered outputs and inputs
    Shown shown;
    int offset = 0;
    std::string_view labelFrom = {}; // the row whose shown value labels this one
    std::string_view label = {};     // where the control's caption changes with another control
};

struct Block {
    int tab;
    std::string_view section; // section name; "x" last for the numbered ones
    std::string_view group;   // for numbered sections the item number follows
    std::span<const Row> rows;
};

constexpr Row ChannelIds[] = {
    {"rom1", "Edit2", Shown::SensorId},    {"rom2", "Edit3", Shown::SensorId},
    {"rom3", "Edit4", Shown::SensorId},    {"rom4", "Edit5", Shown::SensorId},
    {"rom5", "Edit6", Shown::SensorId},    {"rom6", "Edit7", Shown::SensorId},
    {"rom7", "Edit8", Shown::SensorId},    {"rom8", "Edit9", Shown::SensorId},
    {"coun", "ComboBox9", Shown::List, 1},
};
constexpr Row ChannelPlaces[] = {
    {"chde", "ComboBox1", Shown::List}, {"chve", "ComboBox2", Shown::List},
    {"chni", "ComboBox3", Shown::List}, {"chku", "ComboBox4", Shown::List},
    {"nma1", "Edit10", Shown::Name},    {"cha1", "ComboBox5", Shown::List, 0, "nma1"},
    {"nma2", "Edit11", Shown::Name},    {"cha2", "ComboBox6", Shown::List, 0, "nma2"},
    {"nma3", "Edit12", Shown::Name},    {"cha3", "ComboBox7", Shown::List, 0, "nma3"},
    {"nma4", "Edit13", Shown::Name},    {"cha4", "ComboBox8", Shown::List, 0, "nma4"},
};
constexpr Row Stops[] = {
    {"fstk", "Edit14", Shown::Tenths},  {"fstc", "Edit15", Shown::Tenths},
    {"fstd", "Edit16", Shown::Tenths},  {"fsdi", "ComboBox10", Shown::List},
    {"fsti", "Edit1", Shown::Integer},  {"fsno", "ComboBox11", Shown::List, 1},
    {"fsui", "Edit17", Shown::Integer}, {"fsp1", "Edit18", Shown::Hundredths},
    {"fsa1", "Edit69", Shown::Tenths},  {"fsa2", "Edit70", Shown::Tenths},
    {"fsa3", "Edit71", Shown::Tenths},  {"fsa4", "Edit72", Shown::Tenths},
};
constexpr Row HeaterLevels[] = {
    {"heu1", "Edit55", Shown::Tenths},  {"heu2", "Edit56", Shown::Tenths},
    {"heu3", "Edit57", Shown::Tenths},  {"heu4", "Edit58", Shown::Tenths},
    {"heu5", "Edit59", Shown::Tenths},  {"heu6", "Edit60", Shown::Tenths},
    {"heu7", "Edit61", Shown::Tenths},  {"heu8", "Edit62", Shown::Tenths},
    {"hepw", "Edit20", Shown::Integer}, {"heno", "ComboBox16", Shown::FlagList},
};
constexpr Row HeaterByInput[] = {
    {"hedi", "ComboBox12", Shown::List},
    {"hedu", "ComboBox13", Shown::List, 1},
};
constexpr Row HeaterByTemperature[] = {
    {"hevn", "ComboBox14", Shown::List},
    {"hete", "Edit19", Shown::Tenths, 0, "hevn"},
    {"hetu", "ComboBox15", Shown::List, 1},
};
constexpr Row Voltmeter[] = {
    {"hemf", "Edit21", Shown::Thousandths},
    {"heof", "Edit22", Shown::Tenths},
};
constexpr Row Display[] = {
    {"dico", "ComboBox17", Shown::List},
    {"dicu", "ComboBox18", Shown::List},
};
constexpr Row Stage[] = {
    {"otkf", "ComboBox20", Shown::List},
    {"otst", "Edit31", Shown::Integer},
    {"oper", "Edit23", Shown::Integer},
    {"obes", "Edit24", Shown::Tenths},
    {"odos", "Edit26", Shown::Tenths},
    {"osrv", "Edit32", Shown::Integer},
    {"omis", "Edit25", Shown::Tenths},
    {"otsm", "ComboBox22", Shown::List},
    {"ocvn", "ComboBox21", Shown::List},
    {"ospc", "Edit27", Shown::Tenths},
    {"ostc", "Edit28", Shown::Tenths},
    {"ospd", "Edit29", Shown::Tenths},
    {"ostd", "Edit30", Shown::Tenths},
    {"omeo", "ComboBox23", Shown::List},
    {"opct", "Edit63", Shown::Integer, 0, {}, "Кол-во отборов"},
    {"optm", "Edit63", Shown::Integer, 0, {}, "Время, мин"},
    {"optk", "Edit63", Shown::Tenths, 0, {}, "Темп.куба"},
    {"opcg", "Edit63", Shown::Tenths, 0, {}, "Темп. царги"},
    {"opdi", "Edit63", Shown::Integer, 0, {}, "Дискр.вход"},
    {"opsd", "Edit63", Shown::Integer, 0, {}, "Относ. объему %"},
    {"otof", "Edit34", Shown::Tenths},
    {"oton", "Edit33", Shown::Tenths},
    {"onva", "ComboBox25", Shown::List},
    {"onvo", "ComboBox24", Shown::List},
    {"ordo", "CheckBox2", Shown::Check},
};
constexpr Row Output[] = {
    {"doch", "ComboBox26|ComboBox28", Shown::List}, {"dotn", "Edit35|Edit37", Shown::Tenths},
    {"dotf", "Edit36|Edit38", Shown::Tenths},       {"doty", "ComboBox27|ComboBox29", Shown::OutputType},
    {"dost", "ComboBox37|ComboBox38", Shown::List},
};
constexpr Row Input[] = {
    {"dity", "ComboBox30|ComboBox31|ComboBox32", Shown::List},
};
constexpr Row Pump[] = {
    {"prfc", "Edit39", Shown::Integer},
    {"pron", "CheckBox3", Shown::Check},
    {"prfp", "Edit40", Shown::Integer},
};
constexpr Row StillPressure[] = {
    {"pst1", "ComboBox34", Shown::List},   {"pshi", "Edit41", Shown::Hundredths},
    {"pslo", "Edit42", Shown::Hundredths}, {"psot", "Edit43", Shown::Tenths},
    {"psfx", "Edit44", Shown::Hundredths}, {"psnk", "ComboBox33", Shown::List},
};
constexpr Row ExtraPressure[] = {
    {"pshi", "Edit45", Shown::Hundredths},
    {"pslo", "Edit46", Shown::Hundredths},
    {"psty", "CheckBox5", Shown::Check},
};
constexpr Row Pid[] = {
    {"pdso", "ComboBox35", Shown::List},   {"pdus", "Edit47", Shown::PidUnit},
    {"pdkp", "Edit48", Shown::Hundredths}, {"pdki", "Edit49", Shown::Hundredths},
    {"pdkd", "Edit50", Shown::Hundredths}, {"pdpd", "Edit51", Shown::Integer},
    {"pdmx", "Edit52", Shown::Integer},    {"pdmn", "Edit53", Shown::Integer},
    {"pdse", "Edit54", Shown::PidUnit},    {"pdmd", "ComboBox36", Shown::List},
};
constexpr Row Wifi[] = {
    {"mqlw", "Edit73", Shown::Text},
    {"mqpw", "Edit74", Shown::Password},
};
constexpr Row Mqtt[] = {
    {"mqsr", "Edit75", Shown::Text},
    {"mqpt", "Edit76", Shown::Integer},
    {"mqlm", "Edit77", Shown::Text},
    {"mqpm", "Edit78", Shown::Password},
};

constexpr Block Blocks[] = {
    {0, "BTCH", "Номера датчиков Т для каналов", ChannelIds},
    {0, "BTCH", "Привязка каналов  к местоположению", ChannelPlaces},
    {1, "BFST", "", Stops},
    {2, "BHEA", "", HeaterLevels},
    {2, "BHEA", "", HeaterByInput},
    {2, "BHEA", "", HeaterByTemperature},
    {2, "BHEA", "", Voltmeter},
    {3, "BDIS", "", Display},
    {4, "BOTx", "Номер отбора ", Stage},
    {5, "BDOx", "Выход ", Output},
    {5, "BDIx", "Вход ", Input},
    {5, "BPER", "Перистальтика", Pump},
    {6, "BPSK", "Давление в кубе", StillPressure},
    {6, "BPSA", "Давление дополнительное", ExtraPressure},
    {7, "BPID", "", Pid},
    {8, "BMQT", "", Wifi},
    {8, "BMQT", "", Mqtt},
};

std::string_view ItemControl(std::string_view controls, int item) {
    for (int i = 1;; ++i) {
        const size_t bar = controls.find('|');
        if (i == item || bar == std::string_view::npos) return controls.substr(0, bar);
        controls.remove_prefix(bar + 1);
    }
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

// The items of the control showing `row` in `item` of its section.
Items ItemsOf(const Row& row, int item) {
    const WindowControl* control = FindControl(ItemControl(row.control, item));
    return control ? control->items : Items{};
}

std::string ShownValue(const Row& row, int item, const SectionInstance& section, const EntryInstance& e,
                       const DeviceConfig_t& cfg, std::string_view sep, bool withSecrets) {
    const int64_t v =
        e.entry->kind == FieldKind::Unsigned || e.entry->kind == FieldKind::Signed ? FieldNumber(cfg, e) : 0;
    const uint8_t* field = FieldAddress(cfg, e);
    switch (row.shown) {
    case Shown::Integer:
        return IntegerText(v);
    case Shown::Tenths:
        return TenthsText(v, sep);
    case Shown::Hundredths:
        return HundredthsText(v, sep);
    case Shown::Thousandths:
        return ThousandthsText(v, sep);
    case Shown::SensorId:
        return SensorIdToText(field);
    case Shown::Name:
    // Texts come from the file: their control bytes are shown as codes, never sent to the terminal.
    case Shown::Text:
        return Enclosed("\"", EscapeForDisplay(Cp1251FieldToUtf8(field, e.entry->width)), "\"");
    case Shown::Password:
        return withSecrets ? Enclosed("\"", EscapeForDisplay(Cp1251FieldToUtf8(field, e.entry->width)), "\"")
                           : "********";
    case Shown::List:
        return ListText(ItemsOf(row, item), v - row.offset);
    case Shown::FlagList:
        return ListText(ItemsOf(row, item), v != 0 ? 1 : 0);
    case Shown::OutputType: {
        const EntryInstance* variant = FindEntry(section, "dooc");
        return ListText(ItemsOf(row, item), v + 2 * (variant ? FieldNumber(cfg, *variant) : 0));
    }
    case Shown::Check:
        return v != 0 ? "[x]" : "[ ]";
    case Shown::PidUnit:
        return cfg.BPID.pdso < Limits::BPID::FirstAnalogSource ? TenthsText(v, sep) : HundredthsText(v, sep);
    }
    return {};
}

} // namespace

std::vector<ShownLine> PresentRecord(const DeviceConfig_t& cfg, std::string_view sep, bool withSecrets) {
    std::vector<ShownLine> lines;
    for (const Block& block : Blocks) {
        const SectionDef* def = nullptr;
        for (const SectionDef& s : SectionDefs())
            if (s.name == block.section) def = &s;
        for (int item = 1; def && item <= def->items; ++item) {
            const SectionInstance* section = nullptr;
            for (const SectionInstance& s : FileLayout().sections)
                if (s.def == def && s.item == item) section = &s;
            std::string group(block.group);
            if (def->items > 1) group += std::to_string(item);
            for (const Row& row : block.rows) {
                const EntryInstance* e = FindEntry(*section, row.tag);
                if (!e) continue;
                const std::string_view name = ItemControl(row.control, item);
                const WindowControl* control = FindControl(name);
                const std::string_view label = !row.label.empty() ? row.label
                                               : control          ? control->caption
                                                                  : "";
                ShownLine line{block.tab,
                               std::string(WindowTabs()[static_cast<size_t>(block.tab)].caption),
                               group,
                               std::string(label),
                               std::string(name),
                               ShownValue(row, item, *section, *e, cfg, sep, withSecrets),
                               {e}};
                if (row.shown == Shown::OutputType)
                    if (const EntryInstance* variant = FindEntry(*section, "dooc"))
                        line.fields.push_back(variant);
                if (!row.labelFrom.empty())
                    for (const Row& other : block.rows)
                        if (other.tag == row.labelFrom)
                            if (const EntryInstance* from = FindEntry(*section, other.tag)) {
                                line.label = ShownValue(other, item, *section, *from, cfg, sep, withSecrets);
                                if (other.shown == Shown::Name)
                                    line.label = line.label.substr(1, line.label.size() - 2);
                            }
                lines.push_back(std::move(line));
            }
        }
    }
    return lines;
}

std::string FormatShownLines(const std::vector<ShownLine>& lines) {
    std::string out;
    int tab = -1;
    std::string group;
    for (const ShownLine& line : lines) {
        if (line.tab != tab) {
            out += line.tabCaption + "\n";
            tab = line.tab;
            group.clear();
        }
        if (line.group != group) {
            if (!line.group.empty()) out += "  " + line.group + "\n";
            group = line.group;
        }
        out += "    ";
        if (!line.label.empty()) out += line.label + " ";
        out += "[" + line.control + "]: " + line.value + "\n";
    }
    return out;
}
