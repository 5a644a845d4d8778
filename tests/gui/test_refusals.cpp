// Refusals the user can act on: whatever refuses a value, the window brings its tab to the front,
// focuses the control and says, beside it, where it is (tab, stage, the control as labelled) and why.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "app/EditToData.h"
#include "app/FileCommands.h"
#include "app/FormCommands.h"
#include "app/FromDataToEdit.h"
#include "file/FileLayout.h"
#include "support/WindowFixture.h"

namespace {

class Refusals : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("out.lcfg"));
    }

    bool Save() {
        platform.saveFileNames = {path};
        platform.answers = {true};
        const bool done = SaveCommand(*window);
        platform.saveFileNames.clear();
        platform.answers.clear();
        return done;
    }

    // Shows stage `index` as choosing it would, the shown one stored first.
    void ShowStage(int index) {
        ASSERT_EQ(EditToStage(*window, static_cast<uint8_t>(window->ComboBox19->currentIndex())), nullptr);
        window->ComboBox19->setCurrentIndex(index);
        StageToEdit(*window, static_cast<uint8_t>(index));
    }

    QTemporaryDir dir;
    QString path;
};

// Typed values the readers refuse, each on its own control, with its words.
TEST_F(Refusals, TypedBadValueIsNamedWhereItStandsAndWhy) {
    struct Case {
        QLineEdit* edit;
        const char* text;
        int tab;
        const char* words;
    };
    const Case cases[] = {
        {window->Edit14, "0.7", 1,
         "Вкладка «Уставки останова», поле «Температура куба, С >». Здесь нужно число; дробную часть "
         "отделяйте знаком "
         "«,»."},
        {window->Edit25, "99", 4,
         "Вкладка «Уставки отбора», отбор 1, поле «Мин-ная скорость,%». Минимальная скорость не может быть "
         "больше начальной («Начальная скорость,%»)."},
        {window->Edit76, "70000", 8, "Вкладка «MQTT», поле «Порт». Порт — целое число от 0 до 65535."},
        {window->Edit5, "28FF", 0,
         "Вкладка «Каналы температуры», поле «Канал 4». Идентификатор датчика — это 16 шестнадцатеричных "
         "цифр "
         "(0–9, A–F) с верной контрольной суммой."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit->objectName().toStdString());
        DeviceConfig = ProgramStartConfig();
        window->FormCreate();
        window->PageControl1->setCurrentIndex(c.tab == 7 ? 6 : 7);
        platform.explanations.clear();
        c.edit->setText(QString::fromUtf8(c.text));
        const int beeps = platform.errorBeeps;
        EXPECT_FALSE(Save());
        EXPECT_EQ(platform.errorBeeps, beeps + 1);
        EXPECT_EQ(window->PageControl1->currentIndex(), c.tab);
        EXPECT_EQ(window->focusWidget(), c.edit);
        EXPECT_EQ(platform.explanations,
                  QStringList{c.edit->objectName() + QStringLiteral(": ") + QString::fromUtf8(c.words)});
        EXPECT_TRUE(platform.errors.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

// A take-off field of a stage not on show that would not load back: that stage is shown, its tab
// comes to the front and its control is focused, and the words name the stage.
TEST_F(Refusals, LoadBackRefusalOfAnotherStageShowsThatStage) {
    ShowStage(5);
    window->ComboBox23->setCurrentIndex(-1); // omeo 0xFFFFFFFF: its byte would not load back
    ShowStage(1);
    window->PageControl1->setCurrentIndex(0);
    const int beeps = platform.errorBeeps;
    EXPECT_FALSE(Save());
    EXPECT_EQ(platform.errorBeeps, beeps + 1);
    EXPECT_EQ(window->PageControl1->currentWidget(), window->Tab_Otbr);
    EXPECT_EQ(window->ComboBox19->currentIndex(), 5);
    EXPECT_EQ(window->Edit23->text(), QStringLiteral("16")) << "stage 6's own period is shown";
    EXPECT_EQ(window->ComboBox23->currentIndex(), -1);
    EXPECT_EQ(window->focusWidget(), window->ComboBox23);
    EXPECT_EQ(
        platform.explanations,
        QStringList{QStringLiteral("ComboBox23: Вкладка «Уставки отбора», отбор 6, поле «Закончить отбор». "
                                   "Это значение не прочиталось бы из файла таким, как есть. Файл не "
                                   "записан.")});
    EXPECT_TRUE(platform.errors.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));

    // the stage stored as shown: once its condition is chosen again, Save goes through
    window->ComboBox23->setCurrentIndex(0);
    window->ComboBox23Change();
    EXPECT_TRUE(Save());
    EXPECT_EQ(QFileInfo(path).size(), static_cast<qint64>(ConfigFileSize));
}

// Opening the stage list with a bad value on show says it too, with the stage it belongs to.
TEST_F(Refusals, StageListRefusalNamesTheStage) {
    ShowStage(2);
    window->PageControl1->setCurrentWidget(window->Tab_Otbr);
    window->Edit27->setText(QStringLiteral("abc"));
    window->ComboBox19DropDown();
    EXPECT_EQ(window->focusWidget(), window->Edit27);
    EXPECT_EQ(platform.errorBeeps, 1);
    EXPECT_EQ(
        platform.explanations,
        QStringList{QStringLiteral("Edit27: Вкладка «Уставки отбора», отбор 3, поле «Стоп отбор, +гр.С». "
                                   "Здесь нужно число; дробную часть отделяйте знаком «,».")});
}

} // namespace
