// Speed of a send in the rig, beside the floor of the same boot: one cold open of the controller (the
// kernel's USB HID driver settles for 50 ms on a first open), 42 feature reports on that handle, close.
//   rig_bench [--figures=FILE] [benchmark flags]
// FILE gets one "name milliseconds" line per benchmark (time of one iteration, real time), and one
// "name.counter value" line per counter.
#include "device/HidTransport.h"
#include "device/HidapiLibrary.h"
#include "device/SendToController.h"
#include "model/Record.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The same load of hidapi as the transport's; its listing, which the transport does not use, looked up
// beside it for the floor.
const HidapiLibrary& Hid() {
    const HidapiLibrary& library = SystemHidapiLibrary();
    if (!library.loaded()) {
        std::fprintf(stderr, "rig_bench: %s\n", library.failure.c_str());
        std::exit(1);
    }
    return library;
}

template <class Fn> Fn HidapiEntry(const char* name) {
    void* const handle = dlopen(HidapiLibraryFile, RTLD_NOW | RTLD_LOCAL);
    return handle ? reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(dlsym(handle, name))) : nullptr;
}

decltype(&hid_enumerate) Enumerate() {
    static const auto entry = HidapiEntry<decltype(&hid_enumerate)>("hid_enumerate");
    return entry;
}

decltype(&hid_free_enumeration) FreeEnumeration() {
    static const auto entry = HidapiEntry<decltype(&hid_free_enumeration)>("hid_free_enumeration");
    return entry;
}

std::string ControllerPath() {
    std::string path;
    hid_device_info* all = Enumerate()(LirvVendorId, LirvProductId);
    if (all && all->path) path = all->path;
    FreeEnumeration()(all);
    return path;
}

// One pass of the floor: a cold open, 42 feature reports on that handle, its close.
bool FloorPass(const std::string& path) {
    uint8_t report[MessageSize + 1] = {};
    report[4] = MessageKindByte;
    hid_device* h = path.empty() ? nullptr : Hid().open_path(path.c_str());
    if (!h) return false;
    bool taken = true;
    for (int i = 0; i < 42; ++i) {
        report[2] = static_cast<uint8_t>(i);
        taken =
            Hid().send_feature_report(h, report, sizeof report) == static_cast<int>(sizeof report) && taken;
    }
    Hid().close(h);
    return taken;
}

// The least a send can cost while each message opens and closes the controller: one handle held
// open throughout (its open is the one that settles), and every report on a handle of its own.
bool HeldPass(const std::string& path) {
    uint8_t report[MessageSize + 1] = {};
    report[4] = MessageKindByte;
    hid_device* keep = path.empty() ? nullptr : Hid().open_path(path.c_str());
    if (!keep) return false;
    bool taken = true;
    for (int i = 0; i < 42 && taken; ++i) {
        report[2] = static_cast<uint8_t>(i);
        hid_device* h = Hid().open_path(path.c_str());
        taken = h && Hid().send_feature_report(h, report, sizeof report) == static_cast<int>(sizeof report);
        if (h) Hid().close(h);
    }
    Hid().close(keep);
    return taken;
}

void Floor(benchmark::State& state) {
    const std::string path = ControllerPath();
    for (auto _ : state)
        if (!FloorPass(path)) {
            state.SkipWithError("no controller to open, or a feature report was refused");
            return;
        }
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The send, the floor and the held pass in turns within each iteration (the order rotates), so that
// a slow stretch of the emulator weighs on all three alike; the counters are medians over the
// iterations, of the times and of each iteration's own send-to-floor ratio.
void SendBesideFloor(benchmark::State& state) {
    const std::string path = ControllerPath();
    SetDefaults(DeviceConfig);
    SendScope scope;
    scope.allTabs = true;
    std::vector<double> floor, held, send, ratio, heldRatio;
    for (auto _ : state) {
        double ms[3] = {};
        for (int k = 0; k < 3; ++k) {
            const int which = static_cast<int>((floor.size() + k) % 3);
            const auto t0 = std::chrono::steady_clock::now();
            bool ok = true;
            if (which == 0) {
                ok = FloorPass(path);
            } else if (which == 1) {
                ok = HeldPass(path);
            } else {
                const SendResult r = SendConfiguration(scope);
                ok = r.ok && r.sent == 42;
            }
            ms[which] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (!ok) {
                state.SkipWithError("no controller, or a report or a message was refused");
                return;
            }
        }
        state.SetIterationTime(ms[2] / 1000);
        floor.push_back(ms[0]);
        held.push_back(ms[1]);
        send.push_back(ms[2]);
        ratio.push_back(ms[2] / ms[0]);
        heldRatio.push_back(ms[1] / ms[0]);
    }
    state.counters["floor_ms"] = Median(floor);
    state.counters["held_ms"] = Median(held);
    state.counters["send_ms"] = Median(send);
    state.counters["x_floor"] = Median(ratio);
    state.counters["held_x_floor"] = Median(heldRatio);
}

// The parts of one message's cost: hidapi's listing of every HID interface, opening the controller.
void EnumerateAll(benchmark::State& state) {
    for (auto _ : state) {
        hid_device_info* all = Enumerate()(0, 0);
        benchmark::DoNotOptimize(all);
        FreeEnumeration()(all);
    }
}

// `held`: another handle stays open meanwhile, as the transport keeps one for a whole send.
void OpenClose(benchmark::State& state, bool strings, bool held) {
    const std::string path = ControllerPath();
    hid_device* keep = held ? Hid().open_path(path.c_str()) : nullptr;
    for (auto _ : state) {
        hid_device* h = Hid().open_path(path.c_str());
        if (!h) {
            state.SkipWithError("no controller to open");
            break;
        }
        if (strings) {
            wchar_t text[250];
            Hid().get_manufacturer_string(h, text, 250);
            Hid().get_product_string(h, text, 250);
        }
        Hid().close(h);
    }
    if (keep) Hid().close(keep);
}

// One scan of the run's transport, as every message begins with.
void TransportScan(benchmark::State& state, bool held) {
    const std::string path = ControllerPath();
    hid_device* keep = held ? Hid().open_path(path.c_str()) : nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(LirvUsb().scan());
    if (keep) Hid().close(keep);
}

// What a send costs without its walk: one scan inside a hold, then 42 writes, each opening and
// closing the controller.
void HeldWrites(benchmark::State& state) {
    DataUSB_t message{};
    for (auto _ : state) {
        HIDLibrary<DataUSB_t>& transport = LirvUsb();
        const HIDLibrary<DataUSB_t>::Hold hold(transport);
        if (!transport.send(message)) {
            state.SkipWithError("no controller");
            break;
        }
        for (int i = 1; i < 42; ++i)
            if (!transport.write(message)) state.SkipWithError("a write failed");
    }
}

// The walk alone: every message of all tabs built and handed to a sink that takes it.
void WalkOnly(benchmark::State& state) {
    SetDefaults(DeviceConfig);
    SendScope scope;
    scope.allTabs = true;
    uint16_t number = 1;
    unsigned taken = 0;
    const MessageSink sink = [&](const DataUSB_t& m) {
        taken += m.kind;
        return true;
    };
    for (auto _ : state)
        if (SendConfiguration(scope, sink, number).accepted != 42)
            state.SkipWithError("the walk did not give 42");
    benchmark::DoNotOptimize(taken);
}

void SendAllTabs(benchmark::State& state, bool controllerExpected) {
    SetDefaults(DeviceConfig);
    SendScope scope;
    scope.allTabs = true;
    for (auto _ : state) {
        const SendResult r = SendConfiguration(scope);
        if (r.ok != controllerExpected)
            state.SkipWithError(controllerExpected ? "the send failed" : "a controller accepted");
        if (r.sent != 42) state.SkipWithError("the send did not offer 42 messages");
    }
}

BENCHMARK(Floor)->Name("floor_open_42_reports")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(SendBesideFloor)
    ->Name("send_beside_floor")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(25);
#define RIG_PART(name) Name(name)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)
BENCHMARK(EnumerateAll)->RIG_PART("enumerate_all");
BENCHMARK_CAPTURE(OpenClose, plain, false, false)->RIG_PART("open_close");
BENCHMARK_CAPTURE(OpenClose, strings, true, false)->RIG_PART("open_read_strings_close");
BENCHMARK_CAPTURE(OpenClose, plain_held, false, true)->RIG_PART("open_close_held");
BENCHMARK_CAPTURE(TransportScan, plain, false)->RIG_PART("transport_scan");
BENCHMARK_CAPTURE(TransportScan, held, true)->RIG_PART("transport_scan_held");
BENCHMARK(HeldWrites)->RIG_PART("held_writes_42");
BENCHMARK(WalkOnly)->RIG_PART("walk_only_42");
BENCHMARK_CAPTURE(SendAllTabs, with_controller, true)
    ->Name("send_all_tabs")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK_CAPTURE(SendAllTabs, without_controller, false)
    ->Name("send_all_tabs_no_controller")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// Keeps each benchmark's time per iteration beside the console output.
class Recorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred) {
                milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
                for (const auto& [counter, value] : run.counters)
                    milliseconds[run.run_name.function_name + "." + counter] = value;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> milliseconds;
};

} // namespace

int main(int argc, char** argv) {
    std::string figures;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--figures=", 10) == 0)
            figures = argv[i] + 10;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    if (!figures.empty()) {
        std::FILE* f = std::fopen(figures.c_str(), "a");
        if (!f) return 1;
        for (const auto& [name, ms] : recorder.milliseconds)
            std::fprintf(f, "%s %.3f\n", name.c_str(), ms);
        std::fclose(f);
    }
    return 0;
}
