/*
 * Builds refusal messages from a control's row in the window table, so that tab and field are
 * named by the table's own captions. RefuseControl starts from a known row and a reason;
 * LoadBackRefusalOfForm starts from a file entry and must first search the table for the row and
 * stage that show it. Once the row is known, RefusalWords joins the place to the reason's standard
 * sentence, or to a detail given in its stead. Stages count from 0 in the code but from 1 in the
 * words and section names; -1 stands for no stage.
 */
#include "convert/FormRefusal.h"

#include <array>
#include <string_view>

#include "convert/EndConditions.h"
#include "convert/FormValues.h"
#include "convert/WindowTable.h"
#include "file/LoadBack.h"

namespace {

std::string Quoted(std::string_view text) {
    return "«" + std::string(text) + "»";
}

// The control as the window labels it: its accessible name where the caption beside it does not name
// it, else that caption without its colon.
std::string_view LabelOf(const WindowControl& control) {
    std::string_view label = control.accessibleName.empty() ? control.caption : control.accessibleName;
    while (!label.empty() && (label.front() == ' '))
        label.remove_prefix(1);
    // Takes any mix of trailing blanks and colons, so "Порог : " gives "Порог". A label trimmed to
    // nothing falls back to the control's name below.
    while (!label.empty() && (label.back() == ' ' || label.back() == ':'))
        label.remove_suffix(1);
    return label.empty() ? control.name : label;
}

std::string_view TabCaption(int tab) {
    const auto tabs = WindowTabs();
    return tab >= 0 && static_cast<size_t>(tab) < tabs.size() ? tabs[static_cast<size_t>(tab)].caption
                                                              : std::string_view();
}

// The place of `control` as the user finds it: tab, the stage for the take-off tab, the control.
std::string PlaceOf(const WindowControl& control, int stage) {
    std::string place = "Вкладка " + Quoted(TabCaption(control.tab));
    // Stage 2 is written "отбор 3"; a negative stage leaves the number out.
    if (control.tab == FormTab::Stage && stage >= 0) place += ", отбор " + std::to_string(stage + 1);
    return place + ", поле " + Quoted(LabelOf(control));
}

const WindowControl* RowNamed(std::string_view name) {
    return FindControl(name);
}

} // namespace

std::string ReasonText(RefusalReason reason, std::string_view separator) {
    switch (reason) {
    case RefusalReason::NotANumber:
        return "Здесь нужно число; дробную часть отделяйте знаком " + Quoted(separator) + ".";
    case RefusalReason::BadSensorId:
        return "Идентификатор датчика — это 16 шестнадцатеричных цифр (0–9, A–F) с верной контрольной "
               "суммой.";
    case RefusalReason::TagStart:
        return "Знак «[» здесь недопустим: с него в файле конфигурации начинаются метки, и файл открылся бы "
               "с "
               "другими значениями.";
    case RefusalReason::NetworkCharacter:
        return "Допустимы только латинские буквы, цифры, пробел и знаки препинания, без русских букв и без "
               "знаков «{», «|», «}», «~».";
    case RefusalReason::PortNotWhole:
    case RefusalReason::PortOutOfRange:
        return "Порт — целое число от 0 до 65535.";
    case RefusalReason::MinSpeedAboveInitial:
        // The other field is named by its label in the window table, so Edit24 must keep its row
        // there.
        return "Минимальная скорость не может быть больше начальной (" +
               Quoted(LabelOf(*RowNamed("Edit24"))) + ").";
    case RefusalReason::StopNotAboveStart:
        return "Порог остановки отбора должен быть выше порога пуска.";
    case RefusalReason::StartNotBelowStop:
        return "Порог пуска отбора должен быть ниже порога остановки.";
    case RefusalReason::SensorIdSpellsTag:
        return "Байты этого идентификатора датчика образуют метку файла: файл открылся бы с другими "
               "значениями. "
               "Файл не записан.";
    case RefusalReason::WouldNotLoadBack:
        return "Это значение не прочиталось бы из файла таким, как есть. Файл не записан.";
    }
    return {};
}

std::string RefusalWords(const WindowControl& control, RefusalReason reason, int stage,
                         std::string_view separator, const std::string& detail) {
    return PlaceOf(control, stage) + ". " + (detail.empty() ? ReasonText(reason, separator) : detail);
}

Refusal RefuseControl(const WindowControl& control, RefusalReason reason, int stage,
                      std::string_view separator) {
    // A caller may pass the current stage for any control; outside the take-off tab it is dropped
    // here, so the stored stage and the words agree. The refusal keeps a pointer to the row, which
    // must outlive it.
    const int shownStage = control.tab == FormTab::Stage ? stage : -1;
    return {&control, reason, shownStage, RefusalWords(control, reason, shownStage, separator)};
}

namespace {

// The stage's section of `field` ("BOTx" item 0) for stage `stage`, else the field's own entry.
const EntryInstance* EntryOfStage(const FieldRef& field, int stage) {
    // Item 0 of a section ending in "x" means the stage is still open: "BOTx" with stage 2 becomes
    // "BOT3". Anything else already names one entry, and the stage is ignored. A section or tag
    // the layout lacks gives nullptr.
    if (field.item != 0 || field.section.empty() || field.section.back() != 'x') return FieldEntry(field);
    std::string section(field.section);
    section.back() = static_cast<char>('1' + stage);
    const SectionInstance* instance = FindSection(section);
    return instance ? FindEntry(*instance, field.tag) : nullptr;
}

// The row showing `entry`, and the stage it shows it for (-1 when not a stage's field).
struct RowOfField {
    const WindowControl* row = nullptr;
    int stage = -1;
};

// Entries are matched by section and tag text; a field that was not found (nullptr) matches
// nothing.
bool Same(const EntryInstance* a, const EntryInstance& b) {
    return a != nullptr && a->sectionIndex == b.sectionIndex && TagText(a->tag) == TagText(b.tag);
}

// Must stay the exact opposite of the early return in EntryOfStage, or RowShowing would search
// stages for a field that has none, or only the first stage of one that has eight.
bool OfEveryStage(const FieldRef& field) {
    return field.item == 0 && !field.section.empty() && field.section.back() == 'x';
}

// Whether `row`, showing stage `stage`, shows `entry`: its own field, the end condition's field of
// ComboBox23's choice, or the "о" variant its output type list shows beside the contact type.
bool Shows(const WindowControl& row, int stage, const EntryInstance& entry) {
    // One edit serves the fields of all end conditions, so a match on any of them counts,
    // whichever condition is chosen at the moment.
    if (row.reading == Reading::EndCondition) {
        for (const EndCondition& c : EndConditions())
            if (Same(EntryOfStage({"BOTx", c.tag, 0}, stage), entry)) return true;
        return false;
    }
    const EntryInstance* own = EntryOfStage(row.field, stage);
    if (Same(own, entry)) return true;
    // The list's position combines two fields, the contact type plus 2 when "dooc" is set, so
    // blame on "dooc" in the same section leads to this list too.
    return row.reading == Reading::OutputType && own != nullptr &&
           Same(FindEntry(FileLayout().sections[static_cast<size_t>(own->sectionIndex)], "dooc"), entry);
}

// The first matching row in table order wins. Rows that serve every stage are tried for each one,
// so an entry of "BOT3" is found at stage 2 even while another stage is on show.
RowOfField RowShowing(const EntryInstance& entry) {
    for (const WindowControl& row : WindowControls()) {
        if (row.name.empty() || (row.field.empty() && row.reading != Reading::EndCondition)) continue;
        if (row.reading == Reading::EndCondition || OfEveryStage(row.field)) {
            for (int stage = 0; stage < StageCount; ++stage)
                if (Shows(row, stage, entry)) return {&row, stage};
        } else if (Shows(row, 0, entry)) {
            return {&row, -1};
        }
    }
    return {};
}

} // namespace

Refusal LoadBackRefusalOfForm(const LoadBackResult& result) {
    const EntryInstance& field = *result.field;
    const RowOfField shown = RowShowing(field);
    const bool spellsTag = !result.tag.empty();
    const RefusalReason reason = field.entry->kind == FieldKind::SensorId && spellsTag
                                     ? RefusalReason::SensorIdSpellsTag
                                     : RefusalReason::WouldNotLoadBack;
    // Left empty when no tag was spelled, which makes RefusalWords fall back to the reason's
    // standard sentence.
    std::string detail;
    if (spellsTag) {
        detail = field.entry->kind == FieldKind::SensorId
                     ? "Байты этого идентификатора датчика образуют метку " + Quoted(result.tag) +
                           ": файл открылся бы с другими значениями. Файл не записан."
                     : "Значение содержит метку " + Quoted(result.tag) +
                           ", и файл открылся бы с другими значениями. Файл не записан.";
    }
    if (shown.row == nullptr)
        return {nullptr, reason, -1,
                "Файл не записан: значение, которого окно не показывает, не прочиталось бы из файла таким, "
                "как есть."};
    // The separator has no effect here: only the NotANumber sentence uses it.
    return {shown.row, reason, shown.stage, RefusalWords(*shown.row, reason, shown.stage, ",", detail)};
}
