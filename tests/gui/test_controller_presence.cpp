// The side panel's word on whether the controller is plugged in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QSignalSpy>

#include "app/ControllerPresence.h"
#include "support/WindowFixture.h"

namespace {

// A HID bus of scripted interfaces with the controller's ids.
struct Interface {
    // A text here makes open() fail and is handed back as the reason.
    std::string openError; // empty: it opens
    std::wstring manufacturer;
    std::wstring product;
};

// Stands in for the HID library: it answers from a list the test holds and counts calls, so a test
// can check that handles are balanced and that the library is left alone when there is no need for
// it.
class ScriptedBus final : public HidBackend {
public:
    // The list is shared, not copied, so a test can plug and unplug interfaces after the backend
    // has been given away to a ControllerPresence.
    explicit ScriptedBus(std::shared_ptr<std::vector<Interface>> bus, bool available = true)
        : bus_(std::move(bus)), available_(available) {}

    bool available() const override {
        ++asked;
        return available_;
    }
    HidEnumeration enumerate(uint16_t vendorId, uint16_t productId) override {
        HidEnumeration found;
        for (std::size_t i = 0; i < bus_->size(); ++i) {
            // The total counts each interface on the bus, while matching is filled only when the
            // caller asks for the controller's own ids. The path ends in the list index, which
            // open() reads back.
            ++found.interfaces;
            if (vendorId == LirvVendorId && productId == LirvProductId)
                found.matching.push_back({"/dev/hidraw" + std::to_string(i), vendorId, productId});
        }
        return found;
    }
    Handle open(const std::string& path, std::string& error) override {
        // "/dev/hidraw" has 11 characters, so "/dev/hidraw1" leaves "1" and picks the second
        // interface.
        const std::size_t i = std::stoul(path.substr(11));
        if (!(*bus_)[i].openError.empty()) {
            error = (*bus_)[i].openError;
            return nullptr;
        }
        ++opened;
        // The handle points into the shared list, so the list must not grow or be cleared while a
        // handle is open.
        return &(*bus_)[i];
    }
    std::optional<std::wstring> manufacturerString(Handle h) override {
        return static_cast<Interface*>(h)->manufacturer;
    }
    std::optional<std::wstring> productString(Handle h) override {
        return static_cast<Interface*>(h)->product;
    }
    bool sendFeatureReport(Handle, const uint8_t*, std::size_t) override {
        // Looking for the controller must not write to a device, so a report sent here fails the
        // test at once.
        ADD_FAILURE() << "watching sends nothing";
        return false;
    }
    void close(Handle) override { ++closed; }

    int opened = 0;
    int closed = 0;
    // Mutable because available() is const in the interface and still has to count.
    mutable int asked = 0; // how often available() was called

private:
    std::shared_ptr<std::vector<Interface>> bus_;
    bool available_;
};

// Controller and LookAlike share the manufacturer string; only the empty product string tells the
// real one. Locked cannot be opened, so its strings are never read.
const Interface Controller{"", L"Pelkramov-I.K. <LIRV>", L""};
const Interface LookAlike{"", L"Pelkramov-I.K. <LIRV>", L"LIRV clone"};
const Interface Locked{"Failed to open a device with path '/dev/hidraw0': Permission denied", L"", L""};

TEST(ControllerPresenceTest, WhatTheBusHoldsAndWhatThePanelSays) {
    struct Case {
        const char* what;
        std::vector<Interface> bus;
        QString text;
    };
    // The rows fix the ranking: a controller found wins over all else, a node that cannot be
    // opened comes next, and a look-alike counts as nothing. For a locked node the panel shows
    // only the part of the message after the path, or the whole message if it has no such prefix.
    const Case cases[] = {
        {"nothing", {}, QStringLiteral("не подключён")},
        {"the controller", {Controller}, QStringLiteral("подключён")},
        {"a look-alike with a product string", {LookAlike}, QStringLiteral("не подключён")},
        {"a node that may not be opened", {Locked}, QStringLiteral("нет доступа: Permission denied")},
        {"the controller beside a locked node", {Locked, Controller}, QStringLiteral("подключён")},
        {"the controller beside a look-alike", {LookAlike, Controller}, QStringLiteral("подключён")},
        {"a look-alike and a locked node",
         {LookAlike, Locked},
         QStringLiteral("нет доступа: Permission denied")},
        {"a reason without hidapi's words",
         {{"Device busy", L"", L""}},
         QStringLiteral("нет доступа: Device busy")},
    };
    for (const Case& c : cases) {
        ScriptedBus bus(std::make_shared<std::vector<Interface>>(c.bus));
        EXPECT_EQ(PresenceText(FindController(bus)), c.text) << c.what;
        EXPECT_EQ(bus.opened, bus.closed) << c.what << ": every handle opened is closed";
    }
    // The controller is on this bus, but with the library unavailable the answer is Absent and no
    // open is tried.
    ScriptedBus noLibrary(std::make_shared<std::vector<Interface>>(std::vector{Controller}), false);
    EXPECT_EQ(FindController(noLibrary).state, Presence::State::Absent);
    EXPECT_EQ(noLibrary.opened, 0);
    // With nothing attached the library is not asked for: the system's backend would load it to answer.
    ScriptedBus empty(std::make_shared<std::vector<Interface>>());
    EXPECT_EQ(FindController(empty).state, Presence::State::Absent);
    EXPECT_EQ(empty.asked, 0);
}

TEST(ControllerPresenceTest, ChangedComesOnlyWhenTheAnswerDiffers) {
    auto bus = std::make_shared<std::vector<Interface>>();
    // The presence object owns the backend; the test keeps its own hold on the list to change it
    // between refreshes.
    ControllerPresence presence(nullptr, std::make_unique<ScriptedBus>(bus));
    QSignalSpy spy(&presence, &ControllerPresence::changed);
    EXPECT_EQ(presence.current().state, Presence::State::Absent);
    presence.Refresh();
    EXPECT_EQ(spy.count(), 0);
    bus->push_back(Controller);
    presence.Refresh();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<Presence>().state, Presence::State::Present);
    // The bus changes but the answer remains Present, so no second signal may come. Clearing the
    // bus then changes the answer and brings the count to 2.
    bus->push_back(LookAlike);
    presence.Refresh();
    EXPECT_EQ(spy.count(), 1);
    bus->clear();
    presence.Refresh();
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(presence.current().state, Presence::State::Absent);
}

// On Linux the system's notifications come from udev's monitor; polling would need no watch.
TEST(ControllerPresenceTest, TheSystemNotifiesOfDevices) {
    auto bus = std::make_shared<std::vector<Interface>>();
    ControllerPresence presence(nullptr, std::make_unique<ScriptedBus>(bus));
    EXPECT_FALSE(presence.watching());
    // A controller plugged in before the watch began is seen when it begins.
    bus->push_back(Controller);
    QSignalSpy spy(&presence, &ControllerPresence::changed);
    // Starting the watch also looks at the bus once, which gives the single signal expected here.
    // Starting it again finds the same answer and adds none.
    presence.StartWatching();
    EXPECT_TRUE(presence.watching());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(presence.current().state, Presence::State::Present);
    presence.StartWatching();
    EXPECT_EQ(spy.count(), 1);
}

class PresencePanelTest : public WindowFixture {};

TEST_F(PresencePanelTest, ThePanelShowsWhatTheWatchSays) {
    // Compared with whatever the watch reports, so the test holds with or without a controller
    // attached to the machine.
    EXPECT_EQ(window->LabelPresence->text(), PresenceText(window->Presence1->current()));
    // The signal is emitted by hand, so the label has to follow the value it carries, not the
    // state of a real device.
    emit window->Presence1->changed({Presence::State::NoAccess, QStringLiteral("Permission denied")});
    EXPECT_EQ(window->LabelPresence->text(), QStringLiteral("нет доступа: Permission denied"));
    emit window->Presence1->changed({Presence::State::Present, QString()});
    EXPECT_EQ(window->LabelPresence->text(), QStringLiteral("подключён"));
}

} // namespace
