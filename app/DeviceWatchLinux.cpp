// HID devices coming and going on Linux: udev's monitor, read when its socket has something.
#include "app/ControllerPresence.h"

#include <unistd.h>

#include <QSocketNotifier>

#include <libudev.h>

namespace {

class UdevWatch final : public DeviceWatch {
public:
    UdevWatch(udev* context, udev_monitor* monitor, QObject* owner, std::function<void()> changed)
        : context_(context), monitor_(monitor),
          notifier_(udev_monitor_get_fd(monitor), QSocketNotifier::Read, owner) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, owner, [this, changed] {
            // Everything queued at once: one look for a burst of events.
            while (udev_device* device = udev_monitor_receive_device(monitor_))
                udev_device_unref(device);
            changed();
        });
    }

    ~UdevWatch() override {
        notifier_.setEnabled(false);
        udev_monitor_unref(monitor_);
        udev_unref(context_);
    }

    UdevWatch(const UdevWatch&) = delete;
    UdevWatch& operator=(const UdevWatch&) = delete;

private:
    udev* context_;
    udev_monitor* monitor_;
    QSocketNotifier notifier_;
};

} // namespace

std::unique_ptr<DeviceWatch> WatchHidDevices(QObject* owner, std::function<void()> changed) {
    udev* context = udev_new();
    if (context == nullptr) return nullptr;
    // udev's own events come once its rules have run, so the node's access is already set; without a
    // udev daemon (a container, a bare system) only the kernel's events come.
    const char* source = ::access("/run/udev/control", F_OK) == 0 ? "udev" : "kernel";
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, source);
    if (monitor == nullptr ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        if (monitor) udev_monitor_unref(monitor);
        udev_unref(context);
        return nullptr;
    }
    return std::make_unique<UdevWatch>(context, monitor, owner, std::move(changed));
}
