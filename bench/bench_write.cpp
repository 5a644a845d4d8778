// The one write path: a configuration placed as a new file and over an old one, with the unnamed
// temporary and with the named one that file systems without unnamed files get. The sync of the
// file and of its folder is most of the cost; the placement itself is a link or a rename.
#include "file/FileAccess.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

const std::string Bytes = std::string("[BTCH]\r") + std::string(5127, '\x01');

std::span<const uint8_t> Span() {
    return {reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size()};
}

std::string Folder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/lirv-bench-XXXXXX";
        return std::string(::mkdtemp(pattern.data()) ? pattern : "");
    }();
    return folder;
}

// state.range(0): 1 for the named temporary.
void BM_NewFile(benchmark::State& state) {
    UseNamedTemporariesOnly(state.range(0) == 1);
    const std::string path = Folder() + "/new.lcfg";
    for (auto _ : state) {
        state.PauseTiming();
        ::unlink(path.c_str());
        state.ResumeTiming();
        const WriteOutcome w = StoreFile(FilePath(path), Span(), Placement::NewOnly);
        if (w.status != WriteStatus::Written) state.SkipWithError(w.error.c_str());
    }
    ::unlink(path.c_str());
    UseNamedTemporariesOnly(false);
}
BENCHMARK(BM_NewFile)->Arg(0)->Arg(1)->ArgName("named")->UseRealTime();

void BM_ReplaceFile(benchmark::State& state) {
    UseNamedTemporariesOnly(state.range(0) == 1);
    const std::string path = Folder() + "/kept.lcfg";
    for (auto _ : state) {
        const WriteOutcome w = StoreFile(FilePath(path), Span(), Placement::Replace);
        if (w.status != WriteStatus::Written) state.SkipWithError(w.error.c_str());
    }
    ::unlink(path.c_str());
    UseNamedTemporariesOnly(false);
}
BENCHMARK(BM_ReplaceFile)->Arg(0)->Arg(1)->ArgName("named")->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!Folder().empty()) ::rmdir(Folder().c_str());
    return 0;
}
