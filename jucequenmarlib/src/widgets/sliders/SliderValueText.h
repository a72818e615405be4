#pragma once

#include <string>

namespace Quenmar::MappingTools
{
class RangedPotardMapping;
}

/// Value texts of mapped slider values: the automatic precision and the
/// snapping of a value to a number of decimals by printing it.
namespace Quenmar::JuceQuenmarLib::SliderValueText
{

/// Decimals chosen by magnitude (used where a precision is -1).
int GetAutoPrecision(float value);
/// "%.*f" of the value rounded to decimals (automatic when negative), in the
/// C locale; values below 2^-23 in magnitude print as 0.
std::string FormatValueAutoPrecision(float value, int decimals);
/// The value printed at decimals and read back.
float SnapToDecimals(float value, int decimals);
/// The value snapped at the fine-tune precision minus the value snapped at
/// the display precision.
float GetFineRemainder(const MappingTools::RangedPotardMapping& mapping, float value);
/// The automatic value text: the finer precision, trailing zeros beyond the
/// display precision removed.
std::string GetAutoValueText(const MappingTools::RangedPotardMapping& mapping, float value);

} // namespace Quenmar::JuceQuenmarLib::SliderValueText
