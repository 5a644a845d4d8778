// HID devices coming and going on Linux: udev's monitor, read when its socket has something. libudev
// is loaded when the watch begins, once the window is on screen, so the start does not bind it.
#include "app/ControllerPresence.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <libudev.h>

#include "device/LoadedLibrary.h"

namespace {

// The part of libudev the watch uses, looked up in the system's library; none where it is missing.
struct Udev {
    decltype(&udev_new) newContext = nullptr;
    decltype(&udev_unref) unref = nullptr;
    decltype(&udev_monitor_new_from_netlink) newMonitor = nullptr;
    decltype(&udev_monitor_filter_add_match_subsystem_devtype) matchSubsystem = nullptr;
    decltype(&udev_monitor_enable_receiving) enableReceiving = nullptr;
    decltype(&udev_monitor_get_fd) monitorFd = nullptr;
    decltype(&udev_monitor_receive_device) receiveDevice = nullptr;
    decltype(&udev_monitor_unref) unrefMonitor = nullptr;
    decltype(&udev_device_unref) unrefDevice = nullptr;
    bool loaded = false;
};

const Udev& SystemUdev() {
    static const Udev udev = [] {
        Udev u;
        // Bound now and kept local, as the HID library is.
        void* library = dlopen("libudev.so.1", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return u;
        u.loaded = FindEntry(library, u.newContext, "udev_new") &&
                   FindEntry(library, u.unref, "udev_unref") &&
                   FindEntry(library, u.newMonitor, "udev_monitor_new_from_netlink") &&
                   FindEntry(library, u.matchSubsystem, "udev_monitor_filter_add_match_subsystem_devtype") &&
                   FindEntry(library, u.enableReceiving, "udev_monitor_enable_receiving") &&
                   FindEntry(library, u.monitorFd, "udev_monitor_get_fd") &&
                   FindEntry(library, u.receiveDevice, "udev_monitor_receive_device") &&
                   FindEntry(library, u.unrefMonitor, "udev_monitor_unref") &&
                   FindEntry(library, u.unrefDevice, "udev_device_unref");
        if (!u.loaded) {
            dlclose(library);
            return Udev{};
        }
        return u;
    }();
    return udev;
}

class UdevWatch final : public DeviceWatch {
public:
    UdevWatch(const Udev& library, udev* context, udev_monitor* monitor, QObject* owner,
              std::function<void()> changed)
        : udev_(library), context_(context), monitor_(monitor),
          notifier_(library.monitorFd(monitor), QSocketNotifier::Read, owner) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, owner, [this, changed] {
            // Everything queued at once: one look for a burst of events.
            while (udev_device* device = udev_.receiveDevice(monitor_))
                udev_.unrefDevice(device);
            changed();
        });
    }

    ~UdevWatch() override {
        notifier_.setEnabled(false);
        udev_.unrefMonitor(monitor_);
        udev_.unref(context_);
    }

    UdevWatch(const UdevWatch&) = delete;
    UdevWatch& operator=(const UdevWatch&) = delete;

private:
    const Udev& udev_;
    udev* context_;
    udev_monitor* monitor_;
    QSocketNotifier notifier_;
};

} // namespace

std::unique_ptr<DeviceWatch> WatchHidDevices(QObject* owner, std::function<void()> changed) {
    const Udev& library = SystemUdev();
    if (!library.loaded) return nullptr;
    udev* context = library.newContext();
    if (context == nullptr) return nullptr;
    // udev's own events come once its rules have run, so the node's access is already set; without a
    // udev daemon (a container, a bare system) only the kernel's events come.
    const char* source = ::access("/run/udev/control", F_OK) == 0 ? "udev" : "kernel";
    udev_monitor* monitor = library.newMonitor(context, source);
    if (monitor == nullptr || library.matchSubsystem(monitor, "hidraw", nullptr) < 0 ||
        library.enableReceiving(monitor) < 0) {
        if (monitor) library.unrefMonitor(monitor);
        library.unref(context);
        return nullptr;
    }
    return std::make_unique<UdevWatch>(library, context, monitor, owner, std::move(changed));
}
