#pragma once

#include "graphics/LookAndFeel/BaseLookAndFeel.h"

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

/// The look of the sound-design window's own widgets: two-tone scroll bars on
/// white, flat buttons that react to focus, press and hover, and fold toggles
/// drawn as a triangle that turns while open.
class SDLookAndFeel : public BaseLookAndFeel
{
public:
    SDLookAndFeel();

    void drawScrollbar(juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                       bool isMouseDown) override;
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;
};

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
