/*
 * Builds the texts of integers digit by digit, lowest digit first and then reversed. ScaledText
 * places the separator by cutting the digit string, so no division or rounding touches the value.
 */
#include "convert/NumberText.h"

#include <algorithm>

namespace {

// Magnitude of a signed value without overflow for the most negative one.
uint64_t Magnitude(int64_t value) {
    // Complement plus one in unsigned arithmetic gives 2^63 for the most negative value, whose
    // plain negation would overflow.
    return value < 0 ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
}

std::string Digits(uint64_t magnitude) {
    std::string text;
    // The body runs at least once, so zero gives "0" and not an empty text.
    do {
        text.push_back(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    std::reverse(text.begin(), text.end());
    return text;
}

} // namespace

std::string IntegerText(int64_t value) {
    std::string text = value < 0 ? "-" : "";
    return text + Digits(Magnitude(value));
}

std::string ScaledText(int64_t value, int decimals, std::string_view separator) {
    if (decimals <= 0) return IntegerText(value);
    decimals = std::min(decimals, 18);
    std::string digits = Digits(Magnitude(value));
    const auto fraction = static_cast<size_t>(decimals);
    // Padding guarantees one digit before the separator: 5 with two decimals becomes "005" and
    // then "0,05".
    if (digits.size() <= fraction) digits.insert(0, fraction + 1 - digits.size(), '0');
    std::string text = value < 0 ? "-" : "";
    text.append(digits, 0, digits.size() - fraction);
    text.append(separator);
    text.append(digits, digits.size() - fraction, fraction);
    return text;
}

std::string HexText(uint64_t value, int digits) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.push_back(Hex[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    // Zeros are appended because the digits are still in reverse order here; a longer value is not
    // cut.
    if (text.size() < static_cast<size_t>(std::max(digits, 0)))
        text.append(static_cast<size_t>(digits) - text.size(), '0');
    std::reverse(text.begin(), text.end());
    return text;
}
