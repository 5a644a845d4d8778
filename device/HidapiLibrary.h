// hidapi (hidraw) loaded at run time: a program that never needs the controller never loads it, or
// libudev behind it, and a system without it still runs, finding no controller.
#pragma once

#include <hidapi/hidapi.h>

#include <string>

// The file the system backend loads: the library's soname, as its Debian package installs it.
inline constexpr const char* HidapiLibraryFile = "libhidapi-hidraw.so.0";

// The entry points the backend uses, with hidapi's own types; all set, and hid_init done, when
// `failure` is empty.
struct HidapiLibrary {
    void* handle = nullptr; // dlopen's; the library stays loaded until the process ends
    decltype(&hid_init) init = nullptr;
    decltype(&hid_open_path) open_path = nullptr;
    decltype(&hid_close) close = nullptr;
    decltype(&hid_error) error = nullptr;
    decltype(&hid_get_manufacturer_string) get_manufacturer_string = nullptr;
    decltype(&hid_get_product_string) get_product_string = nullptr;
    decltype(&hid_send_feature_report) send_feature_report = nullptr;
    std::string failure; // why it cannot be used, for a message; empty when it can

    bool loaded() const { return failure.empty(); }
};

// Loads `file` (a name the dynamic loader looks up, or a path), finds every entry point and runs
// hid_init. A file that is not there, lacks an entry point or whose hid_init fails gives the reason.
HidapiLibrary LoadHidapiLibrary(const std::string& file);

// The process's one load of HidapiLibraryFile, made on the first call.
const HidapiLibrary& SystemHidapiLibrary();
