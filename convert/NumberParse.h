// Reading numbers typed into the window: the decimal grammar, single precision, scale, bounds.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Blanks, optional sign, digits with an optional fraction after `decimalSeparator`, an optional
// exponent ("E"/"e", signed whole number), blanks. Nothing else: no thousands separator.
// Returns nullopt for any other text, the empty one included. A magnitude beyond the range of a
// double comes back as an infinity (or a zero) so that the caller clamps it.
std::optional<double> ParseDecimal(std::string_view text, std::string_view decimalSeparator);

// Rounds to single precision; a value beyond the single range becomes an infinity of its sign.
float ToSingle(double value);

// The number of the text times `scale`, rounded to single precision once; a power-of-ten scale
// moves the decimal point, so "0,53" times 100 is exactly 53. nullopt when the text is not a number.
std::optional<float> ScaledNumber(std::string_view text, std::string_view decimalSeparator, int scale);

// Steps 4 and 5: clamp to [min, max], then truncate toward zero.
float ClampNumber(float value, int32_t min, int32_t max);
int32_t TruncateNumber(float clampedValue);

// The whole conversion of a number field; nullopt when the text is not a number.
std::optional<int32_t> ConvertNumber(std::string_view text, std::string_view decimalSeparator, int scale,
                                     int32_t min, int32_t max);

// A signed whole number with optional blanks around it; nullopt for any other text or one that
// does not fit in 64 bits.
std::optional<int64_t> ParseWholeNumber(std::string_view text);
