/*
 * Holds the window as one constant table: its pages and, for each control, the place, the
 * configuration field behind it, the way that field is read and its bounds. The lookups hand out
 * pointers and spans into this table instead of copying rows, so a row keeps one address for the
 * life of the program. The indexes by page and by name are built on first use and stay unchanged
 * afterwards. A row's field reference leads to the file layout's entry, which supplies bounds when
 * the row has none. List items are data too, since stored codes select them by position.
 */
#include "convert/WindowTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "file/FileLayout.h"
#include "model/Limits.h"

namespace {

using K = ControlKind;
using R = Reading;
using A = Alignment;
namespace L = Limits;

// The position here is the page number used in the first column of Controls and passed to
// ReadingOrder: 0 is the temperature channels page, 8 the MQTT page. The first text is also the
// parent name in the place of controls that stand directly on a page, so renaming a page means
// changing those rows too. ReadingOrder sizes its index from this array and uses a row's page
// number unchecked, so no row may name a page that is not listed here.
constexpr std::array<WindowTab, 9> Tabs = {{
    {"Tab_ChanelT", "Каналы температуры"},
    {"Tab_FStop", "Уставки останова"},
    {"Tab_Heater", "Уставки нагревателя"},
    {"Tab_Disp", "Дисплей"},
    {"Tab_Otbr", "Уставки отбора"},
    {"Tab_Discr", "Дискр. вх и вых"},
    {"Tab_Press", "Давление"},
    {"Tab_PID", "ПИД"},
    {"TabSheet1", "MQTT"},
}};

// Columns: tab, name, kind, caption, items, max length, tab order, place, field, decimals, reading,
// reading order, accessible name, hint, alignment, secret, bounds.
// One row a line, so that a row reads as one control.
// clang-format off
constexpr std::string_view Channels[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
// Used with Reading::Code, so the stored value is the position: 0 shows "1", 7 shows "8" and 8
// shows "K". The first eight items have to stay in step with Channels, because the additional
// places on the same page store their channel with the same zero-based code.
constexpr std::string_view ChannelsOrK[] = {"1", "2", "3", "4", "5", "6", "7", "8", "K"};
// The "x" at position 0 makes text and stored code agree: with Reading::Code a stored 2 shows "2"
// and a stored 0 shows "x". Both the stop page and the heater page use this list, so a change of
// order would alter the meaning of two fields.
constexpr std::string_view InputOrNone[] = {"x", "1", "2", "3"};
// Read in two ways. ComboBox16 uses Reading::Switch, where every non-zero value selects the second
// item. ComboBox20 uses Reading::Code, where only 0 and 1 have an item and a stored 2 leaves the
// list without a selection.
constexpr std::string_view OffOn[] = {"Выкл.", "Вкл."};
// Has no item for "none", so its rows use Reading::CodePlusOne: a stored 1 selects position 0,
// "1", and a stored 9 selects position 8, "П". A stored 0 becomes position -1 and leaves the list
// without a selection.
constexpr std::string_view LevelsOrP[] = {"1", "2", "3", "4", "5", "6", "7", "8", "П"};
// Selected by position through Reading::Code: 0 for the cube, 1 for the column top, 2 for the
// column bottom. The runs of spaces are part of the item text. ColumnSensor numbers the two column
// sensors 0 and 1, so the codes of the two lists cannot be exchanged.
constexpr std::string_view Compared[] = {"Температура куб,              С", "Температура царга верх, С", "Температура царга низ,    С"};
// Ten items for the stored codes 0 to 9. The order is the code, so a new combination can only go
// at the end without changing what existing records show; inserting one at position 3 would shift
// each stored code from 3 on to its neighbour's text.
constexpr std::string_view Colours[] = {"Син/Сал", "Черн/Бел", "Бел/Черн", "Жел/Черн", "Черн/Жел", "Зел/Черн", "Черн/Зел", "Кр/Бел", "Бел/Кр", "Сал/Син"};
// Codes 0 to 3 by position. A record holding 4 or more shows no selection, as ShowIndex in the
// display code turns a position without an item into -1 instead of picking the nearest one.
constexpr std::string_view Cursors[] = {"Инвер. миг.", "Подчер.", "Подчер.миг.", "Симв.миг."};
// The list holds only the mode, codes 0 to 2. The minutes belong to a different field, shown by
// Edit31 next to it, so choosing another item here does not by itself change the stored time.
constexpr std::string_view Stabilisation[] = {"пост.врем.", "+Остаток", "+15мин"};
// Code 0 is the top sensor and code 1 the bottom one. Compared lists the same two sensors one
// position later, behind the cube, which is why these two items have a list of their own.
constexpr std::string_view ColumnSensor[] = {"Царга верх", "Царга низ"};
// The position decides which field Edit63 shows and in which unit, through the switch in
// ShowEndCondition, so items and cases must change together. Positions 2 and 3 are temperatures in
// tenths: with position 2 and a stored 991 the edit shows "99,1" when the separator is a comma.
// The other four are shown as whole numbers.
constexpr std::string_view EndConditions[] = {"Кол-во отборов", "Время, мин", "Темп.куба", "Темп. царги", "Дискр.вход", "Относ. объему %"};
// Ten positions, as many as StageLevel has, so each code from 0 to 9 finds an item in either list.
// The list belongs to ComboBox24, which StageToEdit enables only while ComboBox25 stands at
// position 1 to 8; at 0 or 9 it still shows its stored value but cannot be changed.
constexpr std::string_view StageLevelLeft[] = {"х", "1", "2", "3", "4", "5", "6", "7", "8", ""};
// Position 0 is "х", so with Reading::Code the levels 1 to 8 are stored as their own number and
// "П" as 9. LevelsOrP reaches the same stored numbers without the first item by using
// Reading::CodePlusOne. StageToEdit depends on the levels standing at positions 1 to 8 when it
// enables the left list.
constexpr std::string_view StageLevel[] = {"х", "1", "2", "3", "4", "5", "6", "7", "8", "П"};
// One list for two fields: the position is doty + 2 * dooc. A doty of 1 with a dooc of 1 gives 3,
// "оНЗ"; the same doty with a dooc of 0 gives 1, "НЗ". The row names only doty, and
// Reading::OutputType makes the plain display loop skip it so that DiscreteToEdit can combine
// both. The second pair must keep the order of the first.
constexpr std::string_view ContactTypes[] = {"НР", "НЗ", "оНР", "оНЗ"};
// Shared by both outputs and stored by position: 0 leaves the state to the temperature settings, 1
// is open, 2 is closed. Reordering the items would change the meaning of the dost field of both
// outputs in existing records.
constexpr std::string_view IdleStates[] = {"УставкиТ", "Разомкнут", "Замкнут"};
// Codes 0 and 1 for the three inputs. The texts equal the first two of ContactTypes, but an
// input's row reads a single field with Reading::Code, so offering the longer list here would
// produce codes 2 and 3 that its two types do not cover.
constexpr std::string_view InputTypes[] = {"НР", "НЗ"};
// Codes 0 to 2 for the cube pressure sensor. The additional sensor on the same page does not use
// this list: its field is shown by a check box with Reading::Flag, where every non-zero value
// counts as on.
constexpr std::string_view SensorTypes[] = {"х", "вкл", "фикс"};
// The order carries the code: 1 is the choice with atmospheric pressure and 2 is the plain one.
// Sorting the items by their text or moving the simpler choice forward would swap the two in
// existing records.
constexpr std::string_view Reductions[] = {"х", "вкл+Атм.давл.", "вкл."};
// Positions 0 to 7 are temperature channels, 8 and 9 analogue inputs. PidToEdit tests the stored
// code against 8 to choose the decimals of the setpoint and the sensitivity: a stored 785 shows as
// "78,5" for "Т1" and as "7,85" for "Ain1" with a comma separator. An item added before "Ain1"
// would move that border.
constexpr std::string_view Sources[] = {"Т1", "Т2", "Т3", "Т4", "Т5", "Т6", "Т7", "Т8", "Ain1", "Ain2"};
// Codes 0 and 1 by position, read with Reading::Code, so a stored value above 1 shows no
// selection. It is not interchangeable with the on/off handling of Reading::Switch, which would
// turn such a value into the second item.
constexpr std::string_view Modes[] = {"Угол", "Напряжение"};

// A place is the parent's name, then left, top, width and height within that parent. Rows standing
// in a panel come after the panel's own row. Tab order -1 keeps a row out of TabWalk and reading
// order 0 keeps it out of ReadingOrder. In a field the last number selects the instance of a
// section ending in "x": 0 means the stage being shown, 1 and up a fixed instance. Every
// Reading::Number row has decimals of 0 or more and its own bounds; several rows may share one
// bounds constant, as the eight heater levels do.
constexpr WindowControl Controls[] = {
    // Каналы температуры
    {0, "Panel11", K::Panel, "", {}, 0, -1, {"Tab_ChanelT", 4, 4, 318, 300}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {0, "", K::Label, "Номера датчиков Т для каналов", {}, 0, -1, {"Panel11", 8, 4, 300, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {0, "", K::Label, "Канал 1", {}, 0, -1, {"Panel11", 10, 28, 70, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {0, "Edit2", K::Edit, "Канал 1", {}, 16, 8, {"Panel11", 90, 28, 190, 24}, {"BTCH", "rom1", 1}, -1, R::SensorId, 21, "", "Шестн.идент. Первые два символа ЛИРВ не отображает. Для DS18B20 это 28", A::Left, false, nullptr},
    {0, "", K::Label, "Канал 2", {}, 0, -1, {"Panel11", 10, 55, 70, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {0, "Edit3", K::Edit, "Канал 2", {}, 16, 7, {"Panel11", 90, 55, 190, 24}, {"BTCH", "rom2", 1}, -1, R::SensorId, 20, "", "Шестн.идент. Первые два символа ЛИРВ не отображает. Для DS18B20 это 28", A::Left, false, nullptr},
    {0, "", K::Label, "Канал 3", {}, 0, -1, {"Panel11", 10, 82, 70, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {0, "Edit4", K::Edit, "Канал 3", {}, 16, 6, {"Panel11", 90, 82, 190, 24}, {"BTCH", "rom3", 1}, -1, R::SensorId, 19, "", "Шестн.идент. Первые два символа ЛИРВ не отображает. Для DS18B20 это 28", A::Left, false, nullptr},
    {0, "", K::Label, "Канал 4", {}, 0, -1, {"Panel11", 10, 109, 70, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {0, "Edit5", K::Edit, "Канал 4", {}, 16, 5, {"Panel11", 90, 109, 190, 24}, {"BTCH", "rom4", 1}, -1, R::SensorId, 18, "", "Шестн.идент. Первые два символа ЛИРВ не отображает. Для DS18B20 это 28", A::Left, false, nullptr},
    {0, "", K::Label, "Канал 5", {}, 0, -1, {"Panel11", 10, 136, 70, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {0, "Edit6", K::Edit, "Канал 5", {}, 16, 4, {"Panel11", 90, 136, 190, 24}, {"BTCH", "rom5", 1}, -1, R::SensorId, 17, "", "Шестн.идент. Первые два символа ЛИРВ не отображает. Для DS18B20 это 28", A::Left, false, nullptr},
    {0, "", K::Label, "Канал 6", {}, 0, -1, {"Panel11", 10, 163, 70, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {0, "Edit7", K::Edit, "Канал 6", {}, 16, 3, {"Panel11", 90, 163, 190, 24}, {"BTCH", "rom6", 1}, -1, R::SensorId, 16, "", "Шестн.идент. Первые два символа ЛИРВ не отображает. Для DS18B20 это 28", A::Left, false, nullptr},
    {0, "", K::Label, "Канал 7", {}, 0, -1, {"Panel11", 10, 190, 70, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {0, "Edit8", K::Edit, "Канал 7", {}, 16, 2, {"Panel11", 90, 190, 190, 24}, {"BTCH", "rom7", 1}, -1, R::SensorId, 15, "", "Шестн.идент. Первые два символа ЛИРВ не отображает. Для DS18B20 это 28", A::Left, false, nullptr},
    {0, "", K::Label, "Канал 8", {}, 0, -1, {"Panel11", 10, 217, 70, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {0, "Edit9", K::Edit, "Канал 8", {}, 16, 1, {"Panel11", 90, 217, 190, 24}, {"BTCH", "rom8", 1}, -1, R::SensorId, 14, "", "Шестн.идент. Первые два символа ЛИРВ не отображает. Для DS18B20 это 28", A::Left, false, nullptr},
    {0, "Button6", K::Button, "R", {}, 0, 0, {"Panel11", 10, 254, 30, 26}, {"", "", 0}, -1, R::None, 0, "", "Сброс неверных идент. датчиков Т", A::Left, false, nullptr},
    {0, "", K::Label, "Количество ", {}, 0, -1, {"Panel11", 90, 255, 100, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {0, "ComboBox9", K::TypedList, "Количество ", Channels, 0, 9, {"Panel11", 200, 255, 80, 25}, {"BTCH", "coun", 1}, -1, R::CodePlusOne, 5, "", "", A::Left, false, nullptr},
    {0, "Panel12", K::Panel, "", {}, 0, -1, {"Tab_ChanelT", 328, 4, 370, 300}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {0, "", K::Label, "Привязка каналов  к местоположению", {}, 0, -1, {"Panel12", 8, 4, 356, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {0, "", K::Label, "Местоположение         Канал", {}, 0, -1, {"Panel12", 30, 26, 320, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {0, "", K::Label, "Дефлегматор", {}, 0, -1, {"Panel12", 30, 50, 150, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {0, "ComboBox1", K::List, "Дефлегматор", ChannelsOrK, 0, 10, {"Panel12", 200, 50, 70, 25}, {"BTCH", "chde", 1}, -1, R::Code, 6, "", "", A::Left, false, nullptr},
    {0, "", K::Label, "Царга Верх", {}, 0, -1, {"Panel12", 30, 80, 150, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {0, "ComboBox2", K::List, "Царга Верх", ChannelsOrK, 0, 11, {"Panel12", 200, 80, 70, 25}, {"BTCH", "chve", 1}, -1, R::Code, 7, "", "", A::Left, false, nullptr},
    {0, "", K::Label, "Царга Низ", {}, 0, -1, {"Panel12", 30, 110, 150, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {0, "ComboBox3", K::List, "Царга Низ", ChannelsOrK, 0, 12, {"Panel12", 200, 110, 70, 25}, {"BTCH", "chni", 1}, -1, R::Code, 8, "", "", A::Left, false, nullptr},
    {0, "", K::Label, "Куб", {}, 0, -1, {"Panel12", 30, 140, 150, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {0, "ComboBox4", K::List, "Куб", ChannelsOrK, 0, 13, {"Panel12", 200, 140, 70, 25}, {"BTCH", "chku", 1}, -1, R::Code, 9, "", "", A::Left, false, nullptr},
    {0, "Edit10", K::Edit, "", {}, 6, 14, {"Panel12", 30, 170, 110, 24}, {"BTCH", "nma1", 1}, -1, R::Name, 1, "Дополнительное место 1", "", A::Left, false, nullptr},
    {0, "ComboBox5", K::List, "", Channels, 0, 15, {"Panel12", 200, 170, 70, 25}, {"BTCH", "cha1", 1}, -1, R::Code, 10, "Канал дополнительного места 1", "", A::Left, false, nullptr},
    {0, "Edit11", K::Edit, "", {}, 6, 16, {"Panel12", 30, 200, 110, 24}, {"BTCH", "nma2", 1}, -1, R::Name, 2, "Дополнительное место 2", "", A::Left, false, nullptr},
    {0, "ComboBox6", K::List, "", Channels, 0, 17, {"Panel12", 200, 200, 70, 25}, {"BTCH", "cha2", 1}, -1, R::Code, 11, "Канал дополнительного места 2", "", A::Left, false, nullptr},
    {0, "Edit12", K::Edit, "", {}, 6, 18, {"Panel12", 30, 230, 110, 24}, {"BTCH", "nma3", 1}, -1, R::Name, 3, "Дополнительное место 3", "", A::Left, false, nullptr},
    {0, "ComboBox7", K::List, "", Channels, 0, 19, {"Panel12", 200, 230, 70, 25}, {"BTCH", "cha3", 1}, -1, R::Code, 12, "Канал дополнительного места 3", "", A::Left, false, nullptr},
    {0, "Edit13", K::Edit, "", {}, 6, 20, {"Panel12", 30, 260, 110, 24}, {"BTCH", "nma4", 1}, -1, R::Name, 4, "Дополнительное место 4", "", A::Left, false, nullptr},
    {0, "ComboBox8", K::List, "", Channels, 0, 21, {"Panel12", 200, 260, 70, 25}, {"BTCH", "cha4", 1}, -1, R::Code, 13, "Канал дополнительного места 4", "", A::Left, false, nullptr},
    // Уставки останова
    {1, "", K::Label, "Температура куба, С >", {}, 0, -1, {"Tab_FStop", 14, 14, 240, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {1, "Edit14", K::Edit, "Температура куба, С >", {}, 5, 0, {"Tab_FStop", 260, 14, 80, 24}, {"BFST", "fstk", 1}, 1, R::Number, 1, "", "", A::Left, false, &L::BFST::fstk},
    {1, "", K::Label, "Температура царги, С >", {}, 0, -1, {"Tab_FStop", 14, 48, 240, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {1, "Edit15", K::Edit, "Температура царги, С >", {}, 5, 1, {"Tab_FStop", 260, 48, 80, 24}, {"BFST", "fstc", 1}, 1, R::Number, 2, "", "", A::Left, false, &L::BFST::fstc},
    {1, "", K::Label, "Температура дефлег., С >", {}, 0, -1, {"Tab_FStop", 14, 82, 240, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {1, "Edit16", K::Edit, "Температура дефлег., С >", {}, 5, 2, {"Tab_FStop", 260, 82, 80, 24}, {"BFST", "fstd", 1}, 1, R::Number, 3, "", "", A::Left, false, &L::BFST::fstd},
    {1, "", K::Label, "Дискретный вход, №", {}, 0, -1, {"Tab_FStop", 14, 116, 240, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {1, "ComboBox10", K::List, "Дискретный вход, №", InputOrNone, 0, 3, {"Tab_FStop", 260, 116, 80, 25}, {"BFST", "fsdi", 1}, -1, R::Code, 7, "", "", A::Left, false, nullptr},
    {1, "", K::Label, "Время, ч", {}, 0, -1, {"Tab_FStop", 14, 150, 240, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {1, "Edit1", K::Edit, "Время, ч", {}, 3, 4, {"Tab_FStop", 260, 150, 80, 24}, {"BFST", "fsti", 1}, 0, R::Number, 4, "", "", A::Left, false, &L::BFST::fsti},
    {1, "", K::Label, "Окончен отбор в серии, №", {}, 0, -1, {"Tab_FStop", 14, 184, 240, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {1, "ComboBox11", K::List, "Окончен отбор в серии, №", Channels, 0, 5, {"Tab_FStop", 260, 184, 80, 25}, {"BFST", "fsno", 1}, -1, R::CodePlusOne, 8, "", "", A::Left, false, nullptr},
    {1, "", K::Label, "Время сниженного напряж., мин", {}, 0, -1, {"Tab_FStop", 14, 218, 240, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {1, "Edit17", K::Edit, "Время сниженного напряж., мин", {}, 2, 6, {"Tab_FStop", 260, 218, 80, 24}, {"BFST", "fsui", 1}, 0, R::Number, 5, "", "", A::Left, false, &L::BFST::fsui},
    {1, "", K::Label, "Давление куба, кПа >", {}, 0, -1, {"Tab_FStop", 14, 252, 240, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {1, "Edit18", K::Edit, "Давление куба, кПа >", {}, 6, 7, {"Tab_FStop", 260, 252, 80, 24}, {"BFST", "fsp1", 1}, 2, R::Number, 6, "", "", A::Left, false, &L::BFST::fsp1},
    {1, "Label108", K::Label, "ADD1, С >", {}, 0, -1, {"Tab_FStop", 420, 14, 150, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Right, false, nullptr},
    {1, "Edit69", K::Edit, "ADD1, С >", {}, 5, 8, {"Tab_FStop", 580, 14, 80, 24}, {"BFST", "fsa1", 1}, 1, R::Number, 9, "", "", A::Left, false, &L::BFST::fsa},
    {1, "Label109", K::Label, "ADD2, С >", {}, 0, -1, {"Tab_FStop", 420, 48, 150, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Right, false, nullptr},
    {1, "Edit70", K::Edit, "ADD2, С >", {}, 5, 9, {"Tab_FStop", 580, 48, 80, 24}, {"BFST", "fsa2", 1}, 1, R::Number, 10, "", "", A::Left, false, &L::BFST::fsa},
    {1, "Label110", K::Label, "ADD3, С >", {}, 0, -1, {"Tab_FStop", 420, 82, 150, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Right, false, nullptr},
    {1, "Edit71", K::Edit, "ADD3, С >", {}, 5, 10, {"Tab_FStop", 580, 82, 80, 24}, {"BFST", "fsa3", 1}, 1, R::Number, 11, "", "", A::Left, false, &L::BFST::fsa},
    {1, "Label111", K::Label, "ADD4, С >", {}, 0, -1, {"Tab_FStop", 420, 116, 150, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Right, false, nullptr},
    {1, "Edit72", K::Edit, "ADD4, С >", {}, 5, 11, {"Tab_FStop", 580, 116, 80, 24}, {"BFST", "fsa4", 1}, 1, R::Number, 12, "", "", A::Left, false, &L::BFST::fsa},
    // Уставки нагревателя
    {2, "Panel16", K::Panel, "", {}, 0, -1, {"Tab_Heater", 4, 4, 694, 92}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {2, "", K::Label, "1", {}, 0, -1, {"Panel16", 14, 2, 70, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Centre, false, nullptr},
    {2, "Edit55", K::Edit, "1", {}, 5, 3, {"Panel16", 14, 22, 70, 24}, {"BHEA", "heu1", 1}, 1, R::Number, 1, "Уровень нагрева 1", "", A::Left, false, &L::BHEA::heux},
    {2, "", K::Label, "2", {}, 0, -1, {"Panel16", 98, 2, 70, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Centre, false, nullptr},
    {2, "Edit56", K::Edit, "2", {}, 5, 4, {"Panel16", 98, 22, 70, 24}, {"BHEA", "heu2", 1}, 1, R::Number, 2, "Уровень нагрева 2", "", A::Left, false, &L::BHEA::heux},
    {2, "", K::Label, "3", {}, 0, -1, {"Panel16", 182, 2, 70, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Centre, false, nullptr},
    {2, "Edit57", K::Edit, "3", {}, 5, 5, {"Panel16", 182, 22, 70, 24}, {"BHEA", "heu3", 1}, 1, R::Number, 3, "Уровень нагрева 3", "", A::Left, false, &L::BHEA::heux},
    {2, "", K::Label, "4", {}, 0, -1, {"Panel16", 266, 2, 70, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Centre, false, nullptr},
    {2, "Edit58", K::Edit, "4", {}, 5, 6, {"Panel16", 266, 22, 70, 24}, {"BHEA", "heu4", 1}, 1, R::Number, 4, "Уровень нагрева 4", "", A::Left, false, &L::BHEA::heux},
    {2, "", K::Label, "5", {}, 0, -1, {"Panel16", 350, 2, 70, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Centre, false, nullptr},
    {2, "Edit59", K::Edit, "5", {}, 5, 7, {"Panel16", 350, 22, 70, 24}, {"BHEA", "heu5", 1}, 1, R::Number, 5, "Уровень нагрева 5", "", A::Left, false, &L::BHEA::heux},
    {2, "", K::Label, "6", {}, 0, -1, {"Panel16", 434, 2, 70, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Centre, false, nullptr},
    {2, "Edit60", K::Edit, "6", {}, 5, 8, {"Panel16", 434, 22, 70, 24}, {"BHEA", "heu6", 1}, 1, R::Number, 6, "Уровень нагрева 6", "", A::Left, false, &L::BHEA::heux},
    {2, "", K::Label, "7", {}, 0, -1, {"Panel16", 518, 2, 70, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Centre, false, nullptr},
    {2, "Edit61", K::Edit, "7", {}, 5, 9, {"Panel16", 518, 22, 70, 24}, {"BHEA", "heu7", 1}, 1, R::Number, 7, "Уровень нагрева 7", "", A::Left, false, &L::BHEA::heux},
    {2, "", K::Label, "8", {}, 0, -1, {"Panel16", 602, 2, 70, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Centre, false, nullptr},
    {2, "Edit62", K::Edit, "8", {}, 5, 10, {"Panel16", 602, 22, 70, 24}, {"BHEA", "heu8", 1}, 1, R::Number, 8, "Уровень нагрева 8", "", A::Left, false, &L::BHEA::heux},
    {2, "", K::Label, "Мощность ТЭНа, Вт", {}, 0, -1, {"Panel16", 14, 58, 160, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {2, "Edit20", K::Edit, "Мощность ТЭНа, Вт", {}, 4, 11, {"Panel16", 180, 58, 70, 24}, {"BHEA", "hepw", 1}, 0, R::Number, 10, "", "", A::Left, false, &L::BHEA::hepw},
    {2, "", K::Label, "Помехоподавление", {}, 0, -1, {"Panel16", 330, 58, 150, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {2, "ComboBox16", K::List, "Помехоподавление", OffOn, 0, 12, {"Panel16", 490, 58, 90, 25}, {"BHEA", "heno", 1}, -1, R::Switch, 17, "", "", A::Left, false, nullptr},
    {2, "Panel17", K::Panel, "", {}, 0, -1, {"Tab_Heater", 4, 102, 300, 100}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {2, "", K::Label, "Дискретный вх.", {}, 0, -1, {"Panel17", 10, 14, 190, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {2, "ComboBox12", K::List, "Дискретный вх.", InputOrNone, 0, 13, {"Panel17", 210, 14, 70, 25}, {"BHEA", "hedi", 1}, -1, R::Code, 13, "", "", A::Left, false, nullptr},
    {2, "", K::Label, "№ нагрева от дискр.вх.", {}, 0, -1, {"Panel17", 10, 56, 190, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {2, "ComboBox13", K::List, "№ нагрева от дискр.вх.", LevelsOrP, 0, 14, {"Panel17", 210, 56, 70, 25}, {"BHEA", "hedu", 1}, -1, R::CodePlusOne, 14, "", "", A::Left, false, nullptr},
    {2, "Panel18", K::Panel, "", {}, 0, -1, {"Tab_Heater", 310, 102, 388, 100}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {2, "ComboBox14", K::List, "", Compared, 0, 15, {"Panel18", 10, 14, 250, 25}, {"BHEA", "hevn", 1}, -1, R::Code, 16, "Температура для нагрева", "", A::Left, false, nullptr},
    {2, "Edit19", K::Edit, "", {}, 5, 16, {"Panel18", 270, 14, 70, 24}, {"BHEA", "hete", 1}, 1, R::Number, 9, "Порог температуры, С", "", A::Left, false, &L::BHEA::hete},
    {2, "", K::Label, "№ нагрева от темпер.", {}, 0, -1, {"Panel18", 10, 56, 190, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {2, "ComboBox15", K::List, "№ нагрева от темпер.", LevelsOrP, 0, 17, {"Panel18", 270, 56, 70, 25}, {"BHEA", "hetu", 1}, -1, R::CodePlusOne, 15, "", "", A::Left, false, nullptr},
    {2, "Panel15", K::Panel, "", {}, 0, -1, {"Tab_Heater", 4, 208, 694, 96}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {2, "", K::Label, "Множитель вольтметра", {}, 0, -1, {"Panel15", 10, 14, 200, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {2, "Edit21", K::Edit, "Множитель вольтметра", {}, 5, 0, {"Panel15", 220, 14, 70, 24}, {"BHEA", "hemf", 1}, 3, R::Number, 11, "", "", A::Left, false, &L::BHEA::hemf},
    {2, "", K::Label, "Смещение вольтметра,В", {}, 0, -1, {"Panel15", 10, 56, 200, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {2, "Edit22", K::Edit, "Смещение вольтметра,В", {}, 5, 1, {"Panel15", 220, 56, 70, 24}, {"BHEA", "heof", 1}, 1, R::Number, 12, "", "", A::Left, false, &L::BHEA::heof},
    {2, "CheckBox1", K::Check, "Отправлять", {}, 0, 2, {"Panel15", 330, 35, 150, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    // Дисплей
    {3, "", K::Label, "Цветовая комбинация", {}, 0, -1, {"Tab_Disp", 14, 20, 190, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {3, "ComboBox17", K::List, "Цветовая комбинация", Colours, 0, 0, {"Tab_Disp", 210, 20, 130, 25}, {"BDIS", "dico", 1}, -1, R::Code, 1, "", "", A::Left, false, nullptr},
    {3, "", K::Label, "Тип курсора", {}, 0, -1, {"Tab_Disp", 14, 60, 190, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {3, "ComboBox18", K::List, "Тип курсора", Cursors, 0, 1, {"Tab_Disp", 210, 60, 130, 25}, {"BDIS", "dicu", 1}, -1, R::Code, 2, "", "", A::Left, false, nullptr},
    // Уставки отбора
    {4, "", K::Label, "Номер отбора", {}, 0, -1, {"Tab_Otbr", 10, 4, 120, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "ComboBox19", K::List, "Номер отбора", Channels, 0, 0, {"Tab_Otbr", 134, 4, 60, 25}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "Panel19", K::Panel, "", {}, 0, -1, {"Tab_Otbr", 4, 32, 484, 140}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "", K::Label, "Скорость от Ткуба", {}, 0, -1, {"Panel19", 8, 6, 150, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "ComboBox20", K::List, "Скорость от Ткуба", OffOn, 0, 1, {"Panel19", 160, 6, 80, 25}, {"BOTx", "otkf", 0}, -1, R::Code, 1, "", "", A::Left, false, nullptr},
    {4, "", K::Label, "Период, с", {}, 0, -1, {"Panel19", 268, 6, 146, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "Edit23", K::Edit, "Период, с", {}, 4, 3, {"Panel19", 416, 6, 56, 24}, {"BOTx", "oper", 0}, 0, R::Number, 8, "", "", A::Left, false, &L::BOTx::oper},
    {4, "", K::Label, "Начальная скорость,%", {}, 0, -1, {"Panel19", 8, 38, 166, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "Edit24", K::Edit, "Начальная скорость,%", {}, 5, 4, {"Panel19", 176, 38, 56, 24}, {"BOTx", "obes", 0}, 1, R::Number, 9, "", "", A::Left, false, &L::BOTx::obes},
    {4, "", K::Label, "Мин-ная скорость,%", {}, 0, -1, {"Panel19", 268, 38, 147, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr}, // 1 px more for GDI metrics
    {4, "Edit25", K::Edit, "Мин-ная скорость,%", {}, 5, 7, {"Panel19", 416, 38, 56, 24}, {"BOTx", "omis", 0}, 1, R::Number, 10, "", "", A::Left, false, &L::BOTx::omis},
    {4, "", K::Label, "Шаг пониж.,%(абс)", {}, 0, -1, {"Panel19", 8, 70, 166, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "Edit26", K::Edit, "Шаг пониж.,%(абс)", {}, 5, 5, {"Panel19", 176, 70, 56, 24}, {"BOTx", "odos", 0}, 1, R::Number, 11, "", "", A::Left, false, &L::BOTx::odos},
    {4, "", K::Label, "Серво,%", {}, 0, -1, {"Panel19", 416, 70, 64, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "Edit32", K::Edit, "Серво,%", {}, 3, 6, {"Panel19", 416, 102, 56, 24}, {"BOTx", "osrv", 0}, 0, R::Number, 12, "Серво,%", "", A::Left, false, &L::BOTx::osrv},
    {4, "", K::Label, "Стаб-ция, мин", {}, 0, -1, {"Panel19", 8, 102, 104, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "ComboBox22", K::List, "Стаб-ция, мин", Stabilisation, 0, 8, {"Panel19", 112, 102, 102, 25}, {"BOTx", "otsm", 0}, -1, R::Code, 2, "", "", A::Left, false, nullptr},
    {4, "Edit31", K::Edit, "Стаб-ция, мин", {}, 3, 2, {"Panel19", 218, 102, 44, 24}, {"BOTx", "otst", 0}, 0, R::Number, 7, "Стаб-ция, мин: время", "", A::Left, false, &L::BOTx::otst},
    {4, "Panel20", K::Panel, "", {}, 0, -1, {"Tab_Otbr", 4, 176, 484, 110}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "", K::Label, " Стоп отбор, +гр.С", {}, 0, -1, {"Panel20", 4, 20, 129, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr}, // 1 px more for GDI metrics
    {4, "", K::Label, "Пуск отбор, +гр.С", {}, 0, -1, {"Panel20", 4, 62, 128, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "Panel21", K::Panel, "", {}, 0, -1, {"Panel20", 134, 6, 164, 98}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "ComboBox21", K::List, "", ColumnSensor, 0, 9, {"Panel21", 4, 36, 106, 25}, {"BOTx", "ocvn", 0}, -1, R::Code, 3, "Датчик царги", "", A::Left, false, nullptr},
    {4, "Edit27", K::Edit, " Стоп отбор, +гр.С", {}, 0, 10, {"Panel21", 114, 14, 46, 24}, {"BOTx", "ospc", 0}, 1, R::Number, 13, "Стоп отбор, +гр.С", "", A::Left, false, &L::BOTx::ospc},
    {4, "Edit28", K::Edit, "Пуск отбор, +гр.С", {}, 0, 11, {"Panel21", 114, 56, 46, 24}, {"BOTx", "ostc", 0}, 1, R::Number, 14, "Пуск отбор, +гр.С", "", A::Left, false, &L::BOTx::ostc},
    {4, "Panel22", K::Panel, "", {}, 0, -1, {"Panel20", 302, 6, 180, 98}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "Edit29", K::Edit, "Разн. (Низ - Верх)", {}, 0, 12, {"Panel22", 4, 14, 48, 24}, {"BOTx", "ospd", 0}, 1, R::Number, 15, "Стоп отбор, разн. (Низ - Верх)", "", A::Left, false, &L::BOTx::ospd},
    {4, "", K::Label, "Разн. (Низ - Верх)", {}, 0, -1, {"Panel22", 55, 14, 124, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "Edit30", K::Edit, "", {}, 0, 13, {"Panel22", 4, 56, 48, 24}, {"BOTx", "ostd", 0}, 1, R::Number, 16, "Пуск отбор, разн. (Низ - Верх)", "", A::Left, false, &L::BOTx::ostd},
    {4, "Panel23", K::Panel, "", {}, 0, -1, {"Tab_Otbr", 492, 4, 208, 66}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "", K::Label, "Закончить отбор", {}, 0, -1, {"Panel23", 8, 2, 190, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "ComboBox23", K::List, "Закончить отбор", EndConditions, 0, 14, {"Panel23", 4, 30, 146, 25}, {"BOTx", "omeo", 0}, -1, R::Code, 4, "Закончить отбор", "", A::Left, false, nullptr},
    {4, "Edit63", K::Edit, "", {}, 0, 15, {"Panel23", 154, 30, 50, 24}, {"", "", 0}, -1, R::EndCondition, 17, "Закончить отбор: значение", "", A::Left, false, nullptr},
    {4, "Panel24", K::Panel, "", {}, 0, -1, {"Tab_Otbr", 492, 76, 208, 116}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "", K::Label, "№ нагрева", {}, 0, -1, {"Panel24", 8, 2, 190, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "ComboBox24", K::List, "№ нагрева", StageLevelLeft, 0, 19, {"Panel24", 8, 26, 90, 25}, {"BOTx", "onvo", 0}, -1, R::Code, 6, "№ нагрева, левый список", "", A::Left, false, nullptr},
    {4, "ComboBox25", K::List, "№ нагрева", StageLevel, 0, 18, {"Panel24", 108, 26, 90, 25}, {"BOTx", "onva", 0}, -1, R::Code, 5, "№ нагрева", "", A::Left, false, nullptr},
    {4, "", K::Label, "Твкл>", {}, 0, -1, {"Panel24", 8, 56, 90, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "Edit33", K::Edit, "Твкл>", {}, 0, 17, {"Panel24", 8, 80, 70, 24}, {"BOTx", "oton", 0}, 1, R::Number, 18, "Твкл>", "", A::Left, false, &L::BOTx::oton},
    {4, "", K::Label, "Твыкл<", {}, 0, -1, {"Panel24", 108, 56, 90, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "Edit34", K::Edit, "Твыкл<", {}, 0, 16, {"Panel24", 108, 80, 70, 24}, {"BOTx", "otof", 0}, 1, R::Number, 19, "Твыкл<", "", A::Left, false, &L::BOTx::otof},
    {4, "Panel25", K::Panel, "", {}, 0, -1, {"Tab_Otbr", 492, 196, 208, 90}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "", K::Label, "Отбр Двых1", {}, 0, -1, {"Panel25", 8, 6, 190, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {4, "CheckBox2", K::Check, "Отбр Двых1", {}, 0, 20, {"Panel25", 10, 36, 30, 24}, {"BOTx", "ordo", 0}, -1, R::Flag, 20, "", "", A::Left, false, nullptr},
    // Дискр. вх и вых
    {5, "Panel1", K::Panel, "", {}, 0, -1, {"Tab_Discr", 4, 4, 346, 160}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "", K::Label, "Выход 1", {}, 0, -1, {"Panel1", 8, 2, 200, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "", K::Label, "Канал температуры", {}, 0, -1, {"Panel1", 10, 24, 160, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "ComboBox26", K::List, "Канал температуры", Channels, 0, 0, {"Panel1", 180, 24, 60, 25}, {"BDOx", "doch", 1}, -1, R::Code, 1, "Выход 1: канал температуры", "нет", A::Left, false, nullptr},
    {5, "", K::Label, "Темп.вкл.    >", {}, 0, -1, {"Panel1", 10, 51, 160, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "Edit35", K::Edit, "Темп.вкл.    >", {}, 5, 1, {"Panel1", 180, 51, 64, 24}, {"BDOx", "dotn", 1}, 1, R::Number, 4, "Выход 1: темп.вкл. >", "", A::Left, false, &L::BDOx::dotn},
    {5, "Label104", K::Label, "\"з\"", {}, 0, -1, {"Panel1", 252, 51, 40, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "", K::Label, "Темп.выкл. <", {}, 0, -1, {"Panel1", 10, 78, 160, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "Edit36", K::Edit, "Темп.выкл. <", {}, 5, 2, {"Panel1", 180, 78, 64, 24}, {"BDOx", "dotf", 1}, 1, R::Number, 5, "Выход 1: темп.выкл. <", "", A::Left, false, &L::BDOx::dotf},
    {5, "Label105", K::Label, "\"р\"", {}, 0, -1, {"Panel1", 252, 78, 40, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "", K::Label, "Тип выхода", {}, 0, -1, {"Panel1", 10, 105, 160, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "ComboBox27", K::List, "Тип выхода", ContactTypes, 0, 3, {"Panel1", 180, 105, 80, 25}, {"BDOx", "doty", 1}, -1, R::OutputType, 2, "Выход 1: тип выхода", "", A::Left, false, nullptr},
    {5, "", K::Label, "Сост. без нагр.", {}, 0, -1, {"Panel1", 10, 132, 160, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "ComboBox37", K::List, "Сост. без нагр.", IdleStates, 0, 4, {"Panel1", 180, 132, 130, 25}, {"BDOx", "dost", 1}, -1, R::Code, 3, "Выход 1: сост. без нагр.", "", A::Left, false, nullptr},
    {5, "Panel2", K::Panel, "", {}, 0, -1, {"Tab_Discr", 352, 4, 346, 160}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "", K::Label, "Выход 2", {}, 0, -1, {"Panel2", 8, 2, 200, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "", K::Label, "Канал температуры", {}, 0, -1, {"Panel2", 10, 24, 160, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "ComboBox28", K::List, "Канал температуры", Channels, 0, 5, {"Panel2", 180, 24, 60, 25}, {"BDOx", "doch", 2}, -1, R::Code, 6, "Выход 2: канал температуры", "нет", A::Left, false, nullptr},
    {5, "", K::Label, "Темп.вкл.    >", {}, 0, -1, {"Panel2", 10, 51, 160, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "Edit37", K::Edit, "Темп.вкл.    >", {}, 5, 6, {"Panel2", 180, 51, 64, 24}, {"BDOx", "dotn", 2}, 1, R::Number, 9, "Выход 2: темп.вкл. >", "", A::Left, false, &L::BDOx::dotn},
    {5, "Label106", K::Label, "\"з\"", {}, 0, -1, {"Panel2", 252, 51, 40, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "", K::Label, "Темп.выкл. <", {}, 0, -1, {"Panel2", 10, 78, 160, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "Edit38", K::Edit, "Темп.выкл. <", {}, 5, 7, {"Panel2", 180, 78, 64, 24}, {"BDOx", "dotf", 2}, 1, R::Number, 10, "Выход 2: темп.выкл. <", "", A::Left, false, &L::BDOx::dotf},
    {5, "Label107", K::Label, "\"р\"", {}, 0, -1, {"Panel2", 252, 78, 40, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "", K::Label, "Тип выхода", {}, 0, -1, {"Panel2", 10, 105, 160, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "ComboBox29", K::List, "Тип выхода", ContactTypes, 0, 8, {"Panel2", 180, 105, 80, 25}, {"BDOx", "doty", 2}, -1, R::OutputType, 7, "Выход 2: тип выхода", "", A::Left, false, nullptr},
    {5, "", K::Label, "Сост. без нагр.", {}, 0, -1, {"Panel2", 10, 132, 160, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "ComboBox38", K::List, "Сост. без нагр.", IdleStates, 0, 9, {"Panel2", 180, 132, 130, 25}, {"BDOx", "dost", 2}, -1, R::Code, 8, "Выход 2: сост. без нагр.", "", A::Left, false, nullptr},
    {5, "Panel3", K::Panel, "", {}, 0, -1, {"Tab_Discr", 4, 168, 346, 34}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "", K::Label, "Вход 1", {}, 0, -1, {"Panel3", 8, 4, 80, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "", K::Label, "Тип входа", {}, 0, -1, {"Panel3", 100, 4, 80, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "ComboBox30", K::List, "Тип входа", InputTypes, 0, 10, {"Panel3", 180, 4, 80, 25}, {"BDIx", "dity", 1}, -1, R::Code, 11, "Вход 1: тип входа", "", A::Left, false, nullptr},
    {5, "Panel4", K::Panel, "", {}, 0, -1, {"Tab_Discr", 352, 168, 346, 34}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "", K::Label, "Вход 2", {}, 0, -1, {"Panel4", 8, 4, 80, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "", K::Label, "Тип входа", {}, 0, -1, {"Panel4", 100, 4, 80, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "ComboBox31", K::List, "Тип входа", InputTypes, 0, 11, {"Panel4", 180, 4, 80, 25}, {"BDIx", "dity", 2}, -1, R::Code, 12, "Вход 2: тип входа", "", A::Left, false, nullptr},
    {5, "Panel5", K::Panel, "", {}, 0, -1, {"Tab_Discr", 4, 206, 346, 34}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "", K::Label, "Вход 3", {}, 0, -1, {"Panel5", 8, 4, 80, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "", K::Label, "Тип входа", {}, 0, -1, {"Panel5", 100, 4, 80, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "ComboBox32", K::List, "Тип входа", InputTypes, 0, 15, {"Panel5", 180, 4, 80, 25}, {"BDIx", "dity", 3}, -1, R::Code, 13, "Вход 3: тип входа", "", A::Left, false, nullptr},
    {5, "Panel7", K::Panel, "", {}, 0, -1, {"Tab_Discr", 352, 206, 346, 98}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "", K::Label, "Перистальтика", {}, 0, -1, {"Panel7", 8, 4, 130, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "CheckBox3", K::Check, "Вкл.", {}, 0, 13, {"Panel7", 150, 4, 80, 24}, {"BPER", "pron", 1}, -1, R::Flag, 14, "", "", A::Left, false, nullptr},
    {5, "", K::Label, "Макс частота пост, Гц", {}, 0, -1, {"Panel7", 10, 36, 190, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "Edit39", K::Edit, "Макс частота пост, Гц", {}, 0, 12, {"Panel7", 210, 36, 64, 24}, {"BPER", "prfc", 1}, 0, R::Number, 15, "", "", A::Left, false, &L::BPER::prfc},
    {5, "", K::Label, "Период. частота, Гц", {}, 0, -1, {"Panel7", 10, 66, 190, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {5, "Edit40", K::Edit, "Период. частота, Гц", {}, 0, 14, {"Panel7", 210, 66, 64, 24}, {"BPER", "prfp", 1}, 0, R::Number, 16, "", "", A::Left, false, &L::BPER::prfp},
    // Давление
    {6, "Panel8", K::Panel, "", {}, 0, -1, {"Tab_Press", 4, 4, 394, 196}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "", K::Label, "Давление в кубе", {}, 0, -1, {"Panel8", 8, 2, 200, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "", K::Label, "Тип ДД", {}, 0, -1, {"Panel8", 10, 24, 236, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "ComboBox34", K::List, "Тип ДД", SensorTypes, 0, 0, {"Panel8", 250, 24, 80, 25}, {"BPSK", "pst1", 1}, -1, R::Code, 1, "", "", A::Left, false, nullptr},
    {6, "", K::Label, "Значение для АЦПmax, кПа", {}, 0, -1, {"Panel8", 10, 52, 236, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "Edit41", K::Edit, "Значение для АЦПmax, кПа", {}, 6, 1, {"Panel8", 250, 52, 70, 24}, {"BPSK", "pshi", 1}, 2, R::Number, 3, "Давление в кубе: значение для АЦПmax, кПа", "", A::Left, false, &L::BPSK::pshi},
    {6, "", K::Label, "Значение для АЦП512,  кПа", {}, 0, -1, {"Panel8", 10, 80, 236, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "Edit42", K::Edit, "Значение для АЦП512,  кПа", {}, 6, 2, {"Panel8", 250, 80, 70, 24}, {"BPSK", "pslo", 1}, 2, R::Number, 4, "Давление в кубе: значение для АЦП512, кПа", "", A::Left, false, &L::BPSK::pslo},
    {6, "", K::Label, "Поправка температуры куба, грС", {}, 0, -1, {"Panel8", 10, 108, 236, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "Edit43", K::Edit, "Поправка температуры куба, грС", {}, 0, 3, {"Panel8", 250, 108, 70, 24}, {"BPSK", "psot", 1}, 1, R::Number, 5, "", "", A::Left, false, &L::BPSK::psot},
    {6, "", K::Label, "Фиксированное значение , кПа", {}, 0, -1, {"Panel8", 10, 136, 236, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "Edit44", K::Edit, "Фиксированное значение , кПа", {}, 4, 4, {"Panel8", 250, 136, 70, 24}, {"BPSK", "psfx", 1}, 2, R::Number, 6, "", "", A::Left, false, &L::BPSK::psfx},
    {6, "", K::Label, "Прив.Ткуб к норм. давл.", {}, 0, -1, {"Panel8", 10, 164, 236, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "ComboBox33", K::TypedList, "Прив.Ткуб к норм. давл.", Reductions, 0, 5, {"Panel8", 250, 164, 138, 25}, {"BPSK", "psnk", 1}, -1, R::Code, 2, "", "", A::Left, false, nullptr},
    {6, "Panel9", K::Panel, "", {}, 0, -1, {"Tab_Press", 4, 204, 394, 100}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "", K::Label, "Давление дополнительное", {}, 0, -1, {"Panel9", 8, 2, 220, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "CheckBox5", K::Check, "вкл", {}, 0, 8, {"Panel9", 250, 2, 80, 24}, {"BPSA", "psty", 1}, -1, R::Flag, 7, "", "", A::Left, false, nullptr},
    {6, "", K::Label, "Значение для АЦПmax, кПа", {}, 0, -1, {"Panel9", 10, 38, 236, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "Edit45", K::Edit, "Значение для АЦПmax, кПа", {}, 0, 6, {"Panel9", 250, 38, 70, 24}, {"BPSA", "pshi", 1}, 2, R::Number, 8, "Давление дополнительное: значение для АЦПmax, кПа", "", A::Left, false, &L::BPSA::pshi},
    {6, "", K::Label, "Значение для АЦП512 , кПа", {}, 0, -1, {"Panel9", 10, 68, 236, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "Edit46", K::Edit, "Значение для АЦП512 , кПа", {}, 0, 7, {"Panel9", 250, 68, 70, 24}, {"BPSA", "pslo", 1}, 2, R::Number, 9, "Давление дополнительное: значение для АЦП512, кПа", "", A::Left, false, &L::BPSA::pslo},
    {6, "Panel10", K::Panel, "", {}, 0, -1, {"Tab_Press", 402, 4, 296, 300}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "", K::Label, "Расчет для АЦП", {}, 0, -1, {"Panel10", 8, 2, 200, 20}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "", K::Label, "Давление1, кПа", {}, 0, -1, {"Panel10", 10, 34, 170, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "Edit64", K::Edit, "Давление1, кПа", {}, 0, 15, {"Panel10", 190, 34, 80, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "", K::Label, "Напряж. при д1, В", {}, 0, -1, {"Panel10", 10, 70, 170, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "Edit67", K::Edit, "Напряж. при д1, В", {}, 0, 10, {"Panel10", 190, 70, 80, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "", K::Label, "Давление2, кПа", {}, 0, -1, {"Panel10", 10, 106, 170, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "Edit66", K::Edit, "Давление2, кПа", {}, 0, 9, {"Panel10", 190, 106, 80, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "", K::Label, "Напряж. при д2, В", {}, 0, -1, {"Panel10", 10, 142, 170, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "Edit68", K::Edit, "Напряж. при д2, В", {}, 0, 11, {"Panel10", 190, 142, 80, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "Button7", K::Button, "Расчет для Дкуб", {}, 0, 12, {"Panel10", 10, 190, 170, 30}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "Button8", K::Button, "Расчет для Ддоп", {}, 0, 13, {"Panel10", 10, 230, 170, 30}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {6, "Button1", K::Button, "R", {}, 0, 14, {"Panel10", 190, 230, 40, 30}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    // ПИД
    {7, "", K::Label, "Источник ", {}, 0, -1, {"Tab_PID", 14, 4, 220, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {7, "ComboBox35", K::List, "Источник ", Sources, 0, 0, {"Tab_PID", 240, 4, 90, 25}, {"BPID", "pdso", 1}, -1, R::Code, 1, "", "", A::Left, false, nullptr},
    {7, "", K::Label, "Уставка", {}, 0, -1, {"Tab_PID", 14, 34, 220, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {7, "Edit47", K::Edit, "Уставка", {}, 0, 1, {"Tab_PID", 240, 34, 90, 24}, {"BPID", "pdus", 1}, -1, R::PidUnit, 3, "", "", A::Left, false, nullptr},
    {7, "", K::Label, "Кп", {}, 0, -1, {"Tab_PID", 14, 64, 220, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {7, "Edit48", K::Edit, "Кп", {}, 5, 2, {"Tab_PID", 240, 64, 90, 24}, {"BPID", "pdkp", 1}, 2, R::Number, 4, "", "", A::Left, false, &L::BPID::pdkp},
    {7, "", K::Label, "Ки", {}, 0, -1, {"Tab_PID", 14, 94, 220, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {7, "Edit49", K::Edit, "Ки", {}, 5, 3, {"Tab_PID", 240, 94, 90, 24}, {"BPID", "pdki", 1}, 2, R::Number, 5, "", "", A::Left, false, &L::BPID::pdki},
    {7, "", K::Label, "Кд", {}, 0, -1, {"Tab_PID", 14, 124, 220, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {7, "Edit50", K::Edit, "Кд", {}, 5, 4, {"Tab_PID", 240, 124, 90, 24}, {"BPID", "pdkd", 1}, 2, R::Number, 6, "", "", A::Left, false, &L::BPID::pdkd},
    {7, "", K::Label, "Период дискретизации, с", {}, 0, -1, {"Tab_PID", 14, 154, 220, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {7, "Edit51", K::Edit, "Период дискретизации, с", {}, 2, 5, {"Tab_PID", 240, 154, 90, 24}, {"BPID", "pdpd", 1}, 0, R::Number, 7, "", "", A::Left, false, &L::BPID::pdpd},
    {7, "", K::Label, "Максимальная мощность,%", {}, 0, -1, {"Tab_PID", 14, 184, 220, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {7, "Edit52", K::Edit, "Максимальная мощность,%", {}, 3, 6, {"Tab_PID", 240, 184, 90, 24}, {"BPID", "pdmx", 1}, 0, R::Number, 9, "", "", A::Left, false, &L::BPID::pdmx},
    {7, "", K::Label, "Минималная мощность,%", {}, 0, -1, {"Tab_PID", 14, 214, 220, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {7, "Edit53", K::Edit, "Минималная мощность,%", {}, 2, 7, {"Tab_PID", 240, 214, 90, 24}, {"BPID", "pdmn", 1}, 0, R::Number, 10, "", "", A::Left, false, &L::BPID::pdmn},
    {7, "", K::Label, "Чувствительность", {}, 0, -1, {"Tab_PID", 14, 244, 220, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {7, "Edit54", K::Edit, "Чувствительность", {}, 0, 8, {"Tab_PID", 240, 244, 90, 24}, {"BPID", "pdse", 1}, -1, R::PidUnit, 8, "", "", A::Left, false, nullptr},
    {7, "", K::Label, "Режим", {}, 0, -1, {"Tab_PID", 14, 274, 220, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {7, "ComboBox36", K::List, "Режим", Modes, 0, 9, {"Tab_PID", 240, 274, 130, 25}, {"BPID", "pdmd", 1}, -1, R::Code, 2, "", "", A::Left, false, nullptr},
    // MQTT
    {8, "Panel13", K::Panel, "", {}, 0, -1, {"TabSheet1", 4, 4, 694, 84}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {8, "", K::Label, "Имя сети WiFi (SSID)", {}, 0, -1, {"Panel13", 10, 12, 210, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {8, "Edit73", K::Edit, "Имя сети WiFi (SSID)", {}, 13, 0, {"Panel13", 230, 12, 160, 24}, {"BMQT", "mqlw", 1}, -1, R::NetworkText, 1, "", "", A::Left, false, nullptr},
    {8, "", K::Label, "Пароль WiFi ", {}, 0, -1, {"Panel13", 10, 48, 210, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {8, "Edit74", K::Edit, "Пароль WiFi ", {}, 13, 1, {"Panel13", 230, 48, 160, 24}, {"BMQT", "mqpw", 1}, -1, R::NetworkText, 2, "", "", A::Left, true, nullptr},
    {8, "Panel14", K::Panel, "", {}, 0, -1, {"TabSheet1", 4, 94, 694, 156}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {8, "", K::Label, "Сервер MQTT (брокер)", {}, 0, -1, {"Panel14", 10, 12, 210, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {8, "Edit75", K::Edit, "Сервер MQTT (брокер)", {}, 28, 2, {"Panel14", 230, 12, 300, 24}, {"BMQT", "mqsr", 1}, -1, R::NetworkText, 5, "", "", A::Left, false, nullptr},
    {8, "", K::Label, "Порт", {}, 0, -1, {"Panel14", 10, 48, 210, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {8, "Edit76", K::Edit, "Порт", {}, 5, 3, {"Panel14", 230, 48, 80, 24}, {"BMQT", "mqpt", 1}, 0, R::Number, 6, "", "", A::Left, false, &L::BMQT::mqpt},
    {8, "", K::Label, "Логин MQTT", {}, 0, -1, {"Panel14", 10, 84, 210, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {8, "Edit77", K::Edit, "Логин MQTT", {}, 13, 4, {"Panel14", 230, 84, 160, 24}, {"BMQT", "mqlm", 1}, -1, R::NetworkText, 3, "", "", A::Left, false, nullptr},
    {8, "", K::Label, "Пароль MQTT", {}, 0, -1, {"Panel14", 10, 120, 210, 24}, {"", "", 0}, -1, R::None, 0, "", "", A::Left, false, nullptr},
    {8, "Edit78", K::Edit, "Пароль MQTT", {}, 13, 5, {"Panel14", 230, 120, 160, 24}, {"BMQT", "mqpm", 1}, -1, R::NetworkText, 4, "", "", A::Left, true, nullptr},
};
// clang-format on

} // namespace

// The span refers to a constant array with static storage, so callers may keep it for as long as
// the program runs. The index into it equals the page number in the rows.
std::span<const WindowTab> WindowTabs() {
    return Tabs;
}

// Gives the rows in table order, which is neither the order of the Tab key nor the reading order;
// use TabWalk or ReadingOrder for those. Pages are not separated, so a caller interested in one
// page filters by the row's page number, as ShowPlainFields does.
std::span<const WindowControl> WindowControls() {
    return Controls;
}

// Collects the controls that take part in the Tab key's walk, page after page. The vector is built
// and sorted anew for each call and belongs to the caller, but its pointers lead into the constant
// table and must not be freed. Unlike ReadingOrder it includes controls without a field, such as
// the buttons.
std::vector<const WindowControl*> TabWalk() {
    std::vector<const WindowControl*> rows;
    // The loop variable has to be a reference: the address taken below must be that of the table
    // row, while the address of a copy would be invalid after the iteration.
    for (const WindowControl& control : Controls)
        if (control.tabOrder >= 0) rows.push_back(&control);
    // std::sort does not keep the order of equal elements, so two rows of one page with the same
    // tab order would come out in an unspecified order. The table gives each such row of a page
    // its own number; a new row needs an unused one.
    std::sort(rows.begin(), rows.end(), [](const WindowControl* a, const WindowControl* b) {
        // The page decides first, since the numbers start again at 0 on each page. On the first
        // page the walk starts with Button6 (0), then goes up the sensor edits from Edit9 (1) to
        // Edit2 (8), the reverse of their order in the table.
        return a->tab != b->tab ? a->tab < b->tab : a->tabOrder < b->tabOrder;
    });
    // Zero is a valid tab order and only negative numbers were dropped, so the first control of
    // each page is present.
    return rows;
}

// Gives the rows of one page that are read back, in ascending reading order. The order matters
// where one control gives another its meaning: on the PID page the source list is number 1 and the
// setpoint 3, and on the take-off page the end condition is 4 and its value 17. A page number
// outside the table gives an empty span.
std::span<const WindowControl* const> ReadingOrder(int tab) {
    // Sorted once: every Save and Send reads all nine pages.
    static const std::array<std::vector<const WindowControl*>, Tabs.size()> orders = [] {
        // One vector per page, with the size taken from Tabs so that both stay in step. The
        // enclosing static is initialised on the first call, and the language guarantees that
        // concurrent first calls wait for it, so the lists need no lock.
        std::array<std::vector<const WindowControl*>, Tabs.size()> pages;
        // Numbers start at 1, so 0 marks the rows without a place in the order: labels, panels,
        // buttons and the inputs of the pressure calculation. The row is taken by reference
        // because the lists keep its address.
        for (const WindowControl& control : Controls)
            if (control.readOrder > 0) pages[static_cast<size_t>(control.tab)].push_back(&control);
        // Sorting waits until the whole table has been distributed, as the table follows the
        // layout of the window and not the reading order. The first page's table begins with
        // sensor edits numbered 21 down to 14, while the names numbered 1 to 4 come much later.
        for (auto& page : pages)
            std::sort(page.begin(), page.end(), [](const WindowControl* a, const WindowControl* b) {
                // The page need not be compared, because each vector holds rows of a single page.
                // The numbers must be unique within it: equal ones would leave the order to
                // std::sort, which promises none for them.
                return a->readOrder < b->readOrder;
            });
        // The finished array becomes the static itself. As that is const, the vectors do not grow
        // or move afterwards, and spans over them stay valid between calls.
        return pages;
    }();
    // The test runs on the signed number before the cast below: -1 converted to size_t would
    // become a huge index. With nine pages, 0 to 8 pass, while -1 and 9 give an empty span that a
    // caller can loop over without a special case.
    if (tab < 0 || tab >= static_cast<int>(orders.size())) return {};
    // The vector converts to a span over its elements, so nothing is copied here. The span stays
    // usable after the return only because the vector is static.
    return orders[static_cast<size_t>(tab)];
}

// Finds a row by the control's name and returns nullptr when there is none. The pointer leads into
// the constant table, so the caller does not own it, and two lookups of one name give the same
// address.
const WindowControl* FindControl(std::string_view name) {
    // Indexed once: the form's rules look controls up by name for every value they move.
    static const std::unordered_map<std::string_view, const WindowControl*> byName = [] {
        // The keys are views of the names in the constant table, not copies. This works because
        // that text lives as long as the program; names built at run time could not be entered
        // this way.
        std::unordered_map<std::string_view, const WindowControl*> index;
        // Labels that no code needs to address have an empty name and are left out, otherwise they
        // would all compete for one key. emplace keeps the first entry for a key, so a second row
        // with a name already in use would be unreachable here: names must be unique across pages,
        // not just within one.
        for (const WindowControl& control : Controls)
            if (!control.name.empty()) index.emplace(control.name, &control);
        // After this return the index is only read, and being a const local static it is built
        // once even if several threads make the first call together.
        return index;
    }();
    // The comparison is exact and case-sensitive: "Edit2" is found, "edit2" is not. A view is
    // enough for the search, so a caller may pass part of a longer text without copying it or
    // ending it with a zero.
    const auto it = byName.find(name);
    // Callers must check for nullptr. Page names such as "Tab_PID" give it too: they can appear as
    // the parent in a row's place, but they are listed in Tabs and have no row in Controls.
    return it == byName.end() ? nullptr : it->second;
}

// Leads from a row's field to its entry in the file layout. For a section repeated by number, the
// final "x" is first replaced by a digit, since the layout is searched by the numbered name. A
// field of the currently shown stage is looked up in stage 1 here, because no stage is passed in;
// reading a stage's value needs the stage itself, as EntryOf in the display code takes it.
const EntryInstance* FieldEntry(const FieldRef& field) {
    // Rows without a field leave here, among them labels, panels and Edit63, whose field depends
    // on the chosen end condition. The caller sees the same nullptr as for a field that the layout
    // does not contain.
    if (field.empty()) return nullptr;
    // A local view that may be pointed at the numbered name below; the field of the constant row
    // stays as it is.
    std::string_view section = field.section;
    // Declared outside the branch because the view may refer to it until FindSection has run. It
    // has exactly four characters and no terminating zero, so it must not be used as a C string.
    char numbered[4];
    // The length test comes first for two reasons: back() needs a view that is not empty, and the
    // copy below fits the four-character array only for a name of exactly that length. Sections
    // without the final "x", such as "BTCH", skip the branch, so their item number has no effect.
    if (section.size() == 4 && section.back() == 'x') {
        // All four characters are copied and the last is then overwritten, so "BDOx" with item 2
        // becomes "BDO2".
        std::copy(section.begin(), section.end(), numbered);
        // Items count from 1, so item 3 gives '3', and item 0 is mapped to '1'. Adding to '0'
        // yields a digit only up to 9; the table's items go no higher than 3, and a section with
        // ten or more instances would need another way of naming.
        numbered[3] = static_cast<char>('0' + (field.item == 0 ? 1 : field.item));
        // The length is given explicitly because the array has no terminating zero from which a
        // view could find its end.
        section = {numbered, 4};
    }
    // The section is looked up by its final name, numbered or plain, so a single call serves both
    // kinds.
    const SectionInstance* instance = FindSection(section);
    // An unknown section ends in nullptr before the pointer is dereferenced, and callers have to
    // treat that as "no entry", as BoundsOf does.
    return instance ? FindEntry(*instance, field.tag) : nullptr;
}

// Chooses bounds in three steps: the row's own limit, then the range attached to the entry's
// loading rule, then the full range of the stored bytes. The result holds the lower bound, the
// upper bound and the scale, with the bounds in stored units: at scale 10 an upper bound of 1000
// stands for 100,0 as typed.
Limit BoundsOf(const WindowControl& row) {
    // A limit in the row wins over the layout and is returned whole, with its own scale. The row's
    // decimals are not consulted in that case, so the two must agree: an edit shown with one
    // decimal needs a limit whose scale is 10.
    if (row.limit) return *row.limit;
    // Becomes 10 to the power of the decimals: 0 gives 1, 1 gives 10 and 3 gives 1000. A power of
    // ten is also what lets ScaledNumber move the decimal point exactly instead of multiplying.
    int32_t scale = 1;
    // Rows that are not plain numbers carry decimals of -1; the loop then does not run and the
    // scale stays 1, which suits lists and codes. An int32_t holds the result for up to nine
    // decimals.
    for (int i = 0; i < row.decimals; ++i)
        scale *= 10;
    // For a field of the shown stage this is the entry of stage 1, so the bounds derived below do
    // not depend on which stage is selected.
    const EntryInstance* e = FieldEntry(row.field);
    // Without an entry there is nothing to derive a range from, and both bounds are 0. Edit63 ends
    // here with {0, 0, 1}, because its row names no field; its range cannot be taken from this
    // function.
    if (!e) return {0, 0, scale};
    const EntryDef& entry = *e->entry;
    // The rule by which the file loader treats the entry tells whether its lo and hi are
    // meaningful. Only the rules listed in the first group return them; for the others these two
    // numbers are not looked at.
    switch (entry.rule) {
    // These rules share one result although their names differ, because only the permitted range
    // matters here and not what happens to a value outside it. A new rule that uses lo and hi has
    // to be added to this group, or it will silently get the full byte range below.
    case LoadRule::TakenIf:
    case LoadRule::Clamped:
    case LoadRule::ClampedAtMost:
    case LoadRule::FirstByteTakenIf:
    case LoadRule::PidMinPower:
        // lo and hi are passed on unscaled, next to the scale that comes from the row's decimals,
        // so they are taken to be in the stored unit already.
        return {entry.lo, entry.hi, scale};
    default: {
        // Taken as it is: every value the file's bytes can hold.
        const int bits = 8 * (entry.rule == LoadRule::FirstByte ? 1 : std::min<int>(entry.width, 4));
        // Two's complement range: 8 bits give -128 to 127, 16 bits -32768 to 32767. The shift is
        // done in 64 bits because at 32 bits the value 2^31 does not fit an int32_t; only the
        // finished bounds, which do fit, are narrowed.
        if (entry.kind == FieldKind::Signed)
            return {static_cast<int32_t>(-(int64_t{1} << (bits - 1))),
                    static_cast<int32_t>((int64_t{1} << (bits - 1)) - 1), scale};
        // Unsigned range: 8 bits give 0 to 255 and 16 bits 0 to 65535. At 32 bits the largest
        // value, 4294967295, exceeds what the bound can hold, so it is cut to 2147483647 before
        // the narrowing cast, which would otherwise turn it into -1.
        return {0, static_cast<int32_t>(std::min<int64_t>((int64_t{1} << bits) - 1, INT32_MAX)), scale};
    }
    }
}
