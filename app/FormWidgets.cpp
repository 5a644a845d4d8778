#include "app/FormWidgets.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextDocument>

#include "convert/WindowTable.h"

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

class RowWidgets;

// Each form's kept widgets, found without a search among the form's children.
std::unordered_map<const QWidget*, RowWidgets*>& KeptByForm() {
    static std::unordered_map<const QWidget*, RowWidgets*> kept;
    return kept;
}

// The widget of every row of the window table under one form, kept under the form: the window makes
// its controls once, and every Save, Send and handler moves their values.
class RowWidgets : public QObject {
public:
    RowWidgets(QWidget& form, const std::vector<QWidget*>& widgetOfRow) : QObject(&form), form_(&form) {
        widgets_.assign(widgetOfRow.begin(), widgetOfRow.end());
        widgets_.resize(WindowControls().size());
        KeptByForm()[form_] = this;
    }

    // A form made otherwise: its controls found once by their names.
    explicit RowWidgets(QWidget& form) : QObject(&form), form_(&form) {
        QHash<QString, QWidget*> byName;
        for (QWidget* widget : form.findChildren<QWidget*>())
            if (!widget->objectName().isEmpty() && !byName.contains(widget->objectName()))
                byName.insert(widget->objectName(), widget);
        for (const WindowControl& row : WindowControls())
            widgets_.emplace_back(row.name.empty() ? nullptr : byName.value(FromUtf8(row.name)));
        KeptByForm()[form_] = this;
    }

    ~RowWidgets() override {
        const auto it = KeptByForm().find(form_);
        if (it != KeptByForm().end() && it->second == this) KeptByForm().erase(it);
    }

    RowWidgets(const RowWidgets&) = delete;
    RowWidgets& operator=(const RowWidgets&) = delete;

    QWidget* Of(const WindowControl& row) const {
        const auto index = static_cast<size_t>(&row - WindowControls().data());
        return index < widgets_.size() ? widgets_[index].data() : nullptr;
    }

private:
    const QWidget* form_;
    std::vector<QPointer<QWidget>> widgets_;
};

RowWidgets* KeptRowWidgets(const QWidget& form) {
    const auto it = KeptByForm().find(&form);
    return it == KeptByForm().end() ? nullptr : it->second;
}

const RowWidgets& RowWidgetsOf(const QWidget& form) {
    if (const RowWidgets* kept = KeptRowWidgets(form)) return *kept;
    // a cache of what the form holds, so it is made even where the form is only read
    return *new RowWidgets(const_cast<QWidget&>(form));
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
    const WindowControl* row = FindControl(edit->objectName().toStdString());
    if (row && row->kind == ControlKind::Edit && row->maxLength > 0)
        edit->setMaxLength(std::max(row->maxLength, static_cast<int>(text.size())));
    edit->setText(text);
}

std::string DecimalSeparator() {
    return QLocale().decimalPoint().toStdString();
}

FormValues FormValuesOf(const QWidget& form) {
    const RowWidgets& widgets = RowWidgetsOf(form);
    FormValues values;
    values.Reserve(WindowControls().size());
    for (const WindowControl& row : WindowControls()) {
        QWidget* widget = row.name.empty() ? nullptr : widgets.Of(row);
        if (widget == nullptr) continue;
        ControlValue& value = values[row.name];
        switch (row.kind) {
        case ControlKind::Edit:
            value.text = Utf8(static_cast<const QLineEdit*>(widget)->text());
            break;
        case ControlKind::List:
            // its items are the table's: the words come from there, not through Qt's item model
            values.SetPosition(row, static_cast<const QComboBox*>(widget)->currentIndex());
            break;
        case ControlKind::TypedList: {
            const auto* list = static_cast<const QComboBox*>(widget);
            value.position = list->currentIndex();
            value.text = Utf8(list->currentText());
            break;
        }
        case ControlKind::Check:
            value.checked = static_cast<const QCheckBox*>(widget)->isChecked();
            break;
        case ControlKind::Label:
            value.text = Utf8(static_cast<const QLabel*>(widget)->text());
            break;
        case ControlKind::Panel:
        case ControlKind::Button:
            break;
        }
    }
    return values;
}

void ShowInForm(QWidget& form, const FormValues& changes) {
    if (changes.IsEmpty()) return;
    const RowWidgets& widgets = RowWidgetsOf(form);
    for (const auto& [name, value] : changes.ByName()) {
        const WindowControl* row = FindControl(name);
        // a control of the side panel, outside the pages, is looked up as it comes
        if (QWidget* widget = row ? widgets.Of(*row) : WidgetOf(form, name)) ShowValue(widget, value);
    }
}

void KeepRowWidgets(QWidget& form, const std::vector<QWidget*>& widgetOfRow) {
    delete KeptRowWidgets(form);
    new RowWidgets(form, widgetOfRow);
}

QWidget* RowWidget(const QWidget& form, const WindowControl& row) {
    return RowWidgetsOf(form).Of(row);
}

QWidget* WidgetOf(const QWidget& form, std::string_view name) {
    if (const WindowControl* row = FindControl(name))
        if (QWidget* widget = RowWidgetsOf(form).Of(*row)) return widget;
    return form.findChild<QWidget*>(FromUtf8(name));
}
