// lirvctl's process: `export` of a file without Qt; every other command line goes to the full program
// in the commands library, loaded only then, so that QtCore and its libraries are loaded only then.
#include "cli/FastExport.h"

#include <cstdio>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

using FullProgram = int (*)(int argc, char** argv);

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
    }
    ~Utf8Console() {
        if (previous_ != 0) SetConsoleOutputCP(previous_);
    }

private:
    UINT previous_;
};

// The words after the program name in UTF-8, from the UTF-16 command line; none when a word is not
// well-formed UTF-16 (the full program has its own way with such a name).
std::vector<std::string> Utf8Words() {
    std::vector<std::string> words;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return words;
    for (int i = 1; i < count; ++i) {
        const int size =
            WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide[i], -1, nullptr, 0, nullptr, nullptr);
        if (size <= 0) {
            words.clear();
            break;
        }
        std::string word(static_cast<size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide[i], -1, word.data(), size, nullptr, nullptr);
        word.pop_back(); // the terminating zero
        words.push_back(std::move(word));
    }
    LocalFree(wide);
    return words;
}

// The commands library lies beside the program.
FullProgram LoadFullProgram() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return nullptr;
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    path.resize(path.find_last_of(L"\\/") + 1);
    path += L"lirvctl-commands.dll";
    const HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library) {
        std::fprintf(stderr, "lirvctl: cannot load lirvctl-commands.dll (error %lu)\n", GetLastError());
        return nullptr;
    }
    return reinterpret_cast<FullProgram>(reinterpret_cast<void*>(GetProcAddress(library, "LirvctlMain")));
}
#else
// Beside the program in a build, in the package's library folder when installed.
FullProgram LoadFullProgram() {
    std::string folder(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", folder.data(), folder.size());
    // Without its own path the program looks nowhere else: a bare or relative name would let the
    // search path or the working folder choose the library.
    if (length <= 0 || static_cast<size_t>(length) >= folder.size()) {
        std::fprintf(stderr, "lirvctl: cannot find its own path, so not its commands library\n");
        return nullptr;
    }
    folder.resize(static_cast<size_t>(length));
    folder.resize(folder.rfind('/') + 1);
    void* library = nullptr;
    for (const std::string& place : {folder, folder + LIRV_COMMANDS_DIR "/"}) {
        library = dlopen((place + "liblirvctl-commands.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library) break;
    }
    if (!library) {
        std::fprintf(stderr, "lirvctl: %s\n", dlerror());
        return nullptr;
    }
    return reinterpret_cast<FullProgram>(dlsym(library, "LirvctlMain"));
}
#endif

} // namespace

int main(int argc, char* argv[]) {
#if defined(_WIN32)
    const Utf8Console console;
    const std::vector<std::string> words = Utf8Words();
#else
    const std::vector<std::string> words(argv + 1, argv + argc);
#endif
    if (const auto exit = ExportWithoutQt(words)) return *exit;
    const FullProgram full = LoadFullProgram();
    return full ? full(argc, argv) : 1;
}
