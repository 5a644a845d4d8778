/*
 * Reaches HID devices on Windows in two steps: interface paths are listed and matched by their
 * text alone, then a chosen path is opened and its handle used for strings and feature reports.
 * The HID.DLL functions are held in one object that is built on first use and shared by everything
 * here. Check available() before reading a string or sending a report, because those calls go
 * through the function pointers untested. Paths are UTF-8 for callers and become UTF-16 again only
 * when a device is opened.
 */
#include "device/HidWindows.h"

#include <windows.h>

#include <setupapi.h>

#include <cstdio>

namespace {

// HID.DLL's entry points, by the signatures the DDK gives them.
using GetHidGuidFn = void(__stdcall*)(GUID*);
using GetStringFn = BOOLEAN(__stdcall*)(HANDLE, PVOID, ULONG);
using SetFeatureFn = BOOLEAN(__stdcall*)(HANDLE, PVOID, ULONG);

// The controller's strings were sized for a 500-byte UTF-16 buffer.
constexpr ULONG HidStringBytes = 500;

// The first call measures and the second fills. The length is passed explicitly, so no terminator
// is counted; empty or unconvertible text gives an empty string.
std::wstring Wide(const std::string& text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

// Code 5 with the system text "Access is denied." and a line break becomes "Access is denied
// (error 5)"; a code without text gives just "error 5".
std::string SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the function stores a pointer to its own buffer, hence the address of
    // `text` cast to a plain pointer. IGNORE_INSERTS keeps it from looking for arguments, as none
    // are passed.
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out = n ? WideToUtf8(text) : std::string();
    // Runs on failure too: `text` is then still null, which LocalFree accepts.
    LocalFree(text);
    while (!out.empty() &&
           (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    char code_text[32];
    std::snprintf(code_text, sizeof code_text, "error %lu", static_cast<unsigned long>(code));
    return out.empty() ? std::string(code_text) : out + " (" + code_text + ")";
}

// An entry point by name; the cast goes through void(*)(), which stands for any function type.
template <class Fn> Fn Entry(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// A missing DLL or name leaves the pointer null, and complete() reports it; the constructor itself
// never fails.
class HidDll {
public:
    HidDll() {
        module_ = LoadLibraryW(L"HID.DLL");
        if (!module_) return;
        getHidGuid_ = Entry<GetHidGuidFn>(module_, "HidD_GetHidGuid");
        getManufacturer_ = Entry<GetStringFn>(module_, "HidD_GetManufacturerString");
        getProduct_ = Entry<GetStringFn>(module_, "HidD_GetProductString");
        setFeature_ = Entry<SetFeatureFn>(module_, "HidD_SetFeature");
        if (getHidGuid_) getHidGuid_(&guid_);
    }
    // HID.DLL stays loaded until the process ends.
    bool complete() const { return getHidGuid_ && getManufacturer_ && getProduct_ && setFeature_; }
    const GUID& guid() const { return guid_; }
    GetStringFn manufacturer() const { return getManufacturer_; }
    GetStringFn product() const { return getProduct_; }
    SetFeatureFn setFeature() const { return setFeature_; }

private:
    HMODULE module_ = nullptr;
    GetHidGuidFn getHidGuid_ = nullptr;
    GetStringFn getManufacturer_ = nullptr;
    GetStringFn getProduct_ = nullptr;
    SetFeatureFn setFeature_ = nullptr;
    GUID guid_{};
};

// The function-local static delays loading the DLL until something first asks for it, and C++
// guarantees a single construction even with several threads.
const HidDll& Hid() {
    static const HidDll dll;
    return dll;
}

// Calls each(path) for every HID interface present; returns how many there are.
template <class Each> unsigned ForEachInterface(const GUID& guid, Each each) {
    // DEVICEINTERFACE makes SetupAPI read the GUID as an interface class; without it the GUID
    // would be taken for a setup class.
    HDEVINFO set = SetupDiGetClassDevsW(&guid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) return 0;
    // Both the index asked for and the final count. An interface whose path cannot be read is
    // still counted and passed on as an empty string.
    unsigned k = 0;
    for (;; ++k) {
        SP_DEVICE_INTERFACE_DATA data{};
        data.cbSize = sizeof data;
        if (!SetupDiEnumDeviceInterfaces(set, nullptr, &guid, k, &data)) break;
        std::string path;
        DWORD size = 0;
        // The first call only tells the size; one that succeeds instead leaves the path empty.
        if (!SetupDiGetDeviceInterfaceDetailW(set, &data, nullptr, 0, &size, nullptr) &&
            GetLastError() == ERROR_INSUFFICIENT_BUFFER &&
            size >= sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) {
            std::vector<unsigned char> buffer(size);
            auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
            // The size of the fixed structure, not of the whole buffer; SetupAPI refuses the call
            // with any other value.
            detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
            if (SetupDiGetDeviceInterfaceDetailW(set, &data, detail, size, nullptr, nullptr))
                path = WideToUtf8(detail->DevicePath);
        }
        each(path);
    }
    SetupDiDestroyDeviceInfoList(set);
    return k;
}

// Keeps no state of its own: each handle from open belongs to the caller until it is given to
// close.
class WindowsHidBackend final : public HidBackend {
public:
    bool available() const override { return Hid().complete(); }

    // The path names the ids in lower case, exactly as the rule wants them; nothing is opened.
    HidEnumeration enumerate(uint16_t vendorId, uint16_t productId) override {
        HidEnumeration result;
        // `interfaces` counts every interface while `matching` holds only those with the ids, so a
        // caller can tell an empty system from an absent device.
        result.interfaces = ForEachInterface(Hid().guid(), [&](const std::string& path) {
            if (WindowsHidPathHasIds(path, vendorId, productId))
                result.matching.push_back({path, vendorId, productId});
        });
        return result;
    }

    Handle open(const std::string& path, std::string& error) override {
        // Share mode 0 asks for exclusive use, so this fails while another program has the device
        // open for reading or writing.
        HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OVERLAPPED, nullptr);
        // CreateFileW signals failure with INVALID_HANDLE_VALUE, which is not null; callers of
        // this interface get null instead.
        if (h == INVALID_HANDLE_VALUE) {
            error = SystemMessage(GetLastError());
            return nullptr;
        }
        return h;
    }

    std::optional<std::wstring> manufacturerString(Handle handle) override {
        return readString(Hid().manufacturer(), handle);
    }
    std::optional<std::wstring> productString(Handle handle) override {
        return readString(Hid().product(), handle);
    }

    // Windows expects the report ID in the first byte, so `report` and `length` must include it.
    bool sendFeatureReport(Handle handle, const uint8_t* report, std::size_t length) override {
        std::vector<uint8_t> buffer(report, report + length); // HidD_SetFeature takes a writable buffer
        return Hid().setFeature()(handle, buffer.data(), static_cast<ULONG>(length)) != FALSE;
    }

    void close(Handle handle) override { CloseHandle(handle); }

private:
    static std::optional<std::wstring> readString(GetStringFn read, Handle handle) {
        // One character longer than the call is told: 500 bytes hold 250 characters, and the 251st
        // stays zero, so even a full buffer ends in a terminator.
        wchar_t buffer[HidStringBytes / sizeof(wchar_t) + 1] = {};
        if (!read(handle, buffer, HidStringBytes)) return std::nullopt;
        return std::wstring(buffer);
    }
};

} // namespace

std::unique_ptr<HidBackend> MakeWindowsHidBackend() {
    return std::make_unique<WindowsHidBackend>();
}

std::vector<std::string> WindowsHidInterfacePaths() {
    std::vector<std::string> paths;
    ForEachInterface(Hid().guid(), [&](const std::string& path) { paths.push_back(path); });
    return paths;
}

std::string WindowsHidIdText(uint16_t vendorId, uint16_t productId) {
    // The text always takes 17 characters and a terminator, as %04x pads each 16-bit id to four
    // digits.
    char text[24];
    std::snprintf(text, sizeof text, "vid_%04x&pid_%04x", vendorId, productId);
    return text;
}

// The search is case-sensitive, and the empty path of an unreadable interface never matches.
bool WindowsHidPathHasIds(const std::string& path, uint16_t vendorId, uint16_t productId) {
    return path.find(WindowsHidIdText(vendorId, productId)) != std::string::npos;
}
