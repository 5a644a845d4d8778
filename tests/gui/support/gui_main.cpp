// The GUI tests' main: the real application object on the offscreen platform (or the one the
// environment names), in a Russian locale.
#include <gtest/gtest.h>

#include <QLocale>

#include "app/Application.h"
#include "support/TestPlatform.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // No test may ever block on a real dialog: answer everything unless a test installs its own.
    TestPlatform fallback;
    SetPlatform(&fallback);
    const int result = RUN_ALL_TESTS();
    SetPlatform(nullptr);
    return result;
}
