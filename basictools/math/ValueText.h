#pragma once

#include <string>

namespace Quenmar
{

/// The precision modes of GetValueText.
constexpr int kNormalMode = 0;
constexpr int kFineMode = 1;
constexpr int kAutomaticMode = 2;

/// Number of decimals chosen from a value's magnitude (used where a precision is -1).
int GetAutoPrecision(float value);

/// The value rounded to decimals (automatic when negative) in single
/// precision, printed as "%.*f" in the C locale without a negative zero.
std::string FormatValueAutoPrecision(float value, int decimals);

/// Text of a mapped value: kNormalMode the normal precision, kFineMode the fine
/// one, kAutomaticMode the fine one unless its digits beyond the normal one are
/// all zeros.
std::string GetValueText(int precision, int fineTunePrecision, float value, int mode);

} // namespace Quenmar
