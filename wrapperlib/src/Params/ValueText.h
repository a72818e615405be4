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

} // namespace Quenmar::WrapperLib
