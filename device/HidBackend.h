// What the HID transport asks of a platform's HID access: the seam between the transport's walk and
// hidapi, SetupAPI with HID.DLL, or a test's scripted bus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct HidInterfaceInfo {
    std::string path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

struct HidEnumeration {
    unsigned interfaces = 0;                // every HID interface present, whatever its ids
    std::vector<HidInterfaceInfo> matching; // those with the asked ids, in enumeration order
};

// The platform operations the transport needs; the hidapi one is real, tests script their own.
class HidBackend {
public:
    using Handle = void*; // nullptr: not open

    virtual ~HidBackend() = default;
    // False when the HID library could not be set up: no device is ever found.
    virtual bool available() const = 0;
    // Why it is not available, for a message; empty when it is, or when it has no words for it.
    virtual std::string unavailableReason() const { return {}; }
    // Counts the HID interfaces present now and lists those with the given ids; opens nothing.
    virtual HidEnumeration enumerate(uint16_t vendorId, uint16_t productId) = 0;
    // A handle, or nullptr with the system's reason in `error`.
    virtual Handle open(const std::string& path, std::string& error) = 0;
    // nullopt when the string cannot be read.
    virtual std::optional<std::wstring> manufacturerString(Handle handle) = 0;
    virtual std::optional<std::wstring> productString(Handle handle) = 0;
    // True when the device took the whole report.
    virtual bool sendFeatureReport(Handle handle, const uint8_t* report, std::size_t length) = 0;
    virtual void close(Handle handle) = 0;
    // Starts noticing HID interfaces that come or go, for the length of one Send command; false when
    // this backend cannot, and then every scan enumerates.
    virtual bool watch() { return false; }
    // Whether the set of HID interfaces may have changed since watch() or the previous call.
    virtual bool changed() { return true; }
    virtual void unwatch() {}
};

// UTF-8 of a zero-terminated wide text; surrogate pairs of a 16-bit wchar_t make one character.
std::string WideToUtf8(const wchar_t* text);
