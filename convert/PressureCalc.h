// The pressure sensor calibration: two measured points give the values at two converter voltages.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

inline constexpr float CalcPressureMax = 650.0f; // kPa, the bound of P1 and P2
inline constexpr float CalcVoltageMax = 5.5f;    // V, the bound of U1 and U2
inline constexpr float CalcVoltageTop = 3.3f;    // top of the converter range: gives pshi
inline constexpr float CalcVoltage512 = 0.4125f; // converter reading 512: gives pslo

// The run time's floating-point error, raised by checking before the operation, not by a trap.
class FloatingPointError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* ZeroDivideText = "Floating point division by zero";
inline constexpr const char* InvalidOpText = "Invalid floating point operation";
inline constexpr const char* OverflowText = "Floating point overflow";

// The pressure at voltage u on the line through (u1, p1) and (u2, p2): the differences in single
// precision, p2 + a * c / b in extended precision, rounded once to single precision.
// Throws FloatingPointError when u1 equals u2 or the result leaves the single range.
float InterpolatePressure(float u1, float u2, float p1, float p2, float u);

// How one calculation input came out of its bounds [0, upper].
enum class CalcBound { Kept, Upper, Zero };
struct CalcBounded {
    float value;
    CalcBound bound;
};
CalcBounded BoundCalcInput(float value, float upper);

// A result as the pattern "0.00" shows it: two decimals, halves away from zero, no thousands
// separator, "-" for a negative value that does not round to zero.
std::string CalcResultText(float value, std::string_view decimalSeparator);
