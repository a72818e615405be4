#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <juce_graphics/juce_graphics.h>

namespace Quenmar::JuceQuenmarLib
{

/// The colour with its alpha times factor, taken to the nearest integer (halves
/// upward: JUCE's roundToInt would take them to the even neighbour) and kept
/// within 0 .. 255.
inline juce::Colour ScaleAlpha(juce::Colour colour, float factor)
{
    const long alpha = std::lround(static_cast<float>(colour.getAlpha()) * factor);
    return colour.withAlpha(static_cast<std::uint8_t>(std::clamp(alpha, 0L, 255L)));
}

/// Where a fill or a faint line starts from half a colour (253 gives 127, 255 gives 128).
inline juce::Colour WithHalfAlpha(juce::Colour colour)
{
    constexpr float kHalf = 0.5f;
    return ScaleAlpha(colour, kHalf);
}

} // namespace Quenmar::JuceQuenmarLib
