// The full program, in the commands library that lirvctl loads for every command line but the plain
// export: Qt's command-line parser, the text streams, every command.
#include "cli/Command.h"
#include "cli/CommandSupport.h"

#include <QTextStream>

#include <clocale>
#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#define LIRV_ENTRY extern "C" __declspec(dllexport)
namespace {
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
#else
#define LIRV_ENTRY extern "C" __attribute__((visibility("default")))
#endif

// No QCoreApplication: no command needs its event loop or services, and making one costs more than
// the whole of an export of a configuration.
LIRV_ENTRY int LirvctlMain(int argc, char** argv) {
#if defined(_WIN32)
    (void)argc, (void)argv;
    const QStringList arguments = WideArguments();
#else
    // The C library's locale from the environment, as Qt's application object set it: system error
    // texts in the user's language, and the multibyte conversions hidapi makes of device strings.
    std::setlocale(LC_ALL, "");
    // From argv itself, byte for byte: decoding as UTF-8 would change a file name that is not.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << ArgumentFromBytes(argv[i]);
#endif
    QTextStream out(stdout);
    QTextStream err(stderr);
    CommandIo io{out, err};
    return RunLirvctl(arguments, io);
}
