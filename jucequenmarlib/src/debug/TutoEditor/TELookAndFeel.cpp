#include "debug/TutoEditor/TELookAndFeel.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

namespace
{
constexpr float kFocusedSaturation = 1.3f;
constexpr float kUnfocusedSaturation = 0.9f;
constexpr float kDisabledAlpha = 0.5f;
constexpr float kDownContrast = 0.2f;
constexpr float kHighlightContrast = 0.05f;
constexpr float kCornerSize = 6.0f;
constexpr float kHalfPixel = 0.5f;
constexpr float kOutlineWidth = 1.0f;
} // namespace

void TELookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                         const juce::Colour& backgroundColour, bool highlighted, bool down)
{
    juce::Colour base = backgroundColour.withMultipliedSaturation(
        button.hasKeyboardFocus(true) ? kFocusedSaturation : kUnfocusedSaturation);
    if (!button.isEnabled())
        base = base.withMultipliedAlpha(kDisabledAlpha);
    if (down)
        base = base.contrasting(kDownContrast);
    else if (highlighted)
        base = base.contrasting(kHighlightContrast);

    const juce::Rectangle<float> bounds(kHalfPixel, kHalfPixel,
                                        std::max(0.0f, static_cast<float>(button.getWidth()) - 1.0f),
                                        std::max(0.0f, static_cast<float>(button.getHeight()) - 1.0f));
    const juce::Colour outline = button.findColour(juce::ComboBox::outlineColourId);
    const bool left = button.isConnectedOnLeft();
    const bool right = button.isConnectedOnRight();
    if (left || right)
    {
        juce::Path path;
        path.addRoundedRectangle(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                                 kCornerSize, kCornerSize, !left, !right, !left, !right);
        g.setColour(base);
        g.fillPath(path);
        g.setColour(outline);
        g.strokePath(path, juce::PathStrokeType(kOutlineWidth));
        return;
    }
    g.setColour(base);
    g.fillRect(bounds);
    g.setColour(outline);
    g.drawRect(bounds, kOutlineWidth);
}

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
