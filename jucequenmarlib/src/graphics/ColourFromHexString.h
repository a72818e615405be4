#pragma once

#include <string>

#include <juce_graphics/juce_graphics.h>

namespace Quenmar::JuceQuenmarLib
{

/// The colour of a slot argument or widget colour setting written as a
/// hexadecimal ARGB number (AARRGGBB; leading blanks and "0x" accepted,
/// reading stops at the first other character, fewer digits leave alpha 0).
/// A text that does not start with a hexadecimal number, or a number beyond
/// 32 bits, gives transparent white (0x00FFFFFF), the widgets' "unset"
/// colour; it never throws.
juce::Colour ColourFromHexString(const std::string& text);

} // namespace Quenmar::JuceQuenmarLib
