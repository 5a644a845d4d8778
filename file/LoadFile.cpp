#include "file/LoadFile.h"

namespace {

// Each piece read goes into the locator's own memory and is located while it is in the cache.
class LocatorSink : public PieceSink {
public:
    explicit LocatorSink(PieceLocator& locator) : locator_(locator) {}
    std::span<uint8_t> room() override { return {locator_.room(), PieceLocator::PieceBytes}; }
    void took(size_t n) override { locator_.took(n); }

private:
    PieceLocator& locator_;
};

} // namespace

std::optional<LoadedFile> LocateFile(const FilePath& path, bool repeats, std::string& error) {
    PieceLocator locator(repeats);
    LocatorSink sink(locator);
    error = ReadInputFileInPieces(path, sink);
    if (!error.empty()) return std::nullopt;
    return locator.finish();
}

std::optional<DeviceConfig_t> LoadConfig(const FilePath& path, std::string& error) {
    const auto file = LocateFile(path, false, error);
    if (!file) return std::nullopt;
    DeviceConfig_t cfg = ProgramStartConfig();
    Parse(*file, cfg);
    return cfg;
}
