// Parse speed against its floor, one memchr pass over the same bytes, both timed in each iteration.
#include "file/LoadBack.h"
#include "file/Loadfromfile.h"
#include "file/Savetofile.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t Big = size_t{64} << 20;

std::vector<uint8_t> Repeat(const std::string& head, const std::vector<std::string>& pieces,
                            const std::string& tail) {
    std::vector<uint8_t> buf(head.begin(), head.end());
    buf.reserve(Big);
    for (size_t i = 0; buf.size() + tail.size() < Big; ++i) {
        const std::string& p = pieces[i % pieces.size()];
        buf.insert(buf.end(), p.begin(), p.end());
    }
    buf.insert(buf.end(), tail.begin(), tail.end());
    return buf;
}

enum Input {
    Defaults,
    Random,
    AllOpenBrackets,
    RepeatedSectionOpenings,
    RepeatedEntryOpenings,
    SectionCycle,
    SectionAlternation,
    SectionCycleWithClosings,
    NearMissNames,
    NearMissOpenings,
    AllOpenedThenPairs,
    InputCount
};

std::string Opening(std::string_view name) {
    return std::string("[").append(name).append("]");
}
std::string Closing(std::string_view name) {
    return std::string("[/").append(name).append("]");
}

const std::vector<uint8_t>& Buffer(Input input) {
    static std::array<std::vector<uint8_t>, InputCount> buffers;
    const Layout& layout = FileLayout();
    std::vector<uint8_t>& buf = buffers[input];
    if (!buf.empty()) return buf;
    switch (input) {
    case Defaults: {
        DeviceConfig_t cfg = ProgramStartConfig();
        SetDefaults(cfg);
        buf = Savetofile(cfg);
        break;
    }
    case Random: {
        buf.resize(Big);
        std::mt19937_64 rng(1);
        for (size_t i = 0; i < Big; i += 8) {
            const uint64_t v = rng();
            std::memcpy(buf.data() + i, &v, 8);
        }
        break;
    }
    case AllOpenBrackets:
        buf.assign(Big, '[');
        break;
    case RepeatedSectionOpenings:
        buf = Repeat("", {"[BTCH]"}, "");
        break;
    case RepeatedEntryOpenings: {
        // One section whose range spans the whole buffer, full of its own opening tags.
        std::vector<std::string> tags;
        for (const EntryInstance& e : FileLayout().entries)
            if (e.sectionIndex == 0) tags.push_back(std::string(1, '[').append(TagText(e.tag)).append("]"));
        buf = Repeat("[BTCH]\r", tags, "[/BTCH]\r\r");
        break;
    }
    case SectionCycle: {
        // Each section's opening tag, then the next one's, over and over: none ever closes.
        std::vector<std::string> tags;
        for (const SectionInstance& s : layout.sections)
            tags.push_back(Opening(TagText(s.name)));
        buf = Repeat("", tags, "");
        break;
    }
    case SectionAlternation: {
        // The first section's opening tag before each other section's in turn.
        std::vector<std::string> tags;
        for (size_t i = 1; i < layout.sections.size(); ++i)
            tags.push_back(Opening(TagText(layout.sections[0].name)) +
                           Opening(TagText(layout.sections[i].name)));
        buf = Repeat("", tags, "");
        break;
    }
    case SectionCycleWithClosings: {
        // The same with the closing tags of the entries of each section between the openings.
        std::vector<std::string> tags;
        for (const SectionInstance& s : layout.sections) {
            tags.push_back(Opening(TagText(s.name)));
            tags.push_back(Closing(TagText(layout.entries[static_cast<size_t>(s.firstEntry)].tag)));
        }
        buf = Repeat("", tags, "");
        break;
    }
    case NearMissNames: {
        // Every name and tag with its last byte changed, as openings and closings, inside open sections.
        std::string head;
        for (const SectionInstance& s : layout.sections)
            head += Opening(TagText(s.name));
        std::vector<std::string> tags;
        auto nearMiss = [&](std::string name) {
            name[3] = static_cast<char>(name[3] ^ 0x01);
            tags.push_back(Opening(name));
            tags.push_back(Closing(name));
        };
        for (const SectionInstance& s : layout.sections)
            nearMiss(std::string(TagText(s.name)));
        for (const EntryInstance& e : layout.entries)
            nearMiss(std::string(TagText(e.tag)));
        buf = Repeat(head, tags, "");
        break;
    }
    case NearMissOpenings: {
        // Only the near-miss openings of the entries: every one has the first byte of a name still
        // looked for, so none is left out before its lookup.
        std::string head;
        for (const SectionInstance& s : layout.sections)
            head += Opening(TagText(s.name));
        std::vector<std::string> tags;
        for (const EntryInstance& e : layout.entries) {
            std::string name(TagText(e.tag));
            name[3] = static_cast<char>(name[3] ^ 0x01);
            tags.push_back(Opening(name));
        }
        buf = Repeat(head, tags, "");
        break;
    }
    case AllOpenedThenPairs: {
        // Every section opened and never closed, then every entry's tag pair in turn, over and over.
        std::string head;
        for (const SectionInstance& s : layout.sections)
            head += Opening(TagText(s.name));
        std::vector<std::string> tags;
        for (const EntryInstance& e : layout.entries)
            tags.push_back(Opening(TagText(e.tag)) + Closing(TagText(e.tag)));
        buf = Repeat(head, tags, "");
        break;
    }
    case InputCount:
        break;
    }
    return buf;
}

// A byte the buffer lacks makes memchr run through all of it; random bytes lack none, so there
// the pass counts every "[".
size_t MemchrPass(const std::vector<uint8_t>& buf, int target) {
    size_t hits = 0;
    const uint8_t* p = buf.data();
    const uint8_t* end = p + buf.size();
    while ((p = static_cast<const uint8_t*>(std::memchr(p, target, static_cast<size_t>(end - p)))))
        ++hits, ++p;
    return hits;
}

int AbsentByte(const std::vector<uint8_t>& buf) {
    std::array<bool, 256> present{};
    for (const uint8_t b : buf)
        present[b] = true;
    int target = '[';
    for (int c = 0; c < 256; ++c)
        if (!present[static_cast<size_t>(c)]) target = c;
    return target;
}

// Each iteration times one memchr pass and one Parse of the same bytes; the time shown is Parse's,
// and x_memchr is Parse's total over the floor's.
void ParseBuffer(benchmark::State& state, Input input) {
    using Clock = std::chrono::steady_clock;
    const std::vector<uint8_t>& buf = Buffer(input);
    const int target = AbsentByte(buf);
    DeviceConfig_t cfg = ProgramStartConfig();
    double parse = 0, floor = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(MemchrPass(buf, target));
        const auto t1 = Clock::now();
        Parse(buf.data(), buf.size(), cfg);
        benchmark::DoNotOptimize(cfg);
        const auto t2 = Clock::now();
        floor += std::chrono::duration<double>(t1 - t0).count();
        const double took = std::chrono::duration<double>(t2 - t1).count();
        parse += took;
        state.SetIterationTime(took);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
    state.counters["memchr_ms"] = benchmark::Counter(floor * 1e3 / static_cast<double>(state.iterations()));
    state.counters["x_memchr"] = benchmark::Counter(floor > 0 ? parse / floor : 0);
}

#define LIRV_PARSE(input)                                                                                    \
    BENCHMARK_CAPTURE(ParseBuffer, input, input)->UseManualTime()->Unit(benchmark::kMillisecond)

LIRV_PARSE(Defaults)->Unit(benchmark::kMicrosecond);
LIRV_PARSE(Random);
LIRV_PARSE(AllOpenBrackets);
LIRV_PARSE(RepeatedSectionOpenings);
LIRV_PARSE(RepeatedEntryOpenings);
LIRV_PARSE(SectionCycle);
LIRV_PARSE(SectionAlternation);
LIRV_PARSE(SectionCycleWithClosings);
LIRV_PARSE(NearMissNames);
LIRV_PARSE(NearMissOpenings);
LIRV_PARSE(AllOpenedThenPairs);

// What every write now costs before the file is touched: the writer alone, and the writer with the
// load-back check (write, load, compare every field).
void WriteOnly(benchmark::State& state) {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    for (auto _ : state)
        benchmark::DoNotOptimize(Savetofile(cfg));
}
BENCHMARK(WriteOnly)->Unit(benchmark::kMicrosecond);

void WriteAndLoadBack(benchmark::State& state) {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    for (auto _ : state)
        benchmark::DoNotOptimize(FileBytesThatLoadBack(cfg));
}
BENCHMARK(WriteAndLoadBack)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
