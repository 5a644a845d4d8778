/*
 * Checks how filter strings and suffix patterns are turned into the form Qt's file dialogs take,
 * and that a test platform is current only while its object lives.
 */
#include <gtest/gtest.h>

#include "app/Platform.h"
#include "support/QtPrinters.h"
#include "support/TestPlatform.h"

namespace {

TEST(PlatformFilters, DialogFiltersAndSuffixInQtForm) {
    const std::pair<QString, QString> filters[] = {
        {"Файл конфигурации ЛИРВ|*.lcfg|Все|*.*", "Файл конфигурации ЛИРВ (*.lcfg);;Все (*.*)"},
        {"Файл конфигурации ЛИРВ|*.lcfg", "Файл конфигурации ЛИРВ (*.lcfg)"},
        {"Файл конфигурации ЛИРВ (*.lcfg);;Все (*)", "Файл конфигурации ЛИРВ (*.lcfg);;Все (*)"},
        {"", ""},
    };
    // A filter already in Qt's form must come back unchanged, and an empty one stays empty.
    for (const auto& [given, expected] : filters)
        EXPECT_EQ(QtFileFilter(given), expected) << given.toStdString();

    const std::pair<QString, QString> suffixes[] = {
        {"*.lcfg", "lcfg"}, {".lcfg", "lcfg"}, {"lcfg", "lcfg"}, {"", ""}};
    for (const auto& [given, expected] : suffixes)
        EXPECT_EQ(QtDefaultSuffix(given), expected) << given.toStdString();
}

TEST(PlatformFilters, ScopedTestPlatformPutsThePreviousOneBack) {
    Platform* before = &CurrentPlatform();
    {
        ScopedTestPlatform scoped;
        EXPECT_EQ(&CurrentPlatform(), &scoped);
        // Called through CurrentPlatform(), so the count shows that calls really reach the
        // replacement.
        CurrentPlatform().ErrorBeep();
        EXPECT_EQ(scoped.errorBeeps, 1);
    }
    EXPECT_EQ(&CurrentPlatform(), before);
}

} // namespace
