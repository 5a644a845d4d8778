// The HID transport: finds the controller among the attached HID interfaces and writes one message.
#pragma once

#include "device/ConfigMessage.h"
#include "device/HidBackend.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr uint16_t LirvVendorId = 0x0912;
inline constexpr uint16_t LirvProductId = 0xA077;
// The description of the controller: its manufacturer string, one blank, an empty product string.
inline constexpr std::string_view LirvDescription = "Pelkramov-I.K. <LIRV> ";
inline constexpr std::string_view UnknownDeviceDescription = "Unknown device";

// The hidapi (hidraw) backend, on Linux: it loads `libraryFile` when first asked whether it is available
// or to open a device, and is unavailable when that load or hid_init fails. It lists the interfaces from
// sysfs, which costs a few directory reads where hid_enumerate builds a full record of every device, and it
// keeps the strings of each device it has read, since a device's strings never change while it exists.
// It watches the kernel's device events (a netlink socket): any event of the hid or hidraw subsystem,
// or events lost, counts as a change.
std::unique_ptr<HidBackend> MakeHidapiBackend(const std::string& libraryFile);
// The same over the system's hidapi (HidapiLibraryFile), loaded once for the whole process.
std::unique_ptr<HidBackend> MakeHidapiBackend();
// Why a node that a candidate's listing names is not to be handed to hidapi: it opens, but is not a
// hidraw device (the kernel's HID descriptor and device queries fail). Empty when it is one, or when
// it does not open at all, which hidapi's open then reports.
std::string HidrawNodeRefusal(const std::string& path);
// The backend of the platform the program runs on: hidapi on Linux, SetupAPI and HID.DLL on Windows.
std::unique_ptr<HidBackend> MakeSystemHidBackend();

// A device string as single-byte cp1251 text; empty when unread or not representable in cp1251.
std::string HidStringToCp1251(const std::optional<std::wstring>& text);

bool IsLirvCandidate(const HidInterfaceInfo& info);

// The ids in the kernel's name of a HID device, "0003:0912:A077.0001" (bus, vendor, product, number).
struct HidDeviceName {
    uint16_t bus;
    uint16_t vendorId;
    uint16_t productId;
};
std::optional<HidDeviceName> ParseHidDeviceName(std::string_view name);

template <class Message> class HIDLibrary {
public:
    // Report id 0 first: the controller's reports carry no report id.
    static constexpr std::size_t ReportSize = sizeof(Message) + 1;

    // Asks the backend nothing yet: the HID library it may load is loaded when a command first needs it.
    explicit HIDLibrary(std::unique_ptr<HidBackend> backend) : backend_(std::move(backend)) {}
    HIDLibrary(HIDLibrary&& other) noexcept { *this = std::move(other); }
    HIDLibrary& operator=(HIDLibrary&& other) noexcept {
        if (this != &other) {
            release();
            unwatch();
            backend_ = std::move(other.backend_);
            devicePaths_ = std::move(other.devicePaths_);
            descriptions_ = std::move(other.descriptions_);
            currentPath_ = std::move(other.currentPath_);
            openErrors_ = std::move(other.openErrors_);
            holds_ = std::exchange(other.holds_, 0);
            held_ = std::exchange(other.held_, nullptr);
            heldPath_ = std::move(other.heldPath_);
            watching_ = std::exchange(other.watching_, false);
            kept_ = std::exchange(other.kept_, false);
            keptInterfaces_ = other.keptInterfaces_;
        }
        return *this;
    }
    HIDLibrary(const HIDLibrary&) = delete;
    HIDLibrary& operator=(const HIDLibrary&) = delete;
    ~HIDLibrary() { release(); }

    // For the length of one Send command the controller stays open beside the handles that every
    // message opens and closes: the kernel's USB HID driver settles for 50 ms whenever a device is
    // opened while no one has it open, which would cost that much for every open of the walk. And a
    // scan gives the result of the one before while the backend has seen no interface come or go
    // since, no candidate failed to open, and no write failed: a send of all tabs then enumerates once.
    class Hold {
    public:
        explicit Hold(HIDLibrary& library) : library_(library) {
            if (library_.holds_++ == 0) library_.watch();
        }
        ~Hold() {
            if (--library_.holds_ == 0) {
                library_.release();
                library_.unwatch();
            }
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        HIDLibrary& library_;
    };

    // Rebuilds the candidate list, updates the descriptions; returns how many HID interfaces exist.
    unsigned scan() {
        // Asked before enumerating, so that a change during the enumeration shows at the next scan;
        // only a scan changes the list, so it still is the kept one.
        if (backend_ && watching_ && !backend_->changed() && kept_) return keptInterfaces_;
        devicePaths_.clear();
        if (!available()) return 0;
        const HidEnumeration present = backend_->enumerate(LirvVendorId, LirvProductId);
        bool opened = true;
        for (const HidInterfaceInfo& info : present.matching) {
            if (!IsLirvCandidate(info)) continue;
            descriptions_[info.path] = readDescription(info.path);
            opened = opened && openErrors_.count(info.path) == 0;
            devicePaths_.push_back(info.path);
        }
        kept_ = watching_ && opened;
        keptInterfaces_ = present.interfaces;
        return present.interfaces;
    }

    bool select(unsigned i) {
        if (devicePaths_.size() < std::size_t{i} + 1) {
            scan();
            if (devicePaths_.size() < std::size_t{i} + 1) return false;
        }
        currentPath_ = devicePaths_[i];
        return true;
    }

    std::string description() const {
        const auto it = descriptions_.find(currentPath_);
        return it == descriptions_.end() ? std::string() : it->second;
    }

    bool send(const Message& message) {
        const unsigned n = scan();
        bool found = false;
        for (unsigned i = 0; i < n && !found; ++i) {
            select(i);
            found = description() == LirvDescription;
        }
        // A node the latest scan did not list as a candidate may belong to another device by now.
        if (!found || std::find(devicePaths_.begin(), devicePaths_.end(), currentPath_) == devicePaths_.end())
            return false;
        if (holds_ && heldPath_ != currentPath_) hold(currentPath_);
        return write(message);
    }

    bool write(const Message& message) {
        if (!available()) return false;
        std::string error;
        HidBackend::Handle h = backend_->open(currentPath_, error);
        if (!h) {
            failed(true);
            return false;
        }
        uint8_t report[ReportSize] = {};
        std::memcpy(report + 1, &message, sizeof(Message));
        const bool ok = backend_->sendFeatureReport(h, report, ReportSize);
        backend_->close(h);
        if (!ok) failed(false);
        return ok;
    }

    bool available() const { return backend_ && backend_->available(); }
    // Why no device can be found, in the backend's words; empty when it can or it says nothing.
    std::string unavailableReason() const { return backend_ ? backend_->unavailableReason() : std::string(); }
    const std::vector<std::string>& devicePaths() const { return devicePaths_; }
    const std::map<std::string, std::string>& descriptions() const { return descriptions_; }
    const std::string& currentPath() const { return currentPath_; }
    // The system's reason why a candidate could not be opened at its latest scan.
    const std::map<std::string, std::string>& openErrors() const { return openErrors_; }

private:
    std::string readDescription(const std::string& path) {
        std::string error;
        HidBackend::Handle h = backend_->open(path, error);
        if (!h) {
            openErrors_[path] = error;
            return std::string(UnknownDeviceDescription);
        }
        openErrors_.erase(path);
        std::string text = HidStringToCp1251(backend_->manufacturerString(h));
        if (text.size() > 2) text += ' ' + HidStringToCp1251(backend_->productString(h));
        if (holds_ && heldPath_.empty() && text == LirvDescription)
            hold(path); // while this handle is still open, so the held one costs no settling
        backend_->close(h);
        return text;
    }

    void hold(const std::string& path) {
        release();
        if (!backend_) return;
        std::string error;
        held_ = backend_->open(path, error);
        if (held_) heldPath_ = path;
    }

    void release() {
        if (held_ && backend_) backend_->close(held_);
        held_ = nullptr;
        heldPath_.clear();
    }

    void watch() {
        watching_ = available() && backend_->watch();
        kept_ = false;
    }

    void unwatch() {
        if (watching_) backend_->unwatch();
        watching_ = false;
        kept_ = false;
    }

    // The device may have gone: the next scan enumerates. When it could not even be opened, the held
    // handle may belong to a device that has gone and is given up (the next scan or send takes a new one).
    void failed(bool unopened) {
        kept_ = false;
        if (unopened && holds_) release();
    }

    std::unique_ptr<HidBackend> backend_;
    std::vector<std::string> devicePaths_;
    std::map<std::string, std::string> descriptions_;
    std::string currentPath_;
    std::map<std::string, std::string> openErrors_;
    int holds_ = 0;
    HidBackend::Handle held_ = nullptr;
    std::string heldPath_;
    bool watching_ = false;
    bool kept_ = false; // the latest scan's list and keptInterfaces_ still hold
    unsigned keptInterfaces_ = 0;
};

// The one transport of the run over the system's backend; constructed by its first use, which the program
// makes before the window exists.
HIDLibrary<DataUSB_t>& LirvUsb();
