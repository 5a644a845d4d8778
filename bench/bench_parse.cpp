// Parse speed against its floor, one memchr pass over the same bytes, both timed in each iteration.
#include "bench/ParseInputs.h"
#include "file/LoadBack.h"
#include "file/Loader.h"
#include "file/Writer.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t Big = size_t{64} << 20;

using namespace parse_inputs;

const std::vector<uint8_t>& Buffer(ParseInput input) {
    static std::array<std::vector<uint8_t>, ParseInputKinds> buffers;
    std::vector<uint8_t>& buf = buffers[input];
    if (buf.empty()) buf = ParseInputBytes(input, Big);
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
void ParseBuffer(benchmark::State& state, ParseInput input) {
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
LIRV_PARSE(NearMissOtherBits);
LIRV_PARSE(AllOpenedThenPairs);

// What every write now costs before the file is touched: the writer alone, and the writer with the
// load-back check (write, load, compare every field).
void WriteOnly(benchmark::State& state) {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    for (auto _ : state)
        benchmark::DoNotOptimize(ConfigFileBytes(cfg));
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
