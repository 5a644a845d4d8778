// lirvctl export and check of 64 MiB files, each run as its own process beside `cat` of the same file
// (and check beside export), all timed in each iteration: x_cat and x_export are the command's total
// over the floor's.
#include "file/Savetofile.h"
#include "file/Tegi.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// Handed to posix_spawnp so that the child processes get this process's environment.
extern char** environ;

namespace {

constexpr size_t Big = size_t{64} << 20;

enum Input { Random, SectionCycle, EntriesFirst, EntriesLast, InputKinds };

std::string Opening(std::string_view name) {
    return std::string("[").append(name).append("]");
}
std::string Closing(std::string_view name) {
    return std::string("[/").append(name).append("]");
}

// Builds the input in memory. head opens every section and tail closes every section, so what
// stands between them lies inside all the sections at once; written is a complete file of the
// default values.
std::vector<uint8_t> Bytes(Input input) {
    const Layout& layout = FileLayout();
    std::string head, tail;
    for (const SectionInstance& s : layout.sections)
        head += Opening(TagText(s.name));
    for (const SectionInstance& s : layout.sections)
        tail += Closing(TagText(s.name));
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    const std::vector<uint8_t> file = Savetofile(cfg);
    const std::string written(file.begin(), file.end());
    std::string out;
    out.reserve(Big);
    // upTo is the total length to reach, not the number of bytes to add. The fixed seed gives the
    // same filler in every run, so timings of two builds compare like with like.
    auto fill = [&out](size_t upTo) {
        std::mt19937_64 rng(1);
        while (out.size() < upTo)
            out += static_cast<char>(rng() & 0x7F); // no tag shape is likely
    };
    switch (input) {
    case Random: {
        std::mt19937_64 rng(1);
        out.resize(Big);
        // Big is a multiple of 8, so the eight-byte steps fill the string to its last byte.
        for (size_t i = 0; i + 8 <= Big; i += 8) {
            const uint64_t v = rng();
            std::memcpy(out.data() + i, &v, 8);
        }
        break;
    }
    case SectionCycle:
        // Only whole rounds of openings are added, so the file ends less than one head short of
        // Big and no tag is cut.
        while (out.size() + head.size() <= Big)
            out += head;
        break;
    case EntriesFirst: // sections that span everything, their entries at the start
        out = head + written;
        // Stopping short by the tail's length makes the finished file exactly Big bytes long.
        fill(Big - tail.size());
        out += tail;
        break;
    case EntriesLast: // the same with the entries at the end
        out = head;
        // The sizes are unsigned: tail and written together must stay below Big, or the difference
        // wraps to a huge length.
        fill(Big - tail.size() - written.size());
        out += written + tail;
        break;
    case InputKinds:
        break;
    }
    return {out.begin(), out.end()};
}

// Writes each input once, on first use, and returns the remembered path afterwards, so export and
// check of one input read the same file. The process id in the name keeps parallel runs apart, and
// main rebuilds the same name to delete the file.
const std::string& FileOf(Input input) {
    static std::string paths[InputKinds];
    if (paths[input].empty()) {
        const std::string path =
            std::filesystem::temp_directory_path() / ("bench-commands-" + std::to_string(getpid()) + "-" +
                                                      std::to_string(static_cast<int>(input)) + ".lcfg");
        const std::vector<uint8_t> bytes = Bytes(input);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        paths[input] = path;
    }
    return paths[input];
}

// Seconds the program took, its output to /dev/null; negative when it could not run.
double Run(const std::vector<std::string>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 only: error messages of the program still reach the terminal.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp finds the end of the arguments by this null pointer; the others point into
    // argv's strings, which outlive the call.
    args.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Exit codes 0 and 1 both count as a completed run. A higher code, such as 127 for a program
    // that was not found, or death by a signal gives -1.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The lirvctl of this build, or LIRVCTL from the environment (another build, to compare).
std::string Lirvctl() {
    const char* other = std::getenv("LIRVCTL");
    // An empty variable counts as unset; the last LIRVCTL is the build's macro, not the variable.
    return other && *other ? other : LIRVCTL;
}

void Command(benchmark::State& state, const char* command, Input input) {
    // Fetched before the loop, so creating the file is in no measured time.
    const std::string& path = FileOf(input);
    const std::string lirvctl = Lirvctl();
    const bool check = std::strcmp(command, "check") == 0;
    double cat = 0, exportTime = 0, took = 0;
    for (auto _ : state) {
        const double c = Run({"cat", path});
        // Export itself has no second floor: the 0 passes the failure test below and adds nothing.
        const double e = check ? Run({lirvctl, "export", path}) : 0;
        const double t = Run({lirvctl, command, path});
        if (c < 0 || e < 0 || t < 0) {
            state.SkipWithError("a program failed");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        cat += c, exportTime += e, took += t;
        // Only the command's own time is reported; the runs of cat and export count only in the
        // ratios.
        state.SetIterationTime(t);
    }
    // A ratio of sums, not a mean of ratios: 0.5 s of cat against 1.5 s of the command gives 3.
    // The test for zero covers a failure in the first iteration.
    state.counters["x_cat"] = benchmark::Counter(cat > 0 ? took / cat : 0);
    if (check) state.counters["x_export"] = benchmark::Counter(exportTime > 0 ? took / exportTime : 0);
}

// The command's bare word becomes both part of the benchmark's name, as in export_Random, and the
// string passed to lirvctl.
#define LIRV_COMMAND(command, input)                                                                         \
    BENCHMARK_CAPTURE(Command, command##_##input, #command, input)                                           \
        ->UseManualTime()                                                                                    \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->MinTime(1.0)

LIRV_COMMAND(export, Random);
LIRV_COMMAND(export, SectionCycle);
LIRV_COMMAND(export, EntriesFirst);
LIRV_COMMAND(export, EntriesLast);
LIRV_COMMAND(check, Random);
LIRV_COMMAND(check, SectionCycle);
LIRV_COMMAND(check, EntriesFirst);
LIRV_COMMAND(check, EntriesLast);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Tries every kind, since a filter may have left some files unwritten; with the error code, a
    // missing file does not throw.
    for (int i = 0; i < InputKinds; ++i) {
        std::error_code ec;
        std::filesystem::remove(
            std::filesystem::temp_directory_path() /
                ("bench-commands-" + std::to_string(getpid()) + "-" + std::to_string(i) + ".lcfg"),
            ec);
    }
    return 0;
}
