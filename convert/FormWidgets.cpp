#include "convert/FormWidgets.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QTextDocument>

#include "convert/Window_table.h"

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// UTF-8 of a widget's text; a lone surrogate, which UTF-8 cannot carry, becomes U+FFFD.
std::string Utf8(const QString& text) {
    const bool lone = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
    if (!lone) return text.toStdString();
    const QList<uint> points = text.toUcs4();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size())
        .toStdString();
}

// A tool tip renders what looks like markup; a place name must show as the characters it holds.
QString PlainToolTip(const QString& hint) {
    return Qt::mightBeRichText(hint) ? Qt::convertFromPlainText(hint, Qt::WhiteSpacePre) : hint;
}

// Every named widget under `form`, by object name: one walk of the tree instead of one per control.
QHash<QString, QWidget*> WidgetsByName(const QWidget& form) {
    QHash<QString, QWidget*> widgets;
    for (QWidget* widget : form.findChildren<QWidget*>())
        if (!widget->objectName().isEmpty() && !widgets.contains(widget->objectName()))
            widgets.insert(widget->objectName(), widget);
    return widgets;
}

void ShowValue(QWidget* widget, const ControlValue& value) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        SetEditText(edit, FromUtf8(value.text));
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        const QSignalBlocker blocker(list);
        list->setCurrentIndex(value.position >= 0 && value.position < list->count() ? value.position : -1);
        if (list->isEditable() && list->currentText() != FromUtf8(value.text))
            list->setEditText(FromUtf8(value.text));
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        const QSignalBlocker blocker(box);
        box->setChecked(value.checked);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setTextFormat(Qt::PlainText); // a typed name is no markup
        label->setText(FromUtf8(value.text));
    }
    if (value.enabled) widget->setEnabled(*value.enabled);
    if (value.hint) {
        const QString hint = FromUtf8(*value.hint);
        widget->setToolTip(PlainToolTip(hint));
        // A screen reader reads the description as it stands, so it gets the hint itself, not its markup.
        widget->setAccessibleDescription(hint);
    }
}

} // namespace

void SetEditText(QLineEdit* edit, const QString& text) {
    const QSignalBlocker blocker(edit);
    bool limited = false;
    const int limit = edit->property(TypingLimitProperty).toInt(&limited);
    if (limited && limit > 0) edit->setMaxLength(std::max(limit, static_cast<int>(text.size())));
    edit->setText(text);
}

std::string DecimalSeparator() {
    return QLocale().decimalPoint().toStdString();
}

FormValues FormValuesOf(const QWidget& form) {
    const QHash<QString, QWidget*> widgets = WidgetsByName(form);
    FormValues values;
    for (const WindowControl& row : WindowControls()) {
        if (row.name.empty()) continue;
        QWidget* widget = widgets.value(FromUtf8(row.name));
        if (widget == nullptr) continue;
        ControlValue& value = values[row.name];
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            value.text = Utf8(edit->text());
        } else if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
            value.position = list->currentIndex();
            value.text = Utf8(list->currentText());
        } else if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
            value.checked = box->isChecked();
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            value.text = Utf8(label->text());
        }
    }
    return values;
}

void ShowInForm(QWidget& form, const FormValues& changes) {
    if (changes.IsEmpty()) return;
    if (changes.ByName().size() <= 4) {
        // a rule's few changes: a look-up each is cheaper than indexing the whole window
        for (const auto& [name, value] : changes.ByName())
            if (QWidget* widget = WidgetOf(form, name)) ShowValue(widget, value);
        return;
    }
    const QHash<QString, QWidget*> widgets = WidgetsByName(form);
    for (const auto& [name, value] : changes.ByName())
        if (QWidget* widget = widgets.value(FromUtf8(name))) ShowValue(widget, value);
}

QWidget* WidgetOf(const QWidget& form, std::string_view name) {
    return form.findChild<QWidget*>(FromUtf8(name));
}
