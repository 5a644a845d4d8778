// Every handler runs on its user action, through the window's own wiring, and not when code sets a control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QTest>

#include "support/WindowFixture.h"

namespace {

// Shows the window before each test, because simulated keys and clicks are meant for widgets on
// the screen.
class Wiring : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        window->show();
        // A fatal failure in SetUp() makes the test framework skip the test body, so nothing is
        // clicked in a window that did not appear.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // A list moved one item down from the keyboard, as the user would do it.
    static void StepDown(QComboBox* list) { QTest::keyClick(list, Qt::Key_Down); }
};

// A key press makes a combo box emit activated(), while setCurrentIndex() does not. The first part
// relies on the one and the end of the test on the other. Each list's page is opened first so that
// the list is visible.
TEST_F(Wiring, ListsRunTheirHandlersOnTheUsersChoiceOnly) {
    window->PageControl1->setCurrentIndex(4);
    StepDown(window->ComboBox23);
    // ComboBox23 starts at index 1, so one step down stores 2.
    EXPECT_EQ(DeviceConfig.BOTx[0].omeo, 2u) << "ComboBox23Change";

    StepDown(window->ComboBox25);
    // One step takes ComboBox25 from "х" to "1", which switches on the list that is disabled at
    // start.
    EXPECT_TRUE(window->ComboBox24->isEnabled()) << "ComboBox25Change";

    window->PageControl1->setCurrentIndex(5);
    StepDown(window->ComboBox27);
    EXPECT_EQ(window->Label104->text(), QStringLiteral("\"р\"")) << "ComboBox27Change";
    StepDown(window->ComboBox29);
    EXPECT_EQ(window->Label107->text(), QStringLiteral("\"з\"")) << "ComboBox29Change";

    window->PageControl1->setCurrentIndex(7);
    StepDown(window->ComboBox35);
    // From index 8, "Ain1", to 9, "Ain2".
    EXPECT_EQ(DeviceConfig.BPID.pdso, 9u) << "ComboBox35Change";

    // Moved by code, a list runs nothing.
    window->ComboBox25->setCurrentIndex(9);
    EXPECT_TRUE(window->ComboBox24->isEnabled());
    // Index 4 would be stored as 4 if the handler ran; the record still holds the 2 from the key
    // press.
    window->ComboBox23->setCurrentIndex(4);
    EXPECT_EQ(DeviceConfig.BOTx[0].omeo, 2u);
}

// The stage list shares one set of edits among the stages, so the edits must be stored before
// another stage is shown, or the user's input is lost.
TEST_F(Wiring, StageListStoresBeforeItOpensAndShowsWhatIsChosen) {
    window->PageControl1->setCurrentIndex(4);
    window->Edit23->setText(QStringLiteral("33"));
    window->ComboBox19->showPopup();
    // The typed 33 reaches the record when the list opens, before a choice is made.
    EXPECT_EQ(DeviceConfig.BOTx[0].oper, 33u) << "ComboBox19DropDown";
    window->ComboBox19->hidePopup();

    window->ComboBox19->setCurrentIndex(2);
    EXPECT_EQ(window->Edit23->text(), QStringLiteral("33")) << "set by code: the stage is not shown";
    // Back to the first item, so that the single step below lands on index 1, which is stage 2.
    // Its period is 12, where stage 1 started with 11.
    window->ComboBox19->setCurrentIndex(0);
    StepDown(window->ComboBox19);
    EXPECT_EQ(window->Edit23->text(), QStringLiteral("12")) << "ComboBox19Change shows stage 2";
}

TEST_F(Wiring, PointerEnteringAnOutputListSetsItsHint) {
    window->PageControl1->setCurrentIndex(5);
    for (QComboBox* list : {window->ComboBox26, window->ComboBox28}) {
        ASSERT_EQ(list->toolTip(), QStringLiteral("нет"));
        // The event is made by hand and sent directly, so the test does not depend on where the
        // real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(list, &enter);
    }
    EXPECT_EQ(window->ComboBox26->toolTip(), QStringLiteral("Температура дефлегматора"));
    EXPECT_EQ(window->ComboBox28->toolTip(), QStringLiteral("Температура верха царги"));
}

// Runs the remaining click handlers in one window, so the later steps start from what the earlier
// ones left behind.
TEST_F(Wiring, TabButtonsCheckBoxAndButtons) {
    window->Edit12->setText(QStringLiteral("Вода"));
    auto* stopTab = window->findChild<QAbstractButton*>(QStringLiteral("TabButton1"));
    ASSERT_NE(stopTab, nullptr);
    QTest::mouseClick(stopTab, Qt::LeftButton);
    EXPECT_EQ(window->PageControl1->currentIndex(), 1);
    EXPECT_EQ(window->Label110->text(), QStringLiteral("Вода, C >")) << "PageControl1Change";
    // The new text "Пар" must not reach Label110, since the page is changed by code. The tab
    // button still has to follow the page, which the check below confirms.
    window->PageControl1->setCurrentIndex(0);
    window->Edit12->setText(QStringLiteral("Пар"));
    window->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(window->Label110->text(), QStringLiteral("Вода, C >")) << "a page set by code runs nothing";
    EXPECT_TRUE(window->findChild<QAbstractButton*>(QStringLiteral("TabButton1"))->isChecked());

    window->PageControl1->setCurrentIndex(2);
    QTest::mouseClick(window->CheckBox1, Qt::LeftButton);
    EXPECT_EQ(window->Label118->text(), QStringLiteral("Коэф.вольт-ра")) << "CheckBox1Click";

    window->PageControl1->setCurrentIndex(6);
    window->Edit64->setText(QStringLiteral("5"));
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    EXPECT_EQ(window->Edit64->text(), QStringLiteral("10,00")) << "Button1Click";

    window->PageControl1->setCurrentIndex(0);
    // With 1F as its last byte the identifier fails its check byte, so the button puts back the
    // one ending in 1E.
    window->Edit2->setText(QStringLiteral("280000000000001F"));
    QTest::mouseClick(window->Button6, Qt::LeftButton);
    EXPECT_EQ(window->Edit2->text(), QStringLiteral("280000000000001E")) << "Button6Click";

    QTest::mouseClick(window->Button3, Qt::LeftButton);
    EXPECT_EQ(platform.openFilters.size(), 1) << "Button3Click asks for a file";
    QTest::mouseClick(window->Button4, Qt::LeftButton);
    EXPECT_EQ(platform.saveFilters.size(), 2) << "Button4Click asks for a file name";
    EXPECT_TRUE(platform.errors.isEmpty());
}

TEST_F(Wiring, TimerClearsTheStatusPictureOnce) {
    window->Image1->setPixmap(window->ImageList1[1]);
    // One millisecond replaces the usual five seconds. QTRY_VERIFY keeps the event loop running
    // while it waits; without that the timer could not fire.
    window->Timer1->setInterval(1);
    window->Timer1->start();
    QTRY_VERIFY(window->Image1->pixmap().isNull());
    EXPECT_FALSE(window->Timer1->isActive()) << "Timer1Timer disables it";
}

TEST_F(Wiring, ClosingAsksNothing) {
    // Typed but not stored: had closing taken it over, fstk would be 123 instead of the 991 that
    // stands for 99,1.
    window->Edit14->setText(QStringLiteral("12,3"));
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_EQ(DeviceConfig.BFST.fstk, 991u) << "nothing is taken into the record on closing";
}

} // namespace
