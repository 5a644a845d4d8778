// A fresh window over a record as it stands at program start, with a test platform installed.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/MainWindow.h"
#include "support/QtPrinters.h"
#include "support/TestPlatform.h"

// Shows `window` and lets its first paint ready the rest, as a user meets it; false if that never came.
inline bool ShowAndFinishStart(MainWindow& window) {
    window.show();
    return QTest::qWaitFor([&] { return window.StartFinished(); });
}

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceConfig = ProgramStartConfig();
        window = std::make_unique<MainWindow>();
        // The window as a user meets it, whose first paint has readied the rest.
        window->FinishStart();
        Form1 = window.get();
    }

    void TearDown() override {
        Form1 = nullptr;
        window.reset();
        DeviceConfig = ProgramStartConfig();
    }

    // A control by its object name; fails the test when there is none of that kind.
    template <class W> W* Find(const char* name) const {
        W* widget = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    ScopedTestPlatform platform;
    std::unique_ptr<MainWindow> window;
};
