// Many sends in one process through the real transport, watching the process's open descriptors.
//   rig_repeat_send COUNT TAB     (TAB -1: all tabs)
// Prints "sends S accepted A messages M fds F1 F2" and the targets of descriptors that were not there
// after the first send; exits 0 only when every send was accepted and no descriptor stayed open.
#include "device/SendToController.h"
#include "model/Record.h"

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

std::map<int, std::string> OpenDescriptors() {
    std::map<int, std::string> fds;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return fds;
    const int own = dirfd(dir);
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const int fd = std::atoi(e->d_name);
        if (fd == own) continue;
        char target[PATH_MAX] = {};
        const std::string link = std::string("/proc/self/fd/") + e->d_name;
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        fds[fd] = n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string("?");
    }
    closedir(dir);
    return fds;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rig_repeat_send COUNT TAB (TAB -1: all tabs)\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const int tab = std::atoi(argv[2]);
    SendScope scope;
    scope.allTabs = tab < 0;
    scope.tab = tab < 0 ? 0 : tab;
    SetDefaults(DeviceConfig);

    int accepted = 0;
    unsigned messages = 0;
    std::map<int, std::string> first;
    for (int i = 0; i < count; ++i) {
        const SendResult r = SendConfiguration(scope);
        accepted += r.ok ? 1 : 0;
        messages += r.sent;
        // Measured after the first send, so that what the library sets up once is not counted.
        if (i == 0) first = OpenDescriptors();
    }
    const std::map<int, std::string> last = OpenDescriptors();
    std::printf("sends %d accepted %d messages %u fds %zu %zu\n", count, accepted, messages, first.size(),
                last.size());
    for (const auto& [fd, target] : last)
        if (!first.count(fd)) std::printf("still open: %d -> %s\n", fd, target.c_str());
    return accepted == count && last.size() <= first.size() ? 0 : 1;
}
