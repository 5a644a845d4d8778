// The window's widgets as form values and back: what moves between Qt's controls and the form's
// rules (FormReader.h, FormWriter.h, DependentRules.h). Qt Widgets only; it knows the controls by
// their object names, as the window table names them, and nothing of the window class.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "convert/FormValues.h"

class QLineEdit;
class QWidget;
struct WindowControl;

// Sets an edit's text from code without running a handler. The text is shown whole even when it is
// longer than the window table lets the user type; the user can then only shorten it back to the limit.
void SetEditText(QLineEdit* edit, const QString& text);

// The regional decimal separator as UTF-8, read at the moment of use so that a change of the
// default locale takes effect at once.
std::string DecimalSeparator();

// What every control of the window table under `form` holds now.
FormValues FormValuesOf(const QWidget& form);

// Puts `changes` into the controls under `form` by name; no handler runs meanwhile.
void ShowInForm(QWidget& form, const FormValues& changes);

// Keeps the widget the form made for each row of the window table, by row (nullptr: none), so that
// the rows' widgets are never searched for by name.
void KeepRowWidgets(QWidget& form, const std::vector<QWidget*>& widgetOfRow);

// The widget of `row` under `form`, named or not, or nullptr.
QWidget* RowWidget(const QWidget& form, const WindowControl& row);

// The control named `name` under `form`, or nullptr.
QWidget* WidgetOf(const QWidget& form, std::string_view name);
