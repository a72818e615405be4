#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Quenmar::JuceQuenmarLib
{

/// A piano roll's row of a black key: the row's colour with red, green and
/// blue times five sixths (0.8333333), truncated; alpha kept.
inline juce::Colour BlackKeyRowColour(juce::Colour colour)
{
    constexpr float kBlackKeyRowShade = 0.8333333f;
    const auto shade = [](juce::uint8 c)
    { return static_cast<juce::uint8>(static_cast<float>(c) * kBlackKeyRowShade); };
    return juce::Colour(shade(colour.getRed()), shade(colour.getGreen()), shade(colour.getBlue()),
                        colour.getAlpha());
}

} // namespace Quenmar::JuceQuenmarLib
