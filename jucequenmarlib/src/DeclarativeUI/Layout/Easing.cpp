#include "DeclarativeUI/Layout/Easing.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "constants/FrameworkConstants.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalf = 0.5;
/// The overshoot of the "back" curves and its in-out variant.
constexpr double kBackOvershoot = 1.70158;
constexpr double kBackInOutOvershoot = kBackOvershoot * 1.525;
/// The bounce curve's segments.
constexpr double kBounceScale = 7.5625;
constexpr double kBounceDivisor = 2.75;
/// The exponential curves: 2 to the power of 10 (x - 1).
constexpr double kExponent = 10.0;
constexpr double kElasticPeriod = 2.0 * kPi / 3.0;
constexpr double kElasticInOutPeriod = 2.0 * kPi / 4.5;
constexpr double kElasticShift = 10.75;
constexpr double kElasticInOutShift = 11.125;

double InPower(double x, int power)
{
    return std::pow(x, power);
}
double OutPower(double x, int power)
{
    return 1.0 - std::pow(1.0 - x, power);
}
double InOutPower(double x, int power)
{
    return x < kHalf ? std::pow(2.0, power - 1) * std::pow(x, power)
                     : 1.0 - std::pow(-2.0 * x + 2.0, power) / 2.0;
}

double BounceOut(double x)
{
    if (x < 1.0 / kBounceDivisor)
        return kBounceScale * x * x;
    if (x < 2.0 / kBounceDivisor)
    {
        x -= 1.5 / kBounceDivisor;
        return kBounceScale * x * x + 0.75;
    }
    if (x < 2.5 / kBounceDivisor)
    {
        x -= 2.25 / kBounceDivisor;
        return kBounceScale * x * x + 0.9375;
    }
    x -= 2.625 / kBounceDivisor;
    return kBounceScale * x * x + 0.984375;
}

double Curve(double x, int type)
{
    switch (type)
    {
    case Easing::kInQuad:
        return InPower(x, 2);
    case Easing::kOutQuad:
        return OutPower(x, 2);
    case Easing::kInOutQuad:
        return InOutPower(x, 2);
    case Easing::kInCubic:
        return InPower(x, 3);
    case Easing::kOutCubic:
        return OutPower(x, 3);
    case Easing::kInOutCubic:
        return InOutPower(x, 3);
    case Easing::kInQuart:
        return InPower(x, 4);
    case Easing::kOutQuart:
        return OutPower(x, 4);
    case Easing::kInOutQuart:
        return InOutPower(x, 4);
    case Easing::kInQuint:
        return InPower(x, 5);
    case Easing::kOutQuint:
        return OutPower(x, 5);
    case Easing::kInOutQuint:
        return InOutPower(x, 5);
    case Easing::kSineIn:
        return 1.0 - std::cos(x * kPi / 2.0);
    case Easing::kSineOut:
        return std::sin(x * kPi / 2.0);
    case Easing::kSineInOut:
        return -(std::cos(kPi * x) - 1.0) / 2.0;
    case Easing::kCircularIn:
        return 1.0 - std::sqrt(1.0 - x * x);
    case Easing::kCircularOut:
        return std::sqrt(1.0 - (x - 1.0) * (x - 1.0));
    case Easing::kCircularInOut:
        return x < kHalf ? (1.0 - std::sqrt(1.0 - 4.0 * x * x)) / 2.0
                         : (std::sqrt(1.0 - std::pow(-2.0 * x + 2.0, 2)) + 1.0) / 2.0;
    case Easing::kExponentialIn:
        return x <= 0.0 ? 0.0 : std::pow(2.0, kExponent * x - kExponent);
    case Easing::kExponentialOut:
        return x >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -kExponent * x);
    case Easing::kExponentialInOut:
        if (x <= 0.0 || x >= 1.0)
            return x <= 0.0 ? 0.0 : 1.0;
        return x < kHalf ? std::pow(2.0, 2.0 * kExponent * x - kExponent) / 2.0
                         : (2.0 - std::pow(2.0, -2.0 * kExponent * x + kExponent)) / 2.0;
    case Easing::kElasticIn:
        if (x <= 0.0 || x >= 1.0)
            return x <= 0.0 ? 0.0 : 1.0;
        return -std::pow(2.0, kExponent * x - kExponent) *
               std::sin((x * kExponent - kElasticShift) * kElasticPeriod);
    case Easing::kElasticOut:
        if (x <= 0.0 || x >= 1.0)
            return x <= 0.0 ? 0.0 : 1.0;
        return std::pow(2.0, -kExponent * x) * std::sin((x * kExponent - 0.75) * kElasticPeriod) + 1.0;
    case Easing::kElasticInOut:
        if (x <= 0.0 || x >= 1.0)
            return x <= 0.0 ? 0.0 : 1.0;
        return x < kHalf ? -(std::pow(2.0, 2.0 * kExponent * x - kExponent) *
                             std::sin((2.0 * kExponent * x - kElasticInOutShift) * kElasticInOutPeriod)) /
                               2.0
                         : (std::pow(2.0, -2.0 * kExponent * x + kExponent) *
                            std::sin((2.0 * kExponent * x - kElasticInOutShift) * kElasticInOutPeriod)) /
                                   2.0 +
                               1.0;
    case Easing::kBackIn:
        return (kBackOvershoot + 1.0) * x * x * x - kBackOvershoot * x * x;
    case Easing::kBackOut:
        return 1.0 + (kBackOvershoot + 1.0) * std::pow(x - 1.0, 3) + kBackOvershoot * std::pow(x - 1.0, 2);
    case Easing::kBackInOut:
        return x < kHalf
                   ? (std::pow(2.0 * x, 2) * ((kBackInOutOvershoot + 1.0) * 2.0 * x - kBackInOutOvershoot)) /
                         2.0
                   : (std::pow(2.0 * x - 2.0, 2) *
                          ((kBackInOutOvershoot + 1.0) * (x * 2.0 - 2.0) + kBackInOutOvershoot) +
                      2.0) /
                         2.0;
    case Easing::kBounceIn:
        return 1.0 - BounceOut(1.0 - x);
    case Easing::kBounceOut:
        return BounceOut(x);
    case Easing::kBounceInOut:
        return x < kHalf ? (1.0 - BounceOut(1.0 - 2.0 * x)) / 2.0 : (1.0 + BounceOut(2.0 * x - 1.0)) / 2.0;
    default:
        return x;
    }
}

} // namespace

int Easing::GetTypeFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kEasingNames.size(); ++i)
    {
        if (kEasingNames[i] == name)
            return static_cast<int>(i);
    }
    return 0;
}

float Easing::Apply(float x, int type)
{
    return static_cast<float>(Curve(static_cast<double>(x), type));
}

} // namespace Quenmar::JuceQuenmarLib
