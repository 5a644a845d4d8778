// lirvctl send and lirvctl devices, run in-process.
#include "cli/SendCommand.h"
#include "file/Writer.h"
#include "tests/unit/cli/CliTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include <map>
#include <memory>

namespace {

// A bus with the devices a test puts on it; records the reports it takes.
struct Bus {
    struct Device {
        std::string path;
        bool openable = true;
        std::optional<std::wstring> manufacturer;
        std::optional<std::wstring> product;
    };
    std::vector<Device> devices;
    // Interfaces with other ids: they raise the total that enumerate() gives but yield no
    // candidate, so others = 3 with one device makes 4 interfaces.
    unsigned others = 0;
    int refuse = -1; // 0-based report to refuse
    std::vector<std::vector<uint8_t>> reports;
};

// Stands in for the hidapi transport. The bus is shared with the fixture, so a test can still
// change the devices and read the recorded reports after the transport has taken ownership of the
// backend.
class BusBackend final : public HidBackend {
public:
    explicit BusBackend(std::shared_ptr<Bus> bus) : bus_(std::move(bus)) {}
    bool available() const override { return true; }
    HidEnumeration enumerate(uint16_t vendorId, uint16_t productId) override {
        HidEnumeration e;
        e.interfaces = bus_->others + static_cast<unsigned>(bus_->devices.size());
        // Candidates are given out for the controller's ids alone; a search for another pair gets
        // the interface count and an empty list.
        if (vendorId == LirvVendorId && productId == LirvProductId)
            for (const Bus::Device& d : bus_->devices)
                e.matching.push_back({d.path, vendorId, productId});
        return e;
    }
    // The handle is the address of the entry in the devices vector, which the string getters cast
    // back. The vector must therefore not grow or be reassigned while a handle is in use. An
    // unknown path gives a null handle and leaves the error text as it was.
    Handle open(const std::string& path, std::string& error) override {
        for (Bus::Device& d : bus_->devices) {
            if (d.path != path) continue;
            if (d.openable) return &d;
            error = "Failed to open a device with path '" + path + "': Permission denied";
        }
        return nullptr;
    }
    std::optional<std::wstring> manufacturerString(Handle h) override {
        return static_cast<Bus::Device*>(h)->manufacturer;
    }
    std::optional<std::wstring> productString(Handle h) override {
        return static_cast<Bus::Device*>(h)->product;
    }
    // The report is recorded before the verdict, so a refused one is in the list too. With refuse
    // = 16 the 17th call makes the size 17, and 17 - 1 equals 16, so it returns false. The default
    // -1 matches no report, because the index is at least 0 after the append.
    bool sendFeatureReport(Handle, const uint8_t* report, std::size_t length) override {
        bus_->reports.emplace_back(report, report + length);
        return static_cast<int>(bus_->reports.size()) - 1 != bus_->refuse;
    }
    // Nothing to release: the handle points into the bus, which owns its devices.
    void close(Handle) override {}

private:
    std::shared_ptr<Bus> bus_;
};

// A device with the strings that the devices command takes for the controller. The product string
// is present but empty, which is not the same as the nullopt of a string that could not be read.
Bus::Device Controller(std::string path) {
    return {std::move(path), true, L"Pelkramov-I.K. <LIRV>", L""};
}

// Gives each test a configuration file on disk and, after attach(), a scripted bus. A test that
// does not call attach() talks to the system's real transport.
class DeviceCommands : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        DeviceConfig_t cfg = ProgramStartConfig();
        SetDefaults(cfg);
        // A value set apart from the defaults, so that the delivery test can recognise it in the
        // bytes sent.
        cfg.BFST.fstk = 987;
        const std::vector<uint8_t> bytes = ConfigFileBytes(cfg);
        ASSERT_TRUE(WriteFileBytes(configPath(), TextOf(bytes)));
    }
    void TearDown() override {
        // LirvUsb() is shared by the whole process, so a scripted backend left in it would reach
        // the next test. A null bus_ means attach() was not called and there is nothing to put
        // back.
        if (bus_) LirvUsb() = HIDLibrary<DataUSB_t>(MakeSystemHidBackend());
    }

    // Puts a scripted bus under the run's transport for this test.
    Bus& attach() {
        // Has to come before run(), which uses whatever transport is in place at that moment. The
        // returned reference stays good for the whole test because bus_ keeps the bus alive.
        bus_ = std::make_shared<Bus>();
        LirvUsb() = HIDLibrary<DataUSB_t>(std::make_unique<BusBackend>(bus_));
        return *bus_;
    }

    Outcome run(std::vector<std::string> arguments) { return RunInProcess(std::move(arguments)); }

    std::string configPath() const { return dir_.filePath("sample.lcfg"); }

    TestFolder dir_;
    std::shared_ptr<Bus> bus_;
};

TEST_F(DeviceCommands, SendWithoutControllerFailsAndSaysSo) {
    // The real hidapi transport; this machine has no controller attached.
    const uint16_t before = MessageNumber;
    const Outcome r = run({"send", configPath()});
    EXPECT_EQ(r.exit, 1);
    // When several messages were sent and none was accepted, the line says "all" instead of
    // listing each number.
    EXPECT_EQ(r.out, "sent 42 messages, 0 accepted; not accepted: all\n");
    EXPECT_TRUE(Contains(r.err, "no controller")) << r.err;
    // The cast back to 16 bits keeps the difference right when the counter wraps: from 65530 to 36
    // it is still 42.
    EXPECT_EQ(static_cast<uint16_t>(MessageNumber - before), 42) << "every message still takes a number";
}

TEST_F(DeviceCommands, SendOfOneTabCountsItsMessages) {
    // Tab 3 sends a single message, which is named although nothing was accepted, and the noun is
    // singular. The other two send several and get "all".
    const struct {
        const char* tab;
        const char* line;
    } cases[] = {
        {"4", "sent 24 messages, 0 accepted; not accepted: all\n"},
        {"3", "sent 1 message, 0 accepted; not accepted: #1 (display message)\n"},
        {"5", "sent 4 messages, 0 accepted; not accepted: all\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = run({"send", configPath(), "--tab", c.tab});
        EXPECT_EQ(r.exit, 1) << c.tab;
        EXPECT_EQ(r.out, c.line);
    }
}

TEST_F(DeviceCommands, SendRejectsBadArgumentsBeforeSendingAnything) {
    const uint16_t before = MessageNumber;
    // One value past the upper end, one below zero, then text that is no whole number: a letter,
    // nothing, a fraction, and a digit with a letter after it, which a lenient parser would read
    // as 4.
    for (const char* tab : {"9", "-1", "x", "", "1.5", "4x"}) {
        const Outcome r = run({"send", configPath(), "--tab", tab});
        EXPECT_EQ(r.exit, 2) << tab;
        EXPECT_TRUE(r.out.empty());
        EXPECT_TRUE(StartsWith(r.err, "lirvctl send: --tab takes a tab index from 0 to 8")) << r.err;
    }
    // A missing argument is a usage error with status 2, while a file that cannot be opened is a
    // failed run with status 1.
    const Outcome missing = run({"send"});
    EXPECT_EQ(missing.exit, 2);
    const Outcome unreadable = run({"send", dir_.filePath("absent.lcfg")});
    EXPECT_EQ(unreadable.exit, 1);
    EXPECT_TRUE(unreadable.out.empty());
    EXPECT_TRUE(Contains(unreadable.err, "absent.lcfg")) << unreadable.err;
    // Like the window's Open: a device or a pipe is no configuration file (and may never end).
#if defined(_WIN32)
    const char* const deviceName = "NUL"; // Windows' null device, in every folder
#else
    const char* const deviceName = "/dev/null";
#endif
    const Outcome device = run({"send", deviceName});
    EXPECT_EQ(device.exit, 1);
    EXPECT_TRUE(device.out.empty()) << device.out;
    EXPECT_TRUE(Contains(device.err, std::string(deviceName) + " is not a regular file")) << device.err;
    // A message takes a number even when it is not accepted, so an unchanged counter shows that
    // none of these runs got as far as sending.
    EXPECT_EQ(MessageNumber, before);
}

TEST_F(DeviceCommands, SendToTheControllerDeliversTheLoadedFile) {
    Bus& bus = attach();
    bus.devices = {Controller("/dev/hidraw0")};
    bus.others = 3;
    const Outcome r = run({"send", configPath(), "--voltmeter"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, "sent 42 messages, 42 accepted\n");
    EXPECT_TRUE(r.err.empty());
    // 42 reports were sent, and each report checked for its size below happens to hold 42 bytes as
    // well; the two numbers are independent.
    ASSERT_EQ(bus.reports.size(), 42u);
    const std::vector<uint8_t>& stop1 = bus.reports[4]; // report id, then the message
    // One byte of report id and 41 bytes of message, so an offset in the report is one more than
    // the offset in the message.
    ASSERT_EQ(stop1.size(), 42u);
    EXPECT_EQ(stop1[0], 0);
    EXPECT_EQ(stop1[5], 2);                   // group of the stop set-points
    // The value is stored low byte first: 987 is 0x03DB, so byte 8 holds 219 and byte 9 holds 3,
    // and 3 * 256 + 219 = 987. The shift binds tighter than the bitwise or.
    EXPECT_EQ(stop1[8] | stop1[9] << 8, 987); // fstk from the file
    const std::vector<uint8_t>& heater = bus.reports[7];
    // The 1 steps over the report id, leaving 33 and 34 as offsets within the message.
    EXPECT_EQ(heater[1 + 33], 4) << "the voltmeter pair goes with --voltmeter";
    EXPECT_EQ(heater[1 + 34], 7);
}

TEST_F(DeviceCommands, SendNamesTheMessagesNotAccepted) {
    Bus& bus = attach();
    bus.devices = {Controller("/dev/hidraw0")};
    // The index counts from 0 and the printed number from 1, so refusing report 16 is reported as
    // #17.
    bus.refuse = 16;
    const Outcome r = run({"send", configPath()});
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.out, "sent 42 messages, 41 accepted; not accepted: #17 (stage 3 message 2)\n");
    // A refusal does not stop the send: the messages after it still reach the bus, and the refused
    // one is recorded as well.
    EXPECT_EQ(bus.reports.size(), 42u);
}

TEST(SendOutcome, LineNamesEveryRefusedMessage) {
    SendResult two;
    two.ok = false;
    two.sent = 4;
    two.accepted = 2;
    // The first value of each entry is the number printed after "#"; the second, 10 and 13 here,
    // does not appear in the line. The output index counts from 0 and is shown from 1.
    two.failed = {{1, 10, {MessageKind::Output, 0}}, {4, 13, {MessageKind::Pump}}};
    // The text has no line end of its own, unlike the output of the send command.
    EXPECT_EQ(SendOutcomeLine(two),
              "sent 4 messages, 2 accepted; not accepted: #1 (output 1 message), #4 (pump message)");
    SendResult good;
    good.sent = 3;
    good.accepted = 3;
    EXPECT_EQ(SendOutcomeLine(good), "sent 3 messages, 3 accepted");
}

TEST_F(DeviceCommands, DevicesTellsWhatEachCandidateIs) {
    Bus& bus = attach();
    // One candidate for each verdict: recognised, cannot be opened, and opened but with strings of
    // another device.
    Bus::Device locked = Controller("/dev/hidraw2");
    locked.openable = false;
    Bus::Device other{"/dev/hidraw3", true, L"\u041B\u0418\u0420\u0412", L"Test"};
    bus.devices = {Controller("/dev/hidraw1"), locked, other};
    bus.others = 2;
    const Outcome r = run({"devices"});
    // One recognised controller is enough for status 0, even with a shut device and a foreign one
    // beside it.
    EXPECT_EQ(r.exit, 0);
    std::vector<std::string> lines;
    // Splits the output at line ends. When find() reports no further line end, min() turns its
    // result into the text's size, and start then passes the size and ends the loop. Text that
    // ends in a line end gives a last empty entry.
    for (size_t start = 0; start <= r.out.size();) {
        const size_t end = std::min(r.out.find('\n', start), r.out.size());
        lines.push_back(r.out.substr(start, end - start));
        start = end + 1;
    }
    // The checks below index up to lines[4], so a shorter output must stop the test here.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "5 HID interfaces present, 3 with the controller's ids (vendor 0912, product a077)");
    // The blank before the closing quote is the separator between the two strings, which stays
    // when the product string is empty.
    EXPECT_EQ(lines[1], "/dev/hidraw1  \"Pelkramov-I.K. <LIRV> \"  the controller");
    // The strings can be read only through an open handle, so a shut device has no name to show,
    // although the bus entry holds one.
    EXPECT_EQ(lines[2],
              "/dev/hidraw2  \"Unknown device\"  cannot be opened: Failed to open a device with path "
              "'/dev/hidraw2': Permission denied");
    EXPECT_EQ(lines[3], "/dev/hidraw3  \"ЛИРВ Test\"  not the controller");
#if defined(_WIN32)
    // Windows has no udev: what keeps a HID device shut there is another program holding it.
    EXPECT_TRUE(Contains(lines[4], "Windows needs no rule")) << lines[4];
    EXPECT_FALSE(Contains(lines[4], "udev"));
#else
    EXPECT_TRUE(Contains(lines[4], "60-lirv-controller.rules")) << lines[4];
    EXPECT_TRUE(Contains(lines[4], "udevadm control --reload-rules"));
#endif
}

TEST_F(DeviceCommands, DevicesShowsControlCharactersOfADeviceStringEscaped) {
    Bus& bus = attach();
    // The strings carry escape, bell, carriage return and delete. Printed raw they would act on
    // the terminal, so the report shows each as a backslash, an x and two hexadecimal digits.
    bus.devices = {{"/dev/hidraw0", true, L"Evil\x1b]0;owned\a", L"\r\x7f"}};
    const Outcome r = run({"devices"});
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.out, "1 HID interface present, 1 with the controller's ids (vendor 0912, product a077)\n"
                     "/dev/hidraw0  \"Evil\\x1B]0;owned\\x07 \\x0D\\x7F\"  not the controller\n");
}

TEST_F(DeviceCommands, DevicesWithoutControllerExitsOne) {
    Bus& bus = attach();
    // The ids match but the strings do not: the ids alone make a device a candidate, not the
    // controller.
    bus.devices = {{"/dev/hidraw0", true, L"Other", L"Thing"}};
    const Outcome r = run({"devices"});
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.out, "1 HID interface present, 1 with the controller's ids (vendor 0912, product a077)\n"
                     "/dev/hidraw0  \"Other Thing\"  not the controller\n");
}

TEST_F(DeviceCommands, DevicesOverTheRealLibraryListsWhatThisMachineHas) {
    const Outcome r = run({"devices"});
    // The counts depend on the machine, so only their form is fixed. regex_match() has to cover
    // the whole output, and [\s\S] is used for the rest because a dot does not match a line end.
    static const std::regex head("\\d+ HID interfaces? present, \\d+ with the controller's ids \\(vendor "
                                 "0912, product a077\\)\n[\\s\\S]*");
    EXPECT_TRUE(std::regex_match(r.out, head)) << r.out;
    // Two blanks before "the" keep "not the controller" from matching, since that phrase has only
    // one blank there.
    EXPECT_EQ(r.exit == 0, Contains(r.out, "  the controller\n"));
}

#if !defined(_WIN32)
// Without hidapi on the system both commands say so, and send still counts what it could not deliver.
TEST_F(DeviceCommands, WithoutHidapiBothCommandsSaySo) {
    // The transport is replaced without attach(), so bus_ stays null and TearDown() will not
    // restore it; the test does so itself, before its checks.
    LirvUsb() = HIDLibrary<DataUSB_t>(MakeHidapiBackend("libhidapi-hidraw-absent.so.0"));
    const Outcome devices = run({"devices"});
    const Outcome send = run({"send", configPath()});
    LirvUsb() = HIDLibrary<DataUSB_t>(MakeSystemHidBackend());

    EXPECT_EQ(devices.exit, 1);
    EXPECT_TRUE(devices.out.empty()) << devices.out;
    EXPECT_TRUE(StartsWith(devices.err, "lirvctl devices: hidapi could not be loaded: ")) << devices.err;
    EXPECT_TRUE(Contains(devices.err, "libhidapi-hidraw-absent.so.0")) << devices.err;

    EXPECT_EQ(send.exit, 1);
    // The send goes through its messages even without a library to carry them, whereas devices has
    // nothing to list and leaves its output empty.
    EXPECT_EQ(send.out, "sent 42 messages, 0 accepted; not accepted: all\n");
    EXPECT_TRUE(
        StartsWith(send.err, "lirvctl send: no controller can be found: hidapi could not be loaded: "))
        << send.err;
}
#endif

} // namespace
