#include "DeclarativeUI/Layout/Easing.h"

#include <cmath>
#include <cstddef>

#include "constants/FrameworkConstants.h"

namespace Quenmar::JuceQuenmarLib::Easing
{

static_assert(kEasingNames.size() == kLastType + 1, "one name per curve");

namespace
{

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kElasticFrequency = 20.420353f; // 13 pi / 2
constexpr float kExponentialRange = 10.0f;
constexpr float kBackSineShare = 6.0f;

float Pow2(float exponent)
{
    return std::pow(2.0f, exponent);
}

/// Four parabolas: the ball lands at 4/11, 8/11 and 0.9 and rests at 1.
float Bounce(float p)
{
    const double at = p;
    if (at < 4.0 / 11.0)
        return 7.5625f * p * p;
    if (at < 8.0 / 11.0)
        return 9.075f * p * p - 9.9f * p + 3.4f;
    if (at < 0.9)
        return 12.066482f * p * p - 19.635458f * p + 8.898061f;
    return 10.8f * p * p - 20.52f * p + 10.72f;
}

float Back(float f, float sineShare)
{
    return f * f * f - f * std::sin(f * kPi) / sineShare;
}

float ApplyPolynomial(float p, EasingType type)
{
    switch (type)
    {
    case kInQuad:
        return p * p;
    case kOutQuad:
        return (2.0f - p) * p;
    case kInOutQuad:
        return p < 0.5f ? 2.0f * p * p : (4.0f - 2.0f * p) * p - 1.0f;
    case kInCubic:
        return p * p * p;
    case kOutCubic:
    {
        const float f = p - 1.0f;
        return f * f * f + 1.0f;
    }
    case kInOutCubic:
    {
        if (p < 0.5f)
            return 4.0f * p * p * p;
        const float f = 2.0f * p - 2.0f;
        return f * f * f / 2.0f + 1.0f;
    }
    case kInQuart:
        return p * p * p * p;
    case kOutQuart:
    {
        const float f = p - 1.0f;
        return (1.0f - p) * f * f * f + 1.0f;
    }
    case kInOutQuart:
    {
        if (p < 0.5f)
            return 8.0f * p * p * p * p;
        const float f = p - 1.0f;
        return 1.0f - 8.0f * f * f * f * f;
    }
    case kInQuint:
        return p * p * p * p * p;
    case kOutQuint:
    {
        const float f = p - 1.0f;
        return f * f * f * f * f + 1.0f;
    }
    default:
    {
        if (p < 0.5f)
            return 16.0f * p * p * p * p * p;
        const float f = 2.0f * p - 2.0f;
        return f * f * f * f * f / 2.0f + 1.0f;
    }
    }
}

float ApplyCircularAndSine(float p, EasingType type)
{
    switch (type)
    {
    case kSineIn:
        return std::sin((p - 1.0f) * kHalfPi) + 1.0f;
    case kSineOut:
        return std::sin(p * kHalfPi);
    case kSineInOut:
        return (1.0f - std::cos(p * kPi)) / 2.0f;
    case kCircularIn:
        return 1.0f - std::sqrt(1.0f - p * p);
    case kCircularOut:
        return std::sqrt((2.0f - p) * p);
    default:
        if (p < 0.5f)
            return (1.0f - std::sqrt(1.0f - 4.0f * p * p)) / 2.0f;
        return (std::sqrt(-(2.0f * p - 3.0f) * (2.0f * p - 1.0f)) + 1.0f) / 2.0f;
    }
}

float ApplyExponentialAndElastic(float p, EasingType type)
{
    switch (type)
    {
    case kExponentialIn:
        return p == 0.0f ? p : Pow2(kExponentialRange * (p - 1.0f));
    case kExponentialOut:
        return p == 1.0f ? p : 1.0f - Pow2(-kExponentialRange * p);
    case kExponentialInOut:
        if (p == 0.0f || p == 1.0f)
            return p;
        if (p < 0.5f)
            return Pow2(20.0f * p - kExponentialRange) / 2.0f;
        return 1.0f - Pow2(kExponentialRange - 20.0f * p) / 2.0f;
    case kElasticIn:
        return std::sin(kElasticFrequency * p) * Pow2(kExponentialRange * (p - 1.0f));
    case kElasticOut:
        return std::sin(-kElasticFrequency * (p + 1.0f)) * Pow2(-kExponentialRange * p) + 1.0f;
    default:
    {
        if (p < 0.5f)
            return std::sin(kElasticFrequency * 2.0f * p) * Pow2(kExponentialRange * (2.0f * p - 1.0f)) /
                   2.0f;
        const float c = 2.0f * p - 1.0f;
        return std::sin(-kElasticFrequency * (c + 1.0f)) * Pow2(-kExponentialRange * c) / 2.0f + 1.0f;
    }
    }
}

float ApplyBackAndBounce(float p, EasingType type)
{
    switch (type)
    {
    case kBackIn:
        return Back(p, kBackSineShare);
    case kBackOut:
        return 1.0f - Back(1.0f - p, kBackSineShare);
    case kBackInOut:
        if (p < 0.5f)
            return Back(2.0f * p, 1.0f) / 2.0f;
        return (1.0f - Back(2.0f - 2.0f * p, 1.0f)) / 2.0f + 0.5f;
    case kBounceIn:
        return 1.0f - Bounce(1.0f - p);
    case kBounceOut:
        return Bounce(p);
    default:
        if (p < 0.5f)
            return (1.0f - Bounce(1.0f - 2.0f * p)) / 2.0f;
        return (Bounce(2.0f * p - 1.0f) + 1.0f) / 2.0f;
    }
}

} // namespace

EasingType GetTypeFromName(std::string_view name)
{
    for (std::size_t type = 0; type < kEasingNames.size(); ++type)
        if (kEasingNames[type] == name)
            return static_cast<EasingType>(type);
    return kLinear;
}

float Apply(float progress, EasingType type)
{
    if (type <= kLinear || type > kLastType)
        return progress;
    if (type <= kInOutQuint)
        return ApplyPolynomial(progress, type);
    if (type <= kCircularInOut)
        return ApplyCircularAndSine(progress, type);
    if (type <= kElasticInOut)
        return ApplyExponentialAndElastic(progress, type);
    return ApplyBackAndBounce(progress, type);
}

} // namespace Quenmar::JuceQuenmarLib::Easing
