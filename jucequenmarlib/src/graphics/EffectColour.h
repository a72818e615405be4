#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// The colour of an effect attribute whose constants are already put in:
/// hexadecimal ARGB ("FF102030", "#FF102030", "0xFF102030") or RGB, opaque
/// ("102030"). Anything else throws CException "[ShadowEffect] invalid
/// colour: <text>".
///
/// The least the shadow effects need until the shared colour reader (theme
/// colours, colour constants, mixes) is in place; the effects call only this
/// function, so it can then be pointed at that reader.
juce::Colour ColourFromEffectAttribute(const std::string& text);

} // namespace Quenmar::JuceQuenmarLib
