// What assistive technology is told about the window: captions as names, tab buttons as page tabs.
#pragma once

#include <QToolButton>

class QWidget;

// Gives every edit and list of `form` the caption beside it (or above it, in a table) as its
// accessible name, and makes that label its buddy.
void NameControlsByCaptions(QWidget& form);

// A flat button that chooses a page: a page tab to assistive technology, selected while its page shows.
class PageTabButton : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;
};

// Installs, once, the accessible interface of the page-tab buttons.
void InstallPageTabAccessibility();
