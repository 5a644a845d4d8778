#include "app/Application.h"

#include <exception>

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/MainWindow.h"
#include "app/Platform.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

void ShowCurrentException() {
    QString text;
    try {
        throw;
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        // Not one of ours: shown with an empty text.
    }
    CurrentPlatform().ShowError(Form1, text);
}

void RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        ShowCurrentException();
    }
}

bool LoadQtTranslation(QTranslator& translator, const QLocale& locale) {
    // A build that ships Qt beside the program carries the file there; a system Qt keeps it in its own.
    const QString folders[] = {
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
    };
    for (const QString& folder : folders)
        if (translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) return true;
    return false;
}
