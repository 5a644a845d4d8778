// What assistive technology is told about the window: captions as names, tab buttons as page tabs.
#pragma once

#include <QToolButton>

class QLabel;
class QString;
class QWidget;

// Gives every edit and list of `form` the caption beside it (or above it, in a table) as its
// accessible name, and makes that label its buddy.
void NameControlsByCaptions(QWidget& form);

// Shows `text` in `label` as the characters it holds: no markup, and, where the label names a control
// (its buddy) and would take "&" as the mark of a shortcut key, every "&" as an "&" and no shortcut.
void ShowTypedCaption(QLabel* label, const QString& text);

// A flat button that chooses a page: a page tab to assistive technology, selected while its page shows.
class PageTabButton : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;
};

// Installs, once, the accessible interface of the page-tab buttons.
void InstallPageTabAccessibility();
