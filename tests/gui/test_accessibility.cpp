// What assistive technology learns about the window through Qt's accessibility interfaces.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

#include <QAbstractButton>
#include <QAccessible>
#include <QEnterEvent>

#include "support/WindowFixture.h"

namespace {

class AccessibilityTest : public WindowFixture {
protected:
    // The page a control sits on, or null for the side panel.
    QWidget* PageOf(QWidget* control) const {
        // The walk starts at the control and climbs, so nesting inside a page does not matter;
        // indexOf gives -1 for a widget that is not a page.
        for (QWidget* w = control; w != nullptr; w = w->parentWidget())
            if (window->PageControl1->indexOf(w) >= 0) return w;
        return nullptr;
    }

    QList<QWidget*> EditsAndLists() const {
        QList<QWidget*> controls;
        for (QLineEdit* edit : window->findChildren<QLineEdit*>())
            if (!qobject_cast<QComboBox*>(edit->parentWidget())) controls << edit;
        for (QComboBox* list : window->findChildren<QComboBox*>())
            controls << list;
        return controls;
    }

    // The caption a screen reader reads: the name given, or the label whose buddy the control is.
    static QString Caption(QWidget* control) {
        if (!control->accessibleName().isEmpty()) return control->accessibleName();
        // Only labels with the same direct parent as the control are searched, so a buddy label
        // placed elsewhere yields an empty caption. simplified() turns line breaks and runs of
        // spaces into single spaces, which is why the tests simplify the accessible names too
        // before comparing.
        for (QLabel* label : control->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->buddy() == control) return label->text().simplified();
        return {};
    }
};

TEST_F(AccessibilityTest, EveryEditAndListHasACaptionOfItsOwnOnItsTab) {
    // Captions are grouped by page, so the same caption may appear on two tabs but not twice on
    // one. Side panel controls share the null key and form a group of their own.
    std::map<QWidget*, std::set<QString>> seen;
    int edits = 0;
    for (QWidget* control : EditsAndLists()) {
        const QString caption = Caption(control);
        EXPECT_FALSE(caption.isEmpty()) << control->objectName().toStdString() << " has no caption";
        // insert().second is false when the caption is already in that page's set.
        EXPECT_TRUE(seen[PageOf(control)].insert(caption).second)
            << control->objectName().toStdString() << ": \"" << caption.toStdString()
            << "\" twice on its tab";
        if (qobject_cast<QComboBox*>(control)) {
            // Where a list's name is the item it shows, its caption comes as the label it is labelled by.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
            const auto labels = a->relations(QAccessible::Label);
            EXPECT_EQ(labels.size(), 1) << control->objectName().toStdString();
            // The size is tested again because EXPECT_EQ does not stop the test, and front() on an
            // empty list would be undefined.
            if (labels.size() == 1 && control->accessibleName().isEmpty()) {
                EXPECT_EQ(labels.front().first->text(QAccessible::Name).simplified(), caption)
                    << control->objectName().toStdString();
            }
        }
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            ++edits;
            // What the accessibility bridge hands on: the caption, not the edit's text.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(edit);
            // ASSERT rather than EXPECT, because the next line dereferences the interface.
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->text(QAccessible::Name).simplified(), caption) << edit->objectName().toStdString();
        }
    }
    // The exact count shows that the loop really visited the edits. It has to be changed along
    // with the window when an edit is added or removed.
    EXPECT_EQ(edits, 77);
}

TEST_F(AccessibilityTest, CaptionsWithTheirControls) {
    const std::pair<const char*, const char*> cases[] = {
        {"Edit2", "Канал 1"},
        {"ComboBox9", "Количество"},
        {"Edit14", "Температура куба, С >"},
        {"Edit55", "Уровень нагрева 1"},
        {"Edit37", "Выход 2: темп.вкл. >"},
        {"Edit73", "Имя сети WiFi (SSID)"},
        {"Edit76", "Порт"},
    };
    // Looking the control up as a plain QWidget lets one table hold both edits and lists.
    for (const auto& [name, caption] : cases)
        EXPECT_EQ(Caption(Find<QWidget>(name)), QString::fromUtf8(caption)) << name;
}

// The labels beside the additional places' set-points take the places' names on showing the tab.
TEST_F(AccessibilityTest, ACaptionTheWindowRewritesIsReadAsItNowStands) {
    // The name typed here must turn up in the caption of Edit69 on another tab. The accessible
    // name is read after the tab change, since that is when the label is rewritten.
    window->Edit10->setText(QStringLiteral("Пар"));
    window->PageControl1->setCurrentIndex(1);
    window->PageControl1Change();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(window->Edit69);
    EXPECT_EQ(a->text(QAccessible::Name).simplified(), QStringLiteral("Пар, C >"));
}

// Shows `name` as the first additional place and the stop set-points' tab, then checks that its caption
// shows the name as typed: an "&" is no shortcut marker there, though the caption names its edit.
void ExpectPlaceNameShownAsTyped(MainWindow& window, const QString& name, bool finishStartAfter) {
    window.Edit10->setText(name);
    window.PageControl1->setCurrentIndex(1);
    window.PageControl1Change();
    if (finishStartAfter) window.FinishStart();
    const QString caption = name + QStringLiteral(", C >");
    EXPECT_EQ(window.Label108->buddy(), window.Edit69);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(window.Edit69);
    EXPECT_EQ(a->text(QAccessible::Name), caption);
    // The same characters in a label that names nothing, where "&" has no meaning: the same pixels.
    QLabel plain(window.Label108->parentWidget());
    plain.setGeometry(window.Label108->geometry());
    plain.setAlignment(window.Label108->alignment());
    plain.setTextFormat(Qt::PlainText);
    plain.setText(caption);
    EXPECT_EQ(window.Label108->grab().toImage(), plain.grab().toImage()) << name.toStdString();
}

const QString PlaceNames[] = {QStringLiteral("A&B"), QStringLiteral("&&"), QStringLiteral("<b>x&")};

TEST_F(AccessibilityTest, APlaceNameShowsAsTypedBesideItsSetPoint) {
    for (const QString& name : PlaceNames)
        ExpectPlaceNameShownAsTyped(*window, name, false);
}

// Shown before the caption became its edit's buddy, at the end of the window's start: the same.
TEST(AccessibilityStartTest, APlaceNameShownBeforeTheStartIsFinishedShowsAsTyped) {
    ScopedTestPlatform quiet;
    for (const QString& name : PlaceNames) {
        DeviceConfig = ProgramStartConfig();
        MainWindow form;
        Form1 = &form;
        ExpectPlaceNameShownAsTyped(form, name, true);
        Form1 = nullptr;
    }
    DeviceConfig = ProgramStartConfig();
}

TEST_F(AccessibilityTest, PasswordEditsSayTheyArePasswordFields) {
    // The loop covers the other edits as well, so an ordinary edit wrongly reported as a password
    // field fails too.
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        const bool password = edit == window->Edit74 || edit == window->Edit78;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(edit)->state().passwordEdit, password)
            << edit->objectName().toStdString();
    }
}

TEST_F(AccessibilityTest, TabButtonsArePageTabsAndTheShownOneIsSelected) {
    window->PageControl1->setCurrentIndex(3);
    for (int i = 0; i < window->PageControl1->count(); ++i) {
        // The names run from TabButton0 in page order. The temporary byte array lives until the
        // end of the full expression, so the pointer stays valid during the lookup.
        auto* button = Find<QAbstractButton>(QStringLiteral("TabButton%1").arg(i).toLatin1().constData());
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
        EXPECT_EQ(a->role(), QAccessible::PageTab) << i;
        EXPECT_EQ(a->text(QAccessible::Name), window->PageControl1->tabText(i));
        // With page 3 shown, the button for 3 must be selected and the others must not.
        EXPECT_EQ(a->state().selected, i == 3) << i;
    }
}

TEST_F(AccessibilityTest, AHintIsReadAsPlainText) {
    // Exactly NameWidth bytes are copied. The literal has 6 characters and a terminator, so a
    // NameWidth above 7 would read past its end.
    std::memcpy(DeviceConfig.BTCH.nma1, "<b>AB ", NameWidth);
    for (QComboBox* list : {window->ComboBox4, window->ComboBox3, window->ComboBox2, window->ComboBox1})
        list->setCurrentIndex(8);
    window->ComboBox5->setCurrentIndex(4);
    window->ComboBox26->setCurrentIndex(4);
    window->ComboBox26MouseEnter();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(window->ComboBox26);
    // The tag and the trailing space must come through literally; a hint treated as rich text
    // would lose "<b>".
    EXPECT_EQ(a->text(QAccessible::Description), QStringLiteral("<b>AB "));
}

} // namespace
