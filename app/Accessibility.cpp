#include "app/Accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <limits>

#include "app/FormWidgets.h"
#include "convert/WindowTable.h"

namespace {

QString Caption(const QLabel* label) {
    QString text = label->text().simplified();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

bool IsControl(const QWidget* widget) {
    if (qobject_cast<const QComboBox*>(widget)) return true;
    // A list's own edit is named through its list.
    return qobject_cast<const QLineEdit*>(widget) && !qobject_cast<const QComboBox*>(widget->parentWidget());
}

// The nearest label on the control's row, to its left, with nothing between them.
QLabel* LabelLeftOf(const QWidget* control, const QList<QLabel*>& labels, const QList<QWidget*>& controls) {
    const QRect at = control->geometry();
    QLabel* best = nullptr;
    int bestGap = std::numeric_limits<int>::max();
    for (QLabel* label : labels) {
        const QRect l = label->geometry();
        const int middle = l.center().y();
        if (middle < at.top() || middle > at.bottom() || l.left() >= at.left()) continue;
        const int gap = at.left() - l.left();
        if (gap < bestGap) {
            best = label;
            bestGap = gap;
        }
    }
    if (best == nullptr) return nullptr;
    for (const QWidget* other : controls) {
        const QRect o = other->geometry();
        if (other != control && o.center().y() >= at.top() && o.center().y() <= at.bottom() &&
            o.left() > best->geometry().left() && o.left() < at.left())
            return nullptr;
    }
    return best;
}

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
        s.selected = button()->isChecked();
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) button()->click();
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A page control whose own tab bar is hidden, since buttons choose its pages: the hidden bar is left
// out of what assistive technology reads, or every page tab would be there twice.
class PagesAccessible : public QAccessibleWidget {
public:
    explicit PagesAccessible(QTabWidget* pages) : QAccessibleWidget(pages, QAccessible::Client) {}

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
            if (child == pages->tabBar() && child->isHidden()) continue;
            children << child;
        }
        return children;
    }
};

// Asked for the most derived class first, so it answers before Qt's own interfaces.
QAccessibleInterface* PageTabFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("PageTabButton"))
        if (auto* button = qobject_cast<PageTabButton*>(object)) return new PageTabAccessible(button);
    if (className == QLatin1String("QTabWidget"))
        if (auto* pages = qobject_cast<QTabWidget*>(object)) return new PagesAccessible(pages);
    return nullptr;
}

} // namespace

void NameControlsByCaptions(QWidget& form) {
    // Controls whose caption is a column heading, is shared, or repeats in another group of the tab.
    for (const WindowControl& row : WindowControls()) {
        if (row.accessibleName.empty()) continue;
        if (QWidget* control = WidgetOf(form, row.name))
            control->setAccessibleName(QString::fromUtf8(row.accessibleName.data(),
                                                         static_cast<qsizetype>(row.accessibleName.size())));
    }

    // Every control gets the label on its left as its buddy: the name of an edit named by no table
    // then follows a caption the window rewrites, and a list is "labelled by" it (on Linux a list's
    // accessible name is the item it shows).
    QList<QWidget*> labelled;
    const QList<QWidget*> all = form.findChildren<QWidget*>();
    for (QWidget* parent : all + QList<QWidget*>{&form}) {
        QList<QLabel*> labels;
        QList<QWidget*> controls;
        for (QObject* child : parent->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget == nullptr) continue;
            if (auto* label = qobject_cast<QLabel*>(widget); label && !Caption(label).isEmpty())
                labels << label;
            else if (IsControl(widget))
                controls << widget;
        }
        for (QWidget* control : controls) {
            if (QLabel* left = LabelLeftOf(control, labels, controls)) {
                left->setBuddy(control);
                labelled << control;
            }
        }
    }
    // A list whose caption is a heading or sits elsewhere: a label never shown carries its name.
    for (QComboBox* list : form.findChildren<QComboBox*>()) {
        if (list->accessibleName().isEmpty() || labelled.contains(list)) continue;
        auto* caption = new QLabel(list->accessibleName(), list->parentWidget());
        caption->setObjectName(list->objectName() + QStringLiteral("Caption"));
        caption->hide();
        caption->setBuddy(list);
    }
}

void ShowTypedCaption(QLabel* label, const QString& text) {
    label->setTextFormat(Qt::PlainText);
    QString shown = text;
    // A buddy's label reads "&&" as one "&" and no shortcut.
    if (label->buddy() != nullptr) shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    label->setText(shown);
}

void InstallPageTabAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(PageTabFactory);
        return true;
    }();
    (void)installed;
}
