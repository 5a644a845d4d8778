/*
 * Types into the editable lists ComboBox9 and ComboBox33 and checks which number the record gets
 * for the text. Text that matches an item gives that item's number, while other text is still
 * accepted (the functions return nullptr) but stored as a value for no item. The conversions write
 * to a local copy, so DeviceConfig itself stays as it was.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "app/EditToData.h"
#include "support/WindowFixture.h"

namespace {

using TypedListTest = WindowFixture;

QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// Return in a list's edit field takes the typed text as it is; the list keeps its own items.
TEST_F(TypedListTest, ReturnAfterTypingAddsNoItem) {
    window->show();
    for (QComboBox* list : {window->ComboBox9, window->ComboBox33}) {
        SCOPED_TRACE(list->objectName().toStdString());
        const QStringList before = Items(list);
        list->setFocus();
        // Selected text is replaced by the typing; otherwise the "9" would be added to the text
        // already there.
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), QStringLiteral("9"));
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(Items(list), before);
        EXPECT_EQ(list->currentText(), QStringLiteral("9"));
    }
    DeviceConfig_t cfg = DeviceConfig;
    EXPECT_EQ(EditToChannels(*window, cfg), nullptr);
    EXPECT_EQ(cfg.BTCH.coun, 0) << "a count that is no item of the list";
    EXPECT_EQ(EditToPressure(*window, cfg), nullptr);
    // This is -1 as an unsigned 32-bit number, the index a list gives for no item.
    EXPECT_EQ(cfg.BPSK.psnk, 0xFFFFFFFFu);
}

TEST_F(TypedListTest, ReturnAfterTypingAnItemChoosesIt) {
    window->show();
    window->ComboBox9->setFocus();
    window->ComboBox9->lineEdit()->selectAll();
    QTest::keyClicks(window->ComboBox9->lineEdit(), QStringLiteral("6"));
    QTest::keyClick(window->ComboBox9->lineEdit(), Qt::Key_Return);
    // Still the items 1 to 8: choosing one by typing adds no second "6".
    EXPECT_EQ(window->ComboBox9->count(), 8);
    EXPECT_EQ(window->ComboBox9->currentText(), QStringLiteral("6"));
    DeviceConfig_t cfg = DeviceConfig;
    EXPECT_EQ(EditToChannels(*window, cfg), nullptr);
    EXPECT_EQ(cfg.BTCH.coun, 6);
}

// A typed text names an item whatever the case of its letters, Cyrillic ones too.
TEST_F(TypedListTest, TypedTextFindsItsItemWithoutCase) {
    const struct {
        const char* text;
        uint32_t psnk;
    } cases[] = {{"ВКЛ.", 2}, {"Х", 0}, {"вкл+атм.ДАВЛ.", 1}, {"вкл", 0xFFFFFFFFu}};
    // The whole text must match: "вкл" without its full stop finds nothing, though "ВКЛ." finds
    // item 2.
    for (const auto& c : cases) {
        // This changes only the edit field and sends no Return, so the match is made during the
        // conversion.
        window->ComboBox33->setEditText(QString::fromUtf8(c.text));
        DeviceConfig_t cfg = DeviceConfig;
        EXPECT_EQ(EditToPressure(*window, cfg), nullptr) << c.text;
        EXPECT_EQ(cfg.BPSK.psnk, c.psnk) << c.text;
    }
}

} // namespace
