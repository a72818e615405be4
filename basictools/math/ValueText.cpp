#include "math/ValueText.h"

#include "stlutils/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Quenmar
{

namespace
{
/// Smallest magnitude printed as itself (2^-23): no "-0.000".
constexpr float kZeroThreshold = 1.1920929e-7f;
/// The longest text a 63-character buffer holds, and the decimals that fit in it.
constexpr std::size_t kMaxTextLength = 63;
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
    const float scale = std::pow(10.0f, static_cast<float>(decimals));
    float rounded = std::round(value * scale) / scale;
    if (std::fabs(rounded) < kZeroThreshold)
        rounded = 0.0f;
    std::string text = FormatFixed(static_cast<double>(rounded), decimals);
    if (text.size() > kMaxTextLength)
        text.resize(kMaxTextLength);
    return text;
}

std::string GetValueText(int precision, int fineTunePrecision, float value, int mode)
{
    if (mode == kNormalMode)
        return FormatValueAutoPrecision(value, precision);
    if (mode == kFineMode)
        return FormatValueAutoPrecision(value, fineTunePrecision);

    const int normal = precision < 0 ? GetAutoPrecision(value) : precision;
    const int fine = fineTunePrecision < 0 ? GetAutoPrecision(value) : fineTunePrecision;
    if (normal >= fine)
        return FormatValueAutoPrecision(value, normal);

    std::string text = FormatValueAutoPrecision(value, fine);
    const size_t extra = static_cast<size_t>(fine - normal);
    if (text.size() > extra &&
        std::all_of(text.end() - static_cast<long>(extra), text.end(), [](char c) { return c == '0'; }))
    {
        text.resize(text.size() - extra);
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return text;
}

} // namespace Quenmar
