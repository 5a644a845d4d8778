// The application object: an exception that escapes an event handler is shown, and the window goes on.
#pragma once

#include <QApplication>

#include <functional>

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the exception being handled in a message box through the platform; call from a catch block.
void ShowCurrentException();

// Runs a handler; an exception it throws is shown and goes no further.
void RunHandler(const std::function<void()>& handler);
