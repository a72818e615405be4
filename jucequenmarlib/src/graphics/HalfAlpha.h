#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Quenmar::JuceQuenmarLib
{

/// The colour with its alpha halved and rounded to the nearest integer,
/// halves upward (253 gives 127, 255 gives 128): where a fill or a faint line
/// starts from half a colour. JUCE's roundToInt would take halves to the
/// even neighbour instead.
inline juce::Colour WithHalfAlpha(juce::Colour colour)
{
    return colour.withAlpha(static_cast<juce::uint8>((colour.getAlpha() + 1) / 2));
}

} // namespace Quenmar::JuceQuenmarLib
