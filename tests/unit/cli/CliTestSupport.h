// Runs lirvctl in-process with its output captured, and the small file helpers the command tests use.
#pragma once

#include "cli/Command.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Runs a command inside the test process, with its two output streams collected as strings, and
// gives tests what they need around such a run. A test typically makes a temporary folder, writes
// input files into it, passes their names as arguments and then checks the exit code, the texts
// and the files left behind. File names travel as strings in the command line's encoding and
// become filesystem paths only inside the helpers. The folder and the environment setting are
// undone by destructors, so they must outlive the run that relies on them.
struct Outcome {
    int exit;
    std::string out;
    std::string err;
};

inline Outcome RunInProcess(const std::vector<std::string>& arguments) {
    StringOutput out, err;
    CommandIo io{out, err};
    const int exit = RunLirvctl(arguments, io);
    return {exit, out.text(), err.text()};
}

inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}
inline bool Contains(std::string_view text, char c) {
    return text.find(c) != std::string_view::npos;
}
// A text shorter than the start needs no length check, since substr clamps the count.
inline bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}
inline bool EndsWith(std::string_view text, std::string_view end) {
    // The size check must come first: with a longer end the subtraction would wrap around and
    // substr would throw.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}
// 1 when `text` is exactly one line ending in a newline, else 0.
inline int OneLine(std::string_view text) {
    // "a\n" gives 1, while "a", "a\n\n" and "a\nb\n" give 0.
    return std::count(text.begin(), text.end(), '\n') == 1 && EndsWith(text, "\n") ? 1 : 0;
}

inline std::string TextOf(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A file name as lirvctl takes it (UTF-8 on Windows, the system's bytes elsewhere) and back.
inline std::filesystem::path PathOf(const std::string& name) {
#if defined(_WIN32)
    // A path built from plain chars would be read in the system code page, so the bytes are passed
    // as char8_t.
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
#else
    return std::filesystem::path(name);
#endif
}
inline std::string NameOf(const std::filesystem::path& path) {
#if defined(_WIN32)
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

// A fresh folder of its own, removed with everything in it.
class TestFolder {
public:
    TestFolder() {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path candidate =
                std::filesystem::temp_directory_path() / ("lirvctl-test-" + std::to_string(random()));
            std::error_code error;
            // create_directory returns false without an error when the folder already exists, so
            // only a newly made one is adopted and a taken name leads to another try.
            if (std::filesystem::create_directory(candidate, error)) path_ = candidate;
        }
    }
    ~TestFolder() {
        std::error_code error;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, error);
    }
    // A copy would remove the same folder a second time, perhaps while the other is still in use.
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // The folder's name, and a name in it, as lirvctl takes them on its command line.
    std::string path() const { return NameOf(path_); }
    std::string filePath(const std::string& name) const { return NameOf(path_ / PathOf(name)); }

    // The names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            found.push_back(NameOf(entry.path().filename()));
        // Directory iteration has no defined order, so sorting makes comparisons repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    std::filesystem::path path_;
};

inline bool WriteFileBytes(const std::string& path, std::string_view bytes) {
    // Binary mode keeps Windows from turning "\n" into "\r\n".
    std::ofstream file(PathOf(path), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

inline std::optional<std::string> ReadFileBytes(const std::string& path) {
    std::ifstream file(PathOf(path), std::ios::binary);
    // A file that can't be opened gives nullopt; an empty one gives an empty string.
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

inline bool FileExists(const std::string& path) {
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(PathOf(path), error));
}

inline std::string Join(const std::vector<std::string>& words, char between = ' ') {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i)
        text += (i ? std::string(1, between) : std::string()) + words[i];
    return text;
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // The old value is copied before Set, which may invalidate the pointer from getenv. An
        // unset variable leaves previous_ empty, and the destructor then removes the variable.
        if (const char* old = std::getenv(name)) previous_ = old;
        Set(value);
    }
    ~ScopedEnvironment() { Set(previous_ ? previous_->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Set(const char* value) {
#if defined(_WIN32)
        // An empty value removes the variable on Windows, so null and "" act alike here; elsewhere
        // "" leaves it set but empty.
        _putenv_s(name_.c_str(), value ? value : "");
#else
        if (value)
            ::setenv(name_.c_str(), value, 1);
        else
            ::unsetenv(name_.c_str());
#endif
    }
    std::string name_;
    std::optional<std::string> previous_;
};
