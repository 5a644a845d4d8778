// libFuzzer target for lirvctl import: any JSON text. Nothing may crash or hang, and every JSON that
// import accepts writes bytes that load back to the same record and export to JSON that imports again
// to the same record.
#include "cli/JsonImport.h"
#include "cli/RecordJson.h"
#include "file/FileLayout.h"
#include "file/LoadBack.h"
#include "file/Loader.h"
#include "file/Writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what, const EntryInstance* e = nullptr) {
    std::fprintf(stderr, "%s%s%s\n", what, e ? ": " : "", e ? EntryLabel(*e).c_str() : "");
    std::abort();
}

// The place names carry six bytes in the file; their record keeps a zero behind them.
size_t FileFieldBytes(const EntryInstance& e) {
    return e.entry->kind == FieldKind::Name ? e.entry->width : e.entry->size;
}

// The first field in which the two records differ, or nullptr.
const EntryInstance* FirstDifference(const DeviceConfig_t& a, const DeviceConfig_t& b) {
    for (const EntryInstance& e : FileLayout().entries)
        if (std::memcmp(FieldAddress(a, e), FieldAddress(b, e), FileFieldBytes(e)) != 0) return &e;
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    DeviceConfig_t cfg = ProgramStartConfig();
    const ImportOutcome outcome = ImportJson(json, cfg);
    if (!outcome.ok) {
        if (outcome.error.empty()) Fail("refused without a reason");
        return 0;
    }

    const LoadBackResult checked = FileBytesThatLoadBack(cfg);
    // Opened by the searching loader in a program that holds other values everywhere.
    DeviceConfig_t opened;
    std::memset(&opened, 0xA5, sizeof opened);
    const std::vector<uint8_t> file = ConfigFileBytes(cfg);
    ParseBySearch(file.data(), file.size(), opened);
    const EntryInstance* differs = FirstDifference(cfg, opened);
    if (!checked.ok()) {
        if (!differs) Fail("refused a record that loads back", checked.field);
        return 0;
    }
    if (checked.bytes != file || checked.bytes.size() != ConfigFileSize)
        Fail("the checked bytes are not the file");
    if (differs) Fail("an accepted JSON writes a file that does not load back", differs);

    // What export makes of it imports again to the same record, without a note.
    DeviceConfig_t again = ProgramStartConfig();
    const ImportOutcome second = ImportJson(RecordToJson(cfg, true), again);
    if (!second.ok) Fail(("its export does not import: " + second.error).c_str());
    if (!second.notes.empty()) Fail(("its export imports with a change: " + second.notes.front()).c_str());
    if (const EntryInstance* e = FirstDifference(cfg, again)) Fail("its export imports to another record", e);
    return 0;
}
