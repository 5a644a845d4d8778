#include <gtest/gtest.h>

#include <QTabWidget>

#include "support/WindowFixture.h"

using StartTest = WindowFixture;

TEST_F(StartTest, CaptionAndFirstTab)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ЛИРВ конфигуратор 1.08"));
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
    EXPECT_EQ(window->ComboBox19->currentIndex(), 0);
    EXPECT_EQ(window->ComboBox19->count(), 8);
    EXPECT_TRUE(window->Image1->pixmap().isNull());
}
