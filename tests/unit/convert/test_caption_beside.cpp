// The caption that names each edit and list for a screen reader, found from the window table's places.
#include "convert/CaptionBeside.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

const WindowControl& Row(std::string_view name) {
    const WindowControl* row = FindControl(name);
    EXPECT_NE(row, nullptr) << name;
    return *row;
}

bool TakesCaption(const WindowControl& row) {
    return row.kind == ControlKind::Edit || row.kind == ControlKind::List ||
           row.kind == ControlKind::TypedList;
}

TEST(CaptionBesideTest, TheNearestCaptionOnTheRowWithNothingBetween) {
    struct Case {
        const char* control;
        const char* caption; // nullptr: none names it from beside
    };
    const Case cases[] = {
        {"Edit69", "ADD1, С >"},            // a caption the window rewrites, to the left on the same row
        {"Edit73", "Имя сети WiFi (SSID)"}, // on the MQTT page
        {"ComboBox22", "Стаб-ция, мин"},    // the list right of the caption
        {"Edit31", nullptr},                // the same caption, but ComboBox22 stands between
        {"ComboBox23", nullptr},            // its caption is a heading above it
    };
    for (const Case& c : cases) {
        const WindowControl* caption = CaptionBeside(Row(c.control));
        if (c.caption == nullptr) {
            EXPECT_EQ(caption, nullptr) << c.control;
        } else {
            ASSERT_NE(caption, nullptr) << c.control;
            EXPECT_EQ(caption->caption, c.caption) << c.control;
        }
    }
}

TEST(CaptionBesideTest, EveryCaptionFoundIsALabelLeftOfItsControlUnderTheSameParent) {
    int named = 0;
    for (const WindowControl& row : WindowControls()) {
        const WindowControl* caption = CaptionBeside(row);
        if (caption == nullptr) continue;
        ++named;
        EXPECT_TRUE(TakesCaption(row)) << row.name;
        EXPECT_EQ(caption->kind, ControlKind::Label) << row.name;
        EXPECT_EQ(caption->place.parent, row.place.parent) << row.name;
        EXPECT_LT(caption->place.x, row.place.x) << row.name;
        EXPECT_TRUE(NamesAControl(*caption)) << row.name;
    }
    EXPECT_GT(named, 0);
}

TEST(CaptionBesideTest, AHeadingAboveAListNamesNoControlFromBeside) {
    const WindowControl* heading = nullptr;
    for (const WindowControl& row : WindowControls())
        if (row.kind == ControlKind::Label && row.caption == "Закончить отбор") heading = &row;
    ASSERT_NE(heading, nullptr);
    EXPECT_FALSE(NamesAControl(*heading));
    EXPECT_TRUE(NamesAControl(Row("Label108")));
}

} // namespace
