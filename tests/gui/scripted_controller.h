// A controller on a scripted HID bus for the window's Send tests; the transport owns the backend,
// the test keeps the bench.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/HidTransport.h"

// What the scripted controller saw, shared with the test after the transport owns the backend.
struct ScriptedBench {
    bool attached = true;
    int refuseReport = -1; // index of a report to refuse, -1: none
    std::vector<std::vector<uint8_t>> reports;
};

// One controller on the bus, as hidapi describes it: manufacturer string only.
class ScriptedController final : public HidBackend {
public:
    explicit ScriptedController(std::shared_ptr<ScriptedBench> bench) : bench_(std::move(bench)) {}

    bool available() const override { return true; }
    HidEnumeration enumerate(uint16_t vendorId, uint16_t productId) override {
        HidEnumeration found;
        if (!bench_->attached) return found;
        found.interfaces = 1;
        if (vendorId == LirvVendorId && productId == LirvProductId)
            found.matching.push_back({"/dev/hidraw-scripted", LirvVendorId, LirvProductId});
        return found;
    }
    Handle open(const std::string&, std::string&) override { return this; }
    std::optional<std::wstring> manufacturerString(Handle) override { return L"Pelkramov-I.K. <LIRV>"; }
    std::optional<std::wstring> productString(Handle) override { return L""; }
    bool sendFeatureReport(Handle, const uint8_t* report, std::size_t length) override {
        const int index = static_cast<int>(bench_->reports.size());
        bench_->reports.emplace_back(report, report + length);
        return index != bench_->refuseReport;
    }
    void close(Handle) override {}

private:
    std::shared_ptr<ScriptedBench> bench_;
};
