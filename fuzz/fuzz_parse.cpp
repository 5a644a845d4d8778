// libFuzzer target for the loader: any bytes must give a record that keeps every loading rule.
#include "file/FileLayout.h"
#include "file/LoadBack.h"
#include "file/Loader.h"
#include "file/Writer.h"
#include "model/Limits.h"
#include "model/SensorId.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const EntryInstance& e, const char* what, int64_t value) {
    std::fprintf(stderr, "%.4s.%.4s: %s (%lld)\n",
                 FileLayout().sections[static_cast<size_t>(e.sectionIndex)].name.data(), e.tag.data(), what,
                 static_cast<long long>(value));
    std::abort();
}

void CheckRules(const DeviceConfig_t& cfg) {
    for (const EntryInstance& e : FileLayout().entries) {
        const EntryDef& d = *e.entry;
        const int64_t v =
            d.kind == FieldKind::Unsigned || d.kind == FieldKind::Signed ? FieldNumber(cfg, e) : 0;
        switch (d.rule) {
        case LoadRule::TakenIf:
        case LoadRule::FirstByteTakenIf:
        case LoadRule::Clamped:
            if (v < d.lo || v > d.hi) Fail(e, "outside its bounds", v);
            break;
        case LoadRule::ClampedAtMost:
            if (v > d.hi) Fail(e, "above its bound", v);
            break;
        case LoadRule::PidSetPoint: {
            const Limit limit = cfg.BPID.pdso >= Limits::BPID::FirstAnalogSource
                                    ? Limits::BPID::pdusAnalog
                                    : Limits::BPID::pdusTemperature;
            if (!limit.contains(v)) Fail(e, "outside the bounds of its source", v);
            break;
        }
        case LoadRule::PidMinPower:
            if (!Limits::BPID::pdmn.contains(v)) Fail(e, "outside its bounds", v);
            break;
        case LoadRule::FirstByte:
            if (v > 0xFF) Fail(e, "wider than one byte", v);
            break;
        case LoadRule::SensorId: {
            uint64_t rom;
            std::memcpy(&rom, FieldAddress(cfg, e), sizeof rom);
            if (!SensorIdValid(rom)) Fail(e, "invalid identifier", static_cast<int64_t>(rom));
            break;
        }
        case LoadRule::Name: {
            const uint8_t* name = FieldAddress(cfg, e);
            for (int i = 0; i < d.width; ++i)
                if (name[i] < 0x20) Fail(e, "control byte in a name", name[i]);
            if (name[d.width] != 0) Fail(e, "terminator overwritten", name[d.width]);
            break;
        }
        case LoadRule::Copied:
            break;
        }
    }
}

// Every report in order, as text.
struct Recorder : LoadObserver {
    std::string lines;
    void line(const char* what, const void* item, int64_t a = 0, int64_t b = 0) {
        char text[96];
        std::snprintf(text, sizeof text, "%s %p %lld %lld\n", what, item, static_cast<long long>(a),
                      static_cast<long long>(b));
        lines += text;
    }
    void sectionMissing(const SectionInstance& s) override { line("missing", &s); }
    void trailerMissing(const SectionInstance& s) override { line("no trailer", &s); }
    void entryMissing(const EntryInstance& e) override { line("missing", &e); }
    void wrongLength(const EntryInstance& e, size_t length, bool closed) override {
        line("length", &e, static_cast<int64_t>(length), closed);
    }
    void taken(const EntryInstance& e, int64_t v) override { line("taken", &e, v); }
    void notTaken(const EntryInstance& e, int64_t v) override { line("not taken", &e, v); }
    void clamped(const EntryInstance& e, int64_t from, int64_t to) override { line("clamped", &e, from, to); }
    void identifierRejected(const EntryInstance& e, uint64_t v) override {
        line("rejected", &e, static_cast<int64_t>(v));
    }
    void outsideSections(size_t start, size_t length) override {
        line("outside", nullptr, static_cast<int64_t>(start), static_cast<int64_t>(length));
    }
};

bool SameRanges(const std::vector<LocatedRange>& a, const std::vector<LocatedRange>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.start == y.start && x.length == y.length && x.closed == y.closed;
           });
}

// Fed in pieces whose sizes follow from the input's first byte, the loader finds, keeps, reports and
// loads exactly what it does from the whole buffer.
void CheckPieces(const uint8_t* data, size_t size, const DeviceConfig_t& whole) {
    const unsigned pattern = size > 0 ? data[0] : 0;
    for (const bool repeats : {false, true}) {
        PieceLocator locator(repeats);
        for (size_t at = 0, i = 0; at < size; ++i) {
            // 1 byte (3 for a large input, which would cost thousands of pieces), 7 bytes, or sizes
            // that change with every piece
            const size_t n = std::min(size - at, pattern % 3 == 0   ? (size <= 2048 ? size_t{1} : size_t{3})
                                                 : pattern % 3 == 1 ? size_t{7}
                                                                    : 1 + (i * 37 + pattern) % 97);
            std::memcpy(locator.room(), data + at, n);
            locator.took(n);
            at += n;
        }
        const LoadedFile pieces = locator.finish();
        const LocatedFile found = LocateAll(data, size, repeats);
        if (pieces.size != size || !SameRanges(pieces.found.sections, found.sections) ||
            !SameRanges(pieces.found.entries, found.entries) || pieces.found.repeated != found.repeated) {
            std::fprintf(stderr, "located in pieces, ranges differ\n");
            std::abort();
        }
        DeviceConfig_t fromPieces = ProgramStartConfig(), again = ProgramStartConfig();
        Recorder byPieces, byWhole;
        Parse(pieces, fromPieces, &byPieces);
        Parse(data, size, again, &byWhole);
        if (std::memcmp(&fromPieces, &whole, sizeof whole) != 0 || byPieces.lines != byWhole.lines) {
            std::fprintf(stderr, "parsed in pieces, the record or the reports differ\n");
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DeviceConfig_t indexed = ProgramStartConfig();
    Parse(data, size, indexed);
    CheckRules(indexed);
    CheckPieces(data, size, indexed);

    // The indexed search must find exactly what the entry-by-entry search finds.
    DeviceConfig_t searched = ProgramStartConfig();
    ParseBySearch(data, size, searched);
    if (std::memcmp(&indexed, &searched, sizeof indexed) != 0) {
        std::fprintf(stderr, "indexed and searching parses differ\n");
        std::abort();
    }

    // A loaded record is written only when it loads back: the check refuses it otherwise (a value
    // holding a tag, a pdmn left at or above a loaded pdmx of 5) and then nothing is written.
    const LoadBackResult checked = FileBytesThatLoadBack(indexed);
    const std::vector<uint8_t> file = ConfigFileBytes(indexed);
    if (file.size() != ConfigFileSize) std::abort();
    // Copied with memcpy: the comparisons below include the padding.
    DeviceConfig_t again;
    std::memcpy(&again, &indexed, sizeof again);
    Parse(file.data(), file.size(), again);
    const bool loadsBack = std::memcmp(&again, &indexed, sizeof again) == 0;
    if (!checked.ok()) {
        // Refused with reason: a file that loads back into this very record may still fail to carry
        // a network text or ordo, which the loader keeps from before when it does not take them.
        const EntryDef& kept = *checked.changed->entry;
        if (loadsBack && checked.changed->section->name != "BMQT" && kept.tag != "ordo") {
            std::fprintf(stderr, "refused a record that loads back: %s\n",
                         EntryLabel(*checked.field).c_str());
            std::abort();
        }
        return 0;
    }
    if (checked.bytes != file || !loadsBack) {
        std::fprintf(stderr, "a written record does not load back\n");
        std::abort();
    }
    return 0;
}
