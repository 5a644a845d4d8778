// libFuzzer target for the loader: any bytes must give a record that keeps every loading rule.
#include "convert/SensorId.h"
#include "file/LoadBack.h"
#include "file/Loadfromfile.h"
#include "file/Savetofile.h"
#include "file/Tegi.h"
#include "model/Limits.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DeviceConfig_t indexed = ProgramStartConfig();
    Parse(data, size, indexed);
    CheckRules(indexed);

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
    const std::vector<uint8_t> file = Savetofile(indexed);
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
