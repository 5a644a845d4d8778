// Texts of stored integers as the window shows them: exact decimals, no floating point, no Qt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// All digits, a leading "-" when negative, no thousands separators: 72, -150.
std::string IntegerText(int64_t value);

// value / 10^decimals with exactly `decimals` digits after `separator` (the regional decimal
// separator, e.g. QLocale().decimalPoint() as UTF-8): (991, 1, ",") gives "99,1", (-5, 1, ",") "-0,5".
// decimals 0 gives IntegerText(value); decimals above 18 are treated as 18.
std::string ScaledText(int64_t value, int decimals, std::string_view separator);

inline std::string TenthsText(int64_t value, std::string_view separator) {
    return ScaledText(value, 1, separator);
}
inline std::string HundredthsText(int64_t value, std::string_view separator) {
    return ScaledText(value, 2, separator);
}
inline std::string ThousandthsText(int64_t value, std::string_view separator) {
    return ScaledText(value, 3, separator);
}

// Upper-case hexadecimal with leading zeros to at least `digits` digits: (0x1E, 4) gives "001E".
std::string HexText(uint64_t value, int digits);
