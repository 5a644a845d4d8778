// Writes the rig's configuration file: rig_make_config PATH
#include "rig_config.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rig_make_config PATH\n");
        return 2;
    }
    const rig::Bytes bytes = rig::FileBytes(rig::RigValues());
    std::FILE* f = std::fopen(argv[1], "wb");
    // The order of the tests matters: fwrite runs only on an opened file, and fclose is checked
    // because buffered bytes may fail only when flushed.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
