/*
 * Checks how one control of the settings window changes others: the stage selector, the end
 * condition, heater levels, output types, channel hints, place names and the PID source. The tests
 * act as a user would, through choices, keys, the wheel, the pointer and clicks, then compare the
 * widgets with the shared DeviceConfig record and the beep count. Much rests on the order of
 * reading: leaving a stage stores its edits one by one up to the first bad value, so the edits
 * before it reach the record and those after it do not. Record values are mostly scaled integers,
 * such as 123 for 12,3.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QTextDocument>
#include <QWheelEvent>

#include "app/DependentControls.h"
#include "app/FromDataToEdit.h"
#include "support/WindowFixture.h"

namespace {

const QString ClosedMark = QStringLiteral("\"з\"");
const QString OpenMark = QStringLiteral("\"р\"");

// A list choice as the user makes it: the selection moves, then the list reports it.
void Choose(QComboBox* list, int index) {
    // Setting the index from code does not emit activated, which Qt keeps for the user's choices,
    // so the signal is sent by hand. The index must move first, since handlers may read it from
    // the list.
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// The events go straight to the widget and are handled before the call returns, so a test can
// check the result on its next line. The text matters for keys that search a list; arrows need
// none.
void PressKey(QWidget* target, Qt::Key key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

void TurnWheelDown(QWidget* target) {
    const QPointF inside(target->width() / 2.0, target->height() / 2.0);
    // An angle of -120 is one notch of a common wheel turned towards the user, which moves a combo
    // box to its next entry.
    QWheelEvent wheel(inside, target->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &wheel);
}

void PointerEnters(QWidget* target) {
    // The hint tests send this after each change of index, because the tool tip is brought up to
    // date when the pointer enters.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(target, &enter);
}

// The text a label or a tool tip puts on the screen: one that looks like rich text is rendered.
QString ShownText(const QString& text, Qt::TextFormat format = Qt::AutoText) {
    // Plain text comes back as it is. Anything rendered as rich text loses its tags, so a raw
    // "<b>Пар" would come back as "Пар" and fail the comparison, while an escaped one comes back
    // as typed.
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text))) return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

void SetName(uint8_t (&field)[NameWidth + 1], const char* cp1251) {
    // Copies NameWidth bytes whatever the length of the text, so the source must be at least that
    // long; short names are padded with blanks. The last byte of the field is left as it was.
    std::memcpy(field, cp1251, NameWidth);
}

class DependentControls : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        window->show();
    }

    // Shows stage 1 with a stop threshold that the stored start threshold 1,0 does not allow.
    void TypeBadStopThresholdIntoStage1() {
        DeviceConfig.BOTx[0].ostc = 10;
        window->PageControl1->setCurrentWidget(window->Tab_Otbr);
        // Fills the edits from the record, so it has to come before the typing below, which it
        // would otherwise overwrite.
        StageToEdit(*window, 0);
        window->Edit23->setText(QStringLiteral("77")); // read before Edit27
        // 0,5 stands for 5 against the stored 10 and is refused; a later test types 2,0, which is
        // 20 and passes.
        window->Edit27->setText(QStringLiteral("0,5"));
        window->Edit28->setText(QStringLiteral("1,0"));
        window->Edit33->setText(QStringLiteral("40,0")); // read after Edit27
    }

    // The stage list opened and stage `index` picked from it.
    void PickStageFromList(int index) {
        QComboBox* list = window->ComboBox19;
        // Opening the list is what stores the shown stage, so the popup is opened and closed even
        // though the choice itself is made by Choose.
        list->showPopup();
        list->hidePopup();
        Choose(list, index);
    }
};

TEST_F(DependentControls, OpeningTheStageListWithABadStopThresholdFocusesItAndKeepsTheRest) {
    TypeBadStopThresholdIntoStage1();
    // A copy, not a reference, so the fields that must stay can be compared after the attempt.
    const BOTx_t before = DeviceConfig.BOTx[0];
    DeviceConfig.BOTx[2].ospc = 123;

    window->ComboBox19->showPopup();
    EXPECT_EQ(platform.errorBeeps, 1);
    EXPECT_EQ(window->focusWidget(), window->Edit27);
    EXPECT_EQ(window->PageControl1->currentWidget(), window->Tab_Otbr);
    EXPECT_TRUE(platform.errors.isEmpty());
    window->ComboBox19->hidePopup();

    // The list can still be used after the failed store. The choice shows stage 3 and does not try
    // to store stage 1 again, which is why the beep count below is still 1.
    Choose(window->ComboBox19, 2);
    EXPECT_EQ(window->Edit27->text(), QStringLiteral("12,3")) << "stage 3 is shown";
    const BOTx_t& stage1 = DeviceConfig.BOTx[0];
    EXPECT_EQ(stage1.oper, 77) << "stored before Edit27";
    EXPECT_EQ(stage1.ospc, before.ospc);
    EXPECT_EQ(stage1.ostc, 10);
    EXPECT_EQ(stage1.oton, before.oton) << "Edit33 comes after Edit27";
    EXPECT_EQ(platform.errorBeeps, 1);
}

TEST_F(DependentControls, PickingTheShownStageFromTheListKeepsWhatWasTyped) {
    TypeBadStopThresholdIntoStage1();
    // Stage 1 is already shown, so it is not loaded again from the record; loading it would wipe
    // out the refused 0,5 and the 40,0 that was not stored.
    PickStageFromList(0);
    EXPECT_EQ(platform.errorBeeps, 1);
    EXPECT_EQ(window->ComboBox19->currentIndex(), 0);
    EXPECT_EQ(window->Edit27->text(), QStringLiteral("0,5"));
    EXPECT_EQ(window->Edit33->text(), QStringLiteral("40,0"));
}

TEST_F(DependentControls, OpeningTheStageListStoresTheShownStage) {
    window->PageControl1->setCurrentWidget(window->Tab_Otbr);
    window->Edit23->setText(QStringLiteral("77"));
    window->Edit33->setText(QStringLiteral("40,0"));
    window->Edit34->setText(QStringLiteral("45,0"));
    PickStageFromList(1);
    EXPECT_EQ(platform.errorBeeps, 0);
    EXPECT_EQ(DeviceConfig.BOTx[0].oper, 77);
    EXPECT_EQ(DeviceConfig.BOTx[0].oton, 400);
    // 45,0 would be 450, which is above the 400 just stored in oton. It is stored as 399, one
    // below oton, and without a beep.
    EXPECT_EQ(DeviceConfig.BOTx[0].otof, 399);
    EXPECT_EQ(window->Edit23->text().toInt(), DeviceConfig.BOTx[1].oper) << "stage 2 is shown";
}

// Stepping the selector without opening the list, by key or by wheel.
// Stepping the selector from stage 1 to stage 2 without opening the list.
enum class StepBy { ArrowKey, TypedDigit, Wheel };

// Runs each test below once per way of stepping, since a key press or wheel turn changes the stage
// without the popup that otherwise triggers the store.
class StageStep : public DependentControls, public ::testing::WithParamInterface<StepBy> {
protected:
    void Step() {
        // A refused step leaves the focus on Edit27, so each step has to bring it back to the
        // list.
        window->ComboBox19->setFocus();
        switch (GetParam()) {
        case StepBy::ArrowKey:
            PressKey(window->ComboBox19, Qt::Key_Down);
            break;
        case StepBy::TypedDigit:
            // As after a pause: the list starts a new search instead of extending the last one.
            window->ComboBox19->view()->keyboardSearch(QString());
            PressKey(window->ComboBox19, Qt::Key_2, QStringLiteral("2"));
            break;
        case StepBy::Wheel:
            TurnWheelDown(window->ComboBox19);
            break;
        }
    }
};

TEST_P(StageStep, StoresTheShownStageFirst) {
    window->PageControl1->setCurrentWidget(window->Tab_Otbr);
    // Stage 2 gets a value of its own, so 15 in Edit23 proves that stage 2 was loaded, and 77 in
    // the record of stage 1 proves that the typed text was stored before that.
    DeviceConfig.BOTx[1].oper = 15;
    window->Edit23->setText(QStringLiteral("77"));
    Step();
    EXPECT_EQ(window->ComboBox19->currentIndex(), 1);
    EXPECT_EQ(DeviceConfig.BOTx[0].oper, 77);
    EXPECT_EQ(window->Edit23->text(), QStringLiteral("15"));
    EXPECT_EQ(platform.errorBeeps, 0);
}

TEST_P(StageStep, WithABadValueStaysOnTheShownStage) {
    TypeBadStopThresholdIntoStage1();
    Step();
    EXPECT_EQ(window->ComboBox19->currentIndex(), 0);
    EXPECT_EQ(platform.errorBeeps, 1);
    EXPECT_EQ(window->focusWidget(), window->Edit27);
    EXPECT_EQ(window->Edit27->text(), QStringLiteral("0,5"));
    EXPECT_EQ(window->Edit33->text(), QStringLiteral("40,0"));
    // Edit23 is read before the bad Edit27, so its value is stored although the step is refused.
    EXPECT_EQ(DeviceConfig.BOTx[0].oper, 77);

    // Once the value is mended, the step goes through and stage 1 keeps all of it.
    window->Edit27->setText(QStringLiteral("2,0"));
    Step();
    EXPECT_EQ(window->ComboBox19->currentIndex(), 1);
    EXPECT_EQ(DeviceConfig.BOTx[0].ospc, 20);
    EXPECT_EQ(DeviceConfig.BOTx[0].oton, 400);
    EXPECT_EQ(platform.errorBeeps, 1);
}

// Gives each run a readable ending, such as KeyOrWheel/StageStep.StoresTheShownStageFirst/Wheel.
// GoogleTest needs these names to be unique and free of blanks and punctuation.
std::string StepName(const ::testing::TestParamInfo<StepBy>& info) {
    switch (info.param) {
    case StepBy::ArrowKey:
        return "ArrowKey";
    case StepBy::TypedDigit:
        return "TypedDigit";
    case StepBy::Wheel:
        return "Wheel";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(KeyOrWheel, StageStep,
                         ::testing::Values(StepBy::ArrowKey, StepBy::TypedDigit, StepBy::Wheel), StepName);

TEST_F(DependentControls, EndConditionSetsOmeoAtOnceAndShowsItsStoredValue) {
    BOTx_t& stage = DeviceConfig.BOTx[0];
    stage.opct = 12;
    stage.optm = 345;
    stage.optk = 921;
    stage.opcg = 785;
    stage.opdi = 2;
    stage.opsd = 40;
    // The texts follow the list positions: opct, optm, optk, opcg, opdi, opsd. Only optk and opcg
    // are kept in tenths, so 921 reads 92,1 while 345 stays 345.
    const char* const texts[] = {"12", "345", "92,1", "78,5", "2", "40"};
    for (int position = 5; position >= 0; --position) {
        // A text that no field holds, so a leftover from the round before cannot pass. It must not
        // be stored either, which the check of optk after the loop confirms for that field.
        window->Edit63->setText(QStringLiteral("999"));
        Choose(window->ComboBox23, position);
        EXPECT_EQ(stage.omeo, static_cast<uint32_t>(position));
        EXPECT_EQ(window->Edit63->text(), QString::fromUtf8(texts[position])) << position;
    }
    EXPECT_EQ(stage.optk, 921) << "only omeo changes";
}

TEST_F(DependentControls, EndConditionBelongsToTheSelectedStage) {
    DeviceConfig.BOTx[3].optk = 921;
    const uint32_t stage1Condition = DeviceConfig.BOTx[0].omeo;
    // Only the selector moves here, with no activated signal. The choice that follows must go to
    // the stage the selector points at, not to stage 1.
    window->ComboBox19->setCurrentIndex(3);
    Choose(window->ComboBox23, 2);
    EXPECT_EQ(DeviceConfig.BOTx[3].omeo, 2u);
    EXPECT_EQ(DeviceConfig.BOTx[0].omeo, stage1Condition);
    EXPECT_EQ(window->Edit63->text(), QStringLiteral("92,1"));
}

TEST_F(DependentControls, HeaterLevelOffOrPidLocksTheSecondLevel) {
    const struct {
        int position;
        bool enabled;
    } cases[] = {{9, false}, {4, true}, {0, false}, {1, true}, {8, true}};
    for (const auto& c : cases) {
        // Starting from 5 each time makes the drop to 0 visible when the list is locked, and shows
        // that the choice is kept when it is not.
        window->ComboBox24->setCurrentIndex(5);
        Choose(window->ComboBox25, c.position);
        EXPECT_EQ(window->ComboBox24->isEnabled(), c.enabled) << c.position;
        EXPECT_EQ(window->ComboBox24->currentIndex(), c.enabled ? 5 : 0) << c.position;
    }
    Choose(window->ComboBox25, 9);
    EXPECT_EQ(window->ComboBox24->currentText(), QStringLiteral("х"));
}

TEST_F(DependentControls, OnlyOneOutputMayHaveAnOpenCollectorType) {
    // Types 0 to 3 are НР, НЗ, оНР and оНЗ, so an open collector type sits two places above its
    // plain form. When one output takes such a type, the other falls back by two: 2 becomes 0 and
    // 3 becomes 1. The contact marks do not change by that, since both forms share them.
    window->ComboBox27->setCurrentIndex(2); // оНР
    window->ComboBox29->setCurrentIndex(0);
    Choose(window->ComboBox27, 2);
    EXPECT_EQ(window->Label104->text(), ClosedMark);
    EXPECT_EQ(window->Label105->text(), OpenMark);

    Choose(window->ComboBox29, 3); // оНЗ
    EXPECT_EQ(window->ComboBox27->currentIndex(), 0) << "оНР becomes НР";
    EXPECT_EQ(window->ComboBox29->currentIndex(), 3);
    EXPECT_EQ(window->Label104->text(), ClosedMark);
    EXPECT_EQ(window->Label105->text(), OpenMark);
    EXPECT_EQ(window->Label106->text(), OpenMark);
    EXPECT_EQ(window->Label107->text(), ClosedMark);

    Choose(window->ComboBox27, 3); // оНЗ on output 1 again
    EXPECT_EQ(window->ComboBox29->currentIndex(), 1) << "оНЗ becomes НЗ";
    EXPECT_EQ(window->ComboBox27->currentIndex(), 3);
    EXPECT_EQ(window->Label104->text(), OpenMark);
    EXPECT_EQ(window->Label105->text(), ClosedMark);
}

TEST_F(DependentControls, ContactTypeMarksOfEachOutput) {
    const struct {
        int position;
        // References to the file's constants, which outlive the table.
        const QString& switchOn;
        const QString& switchOff;
    } cases[] = {{1, OpenMark, ClosedMark},
                 {0, ClosedMark, OpenMark},
                 {3, OpenMark, ClosedMark},
                 {2, ClosedMark, OpenMark}};
    // The marks depend only on whether the type is odd: 1 and 3 give open then closed, 0 and 2 the
    // reverse.
    for (const auto& c : cases) {
        window->ComboBox27->setCurrentIndex(0);
        window->ComboBox29->setCurrentIndex(0);
        window->Label104->setText(QStringLiteral("x"));
        window->Label105->setText(QStringLiteral("x"));
        Choose(window->ComboBox29, c.position);
        EXPECT_EQ(window->Label106->text(), c.switchOn) << c.position;
        EXPECT_EQ(window->Label107->text(), c.switchOff) << c.position;
        EXPECT_EQ(window->Label104->text(), QStringLiteral("x")) << "output 1 is not touched";
        EXPECT_EQ(window->ComboBox27->currentIndex(), 0);

        // Output 2 returns to a plain type first, so that choosing an open collector type on
        // output 1 does not have to change it.
        window->ComboBox29->setCurrentIndex(0);
        Choose(window->ComboBox27, c.position);
        EXPECT_EQ(window->Label104->text(), c.switchOn) << c.position;
        EXPECT_EQ(window->Label105->text(), c.switchOff) << c.position;
    }
}

TEST_F(DependentControls, StateListsOfTheOutputsChangeNothingInAConsistentWindow) {
    window->ComboBox27->setCurrentIndex(3);
    window->ComboBox29->setCurrentIndex(1);
    // Choosing the types that are already set brings the marks in line with them. Types 3 and 1 do
    // not conflict, so a later choice in a state list has nothing to correct.
    Choose(window->ComboBox27, 3);
    Choose(window->ComboBox29, 1);
    for (QComboBox* state : {window->ComboBox37, window->ComboBox38}) {
        Choose(state, 2);
        EXPECT_EQ(window->ComboBox27->currentIndex(), 3);
        EXPECT_EQ(window->ComboBox29->currentIndex(), 1);
        EXPECT_EQ(window->Label104->text(), OpenMark);
        EXPECT_EQ(window->Label105->text(), ClosedMark);
    }
}

TEST_F(DependentControls, ChannelHintNamesTheFirstPlaceThatUsesTheChannel) {
    QComboBox* fixed[] = {window->ComboBox4, window->ComboBox3, window->ComboBox2, window->ComboBox1};
    QComboBox* places[] = {window->ComboBox5, window->ComboBox6, window->ComboBox7, window->ComboBox8};
    for (QComboBox* list : fixed)
        list->setCurrentIndex(8);             // "K"
    // With the fixed lists moved out of the way, only the four named places can claim a channel.
    // Position 6 therefore leads to nma2, position 2 to nma3, and position 1 belongs to nobody.
    const int placeChannels[] = {0, 6, 2, 3}; // ComboBox6 alone on channel 7
    for (int i = 0; i < 4; ++i)
        places[i]->setCurrentIndex(placeChannels[i]);
    SetName(DeviceConfig.BTCH.nma2, "\xD3\xEB\xE8\xF6\xE0 "); // "Улица " in cp1251
    SetName(DeviceConfig.BTCH.nma3, "ABCDEF");

    window->ComboBox28->setCurrentIndex(6);
    PointerEnters(window->ComboBox28);
    EXPECT_EQ(window->ComboBox28->toolTip(), QStringLiteral("Улица ")) << "the trailing blank stays";
    window->ComboBox26->setCurrentIndex(1);
    // No place uses this channel, so the hint says so instead of keeping an older name.
    PointerEnters(window->ComboBox26);
    EXPECT_EQ(window->ComboBox26->toolTip(), QStringLiteral("нет"));

    // A place named but not yet read into the record does not appear.
    window->Edit12->setText(QStringLiteral("Пар"));
    window->ComboBox26->setCurrentIndex(2);
    PointerEnters(window->ComboBox26);
    EXPECT_EQ(window->ComboBox26->toolTip(), QStringLiteral("ABCDEF"));

    // The still comes first, then column bottom, column top, reflux condenser, the named places.
    const char* const hints[] = {"Температура куба", "Температура низа царги", "Температура верха царги",
                                 "Температура дефлегматора"};
    // Now the four fixed places and ComboBox7 all claim position 2. Each round checks the winner
    // and then moves it away, so the next in rank shows up, until only nma3 is left.
    for (QComboBox* list : fixed)
        list->setCurrentIndex(2);
    for (int first = 0; first < 4; ++first) {
        EXPECT_EQ(ChannelLocationHint(*window, 2), QString::fromUtf8(hints[first]));
        fixed[first]->setCurrentIndex(8);
    }
    EXPECT_EQ(ChannelLocationHint(*window, 2), QStringLiteral("ABCDEF"));
}

TEST_F(DependentControls, StillHintWinsOverANamedPlaceOnTheSameChannel) {
    window->ComboBox4->setCurrentIndex(3);
    // ComboBox5 is a named place on the same channel and has to lose to ComboBox4.
    window->ComboBox5->setCurrentIndex(3);
    window->ComboBox26->setCurrentIndex(3);
    PointerEnters(window->ComboBox26);
    EXPECT_EQ(window->ComboBox26->toolTip(), QStringLiteral("Температура куба"));
}

TEST_F(DependentControls, StopTabShowsThePlaceNamesAsTyped) {
    EXPECT_EQ(window->Label110->text(), QStringLiteral("ADD3, С >"));
    window->Edit10->setText(QStringLiteral("Спирт"));
    window->Edit11->setText(QStringLiteral("Улица "));
    window->Edit12->clear();
    window->Edit13->setText(QStringLiteral("Вода"));

    auto* stopsButton = Find<QAbstractButton>("TabButton1");
    auto* heaterButton = Find<QAbstractButton>("TabButton2");
    ASSERT_TRUE(stopsButton && heaterButton);
    // The labels are filled when this page is opened, taking each name as typed: a trailing blank
    // stays before the comma, and an empty name leaves only the ending.
    stopsButton->click();
    ASSERT_EQ(window->PageControl1->currentIndex(), 1);
    EXPECT_EQ(window->Label108->text(), QStringLiteral("Спирт, C >"));
    EXPECT_EQ(window->Label109->text(), QStringLiteral("Улица , C >"));
    EXPECT_EQ(window->Label110->text(), QStringLiteral(", C >"));
    EXPECT_EQ(window->Label111->text(), QStringLiteral("Вода, C >"));

    // The new name must not reach the label yet, since the button clicked next opens a different
    // page.
    window->Edit10->setText(QStringLiteral("Пар"));
    heaterButton->click();
    EXPECT_EQ(window->Label108->text(), QStringLiteral("Спирт, C >")) << "another page changes nothing";
}

TEST_F(DependentControls, PlaceNamesThatLookLikeMarkupAreShownAsTyped) {
    window->Edit10->setText(QStringLiteral("<b>Пар"));
    window->Edit11->setText(QStringLiteral("<hr>"));
    Find<QAbstractButton>("TabButton1")->click();
    ASSERT_EQ(window->PageControl1->currentIndex(), 1);
    // The label's own format is passed along, because the same text may be rendered or shown
    // literally depending on it.
    EXPECT_EQ(ShownText(window->Label108->text(), window->Label108->textFormat()),
              QStringLiteral("<b>Пар, C >"));
    EXPECT_EQ(ShownText(window->Label109->text(), window->Label109->textFormat()),
              QStringLiteral("<hr>, C >"));

    for (QComboBox* list : {window->ComboBox4, window->ComboBox3, window->ComboBox2, window->ComboBox1})
        list->setCurrentIndex(8);
    QComboBox* places[] = {window->ComboBox5, window->ComboBox6, window->ComboBox7, window->ComboBox8};
    // Gives the places positions 4 to 7, so position 4 leads to nma1 and position 0 to no place at
    // all.
    for (int i = 0; i < 4; ++i)
        places[i]->setCurrentIndex(4 + i);
    SetName(DeviceConfig.BTCH.nma1, "<b>AB ");
    window->ComboBox26->setCurrentIndex(4);
    PointerEnters(window->ComboBox26);
    // A tool tip has no format setting, so Qt guesses from the text. The trailing blank has to
    // survive the rendering too.
    EXPECT_EQ(ShownText(window->ComboBox26->toolTip()), QStringLiteral("<b>AB "));
    window->ComboBox26->setCurrentIndex(0);
    PointerEnters(window->ComboBox26);
    EXPECT_EQ(window->ComboBox26->toolTip(), QStringLiteral("нет")) << "a plain hint is set as it is";
}

TEST_F(DependentControls, SendVoltmeterCheckBoxWritesTheMessageLine) {
    EXPECT_EQ(window->Label118->text(), QString());
    window->CheckBox1->click();
    EXPECT_EQ(window->Label118->text(), QStringLiteral("Коэф.вольт-ра"));
    window->CheckBox1->click();
    EXPECT_EQ(window->Label118->text(), QString());
}

TEST_F(DependentControls, PidSourceChangeKeepsTheNumberInTheNewUnit) {
    window->PageControl1->setCurrentWidget(window->Tab_PID);
    DeviceConfig.BPID.pdso = 0;
    DeviceConfig.BPID.pdus = 500;
    // The record was changed directly, so the page has to be loaded before the choice; otherwise
    // Edit47 would still show the earlier set point.
    PidToEdit(*window);
    ASSERT_EQ(window->Edit47->text(), QStringLiteral("50,0"));
    Choose(window->ComboBox35, 8); // Ain1
    EXPECT_EQ(DeviceConfig.BPID.pdso, 8u);
    // Source 0 keeps the set point in tenths and source 8 in hundredths. To keep 50 as the number,
    // 500 has to become 5000.
    EXPECT_EQ(DeviceConfig.BPID.pdus, 5000);
    EXPECT_EQ(window->Edit47->text(), QStringLiteral("50,00"));
    EXPECT_EQ(platform.errorBeeps, 0);
}

TEST_F(DependentControls, PidSourceChangeWithABadSetPointBringsThePidTabForward) {
    window->PageControl1->setCurrentWidget(window->Tab_PID);
    // The second character is the letter O, not a zero, so the text cannot be read as a number.
    window->Edit47->setText(QStringLiteral("5O"));
    const uint16_t setPoint = DeviceConfig.BPID.pdus;
    Choose(window->ComboBox35, 9);
    EXPECT_EQ(window->PageControl1->currentWidget(), window->Tab_PID);
    EXPECT_EQ(window->focusWidget(), window->Edit47);
    EXPECT_EQ(platform.errorBeeps, 1);
    // The source changes even though the set point is refused. The record then holds the new
    // source with the old pdus, and the typed text stays in place to be corrected.
    EXPECT_EQ(DeviceConfig.BPID.pdso, 9u) << "the source is stored first";
    EXPECT_EQ(DeviceConfig.BPID.pdus, setPoint);
    EXPECT_EQ(window->Edit47->text(), QStringLiteral("5O")) << "the tab is not shown again";
}

} // namespace
