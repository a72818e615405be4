#pragma once

#include <string_view>

namespace Quenmar::JuceQuenmarLib
{

/// The number of an easing curve, 0 ("Linear") to 30 ("BounceEaseInOut").
using EasingType = int;

/// The easing curves of the animations: each maps an animation's progress
/// (0 at its start, 1 at its end) to an eased progress. Pure and
/// allocation-free: animations call it once per tick and component.
namespace Easing
{

inline constexpr EasingType kLinear = 0;
inline constexpr EasingType kLastType = 30;

/// The curve of that exact (case-sensitive) name; "Linear" for any other text.
EasingType GetTypeFromName(std::string_view name);
/// The eased progress; a number past the last curve gives the progress as it is.
float Apply(float progress, EasingType type);

} // namespace Easing
} // namespace Quenmar::JuceQuenmarLib
