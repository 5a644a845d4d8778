// lirvctl export and check of 64 MiB files, each run as its own process beside `cat` of the same file
// (and check beside export), all timed in each iteration: x_cat and x_export are the command's total
// over the floor's. Then every command on the everyday 5134-byte file: the readers beside `cat` of
// it, the writers beside `dd conv=fsync` of the same bytes (x_dd).
#include "cli/RecordJson.h"
#include "device/Messages.h"
#include "file/FileLayout.h"
#include "file/Writer.h"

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

// POSIX leaves this declaration to the program; passing it on gives each child the environment of
// the benchmark.
extern char** environ;

namespace {

// 67108864 bytes; the shift is done in size_t, and the result is a multiple of 8, which the Random
// fill relies on.
constexpr size_t Big = size_t{64} << 20;

// InputKinds is the count: it sizes the path table and bounds the clean-up loop in main, so a new
// kind goes before it.
enum Input { Random, SectionCycle, EntriesFirst, EntriesLast, InputKinds };

std::string Opening(std::string_view name) {
    return std::string("[").append(name).append("]");
}
std::string Closing(std::string_view name) {
    return std::string("[/").append(name).append("]");
}

// Builds one input in memory. Random and the two Entries kinds come out at exactly Big bytes,
// SectionCycle at the last whole cycle that fits. Seeds are fixed, so each run measures the same
// bytes.
std::vector<uint8_t> Bytes(Input input) {
    const Layout& layout = FileLayout();
    std::string head, tail;
    for (const SectionInstance& s : layout.sections)
        head += Opening(TagText(s.name));
    // Closings follow the order of the openings, so the sections overlap instead of nesting:
    // [A][B]...[/A][/B].
    for (const SectionInstance& s : layout.sections)
        tail += Closing(TagText(s.name));
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    const std::vector<uint8_t> file = ConfigFileBytes(cfg);
    const std::string written(file.begin(), file.end());
    std::string out;
    out.reserve(Big);
    // upTo is the total length to reach, not a number of bytes to add; an output already that long
    // is left alone.
    auto fill = [&out](size_t upTo) {
        std::mt19937_64 rng(1);
        while (out.size() < upTo)
            out += static_cast<char>(rng() & 0x7F); // no tag shape is likely
    };
    switch (input) {
    case Random: {
        std::mt19937_64 rng(1);
        out.resize(Big);
        for (size_t i = 0; i + 8 <= Big; i += 8) {
            const uint64_t v = rng();
            std::memcpy(out.data() + i, &v, 8);
        }
        break;
    }
    // Only whole cycles are added, so no tag is cut at the end and the size falls short of Big by
    // less than one cycle.
    case SectionCycle:
        while (out.size() + head.size() <= Big)
            out += head;
        break;
    case EntriesFirst: // sections that span everything, their entries at the start
        out = head + written;
        // Room for the closings is held back, so that adding them lands on Big.
        fill(Big - tail.size());
        out += tail;
        break;
    case EntriesLast: // the same with the entries at the end
        out = head;
        // The sizes are unsigned: tail and written together must stay below Big, or the target
        // would wrap around.
        fill(Big - tail.size() - written.size());
        out += written + tail;
        break;
    case InputKinds:
        break;
    }
    return {out.begin(), out.end()};
}

// Writes an input on first use and hands out the same path afterwards. The library may call a
// benchmark several times while it settles the iteration count, and this keeps the 64 MiB from
// being built again each time.
const std::string& FileOf(Input input) {
    static std::string paths[InputKinds];
    if (paths[input].empty()) {
        // Process id and kind make the name; main builds it again to delete the file, so both
        // places must change together.
        const std::string path =
            std::filesystem::temp_directory_path() / ("bench-commands-" + std::to_string(getpid()) + "-" +
                                                      std::to_string(static_cast<int>(input)) + ".lcfg");
        const std::vector<uint8_t> bytes = Bytes(input);
        // The stream is a temporary, closed at the end of this statement, so the data is handed
        // over before a child opens the file.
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
    // Only standard output is redirected; error messages of the child still reach the terminal.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    // The pointers borrow from argv, which outlives the spawn; the cast is there because
    // posix_spawnp takes non-const char pointers.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The clock covers process start, the work and the wait for its end, for the floor programs
    // just as for lirvctl.
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // A bare name such as "cat" is looked up on PATH; one with a slash is used as given.
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Exit codes 0 and 1 both count as a run. A code of 2 or more, death by a signal or a failed
    // spawn gives -1, which the callers test as below zero.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The lirvctl of this build, or LIRVCTL from the environment (another build, to compare).
std::string Lirvctl() {
    const char* other = std::getenv("LIRVCTL");
    // An empty LIRVCTL variable counts as unset.
    return other && *other ? other : LIRVCTL;
}

// Times one command on one big file. The file is made before the loop, so building it is never
// part of a measurement.
void Command(benchmark::State& state, const char* command, Input input) {
    const std::string& path = FileOf(input);
    const std::string lirvctl = Lirvctl();
    const bool check = std::strcmp(command, "check") == 0;
    double cat = 0, exportTime = 0, took = 0;
    // Floor and command run in turn within each iteration, so a slow spell of the machine tends to
    // weigh on both sums.
    for (auto _ : state) {
        const double c = Run({"cat", path});
        // Zero for export passes the failure test below, which looks for negative times only.
        const double e = check ? Run({lirvctl, "export", path}) : 0;
        const double t = Run({lirvctl, command, path});
        if (c < 0 || e < 0 || t < 0) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("a program failed");
            break;
        }
        cat += c, exportTime += e, took += t;
        // The library is told the command's own time; cat and the extra export show only in the
        // ratios.
        state.SetIterationTime(t);
    }
    // A ratio of sums, not a mean of ratios: 0.3 s and 0.5 s over two cats of 0.1 s each give 4.
    // The test for zero covers a failure in the first iteration.
    state.counters["x_cat"] = benchmark::Counter(cat > 0 ? took / cat : 0);
    if (check) state.counters["x_export"] = benchmark::Counter(exportTime > 0 ? took / exportTime : 0);
}

// The command word serves twice, pasted into the benchmark's name and quoted as the argument:
// export with Random becomes Command/export_Random running "export". UseManualTime makes the
// library use the times set in the loop.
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

// The everyday inputs: the 5134-byte file of the defaults, its export, and a whole send as hex.
struct SmallFiles {
    std::string lcfg, json, hex, out, floorOut;
};

// Shares its prefix with the big files, but ends in a word where theirs end in a number, so the
// two sets cannot collide.
std::string TempName(const std::string& what) {
    return std::filesystem::temp_directory_path() /
           ("bench-commands-" + std::to_string(getpid()) + "-" + what);
}

// Creates the three input files once, on the first call; out and floorOut are only names here,
// written later by the measured programs.
const SmallFiles& Small() {
    static const SmallFiles files = [] {
        // The values follow the member order of SmallFiles: lcfg, json, hex, out, floorOut.
        SmallFiles f{TempName("small.lcfg"), TempName("small.json"), TempName("send.txt"),
                     TempName("out.lcfg"), TempName("dd.lcfg")};
        DeviceConfig_t cfg = ProgramStartConfig();
        SetDefaults(cfg);
        const std::vector<uint8_t> bytes = ConfigFileBytes(cfg);
        std::ofstream(f.lcfg, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(f.json, std::ios::binary) << RecordToJson(cfg, true);
        std::string hex;
        uint16_t number = 1;
        // The callback takes each message as raw bytes and appends it as one line of 2 *
        // MessageSize hex digits.
        SendConfiguration(
            SendScope{},
            [&hex](const DataUSB_t& message) {
                const auto* b = reinterpret_cast<const uint8_t*>(&message);
                for (size_t i = 0; i < MessageSize; ++i) {
                    static constexpr char Digits[] = "0123456789abcdef";
                    // High half first: 0xA5 becomes "a5".
                    hex += Digits[b[i] >> 4];
                    hex += Digits[b[i] & 15];
                }
                hex += '\n';
                return true;
            },
            number, cfg);
        std::ofstream(f.hex, std::ios::binary) << hex;
        return f;
    }();
    return files;
}

// "F", "J", "H" and "O" in a command line stand for the small files and the file to write.
std::vector<std::string> Expand(std::vector<std::string> words) {
    // Calling Small() here also puts the files in place before any timing starts.
    const SmallFiles& f = Small();
    for (std::string& w : words)
        w = w == "F" ? f.lcfg : w == "J" ? f.json : w == "H" ? f.hex : w == "O" ? f.out : w;
    return words;
}

// A command that reads one small input, beside `cat` of the configuration file: x_cat is the
// command's total over the floor's.
void SmallReader(benchmark::State& state, std::vector<std::string> words) {
    words = Expand(std::move(words));
    // Added after the expansion, so the program's path is never taken for one of the letters.
    words.insert(words.begin(), Lirvctl());
    double floor = 0, took = 0;
    for (auto _ : state) {
        // The floor is the same for every reader, also for decode, which reads the hex file, and
        // for --help, which is given no file.
        const double c = Run({"cat", Small().lcfg});
        const double t = Run(words);
        if (c < 0 || t < 0) {
            state.SkipWithError("a program failed");
            break;
        }
        floor += c, took += t;
        state.SetIterationTime(t);
    }
    state.counters["x_cat"] = benchmark::Counter(floor > 0 ? took / floor : 0);
}

// A command that writes a configuration file, beside dd writing the same bytes and syncing them.
void SmallWriter(benchmark::State& state, std::vector<std::string> words) {
    words = Expand(std::move(words));
    words.insert(words.begin(), Lirvctl());
    // The 5134 bytes fit in one 8k block. status=none silences dd's summary, which goes to
    // standard error and would otherwise appear in each iteration.
    const std::vector<std::string> dd{"dd",    "if=" + Small().lcfg, "of=" + Small().floorOut,
                                      "bs=8k", "conv=fsync",         "status=none"};
    double floor = 0, took = 0;
    for (auto _ : state) {
        const double d = Run(dd);
        const double t = Run(words);
        if (d < 0 || t < 0) {
            state.SkipWithError("a program failed");
            break;
        }
        floor += d, took += t;
        state.SetIterationTime(t);
    }
    state.counters["x_dd"] = benchmark::Counter(floor > 0 ? took / floor : 0);
}

// Variadic because the words of a command are separated by commas; they become the vector's
// initializer list.
#define LIRV_SMALL(kind, name, ...)                                                                          \
    BENCHMARK_CAPTURE(kind, name, std::vector<std::string>{__VA_ARGS__})                                     \
        ->UseManualTime()                                                                                    \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->MinTime(1.0)

LIRV_SMALL(SmallReader, export, "export", "F");
LIRV_SMALL(SmallReader, export_with_secrets, "export", "--with-secrets", "F");
LIRV_SMALL(SmallReader, show, "show", "F");
LIRV_SMALL(SmallReader, check, "check", "F");
LIRV_SMALL(SmallReader, diff, "diff", "F", "F");
LIRV_SMALL(SmallReader, decode, "decode", "H");
LIRV_SMALL(SmallReader, help, "--help");
LIRV_SMALL(SmallWriter, new, "new", "--force", "O");
LIRV_SMALL(SmallWriter, import, "import", "--force", "J", "O");

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the library's own options, so what is left is unknown. No file exists
    // yet at this point, so leaving needs no clean-up.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The names repeat those in Small(), which is not called because it would create the files if
    // no small benchmark ran. With an error code, a missing file does not throw.
    for (const char* small : {"small.lcfg", "small.json", "send.txt", "out.lcfg", "dd.lcfg"}) {
        std::error_code ec;
        std::filesystem::remove(TempName(small), ec);
    }
    // The paths are rebuilt without FileOf, which would write 64 MiB for a kind that a filter had
    // left out.
    for (int i = 0; i < InputKinds; ++i) {
        std::error_code ec;
        std::filesystem::remove(
            std::filesystem::temp_directory_path() /
                ("bench-commands-" + std::to_string(getpid()) + "-" + std::to_string(i) + ".lcfg"),
            ec);
    }
    return 0;
}
