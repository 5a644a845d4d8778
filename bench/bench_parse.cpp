// Parse speed against its floor, one memchr pass over the same bytes.
#include "file/LoadBack.h"
#include "file/Loadfromfile.h"
#include "file/Savetofile.h"

#include <benchmark/benchmark.h>

#include <array>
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

enum Input { Defaults, Random, AllOpenBrackets, RepeatedSectionOpenings, RepeatedEntryOpenings };

const std::vector<uint8_t>& Buffer(Input input) {
    static std::array<std::vector<uint8_t>, 5> buffers;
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
    }
    return buf;
}

// A byte the buffer lacks makes memchr run through all of it; random bytes lack none, so there
// the pass counts every "[".
void MemchrPass(benchmark::State& state, Input input) {
    const std::vector<uint8_t>& buf = Buffer(input);
    std::array<bool, 256> present{};
    for (const uint8_t b : buf)
        present[b] = true;
    int target = '[';
    for (int c = 0; c < 256; ++c)
        if (!present[static_cast<size_t>(c)]) target = c;
    for (auto _ : state) {
        size_t hits = 0;
        const uint8_t* p = buf.data();
        const uint8_t* end = p + buf.size();
        while ((p = static_cast<const uint8_t*>(std::memchr(p, target, static_cast<size_t>(end - p)))))
            ++hits, ++p;
        benchmark::DoNotOptimize(hits);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}

void ParseBuffer(benchmark::State& state, Input input) {
    const std::vector<uint8_t>& buf = Buffer(input);
    DeviceConfig_t cfg = ProgramStartConfig();
    for (auto _ : state) {
        Parse(buf.data(), buf.size(), cfg);
        benchmark::DoNotOptimize(cfg);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}

#define LIRV_PAIR(input)                                                                                     \
    BENCHMARK_CAPTURE(ParseBuffer, input, input)->Unit(benchmark::kMillisecond);                             \
    BENCHMARK_CAPTURE(MemchrPass, input, input)->Unit(benchmark::kMillisecond)

LIRV_PAIR(Defaults)->Unit(benchmark::kMicrosecond);
LIRV_PAIR(Random);
LIRV_PAIR(AllOpenBrackets);
LIRV_PAIR(RepeatedSectionOpenings);
LIRV_PAIR(RepeatedEntryOpenings);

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
