// The window table against the window that stands: every row is a widget of that kind, in that place,
// offering those items, and the Tab key walks the controls in the table's order.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "convert/WindowTable.h"
#include "support/WindowFixture.h"

namespace {

// A string_view need not end in a zero byte, so its length is passed along.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Tells the kinds apart by widget class, and by a property where the class is not enough: List and
// TypedList are both a QComboBox and differ only in being editable.
bool IsKind(const QWidget* widget, ControlKind kind) {
    switch (kind) {
    case ControlKind::Panel:
        // QLabel derives from QFrame, so without the second test a label would pass as a panel.
        return qobject_cast<const QFrame*>(widget) && !qobject_cast<const QLabel*>(widget);
    case ControlKind::Label:
        return qobject_cast<const QLabel*>(widget) != nullptr;
    case ControlKind::Edit:
        return qobject_cast<const QLineEdit*>(widget) != nullptr;
    case ControlKind::List:
        return qobject_cast<const QComboBox*>(widget) && !static_cast<const QComboBox*>(widget)->isEditable();
    case ControlKind::TypedList:
        return qobject_cast<const QComboBox*>(widget) && static_cast<const QComboBox*>(widget)->isEditable();
    case ControlKind::Check:
        return qobject_cast<const QCheckBox*>(widget) != nullptr;
    case ControlKind::Button:
        return qobject_cast<const QPushButton*>(widget) != nullptr;
    }
    // Reached by a kind that has no case above; a row of that kind then fails the test.
    return false;
}

// The last two numbers are width and height, not the opposite corner.
QRect Rect(const Place& place) {
    return {place.x, place.y, place.w, place.h};
}

// The label the window shows with `control` as its buddy, or nullptr.
const QLabel* ShownCaptionOf(const QWidget* control) {
    // Looks only among the control's siblings. isHidden() is true just for a label hidden on
    // purpose, while isVisible() would also be false for labels on pages that are not in front.
    for (const QLabel* label : control->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == control && !label->isHidden()) return label;
    return nullptr;
}

// A label of `text` beside or above `control`: in its parent or a panel holding it.
bool CaptionNear(const QWidget* control, const QString& text) {
    // Climbs from the parent through the panels around it and stops at the page, whose name starts
    // with "Tab". Labels lying directly on the page are therefore not counted.
    for (const QWidget* parent = control->parentWidget();
         parent && !parent->objectName().startsWith(QStringLiteral("Tab")); parent = parent->parentWidget())
        for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->text() == text && !label->isHidden()) return true;
    return false;
}

class WindowTableTest : public WindowFixture {};

TEST_F(WindowTableTest, EveryNamedRowIsThatWidgetInThatPlaceWithThoseItems) {
    for (const WindowControl& row : WindowControls()) {
        // Rows without a name are plain captions, which the next test looks up by text and place.
        if (row.name.empty()) continue;
        SCOPED_TRACE(std::string(row.name));
        const QWidget* widget = window->findChild<QWidget*>(Text(row.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(IsKind(widget, row.kind));
        EXPECT_EQ(widget->parentWidget()->objectName(), Text(row.place.parent));
        // geometry() is measured from the parent widget, so the numbers mean something only
        // together with the parent checked above.
        EXPECT_EQ(widget->geometry(), Rect(row.place));
        EXPECT_EQ(widget->toolTip(), Text(row.hint));
        // Compared only where the row gives a name; a name that the window has beyond the table is
        // no failure.
        if (!row.accessibleName.empty()) {
            EXPECT_EQ(widget->accessibleName(), Text(row.accessibleName));
        }
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            // A limit of 0 or less in the row means none was set, so the expected value is that of
            // a new QLineEdit.
            EXPECT_EQ(edit->maxLength(), row.maxLength > 0 ? row.maxLength : QLineEdit().maxLength());
            EXPECT_EQ(edit->echoMode() == QLineEdit::Password, row.secret);
        }
        if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
            QStringList shown, table;
            for (int i = 0; i < list->count(); ++i)
                shown << list->itemText(i);
            for (std::string_view item : row.items)
                table << Text(item);
            EXPECT_EQ(shown, table);
        }
        // The caption is taken from the first source that fits: the label's own text, a button's
        // own text, a shown label with the control as buddy, and last a label near by. CheckBox2,
        // which has no text at start, goes on to the labels. An empty caption passes at the last
        // step.
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            EXPECT_EQ(label->text(), Text(row.caption));
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
                   button && !button->text().isEmpty()) {
            EXPECT_EQ(button->text(), Text(row.caption));
        } else if (const QLabel* caption = ShownCaptionOf(widget)) {
            EXPECT_EQ(caption->text(), Text(row.caption));
        } else if (!row.caption.empty()) {
            EXPECT_TRUE(CaptionNear(widget, Text(row.caption)));
        }
    }
}

TEST_F(WindowTableTest, EveryCaptionRowIsALabelOfThatTextInThatPlace) {
    for (const WindowControl& row : WindowControls()) {
        if (!row.name.empty()) continue;
        SCOPED_TRACE(std::string(row.caption));
        const QWidget* parent = window->findChild<QWidget*>(Text(row.place.parent));
        ASSERT_NE(parent, nullptr);
        bool found = false;
        // Text and place must match on the same label, since one text may appear more than once in
        // a parent.
        for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            found = found || (label->text() == Text(row.caption) && label->geometry() == Rect(row.place));
        EXPECT_TRUE(found);
    }
}

// The reverse of the first test: it starts from the widgets on each page and asks for their rows,
// so a control added to the window but not to the table fails here.
TEST_F(WindowTableTest, EveryPageControlIsInTheTable) {
    for (const WindowTab& tab : WindowTabs()) {
        const QWidget* page = window->findChild<QWidget*>(Text(tab.name));
        ASSERT_NE(page, nullptr) << tab.name;
        for (const QWidget* widget : page->findChildren<QWidget*>()) {
            const bool control = qobject_cast<const QLineEdit*>(widget) ||
                                 qobject_cast<const QComboBox*>(widget) ||
                                 qobject_cast<const QAbstractButton*>(widget);
            // An editable list has a QLineEdit inside it as a child. That edit belongs to the list
            // and has no row of its own.
            if (!control || qobject_cast<const QComboBox*>(widget->parentWidget())) continue;
            const WindowControl* row = FindControl(widget->objectName().toStdString());
            ASSERT_NE(row, nullptr) << widget->objectName().toStdString();
            // row->tab is an index into WindowTabs(), so this also catches a row filed under the
            // wrong page.
            EXPECT_EQ(Text(WindowTabs()[static_cast<size_t>(row->tab)].name), Text(tab.name));
        }
    }
}

TEST_F(WindowTableTest, TheFocusChainFollowsTheTablesTabOrder) {
    std::vector<const WindowControl*> ordered;
    for (const WindowControl& row : WindowControls())
        if (row.tabOrder >= 0) ordered.push_back(&row);
    // Sorted by page first, because tabOrder is compared only between rows of the same tab.
    std::sort(ordered.begin(), ordered.end(), [](const WindowControl* a, const WindowControl* b) {
        return a->tab != b->tab ? a->tab < b->tab : a->tabOrder < b->tabOrder;
    });
    QStringList table;
    for (const WindowControl* row : ordered)
        table << Text(row->name);
    QStringList chain;
    QWidget* first = window->findChild<QWidget*>(table.first());
    ASSERT_NE(first, nullptr);
    QWidget* widget = first;
    // The focus chain is a ring, so the walk ends when it is back at its start; testing the
    // condition last lets the first widget be handled too. It includes controls on pages that are
    // not in front, so one pass covers all tabs without any key press.
    do {
        // Panels, labels and other widgets without a place in the table's order are left out.
        if (table.contains(widget->objectName()) && !chain.contains(widget->objectName()))
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first);
    // Comparing whole lists also finds a control that is in the table but missing from the chain.
    EXPECT_EQ(chain, table);
}

} // namespace
