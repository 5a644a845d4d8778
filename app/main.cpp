#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QCommandLineParser>
#include <QLocale>
#include <QTranslator>

#include "app/Application.h"
#include "app/DesktopFiles.h"
#include "app/FileCommands.h"
#include "app/MainWindow.h"
#include "device/HidTransport.h"

namespace {

// The help and the version are printed, also where no display is reachable.
bool AsksForTextOnly(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) return false;
        for (const char* option : {"-h", "--help", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0) return true;
    }
    return false;
}

// The file named on the command line, if any; the help, the version and a wrong call end the program here.
QStringList FilesToOpen(QCoreApplication& app) {
    QCoreApplication::setApplicationName(QStringLiteral("lirv-config"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LIRV_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("ЛИРВ конфигуратор, the window that edits, saves and sends "
                       "the configuration of a ЛИРВ controller."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("a .lcfg file to open at start, as \"Открыть\" opens it"),
                                 QStringLiteral("[FILE]"));
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs("lirv-config: one file at most\n", stderr);
        std::exit(2);
    }
    return files;
}

} // namespace

int main(int argc, char** argv) {
    if (AsksForTextOnly(argc, argv)) {
        QCoreApplication app(argc, argv);
        FilesToOpen(app);
        return 0;
    }
    // The transport exists before the window; without a HID library it simply never finds the controller.
    LirvUsb();
    TApplication app(argc, argv);
    // Qt's own texts (Yes and No, the file dialogs) in the user's language, as the window's are Russian.
    QTranslator qtTexts;
    if (LoadQtTranslation(qtTexts, QLocale())) QCoreApplication::installTranslator(&qtTexts);
    [[maybe_unused]] const QStringList files = FilesToOpen(app);
#if defined(_WIN32)
    const FilePath startFile = files.isEmpty() ? FilePath() : WindowPath(files.constFirst());
#else
    // The name as the bytes given, as lirvctl takes it: decoded as text, a byte that is not UTF-8
    // would become another name. The parser above has already refused a wrong call.
    const std::vector<std::string> names = NamesOnCommandLine(argc, argv);
    const FilePath startFile = names.empty() ? FilePath() : FilePath(names.front());
#endif
    // Ties the window to its desktop entry and icon, also where the window class is not used (Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.lirv.Configurator"));
    try {
        Form1 = new MainWindow;
        Form1->show();
        if (!startFile.empty()) OpenFileFromDesktop(*Form1, startFile);
        app.exec();
    } catch (...) {
        ShowCurrentException();
    }
    delete Form1;
    Form1 = nullptr;
    return 0;
}
