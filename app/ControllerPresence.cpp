/*
 * Finds out whether the controller is attached by opening the HID interfaces that carry its ids
 * and comparing their descriptions. The constructor looks once; StartWatching ties the system's
 * device notifications to Refresh, which looks again and emits a signal when the answer differs.
 */
#include "app/ControllerPresence.h"

#include "device/HidTransport.h"

QString PresenceText(const Presence& presence) {
    switch (presence.state) {
    case Presence::State::Present:
        return QStringLiteral("подключён");
    case Presence::State::NoAccess:
        return QStringLiteral("нет доступа: ") + presence.reason;
    case Presence::State::Absent:
        break;
    }
    return QStringLiteral("не подключён");
}

namespace {

// hidapi says "Failed to open a device with path '/dev/hidraw0': Permission denied"; the user needs
// the last part.
QString SystemReason(const std::string& error) {
    const QString text = QString::fromStdString(error);
    // The last separator, since the text before it may hold others; without one the whole text is
    // returned.
    const qsizetype colon = text.lastIndexOf(QStringLiteral(": "));
    return colon < 0 ? text : text.mid(colon + 2);
}

} // namespace

Presence FindController(HidBackend& backend) {
    Presence result;
    // Listed first: with no candidate attached the HID library need not even be loaded.
    const HidEnumeration found = backend.enumerate(LirvVendorId, LirvProductId);
    if (found.matching.empty() || !backend.available()) return result;
    for (const HidInterfaceInfo& info : found.matching) {
        std::string error;
        HidBackend::Handle handle = backend.open(info.path, error);
        if (handle == nullptr) {
            // Keeps the first refusal's reason. The search goes on, so if the first interface is
            // refused and the second matches, the answer is still Present.
            if (result.state == Presence::State::Absent)
                result = {Presence::State::NoAccess, SystemReason(error)};
            continue;
        }
        const std::string description = HidStringToCp1251(backend.manufacturerString(handle)) + " " +
                                        HidStringToCp1251(backend.productString(handle));
        // Closed before the comparison, so neither outcome leaves the handle open.
        backend.close(handle);
        if (description == LirvDescription) return {Presence::State::Present, QString()};
    }
    return result;
}

ControllerPresence::ControllerPresence(QObject* parent, std::unique_ptr<HidBackend> backend)
    : QObject(parent), backend_(backend ? std::move(backend) : MakeSystemHidBackend()) {
    current_ = FindController(*backend_);
}

void ControllerPresence::StartWatching() {
    if (watch_) return;
    watch_ = WatchHidDevices(this, [this] { Refresh(); });
    // Looks after the watch is set up, so a device that arrived since construction is not missed.
    Refresh();
}

ControllerPresence::~ControllerPresence() = default;

void ControllerPresence::Refresh() {
    Presence now = FindController(*backend_);
    // The reason counts too: NoAccess with another reason is a change.
    if (now == current_) return;
    // Stored before the signal, so a slot that calls current() gets the new answer.
    current_ = std::move(now);
    emit changed(current_);
}
