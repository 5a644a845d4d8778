// Writes the rig's configuration file: rig_make_config [--form] PATH
// With --form, the one a window takes through its controls unchanged.
#include "rig_config.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool form = argc == 3 && std::strcmp(argv[1], "--form") == 0;
    if (argc != 2 && !form) {
        std::fprintf(stderr, "usage: rig_make_config [--form] PATH\n");
        return 2;
    }
    const char* path = argv[argc - 1];
    const rig::Bytes bytes = rig::FileBytes(form ? rig::FormValues() : rig::RigValues());
    std::FILE* f = std::fopen(path, "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::perror(path);
        return 1;
    }
    return 0;
}
