// The side panel's commands from the keyboard.
#include <gtest/gtest.h>

#include <QTest>

#include "support/WindowFixture.h"

namespace {

class CommandKeyTest : public WindowFixture {};

TEST_F(CommandKeyTest, CtrlOOpensAndCtrlSSavesFromAnyControl) {
    struct Case {
        Qt::Key key;
        QPushButton* MainWindow::*button;
        QString tooltip;
    };
    const Case cases[] = {
        {Qt::Key_O, &MainWindow::Button3, QStringLiteral("Открыть (Ctrl+O)")},
        {Qt::Key_S, &MainWindow::Button4, QStringLiteral("Сохранить (Ctrl+S)")},
    };
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const Case& c : cases) {
        EXPECT_EQ((window.get()->*c.button)->toolTip(), c.tooltip);
        // From an edit on another tab than the first, as a user would press it while typing.
        window->PageControl1->setCurrentIndex(8);
        window->Edit75->setFocus();
        platform.openFilters.clear();
        platform.saveFilters.clear();
        QTest::keyClick(window->Edit75, c.key, Qt::ControlModifier);
        // The button's click comes after its pressed look.
        const bool opened = QTest::qWaitFor([&] { return !platform.openFilters.isEmpty(); }, 1000);
        const bool saved =
            QTest::qWaitFor([&] { return !platform.saveFilters.isEmpty(); }, opened ? 200 : 1000);
        EXPECT_EQ(opened, c.key == Qt::Key_O) << c.tooltip.toStdString();
        EXPECT_EQ(saved, c.key == Qt::Key_S) << c.tooltip.toStdString();
    }
}

} // namespace
