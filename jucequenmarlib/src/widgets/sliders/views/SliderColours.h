#pragma once

#include <juce_graphics/juce_graphics.h>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib::SliderColours
{

/// Whether a colour attribute was given: the views keep the unset marker
/// for a colour left out of the element.
inline bool IsSet(juce::Colour colour)
{
    return colour.getARGB() != DeclarativeUI::SmartComponent::kUnsetColour;
}

/// colour painted over base: a transparent colour leaves base as it is.
inline juce::Colour Over(juce::Colour base, juce::Colour colour)
{
    return colour.getAlpha() == 0 ? base : colour.overlaidWith(base);
}

} // namespace Quenmar::JuceQuenmarLib::SliderColours
