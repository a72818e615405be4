#pragma once

#include <string>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib
{

/// The colour that stands for "not given" in the button's colour settings.
inline const juce::Colour kButtonUnsetColour{0x00FFFFFFu};

/// What a button element says about its states: images, toggle or push,
/// which mouse button, state colours and texts, and the per-state switches
/// of its effects. Read by Button::GetToggleAttribute, applied by
/// Button::SetToggleAttributes; widgets derived from Button share it.
struct ToggleAttributes
{
    std::string imageOn;
    std::string imageHoverOn;
    std::string imageOff;
    std::string imageDisable;
    std::string imageHoverOff;
    bool bistable = true;
    bool triggerOnMouseDown = false;
    bool rightClickOnly = false;
    bool leftClickOnly = false;
    juce::Colour textColourActive = kButtonUnsetColour;
    juce::Colour textColourHover = kButtonUnsetColour;
    juce::Colour textColourHoverActive = kButtonUnsetColour;
    juce::Colour backgroundColourActive = kButtonUnsetColour;
    juce::Colour borderColourActive = kButtonUnsetColour;
    juce::Colour borderColourHover = kButtonUnsetColour;
    juce::Colour borderColourHoverActive = kButtonUnsetColour;
    juce::Colour hoverActiveColour = kButtonUnsetColour;
    std::string textActive;
    std::string iconTextActive;
    std::string hoverText;
    bool textGlowActive = false;
    /// Per effect fx1, fx2...: (on while off, on while on).
    std::vector<std::pair<bool, bool>> fxStates;
};

/// A glyph text drawn in an icon font beside, above or inside the label.
/// Sizes and the rectangle are pixels as read, fractions of the button once
/// it has loaded its children.
struct IconAttributes
{
    static constexpr float kUnsetMargin = -1.0f;

    bool isIcon = false;
    std::string text;
    std::string fontName;
    juce::Font font;
    float fontSize = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    float marginBefore = kUnsetMargin;
    float marginAfter = kUnsetMargin;
    float textMarginAfter = 0.0f;
    bool vertical = false;
    bool textBeforeIcon = false;
    bool marginsRelative = true;
    bool autoLayout = true;
    /// Radians.
    float rotation = 0.0f;
};

/// The sliding knob of a toggle switch drawn inside the button.
struct SwitchAttributes
{
    bool on = false;
    float width = 0.0f;
    float height = 0.0f;
    juce::Colour colour = kButtonUnsetColour;
    juce::Colour inactiveColour = kButtonUnsetColour;
    bool inactiveColourSet = false;
    /// Side flags: 1 top, 2 bottom, 4 left, 8 right.
    int position = 4;
    int positionActive = 8;
    float shadowRadius = 0.0f;
    juce::Colour shadowColour{0x80000000u};
    float shadowX = 0.0f;
    float shadowY = 0.0f;
    float borderThickness = 0.0f;
    juce::Colour borderColour = kButtonUnsetColour;
};

} // namespace Quenmar::JuceQuenmarLib
