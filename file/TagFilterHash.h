// The loader's filter hash: a tag's name and kind reduced to a bucket and a check byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A tag's four name bytes and its kind ("[" or "/" before the name) reduced to one of 32 buckets and a
// check byte, in a few byte operations that the block search does on every byte at once: t = n1 ^ n3,
// u = n0 ^ n2, bucket from t ^ S1[u] (bits 0-3 and 7), check (n0 + n2 + n3 + S2[t]) ^ kind, where S[v]
// is 0 for v of 0x80 and above and S[v % 16] below, as the byte shuffle does. The tables were picked
// for the known names: those of one kind need no more than six check bytes in any bucket, and no name
// with its last byte changed by one bit shares bucket and check with a known name of either kind.
constexpr std::array<uint8_t, 16> FilterS1 = {0xba, 0x2c, 0x46, 0x95, 0x07, 0x20, 0xac, 0x18,
                                              0x53, 0x17, 0xeb, 0x41, 0xfb, 0xd3, 0x43, 0x96};
constexpr std::array<uint8_t, 16> FilterS2 = {0x95, 0xcc, 0xbb, 0x58, 0x86, 0x07, 0x3c, 0xf0,
                                              0x28, 0x21, 0x04, 0x05, 0xec, 0x1e, 0xd3, 0x53};

struct FilterHash {
    size_t bucket;
    uint8_t check;
};

inline FilterHash HashForFilter(const uint8_t* name, uint8_t kind) {
    const auto sbox = [](const std::array<uint8_t, 16>& s, uint8_t v) {
        return (v & 0x80) != 0 ? uint8_t{0} : s[v & 0x0F];
    };
    const auto t = static_cast<uint8_t>(name[1] ^ name[3]), u = static_cast<uint8_t>(name[0] ^ name[2]);
    const auto bucket = static_cast<uint8_t>(t ^ sbox(FilterS1, u));
    const auto check =
        static_cast<uint8_t>(static_cast<uint8_t>(name[0] + name[2] + name[3] + sbox(FilterS2, t)) ^ kind);
    return {static_cast<size_t>((bucket & 0x0F) | ((bucket >> 7) << 4)), check};
}
