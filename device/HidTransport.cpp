#include "device/HidTransport.h"

#include "convert/Cp1251.h"

#include <algorithm>
#include <cerrno>
#include <charconv>

#if defined(_WIN32)
#include "device/HidWindows.h"
#else
#include "device/HidapiLibrary.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <linux/netlink.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

// Room for the 500-byte UTF-16 buffer the controller's strings were sized for.
constexpr std::size_t HidStringChars = 250;

const char* const HidrawClassDir = "/sys/class/hidraw";
const char* const HidBusDir = "/sys/bus/hid/devices";

template <class Each> void ForEachEntry(const std::string& dir, Each each) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (const dirent* e = readdir(d))
        if (e->d_name[0] != '.') each(std::string_view(e->d_name));
    closedir(d);
}

std::optional<unsigned> HidrawNumber(std::string_view node) {
    constexpr std::string_view prefix = "hidraw";
    if (!node.starts_with(prefix) || node.size() == prefix.size()) return std::nullopt;
    unsigned n = 0;
    for (char c : node.substr(prefix.size())) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    return n;
}

// Whether a kernel device event (NUL-separated "KEY=value" fields after "action@devpath") is about a
// HID device or its hidraw node; one without a subsystem counts too.
bool AboutHid(std::string_view event) {
    bool subsystem = false;
    for (size_t start = 0; start < event.size();) {
        const size_t end = std::min(event.find('\0', start), event.size());
        const std::string_view field = event.substr(start, end - start);
        if (field.starts_with("SUBSYSTEM=")) {
            subsystem = true;
            const std::string_view name = field.substr(10);
            if (name == "hid" || name == "hidraw") return true;
        }
        start = end + 1;
    }
    return !subsystem;
}

} // namespace

std::string HidrawNodeRefusal(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {}; // hidapi's own open says why, in its words
    std::string refusal;
    struct stat info {};
    int size = 0;
    hidraw_devinfo device{};
    if (::fstat(fd, &info) != 0)
        refusal = "'" + path + "' cannot be examined: " + std::strerror(errno);
    else if (!S_ISCHR(info.st_mode))
        refusal = "'" + path + "' is not a device";
    else if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || ::ioctl(fd, HIDIOCGRAWINFO, &device) < 0)
        refusal = "'" + path + "' is not a HID device: " + std::strerror(errno);
    ::close(fd);
    return refusal;
}

namespace {

class HidapiBackend final : public HidBackend {
public:
    explicit HidapiBackend(std::string libraryFile) : libraryFile_(std::move(libraryFile)) {}
    ~HidapiBackend() override { unwatch(); }

    // The library is loaded here, on the first question that needs it: listing the interfaces does not.
    bool available() const override { return hid().loaded(); }
    std::string unavailableReason() const override { return hid().failure; }

    bool watch() override {
        unwatch();
        monitor_ = socket(AF_NETLINK, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
        if (monitor_ < 0) return false;
        sockaddr_nl address{};
        address.nl_family = AF_NETLINK;
        address.nl_groups = 1; // the kernel's own events: they need no udev daemon
        if (bind(monitor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            unwatch();
            return false;
        }
        return true;
    }

    // Reads every event that waits; a read error other than "none left" may have lost some.
    bool changed() override {
        if (monitor_ < 0) return true;
        bool any = false;
        char event[8192];
        for (;;) {
            const ssize_t n = recv(monitor_, event, sizeof event, MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK) break;
                any = true;
                if (errno != ENOBUFS) break;
                continue;
            }
            any = any || AboutHid(std::string_view(event, static_cast<std::size_t>(n)));
        }
        return any;
    }

    void unwatch() override {
        if (monitor_ >= 0) ::close(monitor_);
        monitor_ = -1;
    }

    // Every hidraw node counts; only devices with the asked ids are looked into.
    HidEnumeration enumerate(uint16_t vendorId, uint16_t productId) override {
        HidEnumeration result;
        ForEachEntry(HidrawClassDir, [&](std::string_view) { ++result.interfaces; });

        struct Found {
            unsigned node;
            std::string path;
            std::string instance;
        };
        std::vector<Found> found;
        ForEachEntry(HidBusDir, [&](std::string_view name) {
            const std::optional<HidDeviceName> id = ParseHidDeviceName(name);
            if (!id || id->vendorId != vendorId || id->productId != productId) return;
            const std::string instance(name);
            ForEachEntry(std::string(HidBusDir) + "/" + instance + "/hidraw", [&](std::string_view node) {
                if (const std::optional<unsigned> n = HidrawNumber(node))
                    found.push_back({*n, "/dev/" + std::string(node), instance});
            });
        });
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.node < b.node; });

        instanceOf_.clear();
        std::map<std::string, Strings> kept;
        for (const Found& f : found) {
            result.matching.push_back({f.path, vendorId, productId});
            instanceOf_[f.path] = f.instance;
            if (const auto it = strings_.find(f.instance); it != strings_.end()) kept.insert(*it);
        }
        strings_ = std::move(kept); // devices that went take their strings with them
        return result;
    }

    Handle open(const std::string& path, std::string& error) override {
        // hidapi 0.13 frees the device and then uses it when a node that opens is not a HID device
        // (fixed in 0.14): such a node is told apart here and never handed to it.
        if (std::string refusal = HidrawNodeRefusal(path); !refusal.empty()) {
            error = std::move(refusal);
            return nullptr;
        }
        if (!available()) {
            error = hid().failure;
            return nullptr;
        }
        hid_device* dev = hid().open_path(path.c_str());
        if (!dev) {
            error = WideToUtf8(hid().error(nullptr));
            if (error.empty()) error = "cannot open " + path;
            return nullptr;
        }
        const auto it = instanceOf_.find(path);
        return new OpenDevice{dev, it == instanceOf_.end() ? std::string() : it->second};
    }

    std::optional<std::wstring> manufacturerString(Handle handle) override {
        return deviceString(handle, &Strings::manufacturer, hid().get_manufacturer_string);
    }

    std::optional<std::wstring> productString(Handle handle) override {
        return deviceString(handle, &Strings::product, hid().get_product_string);
    }

    bool sendFeatureReport(Handle handle, const uint8_t* report, std::size_t length) override {
        const int written = hid().send_feature_report(static_cast<OpenDevice*>(handle)->dev, report, length);
        return written >= 0 && static_cast<std::size_t>(written) == length;
    }

    void close(Handle handle) override {
        auto* open = static_cast<OpenDevice*>(handle);
        hid().close(open->dev);
        delete open;
    }

private:
    struct OpenDevice {
        hid_device* dev;
        std::string instance; // the kernel's name of the HID device, unique while it exists
    };
    struct Strings {
        std::optional<std::wstring> manufacturer;
        std::optional<std::wstring> product;
    };
    using ReadString = int (*)(hid_device*, wchar_t*, size_t);

    std::optional<std::wstring> deviceString(Handle handle, std::optional<std::wstring> Strings::*which,
                                             ReadString read) {
        auto* open = static_cast<OpenDevice*>(handle);
        if (!open->instance.empty()) {
            if (const auto it = strings_.find(open->instance); it != strings_.end() && it->second.*which)
                return it->second.*which;
        }
        wchar_t buf[HidStringChars] = {};
        if (read(open->dev, buf, HidStringChars) != 0)
            return std::nullopt; // a failed read is tried again next time
        std::wstring text(buf);
        if (!open->instance.empty()) strings_[open->instance].*which = text;
        return text;
    }

    // Loaded once: the process's own load for the system's file, a load of its own for another.
    const HidapiLibrary& hid() const {
        if (!library_) {
            if (libraryFile_ == HidapiLibraryFile) {
                library_ = &SystemHidapiLibrary();
            } else {
                ownLibrary_ = LoadHidapiLibrary(libraryFile_);
                library_ = &ownLibrary_;
            }
        }
        return *library_;
    }

    std::string libraryFile_;
    mutable const HidapiLibrary* library_ = nullptr;
    mutable HidapiLibrary ownLibrary_;
    int monitor_ = -1; // the netlink socket of kernel device events while watching
    std::map<std::string, std::string> instanceOf_; // node path -> HID device, from the latest listing
    std::map<std::string, Strings> strings_;        // HID device -> its strings read so far
};

} // namespace

std::unique_ptr<HidBackend> MakeHidapiBackend(const std::string& libraryFile) {
    return std::make_unique<HidapiBackend>(libraryFile);
}

std::unique_ptr<HidBackend> MakeHidapiBackend() {
    return MakeHidapiBackend(HidapiLibraryFile);
}
#endif

std::string HidStringToCp1251(const std::optional<std::wstring>& text) {
    if (!text) return {};
    std::string out;
    out.reserve(text->size());
    for (wchar_t c : *text) {
        const std::optional<uint8_t> b = CodePointToCp1251(static_cast<char32_t>(c));
        if (!b) return {};
        out += static_cast<char>(*b);
    }
    return out;
}

std::optional<HidDeviceName> ParseHidDeviceName(std::string_view name) {
    // BBBB:VVVV:PPPP.NNNN, upper-case hexadecimal
    if (name.size() < 16 || name[4] != ':' || name[9] != ':' || name[14] != '.') return std::nullopt;
    uint16_t part[3] = {};
    for (int i = 0; i < 3; ++i) {
        const char* first = name.data() + 5 * i;
        const auto [end, ec] = std::from_chars(first, first + 4, part[i], 16);
        if (ec != std::errc() || end != first + 4) return std::nullopt;
    }
    return HidDeviceName{part[0], part[1], part[2]};
}

bool IsLirvCandidate(const HidInterfaceInfo& info) {
    return info.vendorId == LirvVendorId && info.productId == LirvProductId;
}

std::unique_ptr<HidBackend> MakeSystemHidBackend() {
#if defined(_WIN32)
    return MakeWindowsHidBackend();
#else
    return MakeHidapiBackend();
#endif
}

HIDLibrary<DataUSB_t>& LirvUsb() {
    static HIDLibrary<DataUSB_t> instance(MakeSystemHidBackend());
    return instance;
}
