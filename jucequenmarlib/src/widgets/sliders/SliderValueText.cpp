#include "widgets/sliders/SliderValueText.h"

#include <algorithm>
#include <cmath>

#include "math/mapping/RangedPotardMapping.h"
#include "stlutils/NumberText.h"

namespace Quenmar::JuceQuenmarLib::SliderValueText
{

namespace
{
/// Smallest magnitude printed as itself (2^-23).
constexpr float kZeroThreshold = 1.1920929e-7f;
constexpr int kMaxDecimals = 30;
} // namespace

int GetAutoPrecision(float value)
{
    const float magnitude = std::fabs(value);
    if (magnitude < 0.0005f)
        return 2;
    if (magnitude < 1.0f)
        return 3;
    if (magnitude < 10.0f)
        return 2;
    if (magnitude < 100.0f)
        return 1;
    return 0;
}

std::string FormatValueAutoPrecision(float value, int decimals)
{
    if (decimals < 0)
        decimals = GetAutoPrecision(value);
    decimals = std::min(decimals, kMaxDecimals);
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(static_cast<double>(value) * scale) / scale;
    if (std::fabs(rounded) < kZeroThreshold)
        rounded = 0.0;
    return FormatFixed(rounded, decimals);
}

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
    const int normal = mapping.GetPrecision() < 0 ? GetAutoPrecision(value) : mapping.GetPrecision();
    const int fine =
        mapping.GetFineTunePrecision() < 0 ? GetAutoPrecision(value) : mapping.GetFineTunePrecision();
    if (normal >= fine)
        return FormatValueAutoPrecision(value, normal);
    std::string text = FormatValueAutoPrecision(value, fine);
    // Drop the zeros that the finer precision adds beyond the display one.
    std::size_t extra = static_cast<std::size_t>(fine - normal);
    while (extra > 0 && !text.empty() && text.back() == '0')
    {
        text.pop_back();
        --extra;
    }
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace Quenmar::JuceQuenmarLib::SliderValueText
