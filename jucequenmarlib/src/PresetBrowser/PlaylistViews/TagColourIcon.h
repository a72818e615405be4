#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// What a tag whose colour text does not read is drawn in: a mid grey that
/// none of the fixed tags uses, so the damaged entry stays visible.
inline const juce::Colour kDefaultTagColour{0xFF8A8A8A};

/// The colour of a tag's colour text (six or eight hexadecimal digits or a
/// colour name); any other text is logged and gives kDefaultTagColour, since
/// the tag rows and menus read it while painting.
juce::Colour ReadTagColour(const std::string& colour);

/// The tag's colour swatch of the browser's tag menus: a 100 x 100 image
/// with a filled disc, or a ring when `filled` is false. The colour is six
/// or eight hexadecimal digits or a colour name; any other text is logged and
/// drawn in kDefaultTagColour, since menus build the icon while painting.
juce::Image MakeTagColourIcon(const std::string& colour, bool filled);

} // namespace Quenmar::JuceQuenmarLib
