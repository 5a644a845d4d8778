// The hidapi backend over candidate nodes that are not HID devices: each is a candidate that cannot
// be opened, with the true reason, and nothing is handed to hidapi that it would crash on.
#if !defined(_WIN32)
#include "tests/unit/device/HidrawStandIns.h"
#include "tests/unit/file/FileTestSupport.h"

#include "device/HidTransport.h"

#include <gtest/gtest.h>

namespace {

using hidrawtest::Node;

struct NodeCase {
    const char* what;
    Node node;
    const char* reason; // what open gives for /dev/hidraw0
};

void PrintTo(const NodeCase& c, std::ostream* os) {
    *os << c.what;
}

class StandInHidrawNode : public testing::TestWithParam<NodeCase> {};

TEST_P(StandInHidrawNode, IsACandidateThatCannotBeOpened) {
    if (::geteuid() != 0) GTEST_SKIP() << "a private mount namespace needs root";
    const NodeCase c = GetParam();
    // In a child: the namespace and whatever hidapi might do to memory stay there.
    const auto report = filetest::RunBounded(10, [&] {
        if (const std::string error = hidrawtest::StandInNodes({c.node}); !error.empty())
            return "no stand-in: " + error;
        const std::unique_ptr<HidBackend> backend = MakeHidapiBackend();
        if (!backend->available()) return std::string("hid_init failed");
        const HidEnumeration found = backend->enumerate(LirvVendorId, LirvProductId);
        std::string lines = std::to_string(found.interfaces) + " interfaces, " +
                            std::to_string(found.matching.size()) + " candidates\n";
        for (const HidInterfaceInfo& info : found.matching) {
            std::string error;
            const HidBackend::Handle h = backend->open(info.path, error);
            lines += info.path + ": " + (h ? "opened" : error) + "\n";
            if (h) backend->close(h);
        }
        return lines;
    });
    ASSERT_TRUE(report) << "the child did not end on its own: hidapi was handed the node";
    EXPECT_EQ(*report, std::string("1 interfaces, 1 candidates\n/dev/hidraw0: ") + c.reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StandInHidrawNode,
    testing::Values(NodeCase{"NullDevice", Node::NullDevice,
                             "'/dev/hidraw0' is not a HID device: Inappropriate ioctl for device"},
                    NodeCase{"ZeroDevice", Node::ZeroDevice,
                             "'/dev/hidraw0' is not a HID device: Inappropriate ioctl for device"},
                    NodeCase{"Fifo", Node::Fifo, "'/dev/hidraw0' is not a device"},
                    NodeCase{"RegularFile", Node::RegularFile, "'/dev/hidraw0' is not a device"},
                    // nodes that do not open at all reach hidapi, whose open fails cleanly and says why
                    NodeCase{"Folder", Node::Folder,
                             "Failed to open a device with path '/dev/hidraw0': Is a directory"},
                    NodeCase{"Missing", Node::Missing,
                             "Failed to open a device with path '/dev/hidraw0': No such file or directory"}),
    [](const auto& info) { return std::string(info.param.what); });

// A whole send over such candidates: every message refused, each candidate an unknown device.
TEST(StandInHidrawNodes, SendFindsNoControllerAndEnds) {
    if (::geteuid() != 0) GTEST_SKIP() << "a private mount namespace needs root";
    const auto report = filetest::RunBounded(10, [] {
        if (const std::string error = hidrawtest::StandInNodes({Node::NullDevice, Node::Fifo});
            !error.empty())
            return "no stand-in: " + error;
        HIDLibrary<DataUSB_t> transport(MakeHidapiBackend());
        DataUSB_t message{};
        std::string lines = transport.send(message) ? "sent\n" : "not sent\n";
        for (const auto& [path, description] : transport.descriptions())
            lines += path + " " + description + ": " + transport.openErrors().at(path) + "\n";
        return lines;
    });
    ASSERT_TRUE(report) << "the child did not end on its own";
    EXPECT_EQ(*report, "not sent\n"
                       "/dev/hidraw0 Unknown device: '/dev/hidraw0' is not a HID device: Inappropriate ioctl "
                       "for device\n"
                       "/dev/hidraw1 Unknown device: '/dev/hidraw1' is not a device\n");
}

} // namespace

#endif
