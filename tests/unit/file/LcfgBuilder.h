// Small helpers that spell .lcfg bytes by hand for the file tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes B(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// "[" tag "]" value "[/" tag "]" CR
inline Bytes Entry(std::string_view tag, std::initializer_list<uint8_t> value) {
    return B("[") + B(tag) + B("]") + Bytes(value) + B("[/") + B(tag) + B("]\r");
}
inline Bytes Entry(std::string_view tag, const Bytes& value) {
    return B("[") + B(tag) + B("]") + value + B("[/") + B(tag) + B("]\r");
}

// "[" name "]" CR body "[/" name "]" CR CR
inline Bytes Section(std::string_view name, const Bytes& body) {
    return B("[") + B(name) + B("]\r") + body + B("[/") + B(name) + B("]\r\r");
}

inline Bytes U16(uint16_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}
