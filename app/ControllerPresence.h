// Whether the controller is plugged in, kept up to date from the system's device notifications.
#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "device/HidTransport.h"

struct Presence {
    enum class State { Absent, Present, NoAccess };
    State state = State::Absent;
    QString reason; // the system's reason when a device with the controller's ids cannot be opened

    bool operator==(const Presence&) const = default;
};

// "не подключён", "подключён", or "нет доступа: " and the reason.
QString PresenceText(const Presence& presence);

// Looks at the interfaces with the controller's ids as Send would: the controller when one of them
// describes itself as it does; no access when none does and one of them could not be opened.
Presence FindController(HidBackend& backend);

// The system's notifications of HID devices coming and going; calls `changed` after each batch. None
// where the system gives none: the presence is then read once.
class DeviceWatch {
public:
    virtual ~DeviceWatch() = default;
};
std::unique_ptr<DeviceWatch> WatchHidDevices(QObject* owner, std::function<void()> changed);

class ControllerPresence : public QObject {
    Q_OBJECT
public:
    // Its own transport, so that watching changes nothing in what Send finds or remembers.
    explicit ControllerPresence(QObject* parent = nullptr, std::unique_ptr<HidBackend> backend = nullptr);
    ~ControllerPresence() override;

    const Presence& current() const { return current_; }
    bool watching() const { return watch_ != nullptr; }

    // Starts following the system's notifications, and looks again for what came meanwhile. Until
    // then the presence is the one read at construction; a second call changes nothing.
    void StartWatching();

    // Looks again; emits changed when the answer differs.
    void Refresh();

signals:
    void changed(const Presence& presence);

private:
    std::unique_ptr<HidBackend> backend_;
    std::unique_ptr<DeviceWatch> watch_;
    Presence current_;
};
