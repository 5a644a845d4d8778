// What assistive technology is told about the window: captions as names, tab buttons as page tabs.
#pragma once

#include <QToolButton>

class QLabel;
class QString;
class QWidget;

// Makes the caption beside each edit and list of `form` that control's buddy: a screen reader then
// reads the control by it, also after the window rewrites it.
void LinkCaptions(QWidget& form);

// Gives the controls whose caption is a column heading, is shared, or repeats in another group of
// the tab the window table's accessible name; a list without a caption beside it also gets a label
// never shown, that carries the name (on Linux a list's accessible name is the item it shows).
void NameControls(QWidget& form);

// Shows `text` in `label` as the characters it holds: no markup, and, where the label names a control
// (its buddy, now or once LinkCaptions has run) and would take "&" as the mark of a shortcut key, every
// "&" as an "&" and no shortcut.
void ShowTypedCaption(QLabel* label, const QString& text);

// A flat button that chooses a page: a page tab to assistive technology, selected while its page shows.
class PageTabButton : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;
};

// Installs, once, the accessible interface of the page-tab buttons.
void InstallPageTabAccessibility();
