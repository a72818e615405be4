#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Quenmar::JuceQuenmarLib
{

/// A highlight or marker of the tutorial overlay: the rectangle the tutorial
/// names at the GUI's design size, and where it shows at the present scale.
struct TutorialHighlight
{
    juce::Rectangle<int> design;
    juce::Rectangle<int> displayed;
};

/// The displayed rectangle becomes the design one with every component
/// (x, y, width, height) multiplied by the GUI scale.
void RescaleHighlightBounds(TutorialHighlight& highlight, float scale);

} // namespace Quenmar::JuceQuenmarLib
