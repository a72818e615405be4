#include "widgets/tutorial/TutorialHighlight.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

int Scaled(int value, float scale)
{
    return static_cast<int>(static_cast<float>(value) * scale);
}

} // namespace

void RescaleHighlightBounds(TutorialHighlight& highlight, float scale)
{
    const juce::Rectangle<int>& design = highlight.design;
    highlight.displayed = {Scaled(design.getX(), scale), Scaled(design.getY(), scale),
                           Scaled(design.getWidth(), scale), Scaled(design.getHeight(), scale)};
}

} // namespace Quenmar::JuceQuenmarLib
