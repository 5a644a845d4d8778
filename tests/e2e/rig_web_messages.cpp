// The messages of SENDS Sends of all tabs for a configuration file, as hex text for the rig's minimal
// page: the file loaded as Open loads it, the messages built by the send driver, one line each, the
// message numbers going on from one send to the next as in one run of the window.
//   rig_web_messages CONFIG SENDS OUT
#include "device/Messages.h"
#include "file/LoadFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const int sends = argc == 4 ? std::atoi(argv[2]) : 0;
    if (sends < 1) {
        std::fprintf(stderr, "usage: rig_web_messages CONFIG SENDS OUT\n");
        return 2;
    }
    std::string error;
    const auto cfg = LoadConfig(FilePath(argv[1]), error);
    if (!cfg) {
        std::fprintf(stderr, "rig_web_messages: %s\n", error.c_str());
        return 1;
    }
    std::FILE* out = std::fopen(argv[3], "w");
    if (!out) {
        std::perror(argv[3]);
        return 1;
    }
    SendScope scope;
    scope.allTabs = true;
    const auto write = [out](const DataUSB_t& message) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&message);
        for (std::size_t i = 0; i < sizeof message; ++i)
            std::fprintf(out, i ? " %02X" : "%02X", bytes[i]);
        return std::fputc('\n', out) != EOF;
    };
    bool written = true;
    for (int i = 0; i < sends; ++i)
        written = SendConfiguration(scope, write, MessageNumber, *cfg).ok && written;
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "rig_web_messages: writing %s failed\n", argv[3]);
        return 1;
    }
    return 0;
}
