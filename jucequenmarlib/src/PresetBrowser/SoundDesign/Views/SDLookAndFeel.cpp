#include "PresetBrowser/SoundDesign/Views/SDLookAndFeel.h"

#include <cmath>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
constexpr float kFocusSaturation = 1.3f;
constexpr float kPlainSaturation = 0.9f;
constexpr float kPressedContrast = 0.2f;
constexpr float kHoverContrast = 0.05f;
constexpr float kCornerRadius = 6.0f;
constexpr float kOutlineThickness = 1.0f;
constexpr float kThumbOutlineThickness = 0.4f;
constexpr juce::uint32 kThumbOutline = 0x4C000000;
/// The height of an equilateral triangle of side 1.
constexpr float kTriangleHeight = 0.8660254f;
constexpr float kOpenRotation = 0.5f;

/// The track of a scroll bar shaded from the thumb colour, as the classic look draws it.
void DrawTrack(juce::Graphics& g, juce::Rectangle<float> area, bool vertical, juce::Colour thumb)
{
    const juce::Colour shade = thumb.overlaidWith(juce::Colours::black.withAlpha(0.27f));
    juce::ColourGradient gradient(shade, area.getX(), area.getY(), shade.withMultipliedAlpha(0.1f),
                                  vertical ? area.getX() + area.getWidth() * 0.25f : area.getX(),
                                  vertical ? area.getY() : area.getY() + area.getHeight() * 0.25f, false);
    gradient.addColour(0.5, thumb.withMultipliedAlpha(0.05f));
    g.setGradientFill(gradient);
    g.fillRect(area);
}
} // namespace

SDLookAndFeel::SDLookAndFeel() : BaseLookAndFeel("SDLookAndFeel") {}

void SDLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width,
                                  int height, bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                  bool isMouseOver, bool isMouseDown)
{
    (void)scrollbar;
    (void)isMouseOver;
    (void)isMouseDown;
    const juce::Rectangle<float> area(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                      static_cast<float>(height));
    g.setColour(juce::Colours::white);
    g.fillRect(area);
    DrawTrack(g, area, isScrollbarVertical, juce::Colours::black);
    if (thumbSize <= 0)
        return;
    const juce::Rectangle<float> thumb =
        isScrollbarVertical
            ? juce::Rectangle<float>(area.getX() + 1.0f, static_cast<float>(thumbStartPosition),
                                     area.getWidth() - 2.0f, static_cast<float>(thumbSize))
            : juce::Rectangle<float>(static_cast<float>(thumbStartPosition), area.getY() + 1.0f,
                                     static_cast<float>(thumbSize), area.getHeight() - 2.0f);
    const float radius = std::min(thumb.getWidth(), thumb.getHeight()) * 0.5f;
    g.setColour(juce::Colours::white);
    g.fillRoundedRectangle(thumb, radius);
    g.setColour(juce::Colour(kThumbOutline));
    g.drawRoundedRectangle(thumb, radius, kThumbOutlineThickness);
}

void SDLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                         const juce::Colour& backgroundColour,
                                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const bool focused = button.hasKeyboardFocus(true);
    const float saturation =
        std::min(1.0f, backgroundColour.getSaturation() * (focused ? kFocusSaturation : kPlainSaturation));
    juce::Colour base = backgroundColour.withSaturation(saturation);
    const juce::Component* parent = button.getParentComponent();
    if (!button.isEnabled() || (parent != nullptr && !parent->isEnabled()))
        base = base.withMultipliedAlpha(0.5f);
    if (shouldDrawButtonAsDown)
        base = base.contrasting(kPressedContrast);
    else if (shouldDrawButtonAsHighlighted)
        base = base.contrasting(kHoverContrast);

    const juce::Colour outline = button.findColour(juce::ComboBox::outlineColourId);
    const juce::Rectangle<float> bounds = button.getLocalBounds().toFloat();
    const bool left = button.isConnectedOnLeft();
    const bool right = button.isConnectedOnRight();
    if (left || right)
    {
        juce::Path shape;
        shape.addRoundedRectangle(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                                  kCornerRadius, kCornerRadius, !left, !right, !left, !right);
        g.setColour(base);
        g.fillPath(shape);
        g.setColour(outline);
        g.strokePath(shape, juce::PathStrokeType(kOutlineThickness));
        return;
    }
    const juce::Rectangle<float> inset = bounds.reduced(0.5f);
    g.setColour(base);
    g.fillRect(inset);
    g.setColour(outline);
    g.drawRect(inset, kOutlineThickness);
}

void SDLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button,
                                     bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    (void)shouldDrawButtonAsHighlighted;
    (void)shouldDrawButtonAsDown;
    const float side = static_cast<float>(button.getWidth());
    juce::Path triangle;
    triangle.addTriangle(0.0f, 0.0f, side, 0.0f, side * 0.5f, side * kTriangleHeight);
    if (button.getToggleState())
        triangle.applyTransform(juce::AffineTransform::rotation(kOpenRotation));
    g.setColour(juce::Colours::white);
    g.fillPath(triangle);
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
