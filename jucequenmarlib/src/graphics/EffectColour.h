#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The colour of an effect attribute, read by the GUI's one colour reader
/// (AColour::ParseColour: colour constants, hexadecimal values, JUCE colour
/// names, alpha-scaled constants and mixes). A text it refuses throws
/// CException "[ShadowEffect] invalid colour: <text>" followed by the
/// reader's reason in parentheses.
juce::Colour ColourFromEffectAttribute(const DeclarativeUI::SShared& shared, const std::string& text);

} // namespace Quenmar::JuceQuenmarLib
