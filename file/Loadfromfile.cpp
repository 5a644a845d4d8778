#include "file/Loadfromfile.h"

#include "convert/SensorId.h"
#include "model/Limits.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

// Which tag ends a scan reports. Every tag ends in "]" with "[" five bytes before it (opening) or "[/"
// six before it (closing), and the four name bytes just before the "]" in both cases. With openLead
// (closeLead) >= 0 only opening (closing) tags of names that begin with that byte; without openings
// only closing tags; opening tags of the name skip (a name key, 0 for none) are left out, so a run of
// one tag costs no calls. A callback may change the filter; a change of skip must only leave out
// tags that can no longer count, since the rest of a block already searched keeps the old one.
struct ScanFilter {
    int openLead = -1;
    int closeLead = -1;
    bool openings = true;
    uint32_t skip = 0;
    // Whether this filter lets through a tag that `before` left out (skip aside).
    bool widens(const ScanFilter& before) const {
        return (before.openLead >= 0 && openLead != before.openLead) ||
               (before.closeLead >= 0 && closeLead != before.closeLead) || (!before.openings && openings);
    }
};

enum class Openings : uint8_t { All, Skip, None };

uint32_t NameKey(const uint8_t* bytes) {
    uint32_t key;
    std::memcpy(&key, bytes, 4);
    return key;
}

uint32_t NameKey(std::string_view name) {
    return NameKey(reinterpret_cast<const uint8_t*>(name.data()));
}

bool IsTagEnd(const uint8_t* b, size_t q, const ScanFilter& f) {
    if (b[q] != ']') return false;
    if (q >= 6 && b[q - 6] == '[' && b[q - 5] == '/') return f.closeLead < 0 || b[q - 4] == f.closeLead;
    return f.openings && b[q - 5] == '[' && (f.openLead < 0 || b[q - 4] == f.openLead) &&
           (f.skip == 0 || NameKey(b + q - 4) != f.skip);
}

// A block finder searches blocks of its width from p (at least 6) while a whole block lies below end;
// it returns the first block with a tag end and sets mask to its positions, or returns where it
// stopped with mask 0.
using BlockFinder = size_t (*)(const uint8_t* b, size_t p, size_t end, const ScanFilter& f, uint32_t& mask);

#if defined(__SSE2__)
template <Openings Mode, bool OpenLead, bool CloseLead>
size_t FindBlock16(const uint8_t* b, size_t p, size_t end, const ScanFilter& f, uint32_t& mask) {
    const auto at = [b](size_t q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + q)); };
    const auto byte = [](uint32_t v) { return _mm_set1_epi8(static_cast<char>(v & 0xFF)); };
    const __m128i close = byte(']'), open = byte('['), slash = byte('/'),
                  openLead = byte(static_cast<uint32_t>(f.openLead));
    const __m128i closeLead = byte(static_cast<uint32_t>(f.closeLead));
    const __m128i k0 = byte(f.skip), k1 = byte(f.skip >> 8), k2 = byte(f.skip >> 16), k3 = byte(f.skip >> 24);
    for (; p + 16 <= end; p += 16) {
        const __m128i x5 = at(p - 5);
        __m128i tag = _mm_and_si128(_mm_cmpeq_epi8(at(p - 6), open), _mm_cmpeq_epi8(x5, slash));
        if constexpr (CloseLead) tag = _mm_and_si128(tag, _mm_cmpeq_epi8(at(p - 4), closeLead));
        if constexpr (Mode != Openings::None) {
            __m128i opening = _mm_cmpeq_epi8(x5, open);
            if constexpr (Mode == Openings::Skip) {
                const __m128i same = _mm_and_si128(
                    _mm_and_si128(_mm_cmpeq_epi8(at(p - 4), k0), _mm_cmpeq_epi8(at(p - 3), k1)),
                    _mm_and_si128(_mm_cmpeq_epi8(at(p - 2), k2), _mm_cmpeq_epi8(at(p - 1), k3)));
                opening = _mm_andnot_si128(same, opening);
            }
            if constexpr (OpenLead) opening = _mm_and_si128(opening, _mm_cmpeq_epi8(at(p - 4), openLead));
            tag = _mm_or_si128(tag, opening);
        }
        __m128i hit = _mm_and_si128(tag, _mm_cmpeq_epi8(at(p), close));
        if (const auto m = static_cast<uint32_t>(_mm_movemask_epi8(hit))) {
            mask = m;
            return p;
        }
    }
    mask = 0;
    return p;
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LIRV_HAVE_AVX2_FINDER 1
__attribute__((target("avx2"))) inline __m256i Load32(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
__attribute__((target("avx2"))) inline __m256i Byte32(uint32_t v) {
    return _mm256_set1_epi8(static_cast<char>(v & 0xFF));
}

template <Openings Mode, bool OpenLead, bool CloseLead>
__attribute__((target("avx2"))) size_t FindBlock32(const uint8_t* b, size_t p, size_t end,
                                                   const ScanFilter& f, uint32_t& mask) {
    const __m256i close = Byte32(']'), open = Byte32('['), slash = Byte32('/'),
                  openLead = Byte32(static_cast<uint32_t>(f.openLead));
    const __m256i closeLead = Byte32(static_cast<uint32_t>(f.closeLead));
    const __m256i k0 = Byte32(f.skip), k1 = Byte32(f.skip >> 8), k2 = Byte32(f.skip >> 16),
                  k3 = Byte32(f.skip >> 24);
    for (; p + 32 <= end; p += 32) {
        const __m256i x5 = Load32(b + p - 5);
        __m256i tag =
            _mm256_and_si256(_mm256_cmpeq_epi8(Load32(b + p - 6), open), _mm256_cmpeq_epi8(x5, slash));
        if constexpr (CloseLead) tag = _mm256_and_si256(tag, _mm256_cmpeq_epi8(Load32(b + p - 4), closeLead));
        if constexpr (Mode != Openings::None) {
            __m256i opening = _mm256_cmpeq_epi8(x5, open);
            if constexpr (Mode == Openings::Skip) {
                const __m256i same =
                    _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi8(Load32(b + p - 4), k0),
                                                      _mm256_cmpeq_epi8(Load32(b + p - 3), k1)),
                                     _mm256_and_si256(_mm256_cmpeq_epi8(Load32(b + p - 2), k2),
                                                      _mm256_cmpeq_epi8(Load32(b + p - 1), k3)));
                opening = _mm256_andnot_si256(same, opening);
            }
            if constexpr (OpenLead)
                opening = _mm256_and_si256(opening, _mm256_cmpeq_epi8(Load32(b + p - 4), openLead));
            tag = _mm256_or_si256(tag, opening);
        }
        __m256i hit = _mm256_and_si256(tag, _mm256_cmpeq_epi8(Load32(b + p), close));
        if (const auto m = static_cast<uint32_t>(_mm256_movemask_epi8(hit))) {
            mask = m;
            return p;
        }
    }
    mask = 0;
    return p;
}
#endif

struct Finder {
    BlockFinder find = nullptr;
    size_t width = 0;
};

// Finders by filter: opening mode, then whether openings and closings are filtered by their lead.
constexpr size_t FinderIndex(const ScanFilter& f) {
    const Openings mode = !f.openings ? Openings::None : f.skip != 0 ? Openings::Skip : Openings::All;
    return static_cast<size_t>(mode) * 4 + (f.openLead >= 0 ? 2 : 0) + (f.closeLead >= 0 ? 1 : 0);
}

#if defined(__SSE2__)
template <size_t... I>
constexpr std::array<BlockFinder, sizeof...(I)> NarrowFinders(std::index_sequence<I...>) {
    return {&FindBlock16<static_cast<Openings>(I / 4), (I / 2) % 2 != 0, I % 2 != 0>...};
}
#endif
#if defined(LIRV_HAVE_AVX2_FINDER)
template <size_t... I>
constexpr std::array<BlockFinder, sizeof...(I)> WideFinders(std::index_sequence<I...>) {
    return {&FindBlock32<static_cast<Openings>(I / 4), (I / 2) % 2 != 0, I % 2 != 0>...};
}
#endif

Finder FinderFor(const ScanFilter& f) {
    const size_t i = FinderIndex(f);
#if defined(LIRV_HAVE_AVX2_FINDER)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static constexpr auto wide = WideFinders(std::make_index_sequence<12>());
    if (avx2) return {wide[i], 32};
#endif
#if defined(__SSE2__)
    static constexpr auto narrow = NarrowFinders(std::make_index_sequence<12>());
    return {narrow[i], 16};
#else
    (void)i;
    return {};
#endif
}

// Calls on(p) for each tag end p in [from, to] that the filter lets through, in ascending order, until
// on returns false. A 64 MiB buffer costs about one pass of a byte search.
template <class F>
void ScanTagEnds(const uint8_t* b, size_t L, size_t from, size_t to, F&& on, ScanFilter& filter) {
    if (L == 0) return;
    from = std::max<size_t>(from, 5);
    to = std::min(to, L - 1);
    if (from > to) return;
    const size_t end = to + 1;
    size_t p = from;
    for (; p < end && p < 6; ++p)
        if (IsTagEnd(b, p, filter) && !on(p)) return;
    while (p < end) {
        const ScanFilter used = filter;
        const Finder finder = FinderFor(used);
        if (!finder.find) break;
        uint32_t mask = 0;
        p = finder.find(b, p, end, used, mask);
        if (mask == 0) break; // less than a block is left
        size_t next = p + finder.width;
        for (; mask != 0; mask &= mask - 1) {
            const size_t q = p + static_cast<size_t>(__builtin_ctz(mask));
            if (!on(q)) return;
            if (filter.widens(used)) { // the rest of the block may hold tags the old filter left out
                next = q + 1;
                break;
            }
        }
        p = next;
    }
    for (; p < end; ++p)
        if (IsTagEnd(b, p, filter) && !on(p)) return;
}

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
        while (keys_[h] != 0 && keys_[h] != key)
            h = (h + 1) & (Slots - 1);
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
// give it, from one scan: an entry's tags count while its section is open, that is from the
// section's opening tag up to its trailer, which is what "within the section's range" comes to.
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
    const auto last = static_cast<size_t>(fileLast);

    std::vector<Search> sectionState(layout.sections.size(), Search::Opening);
    std::vector<Search> entryState(layout.entries.size(), Search::Opening);
    size_t sectionsLeft = layout.sections.size(); // without their trailer
    size_t unopened = layout.sections.size();
    size_t wantOpening = 0; // entries of open sections without their opening tag
    size_t wantClosing = 0; // entries of open sections opened and not closed
    const int lead = names.table().sectionLead();
    ScanFilter filter{lead, lead};
    auto forEntriesOf = [&](size_t s, auto&& f) {
        const SectionInstance& section = layout.sections[s];
        for (int e = section.firstEntry; e < section.firstEntry + section.entryCount; ++e)
            f(static_cast<size_t>(e));
    };

    ScanTagEnds(
        b, L, 0, last + 6,
        [&](size_t p) {
            const uint32_t key = NameKey(b + p - 4);
            const int slot = names.find(key);
            if (slot < 0) return true;
            const bool closing = b[p - 5] == '/';
            const size_t pos = closing ? p - 6 : p - 5;
            bool live = false; // whether an opening tag of this name may still count, here or later
            for (const int e : names.table().entries(slot)) {
                const auto ei = static_cast<size_t>(e);
                const auto s = static_cast<size_t>(layout.entries[ei].sectionIndex);
                if (sectionState[s] == Search::Done) continue;
                LocatedRange& r = found.entries[ei];
                if (entryState[ei] == Search::Opening) {
                    if (closing) continue;
                    if (sectionState[s] == Search::Closing && pos >= found.sections[s].start && pos <= last) {
                        r.start = pos + 6;
                        entryState[ei] = Search::Closing;
                        --wantOpening, ++wantClosing;
                    } else {
                        live = true;
                    }
                } else if (entryState[ei] == Search::Closing && closing && pos >= r.start) {
                    r.length = pos - r.start;
                    r.closed = true;
                    entryState[ei] = Search::Done;
                    --wantClosing;
                }
            }
            if (const int si = names.table().section(slot); si >= 0) {
                const auto i = static_cast<size_t>(si);
                LocatedRange& r = found.sections[i];
                if (!closing && sectionState[i] == Search::Opening) {
                    if (pos <= last) {
                        r.start = pos + 6;
                        sectionState[i] = Search::Closing;
                        --unopened;
                        wantOpening += static_cast<size_t>(layout.sections[i].entryCount);
                    } else {
                        live = true;
                    }
                } else if (closing && sectionState[i] == Search::Closing && pos >= r.start) {
                    r.length = pos - r.start;
                    r.closed = true;
                    sectionState[i] = Search::Done;
                    --sectionsLeft;
                    forEntriesOf(i, [&](size_t e) {
                        if (entryState[e] == Search::Opening) --wantOpening;
                        if (entryState[e] == Search::Closing) --wantClosing;
                    });
                }
            }
            if (!closing && !live) filter.skip = key;
            filter.openings = unopened != 0 || wantOpening != 0;
            filter.openLead = wantOpening != 0 ? -1 : lead;
            filter.closeLead = wantClosing != 0 ? -1 : lead;
            return sectionsLeft != 0;
        },
        filter);

    // A section without its trailer has the range (start, 0): an entry counts there only if its
    // opening tag stands right at the start, and then it has no closing tag.
    for (size_t i = 0; i < layout.sections.size(); ++i) {
        if (sectionState[i] != Search::Closing) continue;
        const size_t start = found.sections[i].start;
        forEntriesOf(i, [&](size_t e) {
            found.entries[e] = {};
            const std::string_view tag = TagText(layout.entries[e].tag);
            if (start <= last && b[start] == '[' && std::memcmp(b + start + 1, tag.data(), 4) == 0 &&
                b[start + 5] == ']')
                found.entries[e].start = start + 6;
        });
    }
    return found;
}

// A section covers its opening tag through its trailer and the CR bytes written after it; without a
// trailer only its opening tag.
void ReportOutside(const uint8_t* b, size_t L, const std::vector<LocatedRange>& sections,
                   LoadObserver& observer) {
    std::vector<std::pair<size_t, size_t>> covered;
    for (const LocatedRange& r : sections) {
        if (r.start == 0) continue;
        size_t end = r.start;
        if (r.closed) {
            end = r.start + r.length + 7;
            for (int cr = 0; cr < 2 && end < L && b[end] == 0x0D; ++cr)
                ++end;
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
    for (size_t i = width; i-- > 0;)
        v = (v << 8) | value[i];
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
    // A plain pattern search, kept apart from the tag scanner so that ParseBySearch checks it.
    const auto lastStart = static_cast<size_t>(last);
    const char opening[6] = {'[', name[0], name[1], name[2], name[3], ']'};
    const char closing[7] = {'[', '/', name[0], name[1], name[2], name[3], ']'};
    const std::string_view text(reinterpret_cast<const char*>(buffer), lastStart + sizeof closing);
    const size_t j =
        text.substr(0, lastStart + sizeof opening).find(std::string_view(opening, sizeof opening), a);
    if (j == std::string_view::npos) return result;
    result.start = j + sizeof opening;
    if (result.start > lastStart) return result;
    const size_t k = text.find(std::string_view(closing, sizeof closing), result.start);
    if (k == std::string_view::npos) return result;
    result.length = k - result.start;
    result.closed = true;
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
        if (cfg.BPID.pdso >= Limits::BPID::FirstAnalogSource)
            return clampInto(INT64_MIN, Limits::BPID::pdusAnalog.max);
        return clampInto(Limits::BPID::pdusTemperature.min, Limits::BPID::pdusTemperature.max);
    case LoadRule::PidMinPower: {
        int64_t c = std::clamp<int64_t>(v, d.lo, d.hi);
        const int64_t pdmx = cfg.BPID.pdmx;
        if (c >= pdmx) c = pdmx - 1;
        if (c < Limits::BPID::pdmn.min) {
            c = Limits::BPID::pdmn.min;
            cfg.BPID.pdmx = static_cast<uint8_t>(Limits::BPID::pdmn.min + 1);
            if (observer && pdmx != cfg.BPID.pdmx) {
                const SectionInstance& section =
                    FileLayout().sections[static_cast<size_t>(entry.sectionIndex)];
                if (const EntryInstance* max = FindEntry(section, "pdmx"))
                    observer->clamped(*max, pdmx, cfg.BPID.pdmx);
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
    for (const SectionInstance& s : layout.sections)
        found.sections.push_back(LocateEntry(buffer, L, TagText(s.name), 0, L));
    for (const EntryInstance& e : layout.entries) {
        const LocatedRange& r = found.sections[static_cast<size_t>(e.sectionIndex)];
        found.entries.push_back(r.start == 0 ? LocatedRange{}
                                             : LocateEntry(buffer, L, TagText(e.tag), r.start, r.length));
    }
    if (observer) ReportOutside(buffer, L, found.sections, *observer);
    ReadSections(buffer, found, cfg, observer);
}
