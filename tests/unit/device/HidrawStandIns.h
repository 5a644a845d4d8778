// Stand-in HID nodes for the hidapi backend: in a private mount namespace, fresh file systems over
// /dev, /sys/class/hidraw and /sys/bus/hid/devices list candidates with the controller's ids whose
// nodes are whatever a case asks for. Only in a child process, and only its own view of the system
// changes: the machine's /dev and /sys stay as they are.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace hidrawtest {

enum class Node {
    NullDevice, // a character device that opens but answers no HID query
    ZeroDevice,
    Fifo,
    RegularFile,
    Folder,
    Missing,
};

// The error of the first step that failed, or empty once every candidate /dev/hidrawN (N = 0, 1, ...)
// stands as `nodes` says.
inline std::string StandInNodes(const std::vector<Node>& nodes) {
    const auto failed = [](const std::string& step) { return step + ": " + std::strerror(errno); };
    if (::unshare(CLONE_NEWNS) != 0) return failed("unshare");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return failed("private mounts");
    for (const char* where : {"/dev", "/sys/class/hidraw", "/sys/bus/hid/devices"})
        if (::mount("tmpfs", where, "tmpfs", 0, "mode=0755") != 0)
            return failed(std::string("tmpfs on ") + where);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const std::string n = std::to_string(i);
        const std::string hid = "/sys/bus/hid/devices/0003:0912:A077." + std::string(4 - n.size(), '0') + n;
        const std::string node = "/dev/hidraw" + n;
        if (::mkdir(hid.c_str(), 0755) != 0 || ::mkdir((hid + "/hidraw").c_str(), 0755) != 0 ||
            ::mkdir((hid + "/hidraw/hidraw" + n).c_str(), 0755) != 0 ||
            ::mkdir(("/sys/class/hidraw/hidraw" + n).c_str(), 0755) != 0)
            return failed("listing of " + node);
        int made = 0;
        switch (nodes[i]) {
        case Node::NullDevice:
            made = ::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3));
            break;
        case Node::ZeroDevice:
            made = ::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 5));
            break;
        case Node::Fifo:
            made = ::mkfifo(node.c_str(), 0666);
            break;
        case Node::RegularFile: {
            const int fd = ::open(node.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
            made = fd < 0 ? -1 : ::close(fd);
            break;
        }
        case Node::Folder:
            made = ::mkdir(node.c_str(), 0755);
            break;
        case Node::Missing:
            break;
        }
        if (made != 0) return failed("node " + node);
    }
    return {};
}

} // namespace hidrawtest
