#include "cli/Command.h"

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
    return RunLirvctl(QCoreApplication::arguments(), io);
}
