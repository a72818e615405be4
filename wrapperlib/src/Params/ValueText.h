#pragma once

#include <string>

namespace Quenmar::WrapperLib
{

/// Number of decimals chosen from a value's magnitude (used where a precision is -1).
int GetAutoPrecision(float value);

/// The value rounded to decimals (automatic when negative), printed in the C
/// locale without a negative zero.
std::string FormatValueAutoPrecision(float value, int decimals);

/// Text of a mapped value: mode 0 the normal precision, 1 the fine one, 2 the
/// fine one but without trailing zero digits beyond the normal one.
std::string GetValueText(int precision, int fineTunePrecision, float value, int mode);

/// Interpolates between (x0, y0) and (x1, y1) along an exponential curve: bend
/// 0 is a straight line, a negative bend rises early, a positive bend late,
/// +-1000 and beyond are steps. The result stays between y0 and y1.
float ComputeCurveValue(float x0, float y0, float x1, float y1, float x, float bend);

} // namespace Quenmar::WrapperLib
