/*
 * Tells assistive technology what the form's widgets are, in two ways. A factory handed to Qt
 * wraps the page buttons and the tab widget in interfaces of their own, built when Qt asks for
 * them. The caption functions instead walk the window table and set buddies, accessible names and
 * hidden labels on the widgets themselves. Linking and naming both ask CaptionBeside, so a list
 * gets a hidden label just where no caption stands beside it.
 */
#include "app/Accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include "app/FormWidgets.h"
#include "convert/CaptionBeside.h"
#include "convert/WindowTable.h"

namespace {

class PageTabAccessible : public QAccessibleWidget {
public:
    explicit PageTabAccessible(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::PageTab) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return button()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        // Read from the button at each query, so the selection reported cannot lag behind the page
        // buttons.
        s.selected = button()->isChecked();
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // click() takes the same path as a mouse click: the button's connected handlers run, and a
        // disabled button ignores it.
        if (name == pressAction()) button()->click();
    }

private:
    // The cast holds because the constructor accepts nothing but a QAbstractButton.
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A page control whose own tab bar is hidden, since buttons choose its pages: the hidden bar is left
// out of what assistive technology reads, or every page tab would be there twice.
class PagesAccessible : public QAccessibleWidget {
public:
    explicit PagesAccessible(QTabWidget* pages) : QAccessibleWidget(pages, QAccessible::Client) {}

    // Count, child and index all go through Children(), so they agree: with a page stack and a
    // hidden bar the count is 1, the stack has index 0 and the bar -1.
    int childCount() const override { return static_cast<int>(Children().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = Children();
        if (index < 0 || index >= children.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(children[index]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) return -1;
        auto* widget = qobject_cast<QWidget*>(child->object());
        return widget ? static_cast<int>(Children().indexOf(widget)) : -1;
    }

private:
    // The child widgets Qt would list, less the tab bar while it is hidden.
    QList<QWidget*> Children() const {
        const auto* pages = static_cast<const QTabWidget*>(widget());
        QList<QWidget*> children;
        for (QObject* object : pages->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child == nullptr || child->isWindow()) continue;
            // isHidden() rather than !isVisible(): a bar that was not hidden itself, but sits in a
            // parent not yet shown, stays a child.
            if (child == pages->tabBar() && child->isHidden()) continue;
            children << child;
        }
        return children;
    }
};

// Asked for the most derived class first, so it answers before Qt's own interfaces.
QAccessibleInterface* PageTabFactory(const QString& className, QObject* object) {
    // Must match the class name Q_OBJECT records; if the two differ, the buttons silently fall
    // back to Qt's own interface.
    if (className == QLatin1String("PageTabButton"))
        if (auto* button = qobject_cast<PageTabButton*>(object)) return new PageTabAccessible(button);
    if (className == QLatin1String("QTabWidget"))
        if (auto* pages = qobject_cast<QTabWidget*>(object)) return new PagesAccessible(pages);
    // Null lets Qt go on to its other factories and then to the base class.
    return nullptr;
}

} // namespace

void LinkCaptions(QWidget& form) {
    for (const WindowControl& row : WindowControls()) {
        const WindowControl* caption = CaptionBeside(row);
        if (caption == nullptr) continue;
        // A caption row whose widget is not a QLabel gives null here and is passed over below.
        auto* label = qobject_cast<QLabel*>(RowWidget(form, *caption));
        if (QWidget* control = RowWidget(form, row); label && control) label->setBuddy(control);
    }
}

void NameControls(QWidget& form) {
    for (const WindowControl& row : WindowControls()) {
        if (row.accessibleName.empty()) continue;
        QWidget* control = RowWidget(form, row);
        if (control == nullptr) continue;
        const QString name =
            QString::fromUtf8(row.accessibleName.data(), static_cast<qsizetype>(row.accessibleName.size()));
        control->setAccessibleName(name);
        auto* list = qobject_cast<QComboBox*>(control);
        // A list with a caption beside it needs no hidden label: LinkCaptions makes that caption
        // its buddy.
        if (list == nullptr || CaptionBeside(row)) continue;
        // The list's parent owns the label. Each run adds new labels, so this is meant to run once
        // per form.
        auto* hidden = new QLabel(name, list->parentWidget());
        hidden->setObjectName(list->objectName() + QStringLiteral("Caption"));
        hidden->hide();
        hidden->setBuddy(list);
    }
}

void ShowTypedCaption(QLabel* label, const QString& text) {
    label->setTextFormat(Qt::PlainText);
    QString shown = text;
    // A buddy's label reads "&&" as one "&" and no shortcut; so does a caption that gets its buddy
    // once the window has finished its start.
    const WindowControl* row = FindControl(label->objectName().toStdString());
    // With a buddy "A&B" is set as "A&&B" and shows as "A&B"; without one the label would show
    // both signs, so the text stays as it is.
    if (label->buddy() != nullptr || (row && NamesAControl(*row)))
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    label->setText(shown);
}

void InstallPageTabAccessibility() {
    // A static's initialiser runs once, so further calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(PageTabFactory);
        return true;
    }();
    (void)installed;
}
