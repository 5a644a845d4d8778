// The application object: an exception that escapes an event handler is shown, and the window goes on.
#pragma once

#include <QApplication>

#include <functional>

class QLocale;
class QTranslator;

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the exception being handled in a message box through the platform; call from a catch block.
void ShowCurrentException();

// Runs a handler; an exception it throws is shown and goes no further.
void RunHandler(const std::function<void()>& handler);

// Loads Qt's own texts (the dialogs' buttons, the file dialogs) for `locale` into `translator`, from
// Qt's translations folder or the program's own translations folder beside it; false when none is there.
bool LoadQtTranslation(QTranslator& translator, const QLocale& locale);
