#pragma once

#include <string_view>

namespace Quenmar::JuceQuenmarLib
{

/// The easing curves that animations choose by name, numbered in the order
/// of kEasingNames (0 "Linear", 2 "OutQuad", 5 "OutCubic" ... 30
/// "BounceEaseInOut").
class Easing
{
public:
    /// The curves, numbered as their names in kEasingNames.
    enum Type : int
    {
        kLinear = 0,
        kInQuad,
        kOutQuad,
        kInOutQuad,
        kInCubic,
        kOutCubic,
        kInOutCubic,
        kInQuart,
        kOutQuart,
        kInOutQuart,
        kInQuint,
        kOutQuint,
        kInOutQuint,
        kSineIn,
        kSineOut,
        kSineInOut,
        kCircularIn,
        kCircularOut,
        kCircularInOut,
        kExponentialIn,
        kExponentialOut,
        kExponentialInOut,
        kElasticIn,
        kElasticOut,
        kElasticInOut,
        kBackIn,
        kBackOut,
        kBackInOut,
        kBounceIn,
        kBounceOut,
        kBounceInOut,
    };

    /// The curve's number; 0 (linear) for an unknown name.
    static int GetTypeFromName(std::string_view name);
    /// The curve at progress x in [0, 1]; an unknown number is linear.
    static float Apply(float x, int type);
};

} // namespace Quenmar::JuceQuenmarLib
