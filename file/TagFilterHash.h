// The loader's filter hash: a tag's name and kind reduced to a bucket and a check byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A tag's four name bytes and its kind ("[" or "/" before the name) reduced to one of 32 buckets and a
// check byte, in a few byte operations that the block search does on every byte at once: t = n1 ^ n3,
// u = n0 ^ n2, bucket from t ^ S1[u] (bits 0-3 and 7), check (u + n3 + S2[t]) ^ kind, where S[v] is 0
// for v of 0x80 and above and S[v % 16] below, as the byte shuffle does. The tables were picked for the
// known names: those of one kind need no more than five check bytes in any bucket, no name with the
// lowest bit of its last byte flipped shares bucket and check with a known name of either kind, and no
// known name lands on bucket 0 with check 0, which is what four bytes without a tag end give.
constexpr std::array<uint8_t, 16> FilterS1 = {0x93, 0xde, 0x56, 0xda, 0xce, 0xb6, 0x15, 0x10,
                                              0xd2, 0x82, 0xf0, 0x3d, 0xf9, 0xab, 0xcf, 0x6f};
constexpr std::array<uint8_t, 16> FilterS2 = {0x5b, 0x8b, 0xd4, 0x0a, 0x01, 0xa4, 0x5e, 0x53,
                                              0x49, 0x4a, 0xfd, 0x15, 0xd8, 0xd0, 0x9a, 0xb4};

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
    const auto check = static_cast<uint8_t>(static_cast<uint8_t>(u + name[3] + sbox(FilterS2, t)) ^ kind);
    return {static_cast<size_t>((bucket & 0x0F) | ((bucket >> 7) << 4)), check};
}
