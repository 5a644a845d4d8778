#include "cli/FastExport.h"

#include "cli/RecordJson.h"
#include "file/LoadFile.h"

#include <cstdio>

namespace {

// What the full program's text stream would write: it takes the JSON as UTF-8 text, so bytes that are
// not well-formed UTF-8 would come out changed. Then it is the full program's to print.
bool WellFormedUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

} // namespace

std::optional<int> ExportWithoutQt(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2 || arguments.size() > 3 || arguments[0] != "export") return std::nullopt;
    const std::string* file = nullptr;
    bool withSecrets = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--with-secrets" && !withSecrets)
            withSecrets = true;
        else if (!a.empty() && a[0] != '-' && !file)
            file = &a;
        else
            return std::nullopt; // an option the full parser knows better, or a second file
    }
    if (!file) return std::nullopt;

    // A file that cannot be read is reported by the full program, in its words.
    std::string error;
    const auto cfg = LoadConfig(FilePath(*file), error);
    if (!cfg) return std::nullopt;
    const std::string json = RecordToJson(*cfg, withSecrets);
    if (!WellFormedUtf8(json)) return std::nullopt;
    // As the full program does: a failed write does not change the exit status.
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fflush(stdout);
    return 0;
}
