// The Windows HID backend over the system's own HID stack (SetupAPI, HID.DLL, kernel handles). Under
// Wine these are Wine's: its virtual mouse and keyboard are there, the controller is not.
#include <gtest/gtest.h>

#if defined(_WIN32)

#include "../cli/CliTestSupport.h"
#include "cli/Command.h"
#include "device/HidTransport.h"
#include "device/HidWindows.h"

#include <windows.h>

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// The ids a Windows HID interface path names, "\\?\hid#vid_045e&pid_0040#..." (lower case).
std::optional<std::pair<uint16_t, uint16_t>> IdsOf(const std::string& path) {
    // The two ids have fixed places: "vid_" and four digits take eight characters, then "&pid_"
    // and four digits take nine. With "vid_" at 8, "&pid_" must be at 16 and the path at least 25
    // long. A missing "&pid_" fails the comparison with v + 8 before p is used in a sum.
    const size_t v = path.find("vid_");
    const size_t p = path.find("&pid_");
    if (v == std::string::npos || p != v + 8 || path.size() < p + 9) return std::nullopt;
    uint16_t vendor = 0, product = 0;
    // Each range covers just the four digits, read as hexadecimal without a prefix, so a value
    // cannot exceed 16 bits.
    if (std::from_chars(path.data() + v + 4, path.data() + v + 8, vendor, 16).ec != std::errc() ||
        std::from_chars(path.data() + p + 5, path.data() + p + 9, product, 16).ec != std::errc())
        return std::nullopt;
    return std::make_pair(vendor, product);
}

// The interfaces present once the system has brought any up (see the test below).
std::vector<std::string> PresentInterfaces() {
    std::vector<std::string> paths = WindowsHidInterfacePaths();
    // Waits up to about 30 seconds, 300 rounds of 100 ms, and stops at the first listing that is
    // not empty. The result can still be empty, so callers assert on it.
    for (int i = 0; i < 300 && paths.empty(); ++i) {
        Sleep(100);
        paths = WindowsHidInterfacePaths();
    }
    return paths;
}

// The match is case-sensitive and looks at the id text alone: the same path in capitals is
// refused, while one with "&mi_01" after the ids is accepted.
TEST(WindowsHidPathRule, OnlyTheLowerCaseIdTextOfTheseIdsMakesACandidate) {
    struct Case {
        const char* path;
        uint16_t vendor, product;
        bool candidate;
    };
    const Case cases[] = {
        {R"(\\?\hid#vid_0912&pid_a077#7&1c2b3a4&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})", 0x0912,
         0xA077, true},
        {R"(\\?\HID#VID_0912&PID_A077#7&1c2b3a4&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})", 0x0912,
         0xA077, false},
        {R"(\\?\hid#vid_0912&pid_a078#7&1c2b3a4&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})", 0x0912,
         0xA077, false},
        {R"(\\?\hid#vid_0912&pid_a077&mi_01#8&2d3c&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})", 0x0912,
         0xA077, true},
        {R"(\\?\hid#vid_845e&pid_0001#1&2d595ca7&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})", 0x845E,
         0x0001, true},
        {"", 0x0912, 0xA077, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowsHidPathHasIds(c.path, c.vendor, c.product), c.candidate) << c.path;
    EXPECT_EQ(WindowsHidIdText(0x0912, 0xA077), "vid_0912&pid_a077");
    // Ids are padded to four digits, so 0x00EF becomes 00ef.
    EXPECT_EQ(WindowsHidIdText(0xABCD, 0x00EF), "vid_abcd&pid_00ef");
}

TEST(WindowsHidBackend, ListsTheSystemsHidInterfacesAndReadsTheirStrings) {
    const std::unique_ptr<HidBackend> backend = MakeWindowsHidBackend();
    ASSERT_TRUE(backend->available()) << "HID.DLL or one of its entry points is missing";
    const std::vector<std::string> paths = PresentInterfaces();
    ASSERT_FALSE(paths.empty()) << "no HID interface at all: Wine provides a mouse and a keyboard";

    // Every interface counts; none is the controller.
    const HidEnumeration lirv = backend->enumerate(LirvVendorId, LirvProductId);
    // The interface count covers the whole system whatever ids were asked for; only the matching
    // list is filtered by them.
    EXPECT_EQ(lirv.interfaces, paths.size());
    EXPECT_TRUE(lirv.matching.empty());

    unsigned named = 0;
    for (const std::string& path : paths) {
        const auto ids = IdsOf(path);
        // Stops the test here, because the ids are dereferenced just below.
        ASSERT_TRUE(ids.has_value()) << path;
        // Asked for its own ids, the backend lists it as a candidate of those ids.
        const HidEnumeration own = backend->enumerate(ids->first, ids->second);
        bool listed = false;
        for (const HidInterfaceInfo& info : own.matching)
            listed =
                listed || (info.path == path && info.vendorId == ids->first && info.productId == ids->second);
        EXPECT_TRUE(listed) << path;

        std::string error;
        HidBackend::Handle handle = backend->open(path, error);
        if (!handle) {
            // A device the system holds for itself: the reason is the system's text.
            EXPECT_FALSE(error.empty()) << path;
            continue;
        }
        const std::optional<std::wstring> manufacturer = backend->manufacturerString(handle);
        const std::optional<std::wstring> product = backend->productString(handle);
        std::printf("%s: \"%s\" \"%s\"\n", path.c_str(),
                    manufacturer ? WideToUtf8(manufacturer->c_str()).c_str() : "-",
                    product ? WideToUtf8(product->c_str()).c_str() : "-");
        // A string can be absent or present but empty; an interface counts as named only if at
        // least one of its two has text.
        if ((manufacturer && !manufacturer->empty()) || (product && !product->empty())) ++named;
        backend->close(handle);
    }
    EXPECT_GT(named, 0u) << "no interface gave a manufacturer or product string";

    // Well formed and with the controller's ids, but no such device is present, so open must
    // return null and fill in the error.
    const std::string error_path = R"(\\?\hid#vid_0912&pid_a077#none#{4d1e55b2-f16f-11cf-88cb-001111000030})";
    std::string error;
    EXPECT_EQ(backend->open(error_path, error), nullptr);
    EXPECT_FALSE(error.empty());
}

// SetupAPI gives no event socket here: a Send scans afresh for every message, as the walk was made to.
TEST(WindowsHidBackend, HasNoWatchSoEveryScanEnumerates) {
    const std::unique_ptr<HidBackend> backend = MakeSystemHidBackend();
    EXPECT_FALSE(backend->watch());
    // With no watch to tell whether anything changed, changed() answers true, which makes each
    // scan list the interfaces again.
    EXPECT_TRUE(backend->changed());
    // Waits for the interfaces first, so that the counts below are not taken while the system has
    // yet to bring any up.
    ASSERT_FALSE(PresentInterfaces().empty());
    HIDLibrary<DataUSB_t> library(MakeWindowsHidBackend());
    const HIDLibrary<DataUSB_t>::Hold hold(library);
    EXPECT_EQ(library.scan(), WindowsHidInterfacePaths().size());
    // The second scan, still under the same Hold, must again agree with a fresh listing.
    EXPECT_EQ(library.scan(), WindowsHidInterfacePaths().size());
}

TEST(WindowsHidBackend, TheWalkFindsNoControllerAndWritesNothing) {
    ASSERT_FALSE(PresentInterfaces().empty());
    HIDLibrary<DataUSB_t> library(MakeWindowsHidBackend());
    ASSERT_TRUE(library.available());
    const unsigned n = library.scan();
    EXPECT_EQ(n, WindowsHidInterfacePaths().size());
    // Scanning counts every interface, but only those with the controller's ids become device
    // paths. With none of these, send returns false and leaves no current path or description
    // behind.
    EXPECT_TRUE(library.devicePaths().empty());
    EXPECT_FALSE(library.send(DataUSB_t{}));
    EXPECT_TRUE(library.currentPath().empty());
    EXPECT_EQ(library.description(), "");
}

TEST(WindowsHidBackend, LirvctlDevicesSaysNoControllerIsAttached) {
    // Counted before the command runs, since its output must contain the same number.
    const size_t n = PresentInterfaces().size();
    ASSERT_GT(n, 0u) << "no HID interface at all: Wine provides a mouse and a keyboard";
    const Outcome r = RunInProcess({"devices"});
    // Finding no controller gives exit code 1, yet the message goes to standard output and the
    // error stream stays empty. The noun follows the count: "1 HID interface", "2 HID interfaces".
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.out, std::to_string(n) + " HID " + (n == 1 ? "interface" : "interfaces") +
                         " present, 0 with the controller's ids (vendor 0912, product a077)\n");
    EXPECT_EQ(r.err, "");
}

} // namespace

#endif
