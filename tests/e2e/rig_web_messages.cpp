// The messages of a Send of all tabs for a configuration file, as hex text for the rig's minimal
// page: the file loaded as Open loads it, the messages built by the send driver, one line each.
//   rig_web_messages CONFIG OUT
#include "device/Sender_to_lirv.h"
#include "file/LoadFile.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rig_web_messages CONFIG OUT\n");
        return 2;
    }
    std::string error;
    const auto cfg = LoadConfig(FilePath(argv[1]), error);
    if (!cfg) {
        std::fprintf(stderr, "rig_web_messages: %s\n", error.c_str());
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    SendScope scope;
    scope.allTabs = true;
    const SendResult r = SendConfiguration(
        scope,
        [out](const DataUSB_t& message) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(&message);
            for (std::size_t i = 0; i < sizeof message; ++i)
                std::fprintf(out, i ? " %02X" : "%02X", bytes[i]);
            std::fputc('\n', out);
            return true;
        },
        MessageNumber, *cfg);
    if (std::fclose(out) != 0 || !r.ok) {
        std::fprintf(stderr, "rig_web_messages: writing %s failed\n", argv[2]);
        return 1;
    }
    return 0;
}
