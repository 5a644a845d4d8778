#include "file/Loadfromfile.h"

#include "convert/SensorId.h"
#include "model/Limits.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Every tag ends in "]" with "[" five bytes before it (opening) or "[/" six before it (closing), and
// the four name bytes just before the "]" in both cases. Calls on(p) for each such p in [from, to],
// in ascending order, until on returns false. A 64 MiB buffer costs about one pass of a byte search.
// With `lead` >= 0 only names that begin with that byte are reported; once *closingsOnly turns
// true (the caller needs no more opening tags), only closing tags; opening tags of the name
// *skipOpening (a name key, 0 for none) are left out, so a run of one tag costs no calls.
struct ScanFilter {
    int lead = -1;
    const bool* closingsOnly = nullptr;
    const uint32_t* skipOpening = nullptr;
};

template <class F> void ScanTagEnds(const uint8_t* b, size_t L, size_t from, size_t to, F&& on, ScanFilter filter = {}) {
    from = std::max<size_t>(from, 5);
    if (L == 0) return;
    to = std::min(to, L - 1);
    size_t p = from;
    const int lead = filter.lead;
    const bool never = false;
    const uint32_t none = 0;
    const bool& closingsOnly = filter.closingsOnly ? *filter.closingsOnly : never;
    const uint32_t& skip = filter.skipOpening ? *filter.skipOpening : none;
    auto isEnd = [b, lead, &closingsOnly, &skip](size_t q) {
        if (b[q] != ']' || (lead >= 0 && b[q - 4] != lead)) return false;
        if (q >= 6 && b[q - 6] == '[' && b[q - 5] == '/') return true;
        return !closingsOnly && b[q - 5] == '[' && (skip == 0 || std::memcmp(b + q - 4, &skip, 4) != 0);
    };
    for (; p <= to && p < 6; ++p)
        if (isEnd(p) && !on(p)) return;
#if defined(__SSE2__)
    const __m128i close = _mm_set1_epi8(']');
    const __m128i open = _mm_set1_epi8('[');
    const __m128i slash = _mm_set1_epi8('/');
    for (; p + 15 <= to; p += 16) {
        const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + p));
        const __m128i x5 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + p - 5));
        const __m128i x6 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + p - 6));
        __m128i opening = closingsOnly ? _mm_setzero_si128() : _mm_cmpeq_epi8(x5, open);
        if (skip != 0 && !closingsOnly) {
            __m128i same = _mm_set1_epi8(-1);
            for (int i = 0; i < 4; ++i) {
                const __m128i name = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + p - 4 + i));
                const auto c = static_cast<char>((skip >> (8 * i)) & 0xFF);
                same = _mm_and_si128(same, _mm_cmpeq_epi8(name, _mm_set1_epi8(c)));
            }
            opening = _mm_andnot_si128(same, opening);
        }
        const __m128i closing = _mm_and_si128(_mm_cmpeq_epi8(x6, open), _mm_cmpeq_epi8(x5, slash));
        __m128i hit = _mm_and_si128(_mm_cmpeq_epi8(x0, close), _mm_or_si128(opening, closing));
        if (lead >= 0) {
            const __m128i x4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + p - 4));
            hit = _mm_and_si128(hit, _mm_cmpeq_epi8(x4, _mm_set1_epi8(static_cast<char>(lead))));
        }
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        while (mask != 0) {
            const unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
            if (!on(p + bit)) return;
            mask &= mask - 1;
        }
    }
#endif
    for (; p <= to; ++p)
        if (isEnd(p) && !on(p)) return;
}

uint32_t NameKey(const uint8_t* bytes) {
    uint32_t key;
    std::memcpy(&key, bytes, 4);
    return key;
}

uint32_t NameKey(std::string_view name) { return NameKey(reinterpret_cast<const uint8_t*>(name.data())); }

// Signed, so that a buffer shorter than 7 bytes gives a negative bound and nothing is found.
int64_t LastStart(size_t L, size_t a, size_t b) {
    return std::min(static_cast<int64_t>(a) + static_cast<int64_t>(b), static_cast<int64_t>(L) - 7);
}

// The known names (22 section names, the distinct field tags) and who carries each.
class NameTable {
public:
    static const NameTable& Get() {
        static const NameTable table;
        return table;
    }

    // The slot of a known name, or -1 (no name is four zero bytes).
    int find(uint32_t key) const {
        if (key == 0) return -1;
        for (uint32_t h = Hash(key);; h = (h + 1) & (Slots - 1)) {
            if (keys_[h] == key) return static_cast<int>(h);
            if (keys_[h] == 0) return -1;
        }
    }
    int section(int slot) const { return section_[static_cast<size_t>(slot)]; }
    // The first byte all section names share, or -1.
    int sectionLead() const { return sectionLead_; }
    const std::vector<int>& entries(int slot) const { return entries_[static_cast<size_t>(slot)]; }

private:
    static constexpr uint32_t Slots = 512;
    static uint32_t Hash(uint32_t key) { return (key * 0x9E3779B1u) >> 23; }

    NameTable() {
        section_.fill(-1);
        const Layout& layout = FileLayout();
        for (size_t i = 0; i < layout.sections.size(); ++i) {
            section_[insert(NameKey(TagText(layout.sections[i].name)))] = static_cast<int>(i);
            const auto lead = static_cast<unsigned char>(layout.sections[i].name[0]);
            sectionLead_ = i == 0 || sectionLead_ == lead ? lead : -1;
        }
        for (size_t i = 0; i < layout.entries.size(); ++i)
            entries_[insert(NameKey(TagText(layout.entries[i].tag)))].push_back(static_cast<int>(i));
    }

    size_t insert(uint32_t key) {
        uint32_t h = Hash(key);
        while (keys_[h] != 0 && keys_[h] != key) h = (h + 1) & (Slots - 1);
        keys_[h] = key;
        return h;
    }

    std::array<uint32_t, Slots> keys_{};
    int sectionLead_ = -1;
    std::array<int, Slots> section_{};
    std::array<std::vector<int>, Slots> entries_{};
};

// Runs of one tag, the costly inputs, skip the hashing.
class CachedNames {
public:
    explicit CachedNames(const NameTable& table) : table_(table) {}
    int find(uint32_t key) {
        if (key != key_) key_ = key, slot_ = table_.find(key);
        return slot_;
    }
    const NameTable& table() const { return table_; }

private:
    const NameTable& table_;
    uint32_t key_ = 0;
    int slot_ = -1;
};

// The located range of every section and entry of the layout, each exactly as LocateEntry would
// give it, from two scans: the sections over the whole buffer, then the entries over the sections.
struct LocatedFile {
    std::vector<LocatedRange> sections;
    std::vector<LocatedRange> entries;
};

enum class Search : uint8_t { Opening, Closing, Done };

LocatedFile LocateAll(const uint8_t* b, size_t L) {
    const Layout& layout = FileLayout();
    CachedNames names(NameTable::Get());
    LocatedFile found;
    found.sections.resize(layout.sections.size());
    found.entries.resize(layout.entries.size());
    const int64_t fileLast = LastStart(L, 0, L);
    if (fileLast < 0) return found;

    std::vector<Search> sectionState(layout.sections.size(), Search::Opening);
    size_t pending = layout.sections.size();
    uint32_t skipOpening = 0;
    ScanTagEnds(b, L, 0, static_cast<size_t>(fileLast) + 6, [&](size_t p) {
        const uint32_t key = NameKey(b + p - 4);
        const int slot = names.find(key);
        if (slot < 0 || names.table().section(slot) < 0) return true;
        const auto i = static_cast<size_t>(names.table().section(slot));
        LocatedRange& r = found.sections[i];
        if (b[p - 5] != '/') {
            const size_t j = p - 5;
            if (sectionState[i] == Search::Opening && static_cast<int64_t>(j) <= fileLast) {
                r.start = j + 6;
                sectionState[i] = Search::Closing;
            } else if (sectionState[i] != Search::Opening) {
                skipOpening = key; // this section has its opening tag: no later one counts
            }
        } else {
            const size_t k = p - 6;
            if (sectionState[i] == Search::Closing && k >= r.start && static_cast<int64_t>(k) <= fileLast) {
                r.length = k - r.start;
                r.closed = true;
                sectionState[i] = Search::Done;
                --pending;
            }
        }
        return pending != 0;
    }, ScanFilter{names.table().sectionLead(), nullptr, &skipOpening});

    // Each entry is looked for in its section's range only.
    std::vector<int64_t> sectionLast(layout.sections.size(), -1);
    size_t from = L;
    int64_t to = -1;
    for (size_t i = 0; i < layout.sections.size(); ++i) {
        const LocatedRange& r = found.sections[i];
        if (r.start == 0) continue;
        sectionLast[i] = LastStart(L, r.start, r.length);
        if (sectionLast[i] < static_cast<int64_t>(r.start)) continue;
        from = std::min(from, r.start);
        to = std::max(to, sectionLast[i]);
    }
    if (to < 0) return found;

    std::vector<Search> entryState(layout.entries.size(), Search::Done);
    pending = 0;
    size_t opening = 0;
    for (size_t e = 0; e < layout.entries.size(); ++e) {
        const auto s = static_cast<size_t>(layout.entries[e].sectionIndex);
        if (found.sections[s].start != 0 && sectionLast[s] >= static_cast<int64_t>(found.sections[s].start)) {
            entryState[e] = Search::Opening;
            ++pending;
            ++opening;
        }
    }
    bool closingsOnly = false;
    skipOpening = 0;
    ScanTagEnds(b, L, from + 5, static_cast<size_t>(to) + 6, [&](size_t p) {
        const uint32_t key = NameKey(b + p - 4);
        const int slot = names.find(key);
        if (slot < 0) return true;
        const bool closing = b[p - 5] == '/';
        const size_t pos = closing ? p - 6 : p - 5;
        bool wanted = false; // whether any entry of this tag may still take an opening tag
        for (const int e : names.table().entries(slot)) {
            const auto ei = static_cast<size_t>(e);
            const auto s = static_cast<size_t>(layout.entries[ei].sectionIndex);
            const int64_t last = sectionLast[s];
            LocatedRange& r = found.entries[ei];
            if (!closing && entryState[ei] == Search::Opening && pos >= found.sections[s].start &&
                static_cast<int64_t>(pos) <= last) {
                r.start = pos + 6;
                entryState[ei] = Search::Closing;
                closingsOnly = --opening == 0;
            } else if (!closing && entryState[ei] == Search::Opening) {
                wanted = true;
            } else if (closing && entryState[ei] == Search::Closing && pos >= r.start &&
                       static_cast<int64_t>(pos) <= last) {
                r.length = pos - r.start;
                r.closed = true;
                entryState[ei] = Search::Done;
                --pending;
            }
        }
        if (!closing && !wanted) skipOpening = key;
        return pending != 0;
    }, ScanFilter{-1, &closingsOnly, &skipOpening});
    return found;
}

// A section covers its opening tag through its trailer and the CR bytes written after it; without a
// trailer only its opening tag.
void ReportOutside(const uint8_t* b, size_t L, const std::vector<LocatedRange>& sections, LoadObserver& observer) {
    std::vector<std::pair<size_t, size_t>> covered;
    for (const LocatedRange& r : sections) {
        if (r.start == 0) continue;
        size_t end = r.start;
        if (r.closed) {
            end = r.start + r.length + 7;
            for (int cr = 0; cr < 2 && end < L && b[end] == 0x0D; ++cr) ++end;
        }
        covered.emplace_back(r.start - 6, end);
    }
    std::sort(covered.begin(), covered.end());
    size_t pos = 0;
    for (const auto& [start, end] : covered) {
        if (start > pos) observer.outsideSections(pos, start - pos);
        pos = std::max(pos, end);
    }
    if (pos < L) observer.outsideSections(pos, L - pos);
}

void ReadSections(const uint8_t* b, const LocatedFile& found, DeviceConfig_t& cfg, LoadObserver* observer) {
    const Layout& layout = FileLayout();
    for (size_t i = 0; i < layout.sections.size(); ++i) {
        const SectionInstance& section = layout.sections[i];
        const LocatedRange& r = found.sections[i];
        if (r.start == 0) {
            if (observer) observer->sectionMissing(section);
            continue;
        }
        if (observer && !r.closed) observer->trailerMissing(section);
        for (const int e : section.readingOrder) {
            const EntryInstance& entry = layout.entries[static_cast<size_t>(e)];
            const LocatedRange& v = found.entries[static_cast<size_t>(e)];
            if (v.start == 0) {
                if (observer) observer->entryMissing(entry);
                continue;
            }
            if (v.length != entry.entry->width) {
                if (observer) observer->wrongLength(entry, v.length, v.closed);
                continue;
            }
            ApplyEntryRule(entry, b + v.start, v.length, cfg, observer);
        }
    }
}

uint64_t Unsigned(const uint8_t* value, size_t width) {
    uint64_t v = 0;
    for (size_t i = width; i-- > 0;) v = (v << 8) | value[i];
    return v;
}

int64_t ValueOf(const EntryDef& d, const uint8_t* value) {
    const uint64_t u = Unsigned(value, d.width);
    if (d.kind != FieldKind::Signed) return static_cast<int64_t>(u);
    const uint64_t sign = uint64_t{1} << (8 * d.width - 1);
    return static_cast<int64_t>((u ^ sign) - sign);
}

} // namespace

LocatedRange LocateEntry(const uint8_t* buffer, size_t L, std::string_view name, size_t a, size_t b) {
    LocatedRange result;
    const int64_t last = LastStart(L, a, b);
    if (name.size() != 4 || last < static_cast<int64_t>(a)) return result;
    const uint32_t key = NameKey(name);
    const auto lastStart = static_cast<size_t>(last);
    bool opened = false;
    ScanTagEnds(buffer, L, a + 5, lastStart + 6, [&](size_t p) {
        if (NameKey(buffer + p - 4) != key) return true;
        if (!opened) {
            if (buffer[p - 5] == '/' || p - 5 < a || p - 5 > lastStart) return true;
            result.start = p + 1;
            opened = true;
            return true;
        }
        if (buffer[p - 5] != '/' || p - 6 < result.start || p - 6 > lastStart) return true;
        result.length = p - 6 - result.start;
        result.closed = true;
        return false;
    });
    return result;
}

bool ApplyEntryRule(const EntryInstance& entry, const uint8_t* value, size_t length, DeviceConfig_t& cfg,
                    LoadObserver* observer) {
    const EntryDef& d = *entry.entry;
    if (length != d.width) {
        if (observer) observer->wrongLength(entry, length, true);
        return false;
    }
    uint8_t* field = FieldAddress(cfg, entry);
    const int64_t v = d.kind == FieldKind::Unsigned || d.kind == FieldKind::Signed ? ValueOf(d, value) : 0;

    auto take = [&](int64_t stored) {
        SetFieldNumber(cfg, entry, stored);
        if (observer) observer->taken(entry, stored);
        return true;
    };
    auto takeIf = [&](int64_t candidate) {
        if (candidate >= d.lo && candidate <= d.hi) return take(candidate);
        if (observer) observer->notTaken(entry, candidate);
        return false;
    };
    auto clampInto = [&](int64_t lo, int64_t hi) {
        const int64_t c = std::clamp(v, lo, hi);
        if (observer && c != v) observer->clamped(entry, v, c);
        SetFieldNumber(cfg, entry, c);
        if (observer) observer->taken(entry, c);
        return true;
    };

    switch (d.rule) {
    case LoadRule::Copied:
        if (d.kind == FieldKind::Text || d.kind == FieldKind::Name) {
            std::memcpy(field, value, d.width);
            if (observer) observer->taken(entry, 0);
            return true;
        }
        return take(v);
    case LoadRule::Name:
        std::memcpy(field, value, d.width);
        // The other names are clean already (defaults or cleaned on their own load), so cleaning this
        // one is the same as cleaning all four after the last.
        for (size_t i = 0; i < d.width; ++i)
            if (field[i] <= Limits::BTCH::NameMinByte) field[i] = ' ';
        if (observer) observer->taken(entry, 0);
        return true;
    case LoadRule::TakenIf:
        return takeIf(v);
    case LoadRule::Clamped:
        return clampInto(d.lo, d.hi);
    case LoadRule::ClampedAtMost:
        return clampInto(INT64_MIN, d.hi);
    case LoadRule::FirstByteTakenIf:
        return takeIf(value[0]);
    case LoadRule::FirstByte:
        return take(value[0]);
    case LoadRule::SensorId:
        if (!SensorIdValid(value)) {
            if (observer) observer->identifierRejected(entry, Unsigned(value, 8));
            return false;
        }
        std::memcpy(field, value, 8);
        if (observer) observer->taken(entry, static_cast<int64_t>(Unsigned(value, 8)));
        return true;
    case LoadRule::PidSetPoint:
        if (cfg.BPID.pdso >= Limits::BPID::FirstAnalogSource) return clampInto(INT64_MIN, Limits::BPID::pdusAnalog.max);
        return clampInto(Limits::BPID::pdusTemperature.min, Limits::BPID::pdusTemperature.max);
    case LoadRule::PidMinPower: {
        int64_t c = std::clamp<int64_t>(v, d.lo, d.hi);
        const int64_t pdmx = cfg.BPID.pdmx;
        if (c >= pdmx) c = pdmx - 1;
        if (c < Limits::BPID::pdmn.min) {
            c = Limits::BPID::pdmn.min;
            cfg.BPID.pdmx = static_cast<uint8_t>(Limits::BPID::pdmn.min + 1);
            if (observer && pdmx != cfg.BPID.pdmx) {
                const SectionInstance& section = FileLayout().sections[static_cast<size_t>(entry.sectionIndex)];
                if (const EntryInstance* max = FindEntry(section, "pdmx")) observer->clamped(*max, pdmx, cfg.BPID.pdmx);
            }
        }
        if (observer && c != v) observer->clamped(entry, v, c);
        return take(c);
    }
    }
    return false;
}

void Parse(const uint8_t* buffer, size_t L, DeviceConfig_t& cfg, LoadObserver* observer) {
    SetDefaults(cfg);
    const LocatedFile found = LocateAll(buffer, L);
    if (observer) ReportOutside(buffer, L, found.sections, *observer);
    ReadSections(buffer, found, cfg, observer);
}

void ParseBySearch(const uint8_t* buffer, size_t L, DeviceConfig_t& cfg, LoadObserver* observer) {
    SetDefaults(cfg);
    const Layout& layout = FileLayout();
    LocatedFile found;
    for (const SectionInstance& s : layout.sections) found.sections.push_back(LocateEntry(buffer, L, TagText(s.name), 0, L));
    for (const EntryInstance& e : layout.entries) {
        const LocatedRange& r = found.sections[static_cast<size_t>(e.sectionIndex)];
        found.entries.push_back(r.start == 0 ? LocatedRange{} : LocateEntry(buffer, L, TagText(e.tag), r.start, r.length));
    }
    if (observer) ReportOutside(buffer, L, found.sections, *observer);
    ReadSections(buffer, found, cfg, observer);
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return std::nullopt; // opens, but reads as empty
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    try {
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) return std::nullopt;
        return bytes;
    } catch (const std::exception&) { // the stream buffer throws on a read error
        return std::nullopt;
    }
}
