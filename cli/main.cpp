#include "cli/Command.h"
#include "cli/CommandSupport.h"

#include <QTextStream>

#include <clocale>
#include <cstdio>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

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

// Windows' own command line is UTF-16, split as the C runtime would; argv is in the ANSI code page.
QStringList WideArguments() {
    QStringList arguments;
    int count = 0;
    if (wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments << QString::fromWCharArray(words[i]);
        LocalFree(words);
    }
    return arguments;
}
} // namespace
#endif

// No QCoreApplication: no command needs its event loop or services, and making one costs more than
// the whole of an export of a configuration.
int main(int argc, char* argv[]) {
#if defined(_WIN32)
    const Utf8Console console;
    (void)argc, (void)argv;
    const QStringList arguments = WithoutDebuggerArguments(WideArguments());
#else
    // The C library's locale from the environment, as Qt's application object set it: system error
    // texts in the user's language, and the multibyte conversions hidapi makes of device strings.
    std::setlocale(LC_ALL, "");
    // From argv itself, byte for byte: decoding as UTF-8 would change a file name that is not.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << ArgumentFromBytes(argv[i]);
    arguments = WithoutDebuggerArguments(arguments);
#endif
    QTextStream out(stdout);
    QTextStream err(stderr);
    CommandIo io{out, err};
    return RunLirvctl(arguments, io);
}
