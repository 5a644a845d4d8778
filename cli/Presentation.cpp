#include "cli/Presentation.h"

#include "cli/RecordJson.h"
#include "convert/Cp1251.h"
#include "convert/NumberText.h"
#include "convert/SensorId.h"
#include "file/FileAccess.h"
#include "model/Limits.h"

#include <span>

const std::string_view TabCaptions[9] = {"Каналы температуры",
                                         "Уставки останова",
                                         "Уставки нагревателя",
                                         "Дисплей",
                                         "Уставки отбора",
                                         "Дискр. вх и вых",
                                         "Давление",
                                         "ПИД",
                                         "MQTT"};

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

constexpr std::string_view Channels[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
constexpr std::string_view ChannelsOrK[] = {"1", "2", "3", "4", "5", "6", "7", "8", "K"};
constexpr std::string_view InputOrNone[] = {"x", "1", "2", "3"};
constexpr std::string_view LevelsOrP[] = {"1", "2", "3", "4", "5", "6", "7", "8", "П"};
constexpr std::string_view OffOn[] = {"Выкл.", "Вкл."};
constexpr std::string_view Compared[] = {"Температура куб,              С", "Температура царга верх, С",
                                         "Температура царга низ,    С"};
constexpr std::string_view Colours[] = {"Син/Сал",  "Черн/Бел", "Бел/Черн", "Жел/Черн", "Черн/Жел",
                                        "Зел/Черн", "Черн/Зел", "Кр/Бел",   "Бел/Кр",   "Сал/Син"};
constexpr std::string_view Cursors[] = {"Инвер. миг.", "Подчер.", "Подчер.миг.", "Симв.миг."};
constexpr std::string_view Stabilisation[] = {"пост.врем.", "+Остаток", "+15мин"};
constexpr std::string_view ColumnSensor[] = {"Царга верх", "Царга низ"};
constexpr std::string_view EndConditions[] = {"Кол-во отборов", "Время, мин", "Темп.куба",
                                              "Темп. царги",    "Дискр.вход", "Относ. объему %"};
constexpr std::string_view StageLevel[] = {"х", "1", "2", "3", "4", "5", "6", "7", "8", "П"};
constexpr std::string_view StageLevelLeft[] = {"х", "1", "2", "3", "4", "5", "6", "7", "8", ""};
constexpr std::string_view ContactTypes[] = {"НР", "НЗ", "оНР", "оНЗ"};
constexpr std::string_view InputTypes[] = {"НР", "НЗ"};
constexpr std::string_view IdleStates[] = {"УставкиТ", "Разомкнут", "Замкнут"};
constexpr std::string_view SensorTypes[] = {"х", "вкл", "фикс"};
constexpr std::string_view Reductions[] = {"х", "вкл+Атм.давл.", "вкл."};
constexpr std::string_view Sources[] = {"Т1", "Т2", "Т3", "Т4", "Т5", "Т6", "Т7", "Т8", "Ain1", "Ain2"};
constexpr std::string_view Modes[] = {"Угол", "Напряжение"};

struct Row {
    std::string_view tag;     // field tag as in the file (doty stands for the doty/dooc pair)
    std::string_view control; // per item, separated by "|", for the numbered outputs and inputs
    std::string_view label;
    Shown shown;
    Items items = {};
    int offset = 0;
    std::string_view labelFrom = {}; // the row whose shown value labels this one
};

struct Block {
    int tab;
    std::string_view section; // section name; "x" last for the numbered ones
    std::string_view group;   // for numbered sections the item number follows
    std::span<const Row> rows;
};

constexpr Row ChannelIds[] = {
    {"rom1", "Edit2", "Канал 1", Shown::SensorId},
    {"rom2", "Edit3", "Канал 2", Shown::SensorId},
    {"rom3", "Edit4", "Канал 3", Shown::SensorId},
    {"rom4", "Edit5", "Канал 4", Shown::SensorId},
    {"rom5", "Edit6", "Канал 5", Shown::SensorId},
    {"rom6", "Edit7", "Канал 6", Shown::SensorId},
    {"rom7", "Edit8", "Канал 7", Shown::SensorId},
    {"rom8", "Edit9", "Канал 8", Shown::SensorId},
    {"coun", "ComboBox9", "Количество ", Shown::List, Channels, 1},
};
constexpr Row ChannelPlaces[] = {
    {"chde", "ComboBox1", "Дефлегматор", Shown::List, ChannelsOrK},
    {"chve", "ComboBox2", "Царга Верх", Shown::List, ChannelsOrK},
    {"chni", "ComboBox3", "Царга Низ", Shown::List, ChannelsOrK},
    {"chku", "ComboBox4", "Куб", Shown::List, ChannelsOrK},
    {"nma1", "Edit10", "", Shown::Name},
    {"cha1", "ComboBox5", "", Shown::List, Channels, 0, "nma1"},
    {"nma2", "Edit11", "", Shown::Name},
    {"cha2", "ComboBox6", "", Shown::List, Channels, 0, "nma2"},
    {"nma3", "Edit12", "", Shown::Name},
    {"cha3", "ComboBox7", "", Shown::List, Channels, 0, "nma3"},
    {"nma4", "Edit13", "", Shown::Name},
    {"cha4", "ComboBox8", "", Shown::List, Channels, 0, "nma4"},
};
constexpr Row Stops[] = {
    {"fstk", "Edit14", "Температура куба, С >", Shown::Tenths},
    {"fstc", "Edit15", "Температура царги, С >", Shown::Tenths},
    {"fstd", "Edit16", "Температура дефлег., С >", Shown::Tenths},
    {"fsdi", "ComboBox10", "Дискретный вход, №", Shown::List, InputOrNone},
    {"fsti", "Edit1", "Время, ч", Shown::Integer},
    {"fsno", "ComboBox11", "Окончен отбор в серии, №", Shown::List, Channels, 1},
    {"fsui", "Edit17", "Время сниженного напряж., мин", Shown::Integer},
    {"fsp1", "Edit18", "Давление куба, кПа >", Shown::Hundredths},
    {"fsa1", "Edit69", "ADD1, С >", Shown::Tenths},
    {"fsa2", "Edit70", "ADD2, С >", Shown::Tenths},
    {"fsa3", "Edit71", "ADD3, С >", Shown::Tenths},
    {"fsa4", "Edit72", "ADD4, С >", Shown::Tenths},
};
constexpr Row HeaterLevels[] = {
    {"heu1", "Edit55", "1", Shown::Tenths},
    {"heu2", "Edit56", "2", Shown::Tenths},
    {"heu3", "Edit57", "3", Shown::Tenths},
    {"heu4", "Edit58", "4", Shown::Tenths},
    {"heu5", "Edit59", "5", Shown::Tenths},
    {"heu6", "Edit60", "6", Shown::Tenths},
    {"heu7", "Edit61", "7", Shown::Tenths},
    {"heu8", "Edit62", "8", Shown::Tenths},
    {"hepw", "Edit20", "Мощность ТЭНа, Вт", Shown::Integer},
    {"heno", "ComboBox16", "Помехоподавление", Shown::FlagList, OffOn},
};
constexpr Row HeaterByInput[] = {
    {"hedi", "ComboBox12", "Дискретный вх.", Shown::List, InputOrNone},
    {"hedu", "ComboBox13", "№ нагрева от дискр.вх.", Shown::List, LevelsOrP, 1},
};
constexpr Row HeaterByTemperature[] = {
    {"hevn", "ComboBox14", "", Shown::List, Compared},
    {"hete", "Edit19", "", Shown::Tenths, {}, 0, "hevn"},
    {"hetu", "ComboBox15", "№ нагрева от темпер.", Shown::List, LevelsOrP, 1},
};
constexpr Row Voltmeter[] = {
    {"hemf", "Edit21", "Множитель вольтметра", Shown::Thousandths},
    {"heof", "Edit22", "Смещение вольтметра,В", Shown::Tenths},
};
constexpr Row Display[] = {
    {"dico", "ComboBox17", "Цветовая комбинация", Shown::List, Colours},
    {"dicu", "ComboBox18", "Тип курсора", Shown::List, Cursors},
};
constexpr Row Stage[] = {
    {"otkf", "ComboBox20", "Скорость от Ткуба", Shown::List, OffOn},
    {"otst", "Edit31", "Стаб-ция, мин", Shown::Integer},
    {"oper", "Edit23", "Период, с", Shown::Integer},
    {"obes", "Edit24", "Начальная скорость,%", Shown::Tenths},
    {"odos", "Edit26", "Шаг пониж.,%(абс)", Shown::Tenths},
    {"osrv", "Edit32", "Серво,%", Shown::Integer},
    {"omis", "Edit25", "Мин-ная скорость,%", Shown::Tenths},
    {"otsm", "ComboBox22", "Стаб-ция, мин", Shown::List, Stabilisation},
    {"ocvn", "ComboBox21", "", Shown::List, ColumnSensor},
    {"ospc", "Edit27", " Стоп отбор, +гр.С", Shown::Tenths},
    {"ostc", "Edit28", "Пуск отбор, +гр.С", Shown::Tenths},
    {"ospd", "Edit29", "Разн. (Низ - Верх)", Shown::Tenths},
    {"ostd", "Edit30", "", Shown::Tenths},
    {"omeo", "ComboBox23", "Закончить отбор", Shown::List, EndConditions},
    {"opct", "Edit63", "Кол-во отборов", Shown::Integer},
    {"optm", "Edit63", "Время, мин", Shown::Integer},
    {"optk", "Edit63", "Темп.куба", Shown::Tenths},
    {"opcg", "Edit63", "Темп. царги", Shown::Tenths},
    {"opdi", "Edit63", "Дискр.вход", Shown::Integer},
    {"opsd", "Edit63", "Относ. объему %", Shown::Integer},
    {"otof", "Edit34", "Твыкл<", Shown::Tenths},
    {"oton", "Edit33", "Твкл>", Shown::Tenths},
    {"onva", "ComboBox25", "№ нагрева", Shown::List, StageLevel},
    {"onvo", "ComboBox24", "№ нагрева", Shown::List, StageLevelLeft},
    {"ordo", "CheckBox2", "Отбр Двых1", Shown::Check},
};
constexpr Row Output[] = {
    {"doch", "ComboBox26|ComboBox28", "Канал температуры", Shown::List, Channels},
    {"dotn", "Edit35|Edit37", "Темп.вкл.    >", Shown::Tenths},
    {"dotf", "Edit36|Edit38", "Темп.выкл. <", Shown::Tenths},
    {"doty", "ComboBox27|ComboBox29", "Тип выхода", Shown::OutputType, ContactTypes},
    {"dost", "ComboBox37|ComboBox38", "Сост. без нагр.", Shown::List, IdleStates},
};
constexpr Row Input[] = {
    {"dity", "ComboBox30|ComboBox31|ComboBox32", "Тип входа", Shown::List, InputTypes},
};
constexpr Row Pump[] = {
    {"prfc", "Edit39", "Макс частота пост, Гц", Shown::Integer},
    {"pron", "CheckBox3", "Вкл.", Shown::Check},
    {"prfp", "Edit40", "Период. частота, Гц", Shown::Integer},
};
constexpr Row StillPressure[] = {
    {"pst1", "ComboBox34", "Тип ДД", Shown::List, SensorTypes},
    {"pshi", "Edit41", "Значение для АЦПmax, кПа", Shown::Hundredths},
    {"pslo", "Edit42", "Значение для АЦП512,  кПа", Shown::Hundredths},
    {"psot", "Edit43", "Поправка температуры куба, грС", Shown::Tenths},
    {"psfx", "Edit44", "Фиксированное значение , кПа", Shown::Hundredths},
    {"psnk", "ComboBox33", "Прив.Ткуб к норм. давл.", Shown::List, Reductions},
};
constexpr Row ExtraPressure[] = {
    {"pshi", "Edit45", "Значение для АЦПmax, кПа", Shown::Hundredths},
    {"pslo", "Edit46", "Значение для АЦП512 , кПа", Shown::Hundredths},
    {"psty", "CheckBox5", "вкл", Shown::Check},
};
constexpr Row Pid[] = {
    {"pdso", "ComboBox35", "Источник ", Shown::List, Sources},
    {"pdus", "Edit47", "Уставка", Shown::PidUnit},
    {"pdkp", "Edit48", "Кп", Shown::Hundredths},
    {"pdki", "Edit49", "Ки", Shown::Hundredths},
    {"pdkd", "Edit50", "Кд", Shown::Hundredths},
    {"pdpd", "Edit51", "Период дискретизации, с", Shown::Integer},
    {"pdmx", "Edit52", "Максимальная мощность,%", Shown::Integer},
    {"pdmn", "Edit53", "Минималная мощность,%", Shown::Integer},
    {"pdse", "Edit54", "Чувствительность", Shown::PidUnit},
    {"pdmd", "ComboBox36", "Режим", Shown::List, Modes},
};
constexpr Row Wifi[] = {
    {"mqlw", "Edit73", "Имя сети WiFi (SSID)", Shown::Text},
    {"mqpw", "Edit74", "Пароль WiFi ", Shown::Password},
};
constexpr Row Mqtt[] = {
    {"mqsr", "Edit75", "Сервер MQTT (брокер)", Shown::Text},
    {"mqpt", "Edit76", "Порт", Shown::Integer},
    {"mqlm", "Edit77", "Логин MQTT", Shown::Text},
    {"mqpm", "Edit78", "Пароль MQTT", Shown::Password},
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

std::string ShownValue(const Row& row, const SectionInstance& section, const EntryInstance& e,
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
        return ListText(row.items, v - row.offset);
    case Shown::FlagList:
        return ListText(row.items, v != 0 ? 1 : 0);
    case Shown::OutputType: {
        const EntryInstance* variant = FindEntry(section, "dooc");
        return ListText(row.items, v + 2 * (variant ? FieldNumber(cfg, *variant) : 0));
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
                ShownLine line{block.tab,
                               std::string(TabCaptions[block.tab]),
                               group,
                               std::string(row.label),
                               std::string(ItemControl(row.control, item)),
                               ShownValue(row, *section, *e, cfg, sep, withSecrets),
                               {e}};
                if (row.shown == Shown::OutputType)
                    if (const EntryInstance* variant = FindEntry(*section, "dooc"))
                        line.fields.push_back(variant);
                if (!row.labelFrom.empty())
                    for (const Row& other : block.rows)
                        if (other.tag == row.labelFrom)
                            if (const EntryInstance* from = FindEntry(*section, other.tag)) {
                                line.label = ShownValue(other, *section, *from, cfg, sep, withSecrets);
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
