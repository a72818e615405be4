#pragma once

#include <string_view>

namespace Quenmar::JuceQuenmarLib
{

/// The number of an easing curve, 0 ("Linear") to 30 ("BounceEaseInOut"),
/// numbered as the names of kEasingNames.
using EasingType = int;

/// The easing curves of the animations (the flex container's length, the
/// animating actions): each maps an animation's progress (0 at its start, 1
/// at its end) to an eased progress. Pure and allocation-free: animations
/// call it once per tick and component.
namespace Easing
{

inline constexpr EasingType kLinear = 0;
inline constexpr EasingType kInQuad = 1;
inline constexpr EasingType kOutQuad = 2;
inline constexpr EasingType kInOutQuad = 3;
inline constexpr EasingType kInCubic = 4;
inline constexpr EasingType kOutCubic = 5;
inline constexpr EasingType kInOutCubic = 6;
inline constexpr EasingType kInQuart = 7;
inline constexpr EasingType kOutQuart = 8;
inline constexpr EasingType kInOutQuart = 9;
inline constexpr EasingType kInQuint = 10;
inline constexpr EasingType kOutQuint = 11;
inline constexpr EasingType kInOutQuint = 12;
inline constexpr EasingType kSineIn = 13;
inline constexpr EasingType kSineOut = 14;
inline constexpr EasingType kSineInOut = 15;
inline constexpr EasingType kCircularIn = 16;
inline constexpr EasingType kCircularOut = 17;
inline constexpr EasingType kCircularInOut = 18;
inline constexpr EasingType kExponentialIn = 19;
inline constexpr EasingType kExponentialOut = 20;
inline constexpr EasingType kExponentialInOut = 21;
inline constexpr EasingType kElasticIn = 22;
inline constexpr EasingType kElasticOut = 23;
inline constexpr EasingType kElasticInOut = 24;
inline constexpr EasingType kBackIn = 25;
inline constexpr EasingType kBackOut = 26;
inline constexpr EasingType kBackInOut = 27;
inline constexpr EasingType kBounceIn = 28;
inline constexpr EasingType kBounceOut = 29;
inline constexpr EasingType kBounceInOut = 30;
inline constexpr EasingType kLastType = kBounceInOut;

/// The curve of that exact (case-sensitive) name; "Linear" for any other text.
EasingType GetTypeFromName(std::string_view name);
/// The eased progress; a number past the last curve gives the progress as it is.
float Apply(float progress, EasingType type);

} // namespace Easing
} // namespace Quenmar::JuceQuenmarLib
