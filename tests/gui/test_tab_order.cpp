/*
 * Checks the keyboard focus order by sending real key presses to the focused control and noting
 * the object name that holds focus after each one. Orders() gives the expected names tab by tab;
 * the forward walk also runs through the side panel and back to where it began, and the backward
 * walk replays one tab in reverse. Two more tests cover the radio button pair and the change of
 * page with Ctrl+Tab. All of them work on the shown and active window that SetUp prepares.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/FromDataToEdit.h"
#include "support/WindowFixture.h"

namespace {

struct TabOrder {
    int tab;
    QStringList controls; // the tab's controls, group by group, in the order Tab visits them
};

// Only the checked button of a radio group is a Tab stop, so RadioButton1 stands here for the pair
// and must be the checked one.
const QStringList SidePanel = {"Button3", "Button4", "Button5", "RadioButton1"};

// A row's position equals its tab number, and one test picks its row by position, so keep the rows
// sorted by tab.
std::vector<TabOrder> Orders() {
    return {
        {0,
         {"Button6", "Edit9",     "Edit8",     "Edit7",     "Edit6",     "Edit5",     "Edit4",  "Edit3",
          "Edit2",   "ComboBox9", "ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "Edit10", "ComboBox5",
          "Edit11",  "ComboBox6", "Edit12",    "ComboBox7", "Edit13",    "ComboBox8"}},
        {1,
         {"Edit14", "Edit15", "Edit16", "ComboBox10", "Edit1", "ComboBox11", "Edit17", "Edit18", "Edit69",
          "Edit70", "Edit71", "Edit72"}},
        {2,
         {"Edit21", "Edit22", "CheckBox1", "Edit55", "Edit56", "Edit57", "Edit58", "Edit59", "Edit60",
          "Edit61", "Edit62", "Edit20", "ComboBox16", "ComboBox12", "ComboBox13", "ComboBox14", "Edit19",
          "ComboBox15"}},
        {3, {"ComboBox17", "ComboBox18"}},
        {4, {"ComboBox19", "ComboBox20", "Edit31",     "Edit23", "Edit24",     "Edit26",     "Edit32",
             "Edit25",     "ComboBox22", "ComboBox21", "Edit27", "Edit28",     "Edit29",     "Edit30",
             "ComboBox23", "Edit63",     "Edit34",     "Edit33", "ComboBox25", "ComboBox24", "CheckBox2"}},
        {5,
         {"ComboBox26", "Edit35", "Edit36", "ComboBox27", "ComboBox37", "ComboBox28", "Edit37", "Edit38",
          "ComboBox29", "ComboBox38", "ComboBox30", "ComboBox31", "Edit39", "CheckBox3", "Edit40",
          "ComboBox32"}},
        {6,
         {"ComboBox34", "Edit41", "Edit42", "Edit43", "Edit44", "ComboBox33", "Edit45", "Edit46", "CheckBox5",
          "Edit66", "Edit67", "Edit68", "Button7", "Button8", "Button1", "Edit64"}},
        {7,
         {"ComboBox35", "Edit47", "Edit48", "Edit49", "Edit50", "Edit51", "Edit52", "Edit53", "Edit54",
          "ComboBox36"}},
        {8, {"Edit73", "Edit74", "Edit75", "Edit76", "Edit77", "Edit78"}},
    };
}

class TabOrderTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A stage with a heater level, so that ComboBox24 is enabled and takes part in the walk.
        DeviceConfig.BOTx[0].onva = 1;
        // Must come after the change to the record, because it carries the record's values into
        // the controls.
        FromDataToEdit(*window);
        window->show();
        window->activateWindow();
        // Qt reports no focus widget until a window is active. A failure here keeps the test body
        // from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // A lost focus becomes the entry "(none)", which then shows up in the list comparison.
    QString FocusName() const {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("(none)");
    }
};

TEST_F(TabOrderTest, TabKeyVisitsEveryTabGroupByGroupThenTheSidePanel) {
    for (const TabOrder& order : Orders()) {
        SCOPED_TRACE(order.tab);
        window->PageControl1->setCurrentIndex(order.tab);
        QWidget* first = window->findChild<QWidget*>(order.controls.first());
        ASSERT_NE(first, nullptr);
        first->setFocus(Qt::TabFocusReason);
        QStringList visited = {FocusName()};
        // Ending on the first control proves that the order closes into a ring. Tab 3 expects 2 +
        // 4 + 1 = 7 names, so six key presses.
        const QStringList expected = order.controls + SidePanel + QStringList{order.controls.first()};
        // The bound is the expected length, so a wrong order ends in a failed comparison and not
        // in an endless walk.
        while (visited.size() < expected.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << FocusName();
        }
        EXPECT_EQ(visited, expected);
    }
}

TEST_F(TabOrderTest, BackTabWalksTheSameWayBack) {
    // Copied, because the vector is a temporary that is gone after this statement.
    const TabOrder order = Orders()[4];
    window->PageControl1->setCurrentIndex(order.tab);
    // CheckBox2 is the last of this tab's 21 controls, so 20 presses lead back to ComboBox19.
    window->CheckBox2->setFocus(Qt::TabFocusReason);
    QStringList visited = {FocusName()};
    while (visited.size() < order.controls.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        visited << FocusName();
    }
    QStringList reversed(order.controls.rbegin(), order.controls.rend());
    EXPECT_EQ(visited, reversed);
}

TEST_F(TabOrderTest, TheSecondRadioButtonFollowsTheFirst) {
    // Tab treats the pair as one stop (the arrows move inside it); the order between them still holds.
    QWidget* next = window->RadioButton1->nextInFocusChain();
    // The chain also holds widgets that Tab does not stop at, so these are passed over.
    while (next && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->objectName(), QStringLiteral("RadioButton2"));
    window->RadioButton1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->RadioButton1, Qt::Key_Down);
    EXPECT_EQ(FocusName(), QStringLiteral("RadioButton2"));
}

TEST_F(TabOrderTest, CtrlTabChoosesTheNextPageAsTheUserWould) {
    window->Edit2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->Edit2, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->PageControl1->currentIndex(), 1);
    // Right after start this label begins with "ADD3"; finding the text of Edit12 there shows that
    // the handler filled it.
    EXPECT_EQ(window->Label110->text(), window->Edit12->text() + QStringLiteral(", C >"))
        << "the page-change handler ran";
    window->Edit14->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->Edit14, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
}

} // namespace
