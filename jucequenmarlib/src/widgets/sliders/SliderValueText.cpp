#include "widgets/sliders/SliderValueText.h"

#include <algorithm>
#include <cmath>

#include "math/mapping/RangedPotardMapping.h"
#include "stlutils/NumberText.h"

namespace Quenmar::JuceQuenmarLib::SliderValueText
{

float SnapToDecimals(float value, int decimals)
{
    return static_cast<float>(ParseLeadingDouble(FormatValueAutoPrecision(value, decimals)));
}

float GetFineRemainder(const MappingTools::RangedPotardMapping& mapping, float value)
{
    return SnapToDecimals(value, mapping.GetFineTunePrecision()) -
           SnapToDecimals(value, mapping.GetPrecision());
}

std::string GetAutoValueText(const MappingTools::RangedPotardMapping& mapping, float value)
{
    return GetValueText(mapping.GetPrecision(), mapping.GetFineTunePrecision(), value, kAutomaticMode);
}

} // namespace Quenmar::JuceQuenmarLib::SliderValueText
