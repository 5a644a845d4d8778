#include "convert/PressureCalc.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

float InterpolatePressure(float u1, float u2, float p1, float p2, float u) {
    const float a = u - u2;
    const float b = u1 - u2;
    const float c = p1 - p2;
    // A product of two singles is exact in extended precision.
    const long double dividend = static_cast<long double>(a) * static_cast<long double>(c);
    if (b == 0.0f) throw FloatingPointError(dividend == 0.0L ? InvalidOpText : ZeroDivideText);
    const long double result = static_cast<long double>(p2) + dividend / static_cast<long double>(b);
    // Rounding overflows from FLT_MAX plus half its last place on.
    const long double overflowAt =
        static_cast<long double>(FLT_MAX) + std::ldexp(1.0L, FLT_MAX_EXP - FLT_MANT_DIG - 1);
    if (!(std::fabs(result) < overflowAt)) throw FloatingPointError(OverflowText);
    return static_cast<float>(result);
}

CalcBounded BoundCalcInput(float value, float upper) {
    if (value > upper) return {upper, CalcBound::Upper};
    if (value < 0.0f) return {0.0f, CalcBound::Zero};
    return {value, CalcBound::Kept};
}

std::string CalcResultText(float value, std::string_view decimalSeparator) {
    // value * 100 is exact in extended precision, so roundl sees the true halves.
    const long double hundredths = std::roundl(static_cast<long double>(value) * 100.0L);
    const long double magnitude = std::fabs(hundredths);
    char digits[64];
    std::snprintf(digits, sizeof digits, "%03.0Lf", magnitude);
    std::string whole(digits);
    std::string text;
    if (hundredths < 0.0L) text += '-';
    text += whole.substr(0, whole.size() - 2);
    text += decimalSeparator;
    text += whole.substr(whole.size() - 2);
    return text;
}
