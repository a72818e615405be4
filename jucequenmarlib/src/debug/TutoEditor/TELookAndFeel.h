#pragma once

#include "graphics/LookAndFeel/ALookAndFeel.h"

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

/// The tutorial editor's buttons: a plain or, where buttons join, rounded
/// background that brightens with focus and contrasts when pressed.
class TELookAndFeel : public ALookAndFeel
{
public:
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool highlighted, bool down) override;
};

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
