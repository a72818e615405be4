#pragma once

#include "math/ValueText.h"

#include <string>

namespace Quenmar::MappingTools
{
class RangedPotardMapping;
}

/// Value texts of mapped slider values: the automatic precision and the
/// snapping of a value to a number of decimals by printing it.
namespace Quenmar::JuceQuenmarLib::SliderValueText
{

/// The value texts of every parameter: decimals by magnitude, and "%.*f" of
/// the value rounded to decimals in the C locale.
using ::Quenmar::FormatValueAutoPrecision;
using ::Quenmar::GetAutoPrecision;
/// The value printed at decimals and read back.
float SnapToDecimals(float value, int decimals);
/// The value snapped at the fine-tune precision minus the value snapped at
/// the display precision.
float GetFineRemainder(const MappingTools::RangedPotardMapping& mapping, float value);
/// The mapping's value text in its automatic mode: the finer precision,
/// unless its extra digits are all zeros.
std::string GetAutoValueText(const MappingTools::RangedPotardMapping& mapping, float value);

} // namespace Quenmar::JuceQuenmarLib::SliderValueText
