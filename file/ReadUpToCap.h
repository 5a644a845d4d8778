// The read loop that both platforms' file access share; only the one read call differs.
#pragma once

#include "file/FileAccess.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class ReadError { None, TooLarge, System };

// Reads with `readSome(destination, count)` until it reports the end, never past MaxInputBytes + 1.
// readSome returns the bytes read (0 at the end) or ReadFailed; blocks are of the expected size, so a
// regular file is read in one. Memory grows by doubling, but never past the cap.
inline constexpr std::ptrdiff_t ReadFailed = -1;

template <class ReadSome> ReadError ReadUpToCap(size_t expected, InputBytes& bytes, ReadSome readSome) {
    bytes.clear();
    size_t block = expected < MaxInputBytes ? expected + 1 : MaxInputBytes + 1;
    if (block < 65536) block = 65536;
    for (;;) {
        if (bytes.size() > MaxInputBytes) return ReadError::TooLarge;
        const size_t room = MaxInputBytes + 1 - bytes.size();
        const size_t want = block < room ? block : room;
        const size_t used = bytes.size();
        if (used + want > bytes.capacity() && used > 0 && used == expected) {
            // All that was expected is in: a small read asks whether more follows, so that a file read
            // in one block is not moved into a larger one only to learn that it has ended.
            uint8_t probe[4096];
            const std::ptrdiff_t got = readSome(probe, want < sizeof probe ? want : sizeof probe);
            if (got == ReadFailed) return ReadError::System;
            if (got == 0) return ReadError::None;
            const auto more = static_cast<size_t>(got);
            if (used + more > bytes.capacity()) {
                const size_t grown = bytes.capacity() * 2;
                bytes.reserve(grown < MaxInputBytes ? grown : MaxInputBytes + 1);
            }
            bytes.insert(bytes.end(), probe, probe + more);
            continue;
        }
        if (used + want > bytes.capacity()) {
            size_t grown = bytes.capacity() * 2;
            if (grown < used + want) grown = used + want;
            bytes.reserve(grown < MaxInputBytes ? grown : MaxInputBytes + 1);
        }
        bytes.resize(used + want);
        const std::ptrdiff_t got = readSome(bytes.data() + used, want);
        if (got == ReadFailed) {
            bytes.resize(used);
            return ReadError::System;
        }
        bytes.resize(used + static_cast<size_t>(got));
        if (got == 0) return ReadError::None;
    }
}

// Reads with `readSome` into the sink's room, piece after piece, until it reports the end; never more
// than MaxInputBytes + 1 bytes in all, and no byte past MaxInputBytes reaches the sink.
template <class ReadSome> ReadError ReadPiecesUpToCap(PieceSink& sink, ReadSome readSome) {
    size_t total = 0;
    for (;;) {
        const std::span<uint8_t> room = sink.room();
        const size_t left = MaxInputBytes + 1 - total;
        const std::ptrdiff_t got = readSome(room.data(), room.size() < left ? room.size() : left);
        if (got == ReadFailed) return ReadError::System;
        if (got == 0) return ReadError::None;
        total += static_cast<size_t>(got);
        if (total > MaxInputBytes) return ReadError::TooLarge;
        sink.took(static_cast<size_t>(got));
    }
}

inline std::string LargerThanCap(const std::string& what) {
    return what + " is larger than 64 MiB";
}
