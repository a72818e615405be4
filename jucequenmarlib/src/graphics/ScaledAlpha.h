#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <juce_graphics/juce_graphics.h>

namespace Quenmar::JuceQuenmarLib
{

/// Where an alpha that falls half-way between two integers is taken.
enum class AlphaHalves
{
    /// To the integer above (253 x 0.5 gives 127).
    Upward,
    /// To the even neighbour, as JUCE's roundToInt does (253 x 0.5 gives 126).
    ToEven
};

/// An alpha value taken to the nearest integer (halves as asked) and kept
/// within 0 .. 255.
inline std::uint8_t RoundedAlpha(float alpha, AlphaHalves halves)
{
    const long rounded =
        halves == AlphaHalves::Upward ? std::lround(alpha) : static_cast<long>(juce::roundToInt(alpha));
    return static_cast<std::uint8_t>(std::clamp(rounded, 0L, 255L));
}

/// The colour with its alpha times factor, rounded by RoundedAlpha.
inline juce::Colour ScaleAlpha(juce::Colour colour, float factor, AlphaHalves halves = AlphaHalves::Upward)
{
    return colour.withAlpha(RoundedAlpha(static_cast<float>(colour.getAlpha()) * factor, halves));
}

/// Where a fill or a faint line starts from half a colour (253 gives 127, 255 gives 128).
inline juce::Colour WithHalfAlpha(juce::Colour colour)
{
    constexpr float kHalf = 0.5f;
    return ScaleAlpha(colour, kHalf);
}

} // namespace Quenmar::JuceQuenmarLib
