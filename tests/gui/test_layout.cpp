// Within 818 x 367 nothing is cut off and nothing lies over anything else.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFrame>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "support/WindowFixture.h"

namespace {

// Shows the window so that geometry and fonts are real, then gathers the widgets the tests
// measure. The tests compare rectangles and text widths in pixels, so their results hold for the
// style and font the run uses.
class Layout : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Shown before the pages are switched, because Qt settles a page's layout once the page
        // becomes visible. The loop below counts down, which leaves page 0 current when a test
        // starts.
        window->show();
        // Every page laid out and polished, as the user sees it.
        for (int i = window->PageControl1->count() - 1; i >= 0; --i)
            window->PageControl1->setCurrentIndex(i);
    }

    // Falls back from the object name to the label's text and then to the class name, so a failure
    // message still points at a widget that has no name.
    static QString Name(const QWidget* widget) {
        if (!widget->objectName().isEmpty()) return widget->objectName();
        if (auto* label = qobject_cast<const QLabel*>(widget)) return "label \"" + label->text() + "\"";
        return widget->metaObject()->className();
    }

    // The controls, labels and groups the layout places: children of a page or of a group, not the
    // inner parts of Qt's own widgets.
    std::vector<QWidget*> PlacedWidgets() const {
        std::vector<QWidget*> widgets;
        // Listed by hand: a page missing here is not measured, and no test fails for it.
        const QWidget* pages[] = {window->Tab_ChanelT, window->Tab_FStop, window->Tab_Heater,
                                  window->Tab_Disp,    window->Tab_Otbr,  window->Tab_Discr,
                                  window->Tab_Press,   window->Tab_PID,   window->TabSheet1};
        for (const QWidget* page : pages)
            for (QWidget* child : page->findChildren<QWidget*>()) {
                // The search is recursive, so it also returns parts such as the line edit inside
                // an editable list; their parent is neither the page nor a "Panel" and they drop
                // out. isVisibleTo is asked instead of isVisible because the pages not on top are
                // hidden, and everything on them would be skipped.
                const QWidget* parent = child->parentWidget();
                // A widget hidden for good (a caption only screen readers get) is never drawn.
                if (!child->isWindow() && (parent == page || parent->objectName().startsWith("Panel")) &&
                    child->isVisibleTo(parent))
                    widgets.push_back(child);
            }
        // Panel6 stands outside the pages, so its direct children are added separately.
        for (QWidget* child : window->Panel6->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            widgets.push_back(child);
        return widgets;
    }
};

TEST_F(Layout, EveryControlLiesInsideItsGroupAndPage) {
    EXPECT_TRUE(window->rect().contains(window->PageControl1->geometry()));
    EXPECT_TRUE(window->rect().contains(window->Panel6->geometry()));
    EXPECT_FALSE(window->PageControl1->geometry().intersects(window->Panel6->geometry()));
    for (QWidget* widget : PlacedWidgets()) {
        const QWidget* parent = widget->parentWidget();
        // geometry() is in the parent's coordinates, as is parent->rect(), so the two compare
        // directly. Touching the edge is allowed: in a parent 100 wide, a child at x 60 may be 40
        // wide but not 41.
        EXPECT_TRUE(parent->rect().contains(widget->geometry()))
            << Name(widget).toStdString() << " leaves " << Name(parent).toStdString();
    }
}

TEST_F(Layout, NoTwoControlsOverlap) {
    const std::vector<QWidget*> widgets = PlacedWidgets();
    for (size_t i = 0; i < widgets.size(); ++i)
        for (size_t j = i + 1; j < widgets.size(); ++j) {
            // Only siblings share a coordinate system; rectangles from different parents would
            // seem to overlap by chance. Neighbours may touch: one at x 0 and 50 wide does not
            // intersect one at x 50.
            if (widgets[i]->parentWidget() != widgets[j]->parentWidget()) continue;
            EXPECT_FALSE(widgets[i]->geometry().intersects(widgets[j]->geometry()))
                << Name(widgets[i]).toStdString() << " and " << Name(widgets[j]).toStdString();
        }
}

TEST_F(Layout, EveryTextFitsItsControl) {
    for (QWidget* widget : PlacedWidgets()) {
        const QFontMetrics metrics = widget->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // contentsRect leaves out frame and margins, which the text cannot use.
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width())
                << Name(widget).toStdString();
            EXPECT_LE(metrics.height(), label->height()) << Name(widget).toStdString();
        } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            // The widest item, as the list draws it beside its arrow.
            QStyleOptionComboBox option;
            // initFrom copies the size, font metrics and state the style needs, but knows nothing
            // of lists, so editable is set separately. Without it the style could return the text
            // field of the wrong kind of list.
            option.initFrom(list);
            option.editable = list->isEditable();
            const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, list);
            for (int i = 0; i < list->count(); ++i)
                EXPECT_LE(metrics.horizontalAdvance(list->itemText(i)), field.width())
                    << Name(widget).toStdString() << " item " << list->itemText(i).toStdString();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            const int indicator =
                qobject_cast<QPushButton*>(button) ? 0 : 20; // a check box's or radio button's box
            // A text 100 pixels wide needs a push button of 108 but a check box of 128.
            EXPECT_LE(metrics.horizontalAdvance(button->text()) + indicator + 8, button->width())
                << Name(widget).toStdString();
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_LE(metrics.horizontalAdvance(edit->text()), edit->width() - 8)
                << Name(widget).toStdString();
        }
    }
}

TEST_F(Layout, CaptionsWrittenByTheHandlersFit) {
    // Wide letters in all four names, so that captions built from them come out long.
    for (QLineEdit* name : {window->Edit10, window->Edit11, window->Edit12, window->Edit13})
        name->setText(QStringLiteral("ШШШШШШ"));
    // Page 0 first, so the click starts from a page other than the one TabButton1 stands for.
    window->PageControl1->setCurrentIndex(0);
    auto* stopTab = window->findChild<QAbstractButton*>(QStringLiteral("TabButton1"));
    ASSERT_NE(stopTab, nullptr);
    stopTab->click();
    window->CheckBox1->click();
    for (QLabel* label :
         {window->Label108, window->Label109, window->Label110, window->Label111, window->Label118}) {
        // An empty caption has width 0 and would pass the check below without proving anything.
        ASSERT_FALSE(label->text().isEmpty()) << label->objectName().toStdString();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
            << label->objectName().toStdString();
    }
}

TEST_F(Layout, TabButtonsShowEveryCaptionWhole) {
    for (int i = 0; i < window->PageControl1->count(); ++i) {
        // Button i belongs to page i by its name alone, so names must run from TabButton0 without
        // a gap.
        auto* button = window->findChild<QAbstractButton*>(QStringLiteral("TabButton%1").arg(i));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), window->PageControl1->tabText(i));
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width());
        // bottom() is y + height - 1: a button at y 0 and 25 high ends at 24, so the page control
        // may start at 24 or lower.
        EXPECT_LE(button->geometry().bottom(), window->PageControl1->geometry().top());
        EXPECT_LE(button->geometry().right(), window->PageControl1->geometry().right());
    }
}

} // namespace
