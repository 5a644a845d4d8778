// HID devices coming and going on Windows: the device-change notification of the HID interface class,
// received by a message-only window of our own.
#include "app/ControllerPresence.h"

#include <QMetaObject>
#include <QPointer>

#include <windows.h>

#include <dbt.h>

namespace {

// The device interface class of HID devices, as HidD_GetHidGuid reports it.
const GUID HidInterfaceClass = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
const wchar_t* const WindowClass = L"LirvHidDeviceWatch";

// What the window procedure works from, reached through a raw pointer kept in the window. The
// QPointer turns null when the owner is destroyed, so a notification after that is dropped.
struct Target {
    QPointer<QObject> owner;
    std::function<void()> changed;
};

// Runs in the thread that created the window, so that thread has to keep dispatching messages.
// Each arrival or removal queues its own call: two interfaces arriving together give two calls.
LRESULT CALLBACK WatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DEVICECHANGE && (wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE)) {
        // Null until WatchHidDevices stores the pointer: CreateWindowExW already sends messages to
        // this procedure before it returns.
        auto* target = reinterpret_cast<Target*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // Looked at once the system has finished telling every window.
        if (target && target->owner)
            QMetaObject::invokeMethod(
                target->owner, [changed = target->changed] { changed(); }, Qt::QueuedConnection);
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class WindowsWatch final : public DeviceWatch {
public:
    WindowsWatch(HWND window, HDEVNOTIFY notification, std::unique_ptr<Target> target)
        : window_(window), notification_(notification), target_(std::move(target)) {}

    // The members outlive this body, so target_ still exists while DestroyWindow sends its last
    // messages here. DestroyWindow works only in the thread that created the window, so the watch
    // must be destroyed there too.
    ~WindowsWatch() override {
        UnregisterDeviceNotification(notification_);
        DestroyWindow(window_);
    }

    WindowsWatch(const WindowsWatch&) = delete;
    WindowsWatch& operator=(const WindowsWatch&) = delete;

private:
    HWND window_;
    HDEVNOTIFY notification_;
    std::unique_ptr<Target> target_;
};

} // namespace

std::unique_ptr<DeviceWatch> WatchHidDevices(QObject* owner, std::function<void()> changed) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WatchProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = WindowClass;
    RegisterClassExW(&windowClass); // fails harmlessly when already registered
    HWND window =
        CreateWindowExW(0, WindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (window == nullptr) return nullptr;

    auto target = std::make_unique<Target>(Target{owner, std::move(changed)});
    // The window gets the bare address and ownership stays with the unique_ptr. Moving that into
    // WindowsWatch later leaves the address unchanged. It is stored before registration, so the
    // first notification already finds it.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(target.get()));

    DEV_BROADCAST_DEVICEINTERFACE_W filter = {};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = HidInterfaceClass;
    HDEVNOTIFY notification = RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    // The window goes first here as well, while target is still in scope.
    if (notification == nullptr) {
        DestroyWindow(window);
        return nullptr;
    }
    return std::make_unique<WindowsWatch>(window, notification, std::move(target));
}
