/*
 * Turns typed text into bounded integers along one path. The grammar check splits the text into
 * sign, digits and exponent, a normalised copy goes to the library parser, and the result is
 * rounded to single precision, clamped and truncated. A power-of-ten scale is folded into the
 * exponent before parsing, so it adds no rounding of its own. Text outside the grammar ends the
 * chain with nullopt, while a magnitude out of range travels on as an infinity or a zero for the
 * clamp to settle. Whole numbers take a separate integer path that rejects overflow instead.
 */
#include "convert/NumberParse.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

size_t SkipBlanks(std::string_view text, size_t pos) {
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    return pos;
}

size_t SkipDigits(std::string_view text, size_t pos) {
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    return pos;
}

// Saturates far beyond any exponent a double can reach, so a long run of digits cannot overflow.
constexpr long ExponentCap = 1000000;

long SaturatedExponent(std::string_view digits, bool negative) {
    long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > ExponentCap) {
            value = ExponentCap;
            break;
        }
    }
    return negative ? -value : value;
}

// The number of the text times 10^shift, rounded once: the shift goes into the exponent.
#ifdef __EMSCRIPTEN__
// emscripten's libc++ has no from_chars for double: strtod of the normalised text, which holds only
// digits, one point and an exponent, with the same outcomes for a value too large or too small.
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    // strtod needs a terminating zero, which the range [first, last) does not promise.
    const std::string text(first, last);
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    // strtod gives 0.0 both for a true zero and for an underflow; a digit 1 to 9 before the
    // exponent tells them apart.
    const bool nonZero = text.find_first_of("123456789") < text.find('e');
    if (std::isinf(parsed) || (parsed == 0.0 && nonZero)) return {last, std::errc::result_out_of_range};
    value = parsed;
    return {last, std::errc()};
}
#else
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#endif

// With "0,53", separator "," and shift 2 the parser receives "0.53e2" and returns exactly 53.
std::optional<double> ParseDecimalShifted(std::string_view text, std::string_view decimalSeparator,
                                          long shift) {
    size_t pos = SkipBlanks(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const size_t intStart = pos;
    pos = SkipDigits(text, pos);
    const std::string_view intDigits = text.substr(intStart, pos - intStart);
    std::string_view fracDigits;
    if (!decimalSeparator.empty() && text.substr(pos).starts_with(decimalSeparator)) {
        pos += decimalSeparator.size();
        const size_t fracStart = pos;
        pos = SkipDigits(text, pos);
        fracDigits = text.substr(fracStart, pos - fracStart);
    }
    // One side of the separator may be empty, so "5," and ",5" pass, but a separator alone is not
    // a number.
    if (intDigits.empty() && fracDigits.empty()) return std::nullopt;
    long exponent = 0;
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool expNegative = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            expNegative = text[pos] == '-';
            ++pos;
        }
        const size_t expStart = pos;
        pos = SkipDigits(text, pos);
        // An exponent mark must be followed by digits: "5E" and "5E+" are rejected.
        if (pos == expStart) return std::nullopt;
        exponent = SaturatedExponent(text.substr(expStart, pos - expStart), expNegative);
    }
    pos = SkipBlanks(text, pos);
    if (pos != text.size()) return std::nullopt;
    // Cannot overflow, as the typed exponent was capped at a million either way and the shift is
    // at most 9.
    exponent += shift;

    std::string normal;
    normal.reserve(intDigits.size() + fracDigits.size() + 12);
    normal.append(intDigits.empty() ? std::string_view("0") : intDigits);
    normal.push_back('.');
    normal.append(fracDigits.empty() ? std::string_view("0") : fracDigits);
    normal.push_back('e');
    normal.append(std::to_string(exponent));

    double value = 0.0;
    const auto [end, ec] = FromChars(normal.data(), normal.data() + normal.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Tell overflow from underflow by where the first significant digit stands.
        const std::string digits = std::string(intDigits) + std::string(fracDigits);
        const size_t first = digits.find_first_not_of('0');
        // Power of ten of the first significant digit. "1e400" gives 1 - 0 - 1 + 400 = 400, an
        // overflow; "0,001e-400" gives 1 - 3 - 1 - 400 = -403, an underflow.
        const long leading = first == std::string::npos ? std::numeric_limits<long>::min()
                                                        : static_cast<long>(intDigits.size()) -
                                                              static_cast<long>(first) - 1 + exponent;
        value = leading > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc() || end != normal.data() + normal.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// log10 of a scale that is a power of ten, -1 for any other scale.
long DecimalShift(int scale) {
    // 100 is divided twice and gives 2; 250 stops at 25 and gives -1, as do zero and negative
    // scales.
    long shift = 0;
    for (; scale > 1 && scale % 10 == 0; scale /= 10)
        ++shift;
    return scale == 1 ? shift : -1;
}

} // namespace

std::optional<double> ParseDecimal(std::string_view text, std::string_view decimalSeparator) {
    return ParseDecimalShifted(text, decimalSeparator, 0);
}

float ToSingle(double value) {
    // The midpoint between the largest single and 2^128 rounds to infinity (ties to even).
    constexpr double overflowEdge = 0x1.ffffffp+127;
    // Tested before the cast, because converting a double beyond the float range is undefined in
    // C++.
    if (std::fabs(value) >= overflowEdge)
        return std::signbit(value) ? -std::numeric_limits<float>::infinity()
                                   : std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

std::optional<float> ScaledNumber(std::string_view text, std::string_view decimalSeparator, int scale) {
    // Scaled by moving the decimal point, so a number typed at the field's resolution never comes
    // out one unit short (0,53 rounded to single, times 100, is below 53).
    const long shift = DecimalShift(scale);
    if (shift >= 0) {
        const std::optional<double> scaled = ParseDecimalShifted(text, decimalSeparator, shift);
        if (!scaled) return std::nullopt;
        return ToSingle(*scaled);
    }
    const std::optional<double> parsed = ParseDecimal(text, decimalSeparator);
    if (!parsed) return std::nullopt;
    // Other scales round twice: the number to single first, then its product.
    return ToSingle(ToSingle(*parsed) * static_cast<double>(scale));
}

float ClampNumber(float value, int32_t min, int32_t max) {
    // Infinities from the parser end here at the nearer bound.
    if (value < static_cast<float>(min)) return static_cast<float>(min);
    if (value > static_cast<float>(max)) return static_cast<float>(max);
    return value;
}

int32_t TruncateNumber(float clampedValue) {
    return static_cast<int32_t>(std::trunc(clampedValue));
}

// "72,55" with scale 10 becomes 725.5 and is stored as 725. Clamping comes before truncation
// because an infinity has no integer value to convert to.
std::optional<int32_t> ConvertNumber(std::string_view text, std::string_view decimalSeparator, int scale,
                                     int32_t min, int32_t max) {
    const std::optional<float> scaled = ScaledNumber(text, decimalSeparator, scale);
    if (!scaled) return std::nullopt;
    return TruncateNumber(ClampNumber(*scaled, min, max));
}

std::optional<int64_t> ParseWholeNumber(std::string_view text) {
    size_t pos = SkipBlanks(text, 0);
    const size_t numberStart = pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    const size_t digitStart = pos;
    pos = SkipDigits(text, pos);
    if (pos == digitStart) return std::nullopt;
    const size_t numberEnd = pos;
    pos = SkipBlanks(text, pos);
    if (pos != text.size()) return std::nullopt;
    std::string_view number = text.substr(numberStart, numberEnd - numberStart);
    // from_chars accepts a leading minus but not a plus.
    if (number.front() == '+') number.remove_prefix(1);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // A value beyond 64 bits is refused here, not clamped.
    if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return value;
}
