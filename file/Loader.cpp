#include "file/Loader.h"

#include "model/Limits.h"
#include "model/SensorId.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

uint32_t NameKey(const uint8_t* bytes) {
    uint32_t key;
    std::memcpy(&key, bytes, 4);
    return key;
}

uint32_t NameKey(std::string_view name) {
    return NameKey(reinterpret_cast<const uint8_t*>(name.data()));
}

// The "]" bytes among the eight at p: bit 8i + 7 set for each, the others clear. Each byte is
// compared with "]" without carries between bytes, so no byte's result depends on its neighbours.
uint64_t ClosingBrackets(const uint8_t* p) {
    uint64_t word = 0;
    for (int i = 7; i >= 0; --i) // little-endian whatever the machine; one load where it is
        word = (word << 8) | p[i];
    constexpr uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL;
    const uint64_t x = word ^ 0x5D5D5D5D5D5D5D5DULL; // zero where the byte is "]"
    return ~(((x & Low7) + Low7) | x | Low7);
}

// Signed, so that a buffer shorter than 7 bytes gives a negative bound and nothing is found.
int64_t LastStart(size_t L, size_t rangeStart, size_t rangeLength) {
    return std::min(static_cast<int64_t>(rangeStart) + static_cast<int64_t>(rangeLength),
                    static_cast<int64_t>(L) - 7);
}

// A slot of the name table: a known name's four bytes and number, or empty (name -1), and how many
// sections and entries of one locating pass wait for its opening and its closing tag.
struct NameSlot {
    uint32_t key = 0;
    int name = -1;
    std::array<uint32_t, 2> waiting{};
};

// Four name bytes to their slot: open addressing with linear probing over a power of two slots.
class NameTable {
public:
    explicit NameTable(size_t atLeast)
        : slots_(std::bit_ceil(atLeast)), mask_(slots_.size() - 1),
          shift_(32 - std::countr_zero(slots_.size())) {}

    // The slot of `key`, or the empty slot where it would go.
    NameSlot& operator[](uint32_t key) { return slots_[Probe(slots_.data(), mask_, shift_, key)]; }
    const NameSlot& operator[](uint32_t key) const {
        return slots_[Probe(slots_.data(), mask_, shift_, key)];
    }

private:
    static size_t Probe(const NameSlot* slots, size_t mask, int shift, uint32_t key) {
        for (size_t i = static_cast<uint32_t>(key * 0x9E3779B1u) >> shift;; i = (i + 1) & mask)
            if (slots[i].key == key || slots[i].name < 0) return i; // an empty slot's key may be any
    }

    std::vector<NameSlot> slots_;
    size_t mask_;
    int shift_;
};

// The distinct names of the layout (section names and field tags), numbered, with the section and
// the entries that carry each, and the name table that a locating pass copies. The table has a few
// times more slots than names, so that four bytes of no known name cost about one probe.
class KnownNames {
public:
    static const KnownNames& Get() {
        static const KnownNames names;
        return names;
    }

    const NameTable& table() const { return table_; }
    // The section named by name number n, or -1; the entries tagged with it.
    int section(int n) const { return sections_[static_cast<size_t>(n)]; }
    const std::vector<int>& entries(int n) const { return entries_[static_cast<size_t>(n)]; }

private:
    int add(uint32_t key) {
        NameSlot& slot = table_[key];
        if (slot.name < 0) {
            slot = {key, static_cast<int>(sections_.size()), {}};
            sections_.push_back(-1);
            entries_.emplace_back();
        }
        return slot.name;
    }

    KnownNames() : table_(4 * DistinctNames()) {
        const Layout& layout = FileLayout();
        for (size_t i = 0; i < layout.sections.size(); ++i)
            sections_[static_cast<size_t>(add(NameKey(TagText(layout.sections[i].name))))] =
                static_cast<int>(i);
        for (size_t i = 0; i < layout.entries.size(); ++i)
            entries_[static_cast<size_t>(add(NameKey(TagText(layout.entries[i].tag))))].push_back(
                static_cast<int>(i));
    }

    static size_t DistinctNames() {
        std::vector<uint32_t> keys;
        for (const SectionInstance& s : FileLayout().sections)
            keys.push_back(NameKey(TagText(s.name)));
        for (const EntryInstance& e : FileLayout().entries)
            keys.push_back(NameKey(TagText(e.tag)));
        std::sort(keys.begin(), keys.end());
        return static_cast<size_t>(std::unique(keys.begin(), keys.end()) - keys.begin());
    }

    NameTable table_;
    std::vector<int> sections_;
    std::vector<std::vector<int>> entries_;
};

// Where each entry's value bytes lie in LoadedFile::values, and their sum last.
const std::vector<size_t>& ValueOffsets() {
    static const std::vector<size_t> offsets = [] {
        std::vector<size_t> at;
        size_t sum = 0;
        for (const EntryInstance& e : FileLayout().entries) {
            at.push_back(sum);
            sum += e.entry->width;
        }
        at.push_back(sum);
        return at;
    }();
    return offsets;
}

size_t WidestValue() {
    static const size_t widest = [] {
        size_t w = 0;
        for (const EntryInstance& e : FileLayout().entries)
            w = std::max<size_t>(w, e.entry->width);
        return w;
    }();
    return widest;
}

// One locating pass over a file handed over in windows of consecutive bytes. It finds each "]" that
// ends a tag and, for a known name that a section or an entry still waits for, moves that section or
// entry on. Besides the ranges it keeps what Parse reads later: an entry's value when its closing tag
// is taken (the value stands right before it), and the bytes behind a section's opening tag and
// behind its trailer as they arrive.
class Locating {
public:
    // keepValues false: the caller holds the whole file and reads the values there.
    Locating(bool repeats, bool keepValues)
        : layout(FileLayout()), names(KnownNames::Get()), repeats(repeats), keepValues(keepValues),
          sectionState(layout.sections.size(), Search::Opening),
          entryState(layout.entries.size(), Search::Opening), sectionsLeft(layout.sections.size()),
          table(names.table()), kept(layout.sections.size()) {
        LocatedFile& found = file.found;
        found.sections.resize(layout.sections.size());
        found.entries.resize(layout.entries.size());
        if (repeats) found.repeated.assign(layout.entries.size(), 0);
        if (keepValues) file.values.resize(ValueOffsets().back());
        file.crsBehindTrailer.assign(layout.sections.size(), 0);
        for (size_t s = 0; s < layout.sections.size(); ++s)
            wait(sectionName(s), Opening, 1);
    }

    // Locates the tags of bytes [ws, we) of the file, which w holds, as far as they are known to be
    // final: with `final` all of them (we is then the file's size, at least 7), otherwise those that
    // end before we - 1; the rest waits for the next window, which starts at keepFrom(we) or before.
    void scan(const uint8_t* w, size_t ws, size_t we, bool final);
    size_t keepFrom(size_t we) const {
        if (stopped) return we;
        const size_t back = 6 + WidestValue(); // a tag's bytes and the value before a closing tag
        return next > back ? std::min(next - back, we) : 0;
    }
    // After the last window: the file had L bytes.
    LoadedFile finish(size_t L);

private:
    // An entry counts while its section is open, from the section's opening tag up to its trailer,
    // which is what "within the section's range" comes to. Again: closed, and looked for once more.
    enum class Search : uint8_t { Opening, Closing, Again, Done };
    static constexpr bool Opening = false, Closing = true;

    // Bytes of the file at [start, start + N) that are needed once they have passed.
    template <size_t N> struct Kept {
        size_t start = 0;
        std::array<uint8_t, N> bytes{};
        size_t got = 0;
        bool wanted = false;
        // Takes what the window [ws, we) holds of them (start <= we); true once all are in.
        bool fill(const uint8_t* w, size_t ws, size_t we) {
            if (!wanted) return true;
            const size_t upTo = std::min(N, we - start);
            if (upTo > got) std::memcpy(bytes.data() + got, w + (start + got - ws), upTo - got), got = upTo;
            wanted = got < N;
            return !wanted;
        }
    };

    std::string_view sectionName(size_t s) const { return TagText(layout.sections[s].name); }
    std::string_view entryTag(size_t e) const { return TagText(layout.entries[e].tag); }
    template <class F> void forEntriesOf(size_t s, F&& f) const {
        const SectionInstance& section = layout.sections[s];
        for (int e = section.firstEntry; e < section.firstEntry + section.entryCount; ++e)
            f(static_cast<size_t>(e));
    }
    // One more (by 1) or one fewer (by -1) section or entry waits for a tag of this name and kind.
    void wait(std::string_view name, bool closing, int by) {
        uint32_t& n = table[NameKey(name)].waiting[closing];
        n = static_cast<uint32_t>(static_cast<int>(n) + by);
    }
    // The bytes [start, end) of the file that `bytes` holds, and the last offset at which an opening
    // tag counts: the file's size - 7 in the last window, unbounded before (an opening tag that ends
    // before end - 1 starts 7 bytes before the file's end or more, whatever follows).
    struct Window {
        const uint8_t* bytes;
        size_t start, end, lastOpening;
    };
    // The tag of this name and kind whose "]" stands at file offset q moves what waits for it; false
    // once every section has its trailer, when nothing further can change.
    bool take(const Window& w, size_t q, int name, bool closing);
    void fillKept(const uint8_t* w, size_t ws, size_t we) {
        if (keptToCome.empty()) return;
        std::erase_if(keptToCome, [&](size_t i) {
            const bool head = kept[i].head.fill(w, ws, we), trailerEnd = kept[i].trailerEnd.fill(w, ws, we);
            return head && trailerEnd;
        });
    }

    const Layout& layout;
    const KnownNames& names;
    const bool repeats;
    const bool keepValues;
    LoadedFile file;
    std::vector<Search> sectionState;
    std::vector<Search> entryState;
    size_t sectionsLeft;  // without their trailer
    NameTable table;      // the known names, and what waits for each
    size_t next = 0;      // the file offset of the next byte to look at for a tag's "]"
    bool stopped = false; // every section has its trailer: nothing further can change
    struct SectionBytes {
        Kept<6> head;       // behind a section's opening tag: an entry's opening right there
        Kept<2> trailerEnd; // behind its trailer: CR bytes
    };
    std::vector<SectionBytes> kept;
    std::vector<size_t> keptToCome; // sections with kept bytes yet to arrive, a few at the end of a window
};

bool Locating::take(const Window& w, size_t q, int name, bool closing) {
    LocatedFile& found = file.found;
    const size_t pos = closing ? q - 6 : q - 5; // the tag's "["
    const bool opensHere = !closing && pos <= w.lastOpening;
    for (const int e : names.entries(name)) {
        const auto ei = static_cast<size_t>(e);
        const auto s = static_cast<size_t>(layout.entries[ei].sectionIndex);
        if (sectionState[s] != Search::Closing) continue;
        LocatedRange& r = found.entries[ei];
        switch (entryState[ei]) {
        case Search::Opening:
            if (opensHere && pos >= found.sections[s].start) {
                r.start = pos + 6;
                entryState[ei] = Search::Closing;
                wait(entryTag(ei), Opening, -1);
                wait(entryTag(ei), Closing, 1);
            }
            break;
        case Search::Closing:
            if (closing && pos >= r.start) {
                r.length = pos - r.start;
                r.closed = true;
                // Only a value of its width is read: it stands right before this tag.
                if (keepValues && r.length == layout.entries[ei].entry->width)
                    std::memcpy(file.values.data() + ValueOffsets()[ei], w.bytes + (r.start - w.start),
                                r.length);
                entryState[ei] = repeats ? Search::Again : Search::Done;
                wait(entryTag(ei), Closing, -1);
                if (repeats) wait(entryTag(ei), Opening, 1);
            }
            break;
        case Search::Again:
            if (opensHere && pos >= r.start + r.length + 7) {
                found.repeated[ei] = pos + 6;
                entryState[ei] = Search::Done;
                wait(entryTag(ei), Opening, -1);
            }
            break;
        case Search::Done:
            break;
        }
    }
    if (const int si = names.section(name); si >= 0) {
        const auto i = static_cast<size_t>(si);
        LocatedRange& r = found.sections[i];
        if (opensHere && sectionState[i] == Search::Opening) {
            r.start = pos + 6;
            sectionState[i] = Search::Closing;
            wait(sectionName(i), Opening, -1);
            wait(sectionName(i), Closing, 1);
            forEntriesOf(i, [&](size_t e) { wait(entryTag(e), Opening, 1); });
            kept[i].head.start = r.start, kept[i].head.wanted = true;
            if (!kept[i].head.fill(w.bytes, w.start, w.end)) keptToCome.push_back(i);
        } else if (closing && sectionState[i] == Search::Closing && pos >= r.start) {
            r.length = pos - r.start;
            r.closed = true;
            sectionState[i] = Search::Done;
            --sectionsLeft;
            wait(sectionName(i), Closing, -1);
            forEntriesOf(i, [&](size_t e) {
                if (entryState[e] == Search::Opening || entryState[e] == Search::Again)
                    wait(entryTag(e), Opening, -1);
                if (entryState[e] == Search::Closing) wait(entryTag(e), Closing, -1);
            });
            kept[i].trailerEnd.start = pos + 7, kept[i].trailerEnd.wanted = true;
            if (!kept[i].trailerEnd.fill(w.bytes, w.start, w.end)) keptToCome.push_back(i);
        }
    }
    return sectionsLeft != 0;
}

void Locating::scan(const uint8_t* w, size_t ws, size_t we, bool final) {
    if (stopped) {
        fillKept(w, ws, we);
        return;
    }
    const Window window{w, ws, we, final ? we - 7 : SIZE_MAX};
    // Tag ends looked at in this window: from p up to `stop`, not including it.
    const uint8_t* p = w + (next - ws);
    const uint8_t* const stop = w + ((final ? we : we - 1) - ws);
    // From here on a "]" has the six bytes of a closing tag before it in the file.
    const uint8_t* const sixBefore = w + (ws >= 6 ? 0 : 6 - ws);
    // The "]" at `at`: false once nothing further can change.
    const auto onBracket = [&](const uint8_t* at) {
        // At the start of the file only an opening tag fits, and no "]" before byte 5 ends one.
        if (at < sixBefore && (ws + static_cast<size_t>(at - w) < 5 || at[-5] != '[')) return true;
        const bool opening = at[-5] == '[';
        if (!opening && (at[-5] != '/' || at[-6] != '[')) return true;
        const NameSlot& slot = table[NameKey(at - 4)];
        if (slot.waiting[!opening] == 0) [[likely]] // an empty slot: no known name
            return true;
        return take(window, ws + static_cast<size_t>(at - w), slot.name, !opening);
    };
    // Every "]" in turn, eight bytes at a time, the last few one by one.
    const auto scanFrom = [&] {
        for (; p + 8 <= stop; p += 8)
            for (uint64_t brackets = ClosingBrackets(p); brackets != 0; brackets &= brackets - 1)
                if (!onBracket(p + std::countr_zero(brackets) / 8)) return false;
        for (; p < stop; ++p)
            if (*p == ']' && !onBracket(p)) return false;
        return true;
    };
    stopped = !scanFrom();
    next = ws + static_cast<size_t>(p - w);
    fillKept(w, ws, we);
}

LoadedFile Locating::finish(size_t L) {
    if (L < 7) { // no tag fits
        Locating none(repeats, keepValues);
        none.file.size = L;
        return std::move(none.file);
    }
    const size_t last = L - 7;
    LocatedFile& found = file.found;
    // A section without its trailer has the range (start, 0): an entry counts there only if its
    // opening tag stands right at the start, and then it has no closing tag.
    for (size_t i = 0; i < layout.sections.size(); ++i) {
        const Kept<2>& behind = kept[i].trailerEnd;
        for (size_t cr = 0; cr < behind.got && behind.bytes[cr] == 0x0D; ++cr)
            ++file.crsBehindTrailer[i];
        if (sectionState[i] != Search::Closing) continue;
        const size_t start = found.sections[i].start;
        const Kept<6>& head = kept[i].head;
        forEntriesOf(i, [&](size_t e) {
            found.entries[e] = {};
            if (repeats) found.repeated[e] = 0;
            const std::string_view tag = entryTag(e);
            if (start <= last && head.got == 6 && head.bytes[0] == '[' &&
                std::memcmp(head.bytes.data() + 1, tag.data(), 4) == 0 && head.bytes[5] == ']')
                found.entries[e].start = start + 6;
        });
    }
    file.size = L;
    return std::move(file);
}

} // namespace

LoadedFile LocateAndKeep(const uint8_t* buffer, size_t L, bool repeats) {
    Locating locating(repeats, true);
    if (L >= 7) locating.scan(buffer, 0, L, true);
    return locating.finish(L);
}

LocatedFile LocateAll(const uint8_t* b, size_t L, bool repeats) {
    Locating locating(repeats, false);
    if (L >= 7) locating.scan(b, 0, L, true);
    return locating.finish(L).found;
}

const uint8_t* LoadedFile::value(size_t entry) const {
    const LocatedRange& v = found.entries[entry];
    if (v.start == 0 || !v.closed || v.length != FileLayout().entries[entry].entry->width) return nullptr;
    return values.data() + ValueOffsets()[entry];
}

// The bytes carried from one piece to the next end where room() begins: the last byte, which may
// still begin a tag's "]", and the tag and value bytes before it (Locating::keepFrom).
size_t CarryRoom() {
    return 7 + WidestValue();
}

struct PieceLocator::State {
    explicit State(bool repeats) : locating(repeats, true), buffer(CarryRoom() + PieceBytes) {}
    Locating locating;
    std::vector<uint8_t> buffer;
    size_t carried = 0; // bytes of the file kept just before room()
    size_t total = 0;   // bytes of the file so far
};

PieceLocator::PieceLocator(bool repeats) : state_(std::make_unique<State>(repeats)) {}
PieceLocator::~PieceLocator() = default;

uint8_t* PieceLocator::room() {
    return state_->buffer.data() + CarryRoom();
}

void PieceLocator::took(size_t n) {
    if (n == 0) return;
    State& s = *state_;
    const uint8_t* w = room() - s.carried;
    const size_t ws = s.total - s.carried, we = s.total + n;
    s.locating.scan(w, ws, we, false);
    const size_t from = s.locating.keepFrom(we);
    s.carried = we - from;
    std::memmove(room() - s.carried, w + (from - ws), s.carried);
    s.total = we;
}

void PieceLocator::add(const uint8_t* bytes, size_t n) {
    while (n > 0) {
        const size_t piece = std::min(n, PieceBytes);
        std::memcpy(room(), bytes, piece);
        took(piece);
        bytes += piece, n -= piece;
    }
}

LoadedFile PieceLocator::finish() {
    State& s = *state_;
    if (s.total >= 7) s.locating.scan(room() - s.carried, s.total - s.carried, s.total, true);
    return s.locating.finish(s.total);
}

namespace {

// A section covers its opening tag through its trailer and the CR bytes written after it (up to two,
// crsBehind(i) for section i); without a trailer only its opening tag.
template <class CrsBehind>
void ReportOutside(size_t L, const std::vector<LocatedRange>& sections, CrsBehind crsBehind,
                   LoadObserver& observer) {
    std::vector<std::pair<size_t, size_t>> covered;
    for (size_t i = 0; i < sections.size(); ++i) {
        const LocatedRange& r = sections[i];
        if (r.start == 0) continue;
        const size_t end = r.closed ? r.start + r.length + 7 + crsBehind(i) : r.start;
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

void ReportOutside(const uint8_t* b, size_t L, const std::vector<LocatedRange>& sections,
                   LoadObserver& observer) {
    ReportOutside(
        L, sections,
        [&](size_t i) {
            size_t end = sections[i].start + sections[i].length + 7, crs = 0;
            for (; crs < 2 && end < L && b[end] == 0x0D; ++crs)
                ++end;
            return crs;
        },
        observer);
}

// valueOf(e) gives the value bytes of entry e, which Parse reads when they have its width.
template <class ValueOf>
void ReadSections(ValueOf valueOf, const LocatedFile& found, DeviceConfig_t& cfg, LoadObserver* observer) {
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
            ApplyEntryRule(entry, valueOf(static_cast<size_t>(e)), v.length, cfg, observer);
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

LocatedRange LocateEntry(const uint8_t* buffer, size_t L, std::string_view name, size_t rangeStart,
                         size_t rangeLength) {
    LocatedRange result;
    const int64_t last = LastStart(L, rangeStart, rangeLength);
    if (name.size() != 4 || last < static_cast<int64_t>(rangeStart)) return result;
    // A plain pattern search, kept apart from the tag scanner so that ParseBySearch checks it.
    const auto lastStart = static_cast<size_t>(last);
    const char opening[6] = {'[', name[0], name[1], name[2], name[3], ']'};
    const char closing[7] = {'[', '/', name[0], name[1], name[2], name[3], ']'};
    const std::string_view text(reinterpret_cast<const char*>(buffer), lastStart + sizeof closing);
    const size_t j = text.substr(0, lastStart + sizeof opening)
                         .find(std::string_view(opening, sizeof opening), rangeStart);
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
    Parse(buffer, L, LocateAll(buffer, L), cfg, observer);
}

void Parse(const uint8_t* buffer, size_t L, const LocatedFile& found, DeviceConfig_t& cfg,
           LoadObserver* observer) {
    SetDefaults(cfg);
    if (observer) ReportOutside(buffer, L, found.sections, *observer);
    ReadSections([&](size_t e) { return buffer + found.entries[e].start; }, found, cfg, observer);
}

void Parse(const LoadedFile& file, DeviceConfig_t& cfg, LoadObserver* observer) {
    SetDefaults(cfg);
    if (observer)
        ReportOutside(
            file.size, file.found.sections, [&](size_t i) { return size_t{file.crsBehindTrailer[i]}; },
            *observer);
    ReadSections([&](size_t e) { return file.value(e); }, file.found, cfg, observer);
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
    ReadSections([&](size_t e) { return buffer + found.entries[e].start; }, found, cfg, observer);
}
