// The walk that finds the controller, the description rule and the failure paths, over a scripted backend.
#include "device/HidTransport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// One device as the backend sees it. An empty optional means the string could not be read, which
// differs from a string that was read and is empty.
struct ScriptedDevice {
    std::string path;
    uint16_t vendorId = LirvVendorId;
    uint16_t productId = LirvProductId;
    std::optional<std::wstring> manufacturer;
    std::optional<std::wstring> product;
    bool openable = true;
    bool accepts = true;
};

// The product string is present but empty, so the description made from it ends in a space. That
// trailing space is part of the match.
ScriptedDevice Controller(std::string path) {
    return {std::move(path), LirvVendorId, LirvProductId, L"Pelkramov-I.K. <LIRV>", L""};
}
// Any ids other than the controller's will do: this device counts as an interface but is not a
// candidate.
ScriptedDevice Other(std::string path) {
    return {std::move(path), 0x046D, 0xC52B, L"Logitech", L"Receiver"};
}

// Keeps the path instead of the handle, because the handle is usually closed by the time a test
// looks.
struct Report {
    std::string path;
    std::vector<uint8_t> bytes;
};

// Plays the devices it is given and records every call.
class ScriptedBackend final : public HidBackend {
public:
    bool up = true;
    std::vector<ScriptedDevice> devices;
    int enumerations = 0;
    int opens = 0;
    // Holds just the handles open at this moment. An entry left at the end of a test means a
    // missing close.
    std::map<Handle, std::string> openHandles;
    std::vector<Report> reports;

    bool available() const override { return up; }

    // Whether this backend can watch, and the change it has to tell of next.
    bool watchable = false;
    bool watching = false;
    bool change = false;
    // Starting a watch drops any change flagged earlier, so a test must flag a change after the
    // hold is made.
    bool watch() override {
        watching = watchable;
        change = false;
        return watching;
    }
    bool changed() override {
        EXPECT_TRUE(watching) << "asked for changes without watching";
        // Hands out the change once and clears it, so one flagged change causes one fresh look.
        return std::exchange(change, false);
    }
    void unwatch() override { watching = false; }

    HidEnumeration enumerate(uint16_t vendorId, uint16_t productId) override {
        ++enumerations;
        HidEnumeration e;
        // Counts all devices, while the list below takes just those with matching ids. The walk
        // depends on the difference between the two figures.
        e.interfaces = static_cast<unsigned>(devices.size());
        for (const ScriptedDevice& d : devices)
            if (d.vendorId == vendorId && d.productId == productId)
                e.matching.push_back({d.path, d.vendorId, d.productId});
        return e;
    }

    Handle open(const std::string& path, std::string& error) override {
        const ScriptedDevice* d = find(path);
        if (!d || !d->openable) {
            error = "Permission denied";
            return nullptr;
        }
        // Counts successful opens only; a refused one returns before this line.
        ++opens;
        // The handle is the running count cast to a pointer and is not dereferenced. Counting up
        // first keeps it from being null, and each open gets a new value, so a stale handle can't
        // pass for a later one.
        Handle h = reinterpret_cast<Handle>(static_cast<std::uintptr_t>(opens));
        openHandles[h] = path;
        return h;
    }

    std::optional<std::wstring> manufacturerString(Handle h) override { return device(h).manufacturer; }
    std::optional<std::wstring> productString(Handle h) override { return device(h).product; }

    bool sendFeatureReport(Handle h, const uint8_t* report, std::size_t length) override {
        // The report is recorded before the device's verdict, so a refused write leaves a trace as
        // well. Using at() makes a write through a handle that is not open throw.
        reports.push_back({openHandles.at(h), std::vector<uint8_t>(report, report + length)});
        return device(h).accepts;
    }

    // The erase finds one entry only for a handle that is open now, so closing twice fails the
    // test.
    void close(Handle h) override { EXPECT_EQ(openHandles.erase(h), 1u) << "closed twice or never opened"; }

private:
    const ScriptedDevice* find(const std::string& path) const {
        for (const ScriptedDevice& d : devices)
            if (d.path == path) return &d;
        return nullptr;
    }
    // Looks the device up by path at each call. A test that swaps the device list thereby changes
    // what an already open handle answers, as happens when a node is reused.
    const ScriptedDevice& device(Handle h) const { return *find(openHandles.at(h)); }
};

class Transport : public ::testing::Test {
protected:
    Transport() {
        auto b = std::make_unique<ScriptedBackend>();
        // The plain pointer is taken before ownership moves into the library. It stays valid as
        // long as the library does.
        backend = b.get();
        library = std::make_unique<HIDLibrary<DataUSB_t>>(std::move(b));
    }
    // Runs after the test body, when any hold made there is already gone, so held handles must be
    // closed by then as well.
    void TearDown() override { EXPECT_TRUE(backend->openHandles.empty()) << "a handle was left open"; }

    // Fills the message with 0xA0, 0xA1 and so on. No byte repeats and none is zero, so a shifted
    // copy or a lost byte can't go unnoticed.
    DataUSB_t Message() {
        DataUSB_t m;
        for (std::size_t i = 0; i < MessageSize; ++i)
            reinterpret_cast<uint8_t*>(&m)[i] = static_cast<uint8_t>(0xA0 + i);
        return m;
    }

    ScriptedBackend* backend; // owned by the library
    std::unique_ptr<HIDLibrary<DataUSB_t>> library;
};

TEST(TransportSetup, MissingLibraryMeansEverySendFails) {
    auto b = std::make_unique<ScriptedBackend>();
    // The controller is present in the list on purpose: the send must fail because the backend is
    // unavailable, not because nothing was found.
    b->up = false;
    b->devices = {Controller("/dev/hidraw0")};
    HIDLibrary<DataUSB_t> lib(std::move(b));
    DataUSB_t m{};
    EXPECT_FALSE(lib.available());
    EXPECT_FALSE(lib.send(m));
    EXPECT_FALSE(lib.send(m));
    EXPECT_EQ(lib.scan(), 0u);

    // A library made without a backend must fail in the same way instead of reading through null.
    HIDLibrary<DataUSB_t> none(nullptr);
    EXPECT_FALSE(none.send(m));
    EXPECT_FALSE(none.write(m));
}

TEST_F(Transport, ControllerReceivesReportIdZeroThenTheFortyOneBytes) {
    backend->devices = {Other("/dev/hidraw0"), Controller("/dev/hidraw1")};
    const DataUSB_t m = Message();
    ASSERT_TRUE(library->send(m));
    ASSERT_EQ(backend->reports.size(), 1u);
    EXPECT_EQ(backend->reports[0].path, "/dev/hidraw1");
    // The vector starts as 42 zeros and the message is copied in from index 1, so byte 0 stays
    // zero as the report id.
    std::vector<uint8_t> expected(42);
    std::memcpy(expected.data() + 1, &m, MessageSize);
    EXPECT_EQ(backend->reports[0].bytes, expected);
    EXPECT_EQ(library->currentPath(), "/dev/hidraw1");
}

TEST_F(Transport, NoControllerWritesNothing) {
    backend->devices = {Other("/dev/hidraw0"), Other("/dev/hidraw1")};
    EXPECT_FALSE(library->send(Message()));
    EXPECT_TRUE(backend->reports.empty());
    EXPECT_EQ(backend->opens, 0) << "only candidates are opened";
}

TEST_F(Transport, CandidateIsToldByVendorAndProductId) {
    // Each of these devices has one id right and one wrong. Both must match, so neither becomes a
    // candidate even though the strings are the controller's.
    ScriptedDevice wrongProduct = Controller("/dev/hidraw0");
    wrongProduct.productId = 0xA078;
    ScriptedDevice wrongVendor = Controller("/dev/hidraw1");
    wrongVendor.vendorId = 0x0913;
    backend->devices = {wrongProduct, wrongVendor, Other("/dev/hidraw2")};
    EXPECT_EQ(library->scan(), 3u);
    EXPECT_TRUE(library->devicePaths().empty());
    EXPECT_FALSE(library->send(Message()));
}

// A manufacturer string longer than two characters is followed by a space and the product: "ABC"
// with an empty product gives "ABC ". With one or two characters it stands alone, so "AB" with
// "Product" stays "AB". An unreadable string counts as empty, and so does one with a character
// that cp1251 lacks.
TEST_F(Transport, DescriptionRule) {
    const struct {
        std::optional<std::wstring> manufacturer, product;
        std::string description;
    } cases[] = {
        {L"Pelkramov-I.K. <LIRV>", L"", "Pelkramov-I.K. <LIRV> "},
        {L"Pelkramov-I.K. <LIRV>", L"X", "Pelkramov-I.K. <LIRV> X"},
        {L"Pelkramov-I.K. <LIRV>", std::nullopt, "Pelkramov-I.K. <LIRV> "},
        {L"AB", L"Product", "AB"},
        {L"A", L"Product", "A"},
        {L"", L"Product", ""},
        {std::nullopt, L"Product", ""},
        {L"ABC", L"", "ABC "},
        {L"\u041B\u0418\u0420\u0412", L"\u2116 1", "\xCB\xC8\xD0\xC2 \xB9 1"}, // cp1251 bytes
        {L"Maker \u4E2D", L"Product", ""},                                     // no cp1251 byte: empty
        {L"Maker", L"\u4E2D", "Maker "},
    };
    for (const auto& c : cases) {
        ScriptedDevice d{"/dev/hidraw0", LirvVendorId, LirvProductId, c.manufacturer, c.product};
        backend->devices = {d};
        // The path is the same in each case, so this also needs a scan to read the strings again
        // and replace the description kept from the case before.
        ASSERT_EQ(library->scan(), 1u);
        ASSERT_TRUE(library->select(0));
        EXPECT_EQ(library->description(), c.description);
        // A send succeeds exactly when the description matches. That includes the case with an
        // unreadable product, which gives the same text as an empty one.
        EXPECT_EQ(library->send(Message()), c.description == LirvDescription) << c.description;
    }
}

TEST_F(Transport, FirstMatchingCandidateReceivesTheMessage) {
    // Has the right ids and manufacturer but a product string, so its description differs. The
    // walk must pass over it and take the first full match behind it, not the last.
    ScriptedDevice lookalike = Controller("/dev/hidraw1");
    lookalike.product = L"LIRV";
    backend->devices = {Other("/dev/hidraw0"), lookalike, Controller("/dev/hidraw2"),
                        Controller("/dev/hidraw3")};
    ASSERT_TRUE(library->send(Message()));
    ASSERT_EQ(backend->reports.size(), 1u);
    EXPECT_EQ(backend->reports[0].path, "/dev/hidraw2");
}

TEST_F(Transport, CandidateThatCannotBeOpenedIsUnknownAndNeverChosen) {
    ScriptedDevice locked = Controller("/dev/hidraw0");
    // A device that can't be opened yields no strings, so it gets a fixed placeholder description
    // that does not match, and the reason is kept for its path.
    locked.openable = false;
    backend->devices = {locked};
    EXPECT_FALSE(library->send(Message()));
    EXPECT_TRUE(backend->reports.empty());
    EXPECT_EQ(library->descriptions().at("/dev/hidraw0"), "Unknown device");
    EXPECT_EQ(library->openErrors().at("/dev/hidraw0"), "Permission denied");

    // The locked device stays first in the list, which shows that the walk goes on past it.
    backend->devices.push_back(Controller("/dev/hidraw1"));
    EXPECT_TRUE(library->send(Message()));
    ASSERT_EQ(backend->reports.size(), 1u);
    EXPECT_EQ(backend->reports[0].path, "/dev/hidraw1");
}

TEST_F(Transport, RefusedWriteFailsTheSend) {
    ScriptedDevice refusing = Controller("/dev/hidraw0");
    refusing.accepts = false;
    backend->devices = {refusing};
    EXPECT_FALSE(library->send(Message()));
    // One report means the refused write was not tried a second time.
    EXPECT_EQ(backend->reports.size(), 1u);
}

TEST_F(Transport, WalkScansOnceMoreForEveryInterfaceBeyondTheCandidates) {
    const struct {
        int others;
        int candidates; // none of them the controller
    } cases[] = {{0, 0}, {1, 0}, {3, 0}, {30, 0}, {4, 2}, {0, 3}};
    for (const auto& c : cases) {
        backend->devices.clear();
        for (int i = 0; i < c.candidates; ++i) {
            ScriptedDevice d = Controller("/dev/hidraw" + std::to_string(i));
            // The ids still match, so the device is opened and described by each scan, but its
            // description keeps it from being chosen.
            d.manufacturer = L"Someone else";
            backend->devices.push_back(d);
        }
        // Numbering from 100 keeps these paths apart from the candidates' paths.
        for (int i = 0; i < c.others; ++i)
            backend->devices.push_back(Other("/dev/hidraw" + std::to_string(100 + i)));
        backend->enumerations = 0;
        backend->opens = 0;
        EXPECT_FALSE(library->send(Message()));
        // The first scan, then one for every position the candidate list does not reach.
        EXPECT_EQ(backend->enumerations, 1 + c.others)
            << c.others << " others, " << c.candidates << " candidates";
        // Each scan opens each candidate once to read its strings. With 4 others and 2 candidates
        // there are 5 scans and so 10 opens.
        EXPECT_EQ(backend->opens, c.candidates * backend->enumerations);
    }
    EXPECT_TRUE(backend->reports.empty());
}

TEST_F(Transport, SelectBeyondTheListScansAgainAndKeepsTheCurrentDevice) {
    backend->devices = {Controller("/dev/hidraw0"), Other("/dev/hidraw1")};
    EXPECT_EQ(library->scan(), 2u);
    EXPECT_TRUE(library->select(0));
    backend->enumerations = 0;
    // Two interfaces were counted but the list holds one candidate, so position 1 is beyond it.
    // The call scans once more, reports failure and leaves the selection alone.
    EXPECT_FALSE(library->select(1));
    EXPECT_EQ(backend->enumerations, 1);
    EXPECT_EQ(library->currentPath(), "/dev/hidraw0");
    EXPECT_EQ(library->description(), LirvDescription);
}

TEST_F(Transport, ControllerGoneAfterAnEarlierSendFailsWithoutWriting) {
    backend->devices = {Controller("/dev/hidraw0")};
    ASSERT_TRUE(library->send(Message()));
    // It vanished; the walk compares the device selected before with the description it kept.
    backend->devices = {Other("/dev/hidraw5")};
    // The backend no longer has a device at the old path, so no open of it can succeed and the
    // report count stays at one.
    EXPECT_FALSE(library->send(Message()));
    EXPECT_EQ(backend->reports.size(), 1u);
    EXPECT_EQ(library->currentPath(), "/dev/hidraw0");
    EXPECT_EQ(library->descriptions().count("/dev/hidraw0"), 1u) << "descriptions are kept for the run";
}

TEST_F(Transport, NodeOfAGoneControllerTakenByAnotherDeviceReceivesNothing) {
    // Runs once without and once with a held handle, since a hold must not let the old selection
    // skip the check of the device.
    for (const bool held : {false, true}) {
        backend->devices = {Controller("/dev/hidraw0")};
        // Selects the controller first, so that the next send starts with its path and description
        // already known.
        ASSERT_TRUE(library->send(Message()));
        backend->reports.clear();
        // hidraw numbers are reused: another device now answers at the controller's old node.
        backend->devices = {Other("/dev/hidraw0")};
        std::optional<HIDLibrary<DataUSB_t>::Hold> hold;
        if (held) hold.emplace(*library);
        EXPECT_FALSE(library->send(Message())) << (held ? "held" : "not held");
        EXPECT_TRUE(backend->reports.empty());
        // Ends the hold before the check below, which then shows that a handle taken during the
        // failed send was given back.
        hold.reset();
        EXPECT_TRUE(backend->openHandles.empty());
    }
}

TEST_F(Transport, HoldKeepsTheControllerOpenForOneCommandOnly) {
    backend->devices = {Other("/dev/hidraw0"), Controller("/dev/hidraw1")};
    {
        // The hold lasts until the end of this block; its destructor closes the handle, so the
        // check after the block must stay outside it.
        const HIDLibrary<DataUSB_t>::Hold hold(*library);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(library->send(Message()));
            ASSERT_EQ(backend->openHandles.size(), 1u) << "only the held handle stays open between messages";
            EXPECT_EQ(backend->openHandles.begin()->second, "/dev/hidraw1");
        }
    }
    EXPECT_TRUE(backend->openHandles.empty());
    // Every message still opened the candidate and the controller anew; the hold added one open.
    EXPECT_EQ(backend->opens, 3 * 2 + 1);
    EXPECT_EQ(backend->reports.size(), 3u);

    backend->opens = 0;
    EXPECT_TRUE(library->send(Message()));
    EXPECT_EQ(backend->opens, 2) << "no hold outside a command";
}

// With one candidate locked and no other, the hold has nothing to keep, and the send must fail as
// it would without it.
TEST_F(Transport, HoldChangesNothingWithoutController) {
    ScriptedDevice locked = Controller("/dev/hidraw0");
    locked.openable = false;
    backend->devices = {locked, Other("/dev/hidraw1")};
    const HIDLibrary<DataUSB_t>::Hold hold(*library);
    EXPECT_FALSE(library->send(Message()));
    EXPECT_TRUE(backend->openHandles.empty());
    EXPECT_TRUE(backend->reports.empty());
}

// Within one command a backend that watches for changes lets a scan give the one before; the
// controller receives the same reports either way, each message opening and closing it.
TEST_F(Transport, WatchedCommandEnumeratesOnceWhileNothingChanges) {
    // With no controller and no watch, each message scans once and then once more for each of the
    // 4 other interfaces, so 42 * 5. With the controller in the list the first scan is enough, so
    // 42. Watching brings either down to 1.
    const struct {
        bool watchable;
        bool controller;
        int enumerations; // for 42 messages beside 4 other interfaces
    } cases[] = {{false, false, 42 * 5},
                 {true, false, 1},
                 {false, true, 42},
                 {true, true, 1}}; // none selected before the first
    // Filled by the first case with a controller, the unwatched one. The watched case is then
    // compared with it report by report.
    std::vector<Report> reference;
    for (const auto& c : cases) {
        backend->watchable = c.watchable;
        backend->devices.clear();
        for (int i = 0; i < 4; ++i)
            backend->devices.push_back(Other("/dev/hidraw" + std::to_string(i)));
        if (c.controller) backend->devices.push_back(Controller("/dev/hidraw7"));
        backend->enumerations = 0;
        backend->opens = 0;
        backend->reports.clear();
        {
            const HIDLibrary<DataUSB_t>::Hold hold(*library);
            EXPECT_EQ(backend->watching, c.watchable);
            for (int i = 0; i < 42; ++i) {
                DataUSB_t m = Message();
                // Puts the message's index into its second byte, so a lost, doubled or reordered
                // report shows in the comparison.
                reinterpret_cast<uint8_t*>(&m)[1] = static_cast<uint8_t>(i);
                EXPECT_EQ(library->send(m), c.controller);
            }
        }
        EXPECT_FALSE(backend->watching) << "the watch ends with the command";
        EXPECT_EQ(backend->enumerations, c.enumerations) << c.watchable << c.controller;
        if (!c.controller) {
            EXPECT_TRUE(backend->reports.empty());
            continue;
        }
        // One open per message, one for the held handle, and one description read per enumeration.
        EXPECT_EQ(backend->opens, 42 + 1 + c.enumerations);
        ASSERT_EQ(backend->reports.size(), 42u);
        if (reference.empty()) reference = backend->reports;
        for (std::size_t i = 0; i < reference.size(); ++i) {
            EXPECT_EQ(backend->reports[i].path, reference[i].path);
            EXPECT_EQ(backend->reports[i].bytes, reference[i].bytes) << "message " << i;
        }
    }

    // Outside a command every scan enumerates, watching or not.
    backend->enumerations = 0;
    EXPECT_TRUE(library->send(Message()));
    EXPECT_TRUE(library->send(Message()));
    EXPECT_EQ(backend->enumerations, 2);
}

// What makes the next scan enumerate again during a watched command.
TEST_F(Transport, WatchedCommandEnumeratesAgainAfterAChangeOrAFailure) {
    // Must be set before the hold is made, because the watch starts with the hold. The hold then
    // spans the whole test, so all sends below belong to one command.
    backend->watchable = true;
    const HIDLibrary<DataUSB_t>::Hold hold(*library);

    // A change told by the backend: the controller went, then came back at another node.
    backend->devices = {Other("/dev/hidraw0"), Controller("/dev/hidraw1")};
    ASSERT_TRUE(library->send(Message()));
    backend->devices = {Other("/dev/hidraw0")};
    // Without this flag the scan would go on giving the earlier list, with the controller still in
    // it.
    backend->change = true;
    EXPECT_FALSE(library->send(Message()));
    backend->devices = {Other("/dev/hidraw0"), Controller("/dev/hidraw2")};
    backend->change = true;
    backend->reports.clear();
    ASSERT_TRUE(library->send(Message()));
    ASSERT_EQ(backend->reports.size(), 1u);
    EXPECT_EQ(backend->reports[0].path, "/dev/hidraw2");

    // Gone without a word from the backend: the write cannot open it, and the next scan looks again.
    backend->devices = {Other("/dev/hidraw0")};
    backend->enumerations = 0;
    // The earlier list still names the controller, so the loss shows up at the write. That failure
    // makes the next scan enumerate, with no change flagged.
    EXPECT_FALSE(library->send(Message()));
    EXPECT_EQ(backend->enumerations, 0) << "the scan before gave the controller";
    backend->devices = {Other("/dev/hidraw0"), Controller("/dev/hidraw3")};
    backend->reports.clear();
    ASSERT_TRUE(library->send(Message()));
    EXPECT_EQ(backend->enumerations, 1);
    ASSERT_EQ(backend->reports.size(), 1u);
    EXPECT_EQ(backend->reports[0].path, "/dev/hidraw3");
    EXPECT_EQ(backend->openHandles.size(), 1u) << "the handle held on the gone node was given up";
    EXPECT_EQ(backend->openHandles.begin()->second, "/dev/hidraw3");

    // A refused report: the next scan enumerates, the report after it is written as ever.
    backend->devices[1].accepts = false;
    backend->enumerations = 0;
    EXPECT_FALSE(library->send(Message()));
    backend->devices[1].accepts = true;
    EXPECT_TRUE(library->send(Message()));
    EXPECT_TRUE(library->send(Message()));
    // The refused send reuses the list, the one after it enumerates, and the third reuses again,
    // so three sends cost one enumeration.
    EXPECT_EQ(backend->enumerations, 1);

    // A candidate that could not be opened is looked at again by every scan.
    ScriptedDevice locked = Controller("/dev/hidraw4");
    locked.openable = false;
    backend->devices = {locked};
    // Makes the first of the three sends see the new list. The other two enumerate because the
    // candidate failed to open, since the flag is used up by then.
    backend->change = true;
    backend->enumerations = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(library->send(Message()));
    EXPECT_EQ(backend->enumerations, 3);
    // No change is flagged here. Gaining access to a node is found only because a failed open
    // keeps the scans looking.
    backend->devices[0].openable = true;
    EXPECT_TRUE(library->send(Message()));
}

#if !defined(_WIN32)
// The hidapi backend's watch is the kernel's event socket: it opens for a command and tells of no
// change while no HID device comes or goes.
TEST(HidapiBackend, WatchesTheKernelsDeviceEvents) {
    const std::unique_ptr<HidBackend> backend = MakeHidapiBackend();
    // Needs a system that lets the test open such a socket; elsewhere the test stops here.
    ASSERT_TRUE(backend->watch()) << "no netlink socket for kernel device events";
    backend->enumerate(LirvVendorId, LirvProductId);
    backend->unwatch();
    EXPECT_TRUE(backend->changed()) << "without a watch every scan must enumerate";
}
#endif

// The name is bus, vendor and product, each four hex digits joined by colons, then a dot and an
// instance number. The values are read as hex, so 0912 gives 0x0912.
TEST(HidDeviceName, KernelNamesGiveBusAndIds) {
    const auto usb = ParseHidDeviceName("0003:0912:A077.0001");
    ASSERT_TRUE(usb);
    EXPECT_EQ(usb->bus, 0x0003);
    EXPECT_EQ(usb->vendorId, 0x0912);
    EXPECT_EQ(usb->productId, 0xA077);
    const auto bt = ParseHidDeviceName("0005:1209:0001.00A2");
    ASSERT_TRUE(bt);
    EXPECT_EQ(bt->productId, 0x0001);
    // The instance part may be longer than four digits.
    EXPECT_EQ(ParseHidDeviceName("0005:1209:0001.12345")->vendorId, 0x1209);
    // Each name breaks one part of the form: nothing at all, another kind of name, no instance,
    // dashes for colons, a letter that is not hex, a bus of three digits, or a colon where the dot
    // belongs.
    for (const char* bad : {"", "hidraw0", "0003:0912:A077", "0003-0912-A077.0001", "0003:0912:A0G7.0001",
                            "003:0912:A077.0001", "0003:0912:A077:0001"})
        EXPECT_FALSE(ParseHidDeviceName(bad)) << bad;
}

TEST_F(Transport, ScanCountsEveryInterfaceAndListsCandidatesInOrder) {
    backend->devices = {Other("/dev/hidraw0"), Controller("/dev/hidraw1"), Other("/dev/hidraw2"),
                        Controller("/dev/hidraw3")};
    EXPECT_EQ(library->scan(), 4u);
    EXPECT_EQ(library->devicePaths(), (std::vector<std::string>{"/dev/hidraw1", "/dev/hidraw3"}));
    // A scan opens the two candidates to read their strings and leaves the other interfaces
    // closed.
    EXPECT_EQ(backend->opens, 2);
}

} // namespace
