#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Quenmar::JuceQuenmarLib
{

/// True when every pixel of the image has alpha 0 (also for the null image);
/// stops at the first pixel that shows. Buttons use it to tell a blank state
/// image from a drawn one.
bool IsImageFullyTransparent(const juce::Image& image);

} // namespace Quenmar::JuceQuenmarLib
