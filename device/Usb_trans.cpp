/*
 * Implements HidBackend on top of hidapi and supplies the one HIDLibrary instance that runs on it.
 * The instance takes ownership of the backend, whose enumerate() yields paths that open() turns
 * into handles for the string, report and close calls. Strings come back wide and optional;
 * HidStringToCp1251 turns them into CP1251 bytes, while WideToUtf8 serves error messages only.
 */
#include "device/Usb_trans.h"

#include "convert/Cp1251.h"

#include <hidapi/hidapi.h>

#include <set>

namespace {

// Room for the 500-byte UTF-16 buffer the controller's strings were sized for.
constexpr std::size_t HidStringChars = 250;

// A null pointer gives an empty string, which open() relies on for its fallback message. The value
// picks the sequence length: U+0416 is below 0x800, so it becomes 0xC0 | 0x10 and 0x80 | 0x16, the
// bytes D0 96.
std::string WideToUtf8(const wchar_t* text) {
    std::string out;
    for (; text && *text; ++text) {
        const auto c = static_cast<char32_t>(*text);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

class HidapiBackend final : public HidBackend {
public:
    HidapiBackend() : ready_(hid_init() == 0) {}

    bool available() const override { return ready_; }

    std::vector<HidInterfaceInfo> enumerate() override {
        std::vector<HidInterfaceInfo> found;
        // Zero for both ids matches every device; narrowing to one model is left to
        // IsLirvCandidate.
        hid_device_info* list = hid_enumerate(0, 0);
        // One entry per top-level collection; the interface is the node, so count each path once.
        std::set<std::string> seen;
        for (const hid_device_info* d = list; d; d = d->next) {
            if (!d->path || !seen.insert(d->path).second)
                continue;
            found.push_back({d->path, d->vendor_id, d->product_id});
        }
        // The nodes and their path strings belong to hidapi's list, so nothing may read through d
        // after this.
        hid_free_enumeration(list);
        return found;
    }

    Handle open(const std::string& path, std::string& error) override {
        hid_device* dev = hid_open_path(path.c_str());
        if (!dev) {
            // No device exists to ask after a failed open, hence the null argument, which selects
            // hidapi's global error.
            error = WideToUtf8(hid_error(nullptr));
            if (error.empty())
                error = "cannot open " + path;
        }
        return dev;
    }

    std::optional<std::wstring> manufacturerString(Handle handle) override {
        wchar_t buf[HidStringChars] = {};
        // The limit counts wchar_t elements, not bytes, so it must stay equal to the array's
        // length.
        if (hid_get_manufacturer_string(static_cast<hid_device*>(handle), buf, HidStringChars) != 0)
            return std::nullopt;
        return std::wstring(buf);
    }

    std::optional<std::wstring> productString(Handle handle) override {
        wchar_t buf[HidStringChars] = {};
        if (hid_get_product_string(static_cast<hid_device*>(handle), buf, HidStringChars) != 0)
            return std::nullopt;
        return std::wstring(buf);
    }

    bool sendFeatureReport(Handle handle, const uint8_t* report, std::size_t length) override {
        const int written = hid_send_feature_report(static_cast<hid_device*>(handle), report, length);
        // The sign is tested before the cast, which would turn -1 into a huge count. A short count
        // is a failure too.
        return written >= 0 && static_cast<std::size_t>(written) == length;
    }

    void close(Handle handle) override { hid_close(static_cast<hid_device*>(handle)); }

private:
    bool ready_;
};

} // namespace

std::unique_ptr<HidBackend> MakeHidapiBackend() { return std::make_unique<HidapiBackend>(); }

// One character without a CP1251 byte discards the whole text, so a result is never partial.
// Callers cannot tell that case from a missing or empty string.
std::string HidStringToCp1251(const std::optional<std::wstring>& text) {
    if (!text)
        return {};
    std::string out;
    out.reserve(text->size());
    for (wchar_t c : *text) {
        const std::optional<uint8_t> b = CodePointToCp1251(static_cast<char32_t>(c));
        if (!b)
            return {};
        out += static_cast<char>(*b);
    }
    return out;
}

bool IsLirvCandidate(const HidInterfaceInfo& info) {
    return info.vendorId == LirvVendorId && info.productId == LirvProductId;
}

HIDLibrary<DataUSB_t>& LirvUsb() {
    // Built on the first call, which is also when hid_init runs; later calls share it.
    static HIDLibrary<DataUSB_t> instance(MakeHidapiBackend());
    return instance;
}
