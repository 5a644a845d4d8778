// lirvctl's process: the command line as UTF-8 words, the two standard streams, every command.
#include "cli/Command.h"

#include <clocale>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace {

#if defined(_WIN32)
// The commands write UTF-8; a Windows console shows it as such only with the UTF-8 output code page.
// The console's own page comes back at exit, so the shell that started lirvctl is left as it was.
class Utf8Console {
public:
    Utf8Console() : previous_(GetConsoleOutputCP()) {
        SetConsoleOutputCP(CP_UTF8);
        // The same bytes as on Linux when redirected: no CR added before each line end.
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
        _setmode(_fileno(stdin), _O_BINARY);
    }
    ~Utf8Console() {
        if (previous_ != 0) SetConsoleOutputCP(previous_);
    }

private:
    UINT previous_;
};

// One UTF-16 word as UTF-8; a lone surrogate, which no file name on Windows can hold as UTF-8,
// becomes U+FFFD, so that the name is refused where it is used.
std::string Utf8Word(const wchar_t* word) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, word, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string text(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, word, -1, text.data(), size, nullptr, nullptr);
    text.pop_back(); // the terminating zero
    return text;
}

// The words after the program name in UTF-8, from the UTF-16 command line: argv is in the ANSI code
// page, which cannot hold every name.
std::vector<std::string> Words() {
    std::vector<std::string> words;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return words;
    for (int i = 1; i < count; ++i)
        words.push_back(Utf8Word(wide[i]));
    LocalFree(wide);
    return words;
}
#endif

} // namespace

int main(int argc, char* argv[]) {
#if defined(_WIN32)
    (void)argc, (void)argv;
    const Utf8Console console;
    const std::vector<std::string> words = Words();
#else
    // System error texts in the user's language, and the multibyte conversions hidapi makes of
    // device strings: the two parts of the user's locale that anything here uses. Loading the
    // others would cost more than an export of a configuration.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    // From argv itself, byte for byte: decoding would change a file name that is not UTF-8.
    const std::vector<std::string> words(argv + 1, argv + argc);
#endif
    DescriptorOutput out(1);
    DescriptorOutput err(2);
    CommandIo io{out, err};
    return RunLirvctl(words, io);
}
