// Refusal words: where the control is and why, in the window's own words and never in file tags; the
// load-back check's field mapped to the control that shows it, in its own stage.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "convert/FormRefusal.h"
#include "convert/WindowTable.h"
#include "file/LoadBack.h"

namespace {

const EntryInstance& Entry(const char* section, const char* tag) {
    const SectionInstance* s = FindSection(section);
    EXPECT_NE(s, nullptr) << section;
    const EntryInstance* e = FindEntry(*s, tag);
    EXPECT_NE(e, nullptr) << section << " " << tag;
    return *e;
}

TEST(LoadBackRefusalOfForm, NamesTheControlShowingTheFieldInItsStage) {
    struct Case {
        const char* section;
        const char* tag;
        const char* control;
        int stage;
        const char* place; // how the words begin
    };
    const Case cases[] = {
        {"BHEA", "heno", "ComboBox16", -1, "Вкладка «Уставки нагревателя», поле «Помехоподавление». "},
        {"BTCH", "rom3", "Edit4", -1, "Вкладка «Каналы температуры», поле «Канал 3». "},
        {"BOT6", "oper", "Edit23", 5, "Вкладка «Уставки отбора», отбор 6, поле «Период, с». "},
        {"BOT1", "omeo", "ComboBox23", 0, "Вкладка «Уставки отбора», отбор 1, поле «Закончить отбор». "},
        // the end condition's six fields share one edit; the "о" variant shares its output's type list
        {"BOT8", "optk", "Edit63", 7,
         "Вкладка «Уставки отбора», отбор 8, поле «Закончить отбор: значение». "},
        {"BDO2", "dooc", "ComboBox29", -1, "Вкладка «Дискр. вх и вых», поле «Выход 2: тип выхода». "},
        {"BMQT", "mqsr", "Edit75", -1, "Вкладка «MQTT», поле «Сервер MQTT (брокер)». "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.tag);
        LoadBackResult result;
        result.field = &Entry(c.section, c.tag);
        const Refusal refusal = LoadBackRefusalOfForm(result);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal.control->name, c.control);
        EXPECT_EQ(refusal.stage, c.stage);
        EXPECT_EQ(refusal.reason, RefusalReason::WouldNotLoadBack);
        EXPECT_EQ(refusal.words, std::string(c.place) + ReasonText(RefusalReason::WouldNotLoadBack));
    }
}

TEST(LoadBackRefusalOfForm, SaysTheTagAValueSpells) {
    LoadBackResult result;
    result.field = &Entry("BTCH", "rom5");
    result.tag = "[BOT6]";
    const Refusal id = LoadBackRefusalOfForm(result);
    ASSERT_TRUE(id);
    EXPECT_EQ(id.control->name, "Edit6");
    EXPECT_EQ(id.reason, RefusalReason::SensorIdSpellsTag);
    EXPECT_NE(id.words.find("идентификатора датчика образуют метку «[BOT6]»"), std::string::npos) << id.words;

    result.field = &Entry("BTCH", "nma4");
    const Refusal name = LoadBackRefusalOfForm(result);
    ASSERT_TRUE(name);
    EXPECT_EQ(name.control->name, "Edit13");
    EXPECT_EQ(name.words,
              "Вкладка «Каналы температуры», поле «Дополнительное место 4». Значение содержит метку "
              "«[BOT6]», и файл открылся бы с другими значениями. Файл не записан.");
}

// Only lirvctl speaks in file tags: no refusal of any field names its section or tag.
TEST(LoadBackRefusalOfForm, EveryFieldHasItsControlAndNoFileTagInTheWords) {
    for (const EntryInstance& e : FileLayout().entries) {
        LoadBackResult result;
        result.field = &e;
        const Refusal refusal = LoadBackRefusalOfForm(result);
        SCOPED_TRACE(EntryLabel(e));
        EXPECT_TRUE(refusal);
        EXPECT_EQ(refusal.words.find(std::string(TagText(e.tag))), std::string::npos) << refusal.words;
        EXPECT_EQ(refusal.words.find(std::string(TagText(FileLayout().sections[e.sectionIndex].name))),
                  std::string::npos)
            << refusal.words;
    }
}

TEST(RefusalWords, NameTheTabTheControlAsLabelledAndWhy) {
    struct Case {
        const char* control;
        RefusalReason reason;
        int stage;
        const char* separator;
        const char* words;
    };
    const Case cases[] = {
        {"Edit14", RefusalReason::NotANumber, -1, ".",
         "Вкладка «Уставки останова», поле «Температура куба, С >». Здесь нужно число; дробную часть "
         "отделяйте "
         "знаком «.»."},
        // a caption that is a heading: the accessible name instead
        {"Edit30", RefusalReason::StartNotBelowStop, 2, ",",
         "Вкладка «Уставки отбора», отбор 3, поле «Пуск отбор, разн. (Низ - Верх)». Порог пуска отбора "
         "должен "
         "быть ниже порога остановки."},
        {"Edit10", RefusalReason::TagStart, -1, ",",
         "Вкладка «Каналы температуры», поле «Дополнительное место 1». Знак «[» здесь недопустим: с него в "
         "файле "
         "конфигурации начинаются метки, и файл открылся бы с другими значениями."},
    };
    for (const Case& c : cases) {
        const WindowControl* row = FindControl(c.control);
        ASSERT_NE(row, nullptr) << c.control;
        const Refusal refusal = RefuseControl(*row, c.reason, c.stage, c.separator);
        EXPECT_EQ(refusal.control, row);
        EXPECT_EQ(refusal.words, c.words);
    }
    // a stage given for a control of another tab is no stage of it
    EXPECT_EQ(RefuseControl(*FindControl("Edit14"), RefusalReason::NotANumber, 3).stage, -1);
}

} // namespace
