#include "file/Loadfromfile.h"

#include "file/TagFilterHash.h"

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

uint32_t NameKey(const uint8_t* bytes) {
    uint32_t key;
    std::memcpy(&key, bytes, 4);
    return key;
}

uint32_t NameKey(std::string_view name) {
    return NameKey(reinterpret_cast<const uint8_t*>(name.data()));
}

// A tag end is the "]" of an opening tag ("[" five bytes before it) or of a closing tag ("[/" six
// before it); the four name bytes stand just before it in both cases.
bool IsTagEnd(const uint8_t* b, size_t q) {
    return b[q] == ']' && (b[q - 5] == '[' || (q >= 6 && b[q - 6] == '[' && b[q - 5] == '/'));
}

// Appends offset + i for each set bit i of mask to at[n...], and returns the new count. Writes four
// slots at least, so that a block with up to four tag ends takes no branch on their number. Tags of
// known names stand six bytes apart at least, but bare shapes such as "[[abc]]" can end on every byte,
// so more than four are handled too.
inline size_t Flatten(uint32_t* at, size_t n, uint32_t mask, uint32_t offset) {
    if (mask == 0) return n;
    const auto count = static_cast<size_t>(__builtin_popcount(mask));
    uint64_t m = mask;
    uint32_t* out = at + n;
    auto next = [&m, offset] {
        auto i =
            static_cast<uint32_t>(__builtin_ctzll(m | (uint64_t{1} << 63))) + offset; // 63 once m is empty
        m &= m - 1;
        return i;
    };
    out[0] = next();
    out[1] = next();
    out[2] = next();
    out[3] = next();
    if (count > 4) [[unlikely]]
        for (size_t i = 4; i < count; ++i)
            out[i] = next();
    return n + count;
}

// The first name bytes of the tags that can still count, per kind, as one 16-byte table indexed by a
// byte's low nibble: bit (high nibble % 4) for an opening tag's byte, bit 4 + (high nibble % 4) for a
// closing tag's (bytes of 0x80 and above are in no set). A finder may leave out every tag whose first
// name byte is not in its kind's set; this is what makes a run of tags that count no more cost about
// one pass. High nibbles four apart share a bit, so a few other bytes pass too.
struct TagFilter;
struct LeadSets {
    alignas(16) std::array<uint8_t, 16> byLowNibble{};
    uint32_t skip = 0; // the name of opening tags that count no more, left out too, so that a run of one
                       // costs nothing (0: none)
    uint32_t listedSkip = 0;     // the skip the chunk in hand was listed with
    TagFilter* filter = nullptr; // the whole names that can still count, for the finders that use it
};

// The (name, kind) pairs that can still count, as up to MaxWays check bytes per bucket, for the block
// search to leave out every other tag once runs of tags that count no more have been seen: near-miss
// names and names no longer looked for then cost no listing. Built again only when the set has changed,
// and used only once Engage tags have been listed without it since that change, so that a file whose
// tags mostly count (any written file) never pays for building it.
struct TagFilter {
    static constexpr size_t Buckets = 32, MaxWays = 8, Engage = 256;
    // Way j of bucket k < 16 is low[j][k], of bucket k >= 16 high[j][k - 16].
    alignas(16) std::array<std::array<uint8_t, 16>, MaxWays> low{}, high{};
    size_t ways = 0;         // 0: more pairs in one bucket than MaxWays, so the filter is not used
    bool dirty = true;       // the set changed since the tables were built
    bool listedWith = false; // the chunk in hand was listed with the filter
    size_t listed = 0;       // tags listed without it since the set last changed
    const std::vector<uint16_t>* slots = nullptr;                  // the known names' slots
    const uint32_t* keys = nullptr;                                // by slot
    const std::vector<std::array<uint32_t, 2>>* waiting = nullptr; // by slot and kind

    bool ready() {
        if (dirty) build();
        dirty = false;
        return ways != 0;
    }

private:
    void build() {
        std::array<std::array<uint8_t, MaxWays>, Buckets> checks{};
        std::array<size_t, Buckets> count{};
        ways = 0;
        size_t most = 0;
        for (const uint16_t slot : *slots)
            for (size_t closing = 0; closing < 2; ++closing) {
                if ((*waiting)[slot][closing] == 0) continue;
                uint8_t name[4];
                std::memcpy(name, &keys[slot], 4);
                const FilterHash h = HashForFilter(name, closing != 0 ? '/' : '[');
                std::array<uint8_t, MaxWays>& in = checks[h.bucket];
                size_t& n = count[h.bucket];
                if (std::find(in.begin(), in.begin() + static_cast<long>(n), h.check) !=
                    in.begin() + static_cast<long>(n))
                    continue;
                if (n == MaxWays) return;
                in[n++] = h.check;
                most = std::max(most, n);
            }
        // An empty way repeats one of its bucket's checks; an empty bucket lets one nonzero check byte
        // pass, so that four bytes without a tag end (bucket 0, check 0) find nothing.
        for (size_t k = 0; k < Buckets; ++k)
            for (size_t j = 0; j < MaxWays; ++j) {
                const uint8_t v = count[k] == 0 ? 0xFF : checks[k][j < count[k] ? j : 0];
                (k < 16 ? low[j][k] : high[j][k - 16]) = v;
            }
        ways = most <= 4 ? 4 : most <= 5 ? 5 : most <= 6 ? 6 : 8;
    }
};

// A chunk finder lists the tag ends of whole blocks of its width from p (at least 6) while a block
// lies below stop, relative to the p it was given, and moves p behind the last block it searched.
using ChunkFinder = size_t (*)(const uint8_t* b, size_t& p, size_t stop, const LeadSets& leads, uint32_t* at);

#if !defined(__SSE2__)
size_t FindBytewise(const uint8_t* b, size_t& p, size_t stop, const LeadSets&, uint32_t* at) {
    const size_t base = p;
    size_t n = 0;
    for (; p < stop; ++p)
        if (IsTagEnd(b, p)) at[n++] = static_cast<uint32_t>(p - base);
    return n;
}
#endif

#if defined(__SSE2__)
// Whether each byte of c is in the set (SSSE3's byte shuffle would do this in two steps; SSE2 has
// none, so this finder only looks at the tag shapes).
size_t Find16(const uint8_t* b, size_t& p, size_t stop, const LeadSets&, uint32_t* at) {
    const auto load = [b](size_t q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + q)); };
    const __m128i open = _mm_set1_epi8('['), slash = _mm_set1_epi8('/'), close = _mm_set1_epi8(']');
    const size_t base = p;
    size_t n = 0;
    for (; p + 16 <= stop; p += 16) {
        const __m128i x5 = load(p - 5);
        const __m128i shape =
            _mm_or_si128(_mm_cmpeq_epi8(x5, open),
                         _mm_and_si128(_mm_cmpeq_epi8(load(p - 6), open), _mm_cmpeq_epi8(x5, slash)));
        const __m128i hit = _mm_and_si128(shape, _mm_cmpeq_epi8(load(p), close));
        n = Flatten(at, n, static_cast<uint32_t>(_mm_movemask_epi8(hit)), static_cast<uint32_t>(p - base));
    }
    return n;
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LIRV_HAVE_AVX2_FINDER 1
#if defined(__clang__)
#define LIRV_PLAIN_STORES
#else
// Flatten's four stores stay four stores: g++ otherwise gathers them into a vector register first,
// which costs about twice as much.
#define LIRV_PLAIN_STORES __attribute__((optimize("no-tree-slp-vectorize")))
#endif
#define LIRV_LOAD32(q)                                                                                       \
    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + (q))) // a lambda would lose the target

// Lists only the tags whose bucket holds their check byte in one of the filter's first Ways ways.
// Vector operations and loads bound this loop on tag-dense input, so each way's tables serve two
// groups of four blocks, and the exact shapes are worked out only for a group that found something.
template <size_t Ways>
__attribute__((target("avx2,popcnt,bmi"))) LIRV_PLAIN_STORES size_t
FindFiltered32(const uint8_t* b, size_t& p, size_t stop, const TagFilter& filter, uint32_t* at) {
    const __m256i open = _mm256_set1_epi8('['), slash = _mm256_set1_epi8('/'), close = _mm256_set1_epi8(']');
#define LIRV_TABLE32(t)                                                                                      \
    _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>((t).data())))
    const __m256i s1 = LIRV_TABLE32(FilterS1), s2 = LIRV_TABLE32(FilterS2), top = _mm256_set1_epi8(-0x80);
    __m256i low[Ways], high[Ways];
    for (size_t j = 0; j < Ways; ++j)
        low[j] = LIRV_TABLE32(filter.low[j]), high[j] = LIRV_TABLE32(filter.high[j]);
#undef LIRV_TABLE32
    // The tag shapes of the block at q: the bytes where a tag of either kind could end.
    const auto shapeAt = [&](size_t q) __attribute__((target("avx2"))) {
        const __m256i x5 = LIRV_LOAD32(q - 5);
        return _mm256_and_si256(_mm256_or_si256(_mm256_cmpeq_epi8(x5, open),
                                                _mm256_and_si256(_mm256_cmpeq_epi8(LIRV_LOAD32(q - 6), open),
                                                                 _mm256_cmpeq_epi8(x5, slash))),
                                _mm256_cmpeq_epi8(LIRV_LOAD32(q), close));
    };
    // Each byte's bucket and check, as if a tag ended there, summed over each four bytes with the shape's
    // -1 bytes as multipliers: -x at a tag end, 0 elsewhere, negated back by the sum. A block is done
    // whole before the next, so that its loads are used while they stand in registers.
    const __m256i minusOnes16 = _mm256_set1_epi16(-1);
    struct Quads {
        __m256i bucket, check;
    };
    const auto quadsAt = [&](size_t q) __attribute__((target("avx2"))) {
        // A "]" with "[" or "/" five bytes before it: a closing tag's "[" is looked at only once its
        // group has found something. No other byte of a known name's four can pass this, so its four
        // bytes still hold one tag end alone.
        const __m256i x5 = LIRV_LOAD32(q - 5);
        const __m256i shape =
            _mm256_and_si256(_mm256_or_si256(_mm256_cmpeq_epi8(x5, open), _mm256_cmpeq_epi8(x5, slash)),
                             _mm256_cmpeq_epi8(LIRV_LOAD32(q), close));
        if (_mm256_testz_si256(shape, shape)) return Quads{_mm256_setzero_si256(), _mm256_setzero_si256()};
        const __m256i n3 = LIRV_LOAD32(q - 1);
        const __m256i t = _mm256_xor_si256(LIRV_LOAD32(q - 3), n3),
                      u = _mm256_xor_si256(LIRV_LOAD32(q - 4), LIRV_LOAD32(q - 2));
        const __m256i bucket = _mm256_xor_si256(t, _mm256_shuffle_epi8(s1, u));
        const __m256i check =
            _mm256_xor_si256(_mm256_add_epi8(_mm256_add_epi8(u, n3), _mm256_shuffle_epi8(s2, t)), x5);
        return Quads{_mm256_madd_epi16(_mm256_maddubs_epi16(bucket, shape), minusOnes16),
                     _mm256_madd_epi16(_mm256_maddubs_epi16(check, shape), minusOnes16)};
    };
    // Four blocks' buckets and checks in one vector each: by lane, the first four bytes are the first
    // block's, then the second's, third's and fourth's. Tag ends of known names stand six bytes apart at
    // least (a name's bytes are letters and digits, never the other tag's "[", "/" or "]"), so four bytes
    // with two tag ends hold no known name, and their mixed byte may say what it likes. Four bytes
    // without a tag end give bucket 0 and check 0, which no known name hashes to: they find nothing.
    const auto groupAt = [&](size_t q) __attribute__((target("avx2"))) {
        const Quads qa = quadsAt(q), qb = quadsAt(q + 32);
        const __m256i bucketAB = _mm256_packus_epi32(qa.bucket, qb.bucket),
                      checkAB = _mm256_packus_epi32(qa.check, qb.check);
        const Quads qc = quadsAt(q + 64), qd = quadsAt(q + 96);
        return Quads{_mm256_packus_epi16(bucketAB, _mm256_packus_epi32(qc.bucket, qd.bucket)),
                     _mm256_packus_epi16(checkAB, _mm256_packus_epi32(qc.check, qd.check))};
    };
    // Each byte's check byte is in one of its bucket's ways; the low tables answer for buckets whose
    // bit 7 is clear, the high ones for the others.
    const auto way = [&](size_t j, __m256i bucket, __m256i upper, __m256i check)
        __attribute__((target("avx2"))) {
        return _mm256_cmpeq_epi8(
            _mm256_or_si256(_mm256_shuffle_epi8(low[j], bucket), _mm256_shuffle_epi8(high[j], upper)), check);
    };
    const __m256i four = _mm256_set1_epi8(4);
    const size_t base = p;
    size_t n = 0;
    // The tag ends of the four blocks at q that lie in four bytes whose lookup found something.
    const auto list = [&](size_t q, __m256i found) __attribute__((target("avx2"))) {
        __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0, 0, 0, 0, 1, 1, 1,
                                          1, 2, 2, 2, 2, 3, 3, 3, 3);
        for (size_t k = 0; k < 4; ++k, spread = _mm256_add_epi8(spread, four)) {
            const __m256i hits = _mm256_and_si256(_mm256_shuffle_epi8(found, spread), shapeAt(q + 32 * k));
            n = Flatten(at, n, static_cast<uint32_t>(_mm256_movemask_epi8(hits)),
                        static_cast<uint32_t>(q + 32 * k - base));
        }
    };
    for (; p + 256 <= stop; p += 256) {
        const Quads g0 = groupAt(p), g1 = groupAt(p + 128);
        const __m256i upper0 = _mm256_xor_si256(g0.bucket, top), upper1 = _mm256_xor_si256(g1.bucket, top);
        __m256i found0 = way(0, g0.bucket, upper0, g0.check), found1 = way(0, g1.bucket, upper1, g1.check);
        for (size_t j = 1; j < Ways; ++j) {
            found0 = _mm256_or_si256(found0, way(j, g0.bucket, upper0, g0.check));
            found1 = _mm256_or_si256(found1, way(j, g1.bucket, upper1, g1.check));
            // Taken in this order: g++ would otherwise regroup the ways into a tree, and spill.
            asm("" : "+x"(found0), "+x"(found1));
        }
        const __m256i either = _mm256_or_si256(found0, found1);
        if (_mm256_testz_si256(either, either)) continue;
        if (!_mm256_testz_si256(found0, found0)) list(p, found0);
        if (!_mm256_testz_si256(found1, found1)) list(p + 128, found1);
    }
    for (; p + 32 <= stop; p += 32) {
        const __m256i shape = shapeAt(p);
        if (_mm256_testz_si256(shape, shape)) continue;
        const Quads q = quadsAt(p);
        // One block alone: its four-byte sums stand in the low byte of each dword.
        const __m256i bucket = q.bucket, check = q.check, upper = _mm256_xor_si256(bucket, top);
        __m256i found = way(0, bucket, upper, check);
        for (size_t j = 1; j < Ways; ++j)
            found = _mm256_or_si256(found, way(j, bucket, upper, check));
        const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 0, 0, 0,
                                                0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
        n = Flatten(at, n,
                    static_cast<uint32_t>(
                        _mm256_movemask_epi8(_mm256_and_si256(_mm256_shuffle_epi8(found, spread), shape))),
                    static_cast<uint32_t>(p - base));
    }
    return n;
}

// Skipping: leave out the opening tags named leads.skip; without, a block costs seven operations less.
template <bool Skipping>
__attribute__((target("avx2,popcnt,bmi"))) LIRV_PLAIN_STORES size_t Find32(const uint8_t* b, size_t& p,
                                                                           size_t stop, const LeadSets& leads,
                                                                           uint32_t* at) {
    if (TagFilter* filter = leads.filter) {
        filter->listedWith = filter->listed >= TagFilter::Engage && filter->ready();
        if (filter->listedWith) {
            if (filter->ways == 4) return FindFiltered32<4>(b, p, stop, *filter, at);
            if (filter->ways == 5) return FindFiltered32<5>(b, p, stop, *filter, at);
            if (filter->ways == 6) return FindFiltered32<6>(b, p, stop, *filter, at);
            return FindFiltered32<8>(b, p, stop, *filter, at);
        }
    }
    const __m256i open = _mm256_set1_epi8('['), slash = _mm256_set1_epi8('/'), close = _mm256_set1_epi8(']');
    const __m256i byLow = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i*>(leads.byLowNibble.data())));
    // The bits a high nibble selects: both kinds' bit for its value % 4, none for 8 and above.
    const __m256i byHigh =
        _mm256_setr_epi8(0x11, 0x22, 0x44, -0x78, 0x11, 0x22, 0x44, -0x78, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x22,
                         0x44, -0x78, 0x11, 0x22, 0x44, -0x78, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i openBits = _mm256_set1_epi8(0x0F), closeBits = _mm256_set1_epi8(-0x10);
    const __m256i low4 = _mm256_set1_epi8(0x0F), zero = _mm256_setzero_si256();
    const auto byte = [](uint32_t v) { return static_cast<char>(v & 0xFF); };
    const __m256i k0 = _mm256_set1_epi8(byte(leads.skip)), k1 = _mm256_set1_epi8(byte(leads.skip >> 8));
    const __m256i k2 = _mm256_set1_epi8(byte(leads.skip >> 16)),
                  k3 = _mm256_set1_epi8(byte(leads.skip >> 24));
    const size_t base = p;
    size_t n = 0;
    for (; p + 32 <= stop; p += 32) {
        // The tag shapes first: most blocks of most files hold none, and cost no more than this.
        const __m256i x5 = LIRV_LOAD32(p - 5);
        const __m256i opens = _mm256_cmpeq_epi8(x5, open);
        const __m256i shape = _mm256_and_si256(
            _mm256_or_si256(opens, _mm256_and_si256(_mm256_cmpeq_epi8(LIRV_LOAD32(p - 6), open),
                                                    _mm256_cmpeq_epi8(x5, slash))),
            _mm256_cmpeq_epi8(LIRV_LOAD32(p), close));
        if (_mm256_testz_si256(shape, shape)) continue;
        const __m256i lead = LIRV_LOAD32(p - 4);
        const __m256i leadBits =
            _mm256_and_si256(_mm256_shuffle_epi8(byLow, lead),
                             _mm256_shuffle_epi8(byHigh, _mm256_and_si256(_mm256_srli_epi16(lead, 4), low4)));
        __m256i openWanted = openBits;
        if constexpr (Skipping) {
            const __m256i skipped = _mm256_and_si256(
                _mm256_and_si256(_mm256_cmpeq_epi8(lead, k0), _mm256_cmpeq_epi8(LIRV_LOAD32(p - 3), k1)),
                _mm256_and_si256(_mm256_cmpeq_epi8(LIRV_LOAD32(p - 2), k2),
                                 _mm256_cmpeq_epi8(LIRV_LOAD32(p - 1), k3)));
            openWanted = _mm256_andnot_si256(skipped, openBits);
        }
        // An opening tag asks for its kind's bits unless it is skipped; a closing tag for the others.
        const __m256i wanted = _mm256_blendv_epi8(closeBits, openWanted, opens);
        const __m256i hit =
            _mm256_andnot_si256(_mm256_cmpeq_epi8(_mm256_and_si256(leadBits, wanted), zero), shape);
        n = Flatten(at, n, static_cast<uint32_t>(_mm256_movemask_epi8(hit)), static_cast<uint32_t>(p - base));
    }
    if (leads.filter) leads.filter->listed += n;
    return n;
}
#undef LIRV_LOAD32
#endif

struct Finder {
    ChunkFinder find;
    ChunkFinder findSkipping; // leaves out the opening tags named leads.skip too, where it can
    size_t width;
};

Finder BestFinder() {
#if defined(LIRV_HAVE_AVX2_FINDER)
    static const bool avx2 =
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
    if (avx2) return {&Find32<false>, &Find32<true>, 32};
#endif
#if defined(__SSE2__)
    return {&Find16, &Find16, 16};
#else
    return {&FindBytewise, &FindBytewise, 1};
#endif
}

// Where a scan stands between the windows it is given: the next tag end to look at, and how much
// to list at once.
struct ScanPosition {
    size_t p = 5;
    size_t chunk = 64; // short after a widening, so that a file whose every tag widens is listed about once
};

// Calls on(q) for tag ends q from where.p up to `end` (exclusive) in ascending order, until on returns
// false (then false): every tag end whose first name byte is in the lead set of its kind, and perhaps
// others. Offsets are b's, which holds the six bytes before where.p. A chunk of the buffer is listed
// first and then handed on; when on widens a lead set (`widened`), the rest of the chunk is listed
// again. Each byte is thus looked at once, plus once per widening. Unless `final`, the last bytes
// that make no whole block wait for the next call, which resumes from where.
template <class Counts, class OnTag>
bool ScanTagEnds(const uint8_t* b, size_t end, bool final, ScanPosition& where, LeadSets& leads,
                 bool& widened, const Counts counts, OnTag&& on) {
    constexpr size_t Chunk = 4096;
    size_t& chunk = where.chunk;
    size_t& p = where.p;
    if (p == 5) { // the only tag end with fewer than six bytes before it
        if (end <= 5) return true;
        if (IsTagEnd(b, 5) && !on(size_t{5})) return false;
        p = 6;
    }
    const Finder finder = BestFinder();
    uint32_t at[Chunk + 40]; // Flatten writes up to four slots past the count
    while (p + finder.width <= end) {
        const size_t base = p;
        leads.listedSkip = leads.skip;
        const size_t n = (leads.skip != 0 ? finder.findSkipping
                                          : finder.find)(b, p, std::min(end, base + chunk), leads, at);
        chunk = std::min(Chunk, chunk * 2);
        widened = false;
        size_t i = 0;
        const uint8_t* const from = b + base;
        for (; i < n; ++i) {
            // Most listed tags count no more: one lookup each, and on to the next.
            if (!counts(from, at[i])) [[likely]]
                continue;
            if (!on(base + at[i])) return false;
            if (widened) {
                p = base + at[i] + 1;
                chunk = 64;
                break;
            }
        }
        // A run of one opening tag that counts no more is left out of the next listing: the last two
        // opening tags looked at decide whether the listing leaves one out.
        uint32_t seen[2] = {};
        size_t openings = 0;
        for (size_t k = std::min(i + 1, n); k-- > 0 && openings < 2;) {
            const size_t q = base + at[k];
            if (b[q - 5] != '[') continue;
            seen[openings++] = counts(b, q) ? 0 : NameKey(b + q - 4);
        }
        if (openings == 2) leads.skip = seen[0] == seen[1] ? seen[0] : 0;
    }
    if (!final) return true;
    for (; p < end; ++p)
        if (IsTagEnd(b, p) && !on(p)) return false;
    return true;
}

// Signed, so that a buffer shorter than 7 bytes gives a negative bound and nothing is found.
int64_t LastStart(size_t L, size_t a, size_t b) {
    return std::min(static_cast<int64_t>(a) + static_cast<int64_t>(b), static_cast<int64_t>(L) - 7);
}

// The known names (22 section names, the distinct field tags) and who carries each, each in a slot
// of its own: one multiplication tells any four bytes' only possible slot.
class NameTable {
public:
    static constexpr unsigned Bits = 11;
    static constexpr size_t Slots = size_t{1} << Bits;

    static const NameTable& Get() {
        static const NameTable table;
        return table;
    }

    size_t slotOf(uint32_t key) const { return (key * multiplier_) >> (32 - Bits); }
    // The slot of a known name, or -1.
    int find(uint32_t key) const {
        const size_t slot = slotOf(key);
        return known_[slot] && keys_[slot] == key ? static_cast<int>(slot) : -1;
    }
    uint32_t key(size_t slot) const { return keys_[slot]; }
    uint32_t multiplier() const { return multiplier_; }
    // Four bytes that never land in the slot, so that no tag matches it.
    uint32_t stranger(size_t slot) const { return slotOf(0) == slot ? stranger_ : 0; }
    int section(int slot) const { return section_[static_cast<size_t>(slot)]; }
    const std::vector<int>& entries(int slot) const { return entries_[static_cast<size_t>(slot)]; }
    const std::vector<uint16_t>& slots() const { return slots_; }
    const uint32_t* keys() const { return keys_.data(); }

private:
    NameTable() {
        section_.fill(-1);
        const Layout& layout = FileLayout();
        std::vector<uint32_t> names;
        for (const SectionInstance& s : layout.sections)
            names.push_back(NameKey(TagText(s.name)));
        for (const EntryInstance& e : layout.entries)
            names.push_back(NameKey(TagText(e.tag)));
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        // The names are fixed, so this settles on the same multiplier every run, after a few tries.
        for (multiplier_ = 0x9E3779B1u;; multiplier_ = (multiplier_ * 0x2545F491u + 0x3C6EF372u) | 1u) {
            known_.fill(false);
            bool apart = true;
            for (const uint32_t key : names) {
                const size_t slot = slotOf(key);
                apart = apart && !known_[slot];
                known_[slot] = true;
                keys_[slot] = key;
            }
            if (apart) break;
        }
        for (const uint32_t key : names)
            slots_.push_back(static_cast<uint16_t>(slotOf(key)));
        for (stranger_ = 1; slotOf(stranger_) == slotOf(0);)
            ++stranger_;
        for (size_t i = 0; i < layout.sections.size(); ++i)
            section_[slotOf(NameKey(TagText(layout.sections[i].name)))] = static_cast<int>(i);
        for (size_t i = 0; i < layout.entries.size(); ++i)
            entries_[slotOf(NameKey(TagText(layout.entries[i].tag)))].push_back(static_cast<int>(i));
    }

    uint32_t multiplier_ = 0;
    uint32_t stranger_ = 1;
    std::array<bool, Slots> known_{};
    std::array<uint32_t, Slots> keys_{};
    std::array<int, Slots> section_{};
    std::array<std::vector<int>, Slots> entries_{};
    std::vector<uint16_t> slots_;
};

// Which tags can still change a located range: per slot and kind (opening, closing) how many sections
// and entries wait for such a tag, and the name's key while any does. Every other tag is passed over
// with one lookup.
class LiveTags {
public:
    explicit LiveTags(const NameTable& names)
        : names_(names), keys_(NameTable::Slots), waiting_(NameTable::Slots) {
        for (size_t slot = 0; slot < NameTable::Slots; ++slot)
            keys_[slot] = {names.stranger(slot), names.stranger(slot)};
        filter_.slots = &names.slots();
        filter_.keys = names.keys();
        filter_.waiting = &waiting_;
        leads.filter = &filter_;
    }
    LiveTags(const LiveTags&) = delete; // leads point into it
    LiveTags& operator=(const LiveTags&) = delete;
    // What the scan asks of every tag, held in registers rather than looked up through the table.
    struct Lookup {
        const std::array<uint32_t, 2>* keys;
        uint32_t multiplier;
        bool operator()(uint32_t key, bool closing) const {
            return keys[(key * multiplier) >> (32 - NameTable::Bits)][closing] == key;
        }
    };
    Lookup lookup() const { return {keys_.data(), names_.multiplier()}; }
    void change(std::string_view name, bool closing, int by) {
        const size_t slot = names_.slotOf(NameKey(name));
        uint32_t& waiting = waiting_[slot][closing];
        const bool wasWaited = waiting != 0;
        waiting = static_cast<uint32_t>(static_cast<int>(waiting) + by);
        keys_[slot][closing] = waiting != 0 ? names_.key(slot) : names_.stranger(slot);
        if (wasWaited != (waiting != 0)) {
            // A name that counts now may have been left out of the chunk in hand by the filter.
            if (!wasWaited && filter_.listedWith) widened = true;
            filter_.dirty = true;
            filter_.listed = 0;
        }
        const auto lead = static_cast<uint8_t>(name[0]) & 0x7F; // names are ASCII
        uint32_t& leading = leading_[closing][lead];
        const bool before = leading != 0;
        leading = static_cast<uint32_t>(static_cast<int>(leading) + by);
        // The bit this lead shares with the byte whose high nibble is 4 away.
        const auto shared = static_cast<uint8_t>(lead ^ 0x40);
        const auto bit = static_cast<uint8_t>(1u << ((closing ? 4 : 0) + ((lead >> 4) & 3)));
        uint8_t& set = leads.byLowNibble[lead & 0x0F];
        set = static_cast<uint8_t>(leading != 0 || leading_[closing][shared] != 0 ? set | bit : set & ~bit);
        if (!before && leading != 0) widened = true;
        if (!closing && by > 0 && (leads.skip == NameKey(name) || leads.listedSkip == NameKey(name)))
            leads.skip = 0, widened = true;
    }

    LeadSets leads;
    bool widened = false; // a lead set gained a byte since the scan last cleared this

private:
    const NameTable& names_;
    std::vector<std::array<uint32_t, 2>> keys_;
    std::vector<std::array<uint32_t, 2>> waiting_;
    std::array<std::array<uint32_t, 128>, 2> leading_{};
    TagFilter filter_;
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

// One locating pass over a file handed over in windows of consecutive bytes. Besides the ranges it
// keeps what Parse reads later: an entry's value when its closing tag is taken (the value stands
// right before it), and the bytes behind a section's opening tag and behind its trailer as they arrive.
class Locating {
public:
    // keepValues false: the caller holds the whole file and reads the values there.
    Locating(bool repeats, bool keepValues)
        : layout(FileLayout()), names(NameTable::Get()), repeats(repeats), keepValues(keepValues),
          sectionState(layout.sections.size(), Search::Opening),
          entryState(layout.entries.size(), Search::Opening), sectionsLeft(layout.sections.size()),
          live(names), kept(layout.sections.size()) {
        LocatedFile& found = file.found;
        found.sections.resize(layout.sections.size());
        found.entries.resize(layout.entries.size());
        if (repeats) found.repeated.assign(layout.entries.size(), 0);
        if (keepValues) file.values.resize(ValueOffsets().back());
        file.crsBehindTrailer.assign(layout.sections.size(), 0);
        for (size_t s = 0; s < layout.sections.size(); ++s)
            live.change(sectionName(s), Opening, 1);
    }

    // Locates the tags of bytes [ws, we) of the file, which w holds, as far as they are known to be
    // final: with `final` all of them (we is then the file's size, at least 7), otherwise those that
    // end before we - 1 in whole blocks; the rest waits for the next window, which starts at
    // keepFrom(we) or before.
    void scan(const uint8_t* w, size_t ws, size_t we, bool final);
    size_t keepFrom(size_t we) const {
        if (stopped) return we;
        const size_t back = 6 + WidestValue(); // a tag's bytes and the value before a closing tag
        return position.p > back ? std::min(position.p - back, we) : 0;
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
    void fillKept(const uint8_t* w, size_t ws, size_t we) {
        if (waiting.empty()) return;
        std::erase_if(waiting, [&](size_t i) {
            const bool head = kept[i].head.fill(w, ws, we), trailerEnd = kept[i].trailerEnd.fill(w, ws, we);
            return head && trailerEnd;
        });
    }

    const Layout& layout;
    const NameTable& names;
    const bool repeats;
    const bool keepValues;
    LoadedFile file;
    std::vector<Search> sectionState;
    std::vector<Search> entryState;
    size_t sectionsLeft; // without their trailer
    LiveTags live;
    ScanPosition position;
    bool stopped = false; // every section has its trailer: nothing further can change
    struct SectionBytes {
        Kept<6> head;       // behind a section's opening tag: an entry's opening right there
        Kept<2> trailerEnd; // behind its trailer: CR bytes
    };
    std::vector<SectionBytes> kept;
    std::vector<size_t> waiting; // sections with kept bytes yet to arrive, a few at the end of a window
};

void Locating::scan(const uint8_t* b, size_t ws, size_t we, bool final) {
    if (stopped) {
        fillKept(b, ws, we);
        return;
    }
    // Before the last window an opening tag that ends before we - 1 starts 7 bytes before the end or
    // more, whatever follows.
    const size_t last = final ? we - 7 : SIZE_MAX;
    LocatedFile& found = file.found;

    // A tag that counts moves a section or an entry on, so this runs a bounded number of times.
    auto take = [&](size_t p, uint32_t key, bool closing) {
        const int slot = names.find(key);
        const size_t pos = closing ? p - 6 : p - 5;
        for (const int e : names.entries(slot)) {
            const auto ei = static_cast<size_t>(e);
            const auto s = static_cast<size_t>(layout.entries[ei].sectionIndex);
            if (sectionState[s] != Search::Closing) continue;
            LocatedRange& r = found.entries[ei];
            switch (entryState[ei]) {
            case Search::Opening:
                if (!closing && pos >= found.sections[s].start && pos <= last) {
                    r.start = pos + 6;
                    entryState[ei] = Search::Closing;
                    live.change(entryTag(ei), Opening, -1);
                    live.change(entryTag(ei), Closing, 1);
                }
                break;
            case Search::Closing:
                if (closing && pos >= r.start) {
                    r.length = pos - r.start;
                    r.closed = true;
                    // Only a value of its width is read: it stands right before this tag.
                    if (keepValues && r.length == layout.entries[ei].entry->width)
                        std::memcpy(file.values.data() + ValueOffsets()[ei], b + (r.start - ws), r.length);
                    entryState[ei] = repeats ? Search::Again : Search::Done;
                    live.change(entryTag(ei), Closing, -1);
                    if (repeats) live.change(entryTag(ei), Opening, 1);
                }
                break;
            case Search::Again:
                if (!closing && pos >= r.start + r.length + 7 && pos <= last) {
                    found.repeated[ei] = pos + 6;
                    entryState[ei] = Search::Done;
                    live.change(entryTag(ei), Opening, -1);
                }
                break;
            case Search::Done:
                break;
            }
        }
        if (const int si = names.section(slot); si >= 0) {
            const auto i = static_cast<size_t>(si);
            LocatedRange& r = found.sections[i];
            if (!closing && sectionState[i] == Search::Opening && pos <= last) {
                r.start = pos + 6;
                sectionState[i] = Search::Closing;
                live.change(sectionName(i), Opening, -1);
                live.change(sectionName(i), Closing, 1);
                forEntriesOf(i, [&](size_t e) { live.change(entryTag(e), Opening, 1); });
                kept[i].head.start = r.start, kept[i].head.wanted = true;
                if (!kept[i].head.fill(b, ws, we)) waiting.push_back(i);
            } else if (closing && sectionState[i] == Search::Closing && pos >= r.start) {
                r.length = pos - r.start;
                r.closed = true;
                sectionState[i] = Search::Done;
                --sectionsLeft;
                live.change(sectionName(i), Closing, -1);
                forEntriesOf(i, [&](size_t e) {
                    if (entryState[e] == Search::Opening || entryState[e] == Search::Again)
                        live.change(entryTag(e), Opening, -1);
                    if (entryState[e] == Search::Closing) live.change(entryTag(e), Closing, -1);
                });
                kept[i].trailerEnd.start = pos + 7, kept[i].trailerEnd.wanted = true;
                if (!kept[i].trailerEnd.fill(b, ws, we)) waiting.push_back(i);
            }
        }
        return sectionsLeft != 0;
    };

    const LiveTags::Lookup counts = live.lookup();
    ScanPosition here{position.p - ws, position.chunk}; // the window's offsets
    stopped = !ScanTagEnds(
        b, (final ? we : we - 1) - ws, final, here, live.leads, live.widened,
        [counts](const uint8_t* from, size_t p) {
            const uint8_t* end = from + p; // the tag's "]"; p may be below 5 when from is a chunk's start
            return counts(NameKey(end - 4), end[-5] == '/');
        },
        [&](size_t p) {
            const uint32_t key = NameKey(b + p - 4);
            const bool closing = b[p - 5] == '/';
            if (!counts(key, closing)) [[likely]] {
                if (!closing) live.leads.skip = key;
                return true;
            }
            return take(ws + p, key, closing);
        });
    position = {here.p + ws, here.chunk};
    fillKept(b, ws, we);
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

// The bytes carried from one piece to the next end where room() begins: a tag's bytes, the value
// before it, and up to a block of the finder's that waits for more (at most 6 + 255 + 32).
constexpr size_t CarryRoom = 512;

struct PieceLocator::State {
    explicit State(bool repeats) : locating(repeats, true), buffer(CarryRoom + PieceBytes) {}
    Locating locating;
    std::vector<uint8_t> buffer;
    size_t carried = 0; // bytes of the file kept just before room()
    size_t total = 0;   // bytes of the file so far
};

PieceLocator::PieceLocator(bool repeats) : state_(std::make_unique<State>(repeats)) {}
PieceLocator::~PieceLocator() = default;

uint8_t* PieceLocator::room() {
    return state_->buffer.data() + CarryRoom;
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
