// Speed of a send in the rig, beside the floor of the same boot: one cold open of the controller (the
// kernel's USB HID driver settles for 50 ms on a first open), 42 feature reports on that handle, close.
//   rig_bench [--figures=FILE] [benchmark flags]
// FILE gets one "name milliseconds" line per benchmark (time of one iteration, real time).
#include "device/Sender_to_lirv.h"
#include "device/Usb_trans.h"
#include "model/Def_global.h"

#include <benchmark/benchmark.h>
#include <hidapi/hidapi.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::string ControllerPath() {
    std::string path;
    hid_device_info* all = hid_enumerate(LirvVendorId, LirvProductId);
    if (all && all->path) path = all->path;
    hid_free_enumeration(all);
    return path;
}

void Floor(benchmark::State& state) {
    const std::string path = ControllerPath();
    uint8_t report[MessageSize + 1] = {};
    report[4] = MessageKindByte;
    for (auto _ : state) {
        hid_device* h = path.empty() ? nullptr : hid_open_path(path.c_str());
        if (!h) {
            state.SkipWithError("no controller to open");
            return;
        }
        for (int i = 0; i < 42; ++i) {
            report[2] = static_cast<uint8_t>(i);
            if (hid_send_feature_report(h, report, sizeof report) != static_cast<int>(sizeof report))
                state.SkipWithError("a feature report was refused");
        }
        hid_close(h);
    }
}

// The parts of one message's cost: hidapi's listing of every HID interface, opening the controller.
void EnumerateAll(benchmark::State& state) {
    for (auto _ : state) {
        hid_device_info* all = hid_enumerate(0, 0);
        benchmark::DoNotOptimize(all);
        hid_free_enumeration(all);
    }
}

// `held`: another handle stays open meanwhile, as the transport keeps one for a whole send.
void OpenClose(benchmark::State& state, bool strings, bool held) {
    const std::string path = ControllerPath();
    hid_device* keep = held ? hid_open_path(path.c_str()) : nullptr;
    for (auto _ : state) {
        hid_device* h = hid_open_path(path.c_str());
        if (!h) {
            state.SkipWithError("no controller to open");
            break;
        }
        if (strings) {
            wchar_t text[250];
            hid_get_manufacturer_string(h, text, 250);
            hid_get_product_string(h, text, 250);
        }
        hid_close(h);
    }
    if (keep) hid_close(keep);
}

// One scan of the run's transport, as every message begins with.
void TransportScan(benchmark::State& state, bool held) {
    const std::string path = ControllerPath();
    hid_device* keep = held ? hid_open_path(path.c_str()) : nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(LirvUsb().scan());
    if (keep) hid_close(keep);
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
#define RIG_PART(name) Name(name)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)
BENCHMARK(EnumerateAll)->RIG_PART("enumerate_all");
BENCHMARK_CAPTURE(OpenClose, plain, false, false)->RIG_PART("open_close");
BENCHMARK_CAPTURE(OpenClose, strings, true, false)->RIG_PART("open_read_strings_close");
BENCHMARK_CAPTURE(OpenClose, plain_held, false, true)->RIG_PART("open_close_held");
BENCHMARK_CAPTURE(TransportScan, plain, false)->RIG_PART("transport_scan");
BENCHMARK_CAPTURE(TransportScan, held, true)->RIG_PART("transport_scan_held");
BENCHMARK(HeldWrites)->RIG_PART("held_writes_42");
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
            if (!run.error_occurred) milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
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
