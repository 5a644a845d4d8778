#include "cli/Command.h"
#include "cli/CommandSupport.h"

#include <QCoreApplication>

#include <cstdio>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {
// The commands write UTF-8; a Windows console shows it as such only with the UTF-8 output code page.
// The console's own page comes back at exit, so the shell that started lirvctl is left as it was.
class Utf8Console {
public:
    Utf8Console() : previous_(GetConsoleOutputCP()) {
        SetConsoleOutputCP(CP_UTF8);
        // The same bytes as on Linux when redirected: no CR added before each line end.
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
    }
    ~Utf8Console() {
        if (previous_ != 0) SetConsoleOutputCP(previous_);
    }

private:
    UINT previous_;
};
} // namespace
#endif

int main(int argc, char* argv[]) {
#if defined(_WIN32)
    const Utf8Console console;
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lirvctl"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    CommandIo io{out, err};
#if defined(_WIN32)
    // Windows' own command line is UTF-16, which arguments() gives; argv is in the ANSI code page.
    const QStringList arguments = QCoreApplication::arguments();
#else
    // From argv itself: arguments() decodes them as UTF-8 and would change a file name that is not.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << ArgumentFromBytes(argv[i]);
#endif
    return RunLirvctl(arguments, io);
}
