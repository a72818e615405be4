#include "actions/Easing.h"

#include <array>
#include <cmath>

namespace Quenmar::JuceQuenmarLib::Easing
{

namespace
{

constexpr std::array<std::string_view, kLastType + 1> kNames = {"Linear",
                                                                "InQuad",
                                                                "OutQuad",
                                                                "InOutQuad",
                                                                "InCubic",
                                                                "OutCubic",
                                                                "InOutCubic",
                                                                "InQuart",
                                                                "OutQuart",
                                                                "InOutQuart",
                                                                "InQuint",
                                                                "OutQuint",
                                                                "InOutQuint",
                                                                "SineEaseIn",
                                                                "SineEaseOut",
                                                                "SineEaseInOut",
                                                                "CircularEaseIn",
                                                                "CircularEaseOut",
                                                                "CircularEaseInOut",
                                                                "ExponentialEaseIn",
                                                                "ExponentialEaseOut",
                                                                "ExponentialEaseInOut",
                                                                "ElasticEaseIn",
                                                                "ElasticEaseOut",
                                                                "ElasticEaseInOut",
                                                                "BackEaseIn",
                                                                "BackEaseOut",
                                                                "BackEaseInOut",
                                                                "BounceEaseIn",
                                                                "BounceEaseOut",
                                                                "BounceEaseInOut"};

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
    case 1:
        return p * p;
    case 2:
        return (2.0f - p) * p;
    case 3:
        return p < 0.5f ? 2.0f * p * p : (4.0f - 2.0f * p) * p - 1.0f;
    case 4:
        return p * p * p;
    case 5:
    {
        const float f = p - 1.0f;
        return f * f * f + 1.0f;
    }
    case 6:
    {
        if (p < 0.5f)
            return 4.0f * p * p * p;
        const float f = 2.0f * p - 2.0f;
        return f * f * f / 2.0f + 1.0f;
    }
    case 7:
        return p * p * p * p;
    case 8:
    {
        const float f = p - 1.0f;
        return (1.0f - p) * f * f * f + 1.0f;
    }
    case 9:
    {
        if (p < 0.5f)
            return 8.0f * p * p * p * p;
        const float f = p - 1.0f;
        return 1.0f - 8.0f * f * f * f * f;
    }
    case 10:
        return p * p * p * p * p;
    case 11:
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
    case 13:
        return std::sin((p - 1.0f) * kHalfPi) + 1.0f;
    case 14:
        return std::sin(p * kHalfPi);
    case 15:
        return (1.0f - std::cos(p * kPi)) / 2.0f;
    case 16:
        return 1.0f - std::sqrt(1.0f - p * p);
    case 17:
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
    case 19:
        return p == 0.0f ? p : Pow2(kExponentialRange * (p - 1.0f));
    case 20:
        return p == 1.0f ? p : 1.0f - Pow2(-kExponentialRange * p);
    case 21:
        if (p == 0.0f || p == 1.0f)
            return p;
        if (p < 0.5f)
            return Pow2(20.0f * p - kExponentialRange) / 2.0f;
        return 1.0f - Pow2(kExponentialRange - 20.0f * p) / 2.0f;
    case 22:
        return std::sin(kElasticFrequency * p) * Pow2(kExponentialRange * (p - 1.0f));
    case 23:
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
    case 25:
        return Back(p, kBackSineShare);
    case 26:
        return 1.0f - Back(1.0f - p, kBackSineShare);
    case 27:
        if (p < 0.5f)
            return Back(2.0f * p, 1.0f) / 2.0f;
        return (1.0f - Back(2.0f - 2.0f * p, 1.0f)) / 2.0f + 0.5f;
    case 28:
        return 1.0f - Bounce(1.0f - p);
    case 29:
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
    for (std::size_t type = 0; type < kNames.size(); ++type)
        if (kNames[type] == name)
            return static_cast<EasingType>(type);
    return kLinear;
}

float Apply(float progress, EasingType type)
{
    if (type <= kLinear || type > kLastType)
        return progress;
    if (type <= 12)
        return ApplyPolynomial(progress, type);
    if (type <= 18)
        return ApplyCircularAndSine(progress, type);
    if (type <= 24)
        return ApplyExponentialAndElastic(progress, type);
    return ApplyBackAndBounce(progress, type);
}

} // namespace Quenmar::JuceQuenmarLib::Easing
