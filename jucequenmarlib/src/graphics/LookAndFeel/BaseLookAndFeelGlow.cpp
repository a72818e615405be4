// Glow drawing: a path surrounded by a few faint, ever narrower strokes.

#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "graphics/ScaledAlpha.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr int kGlowPasses = 4;
/// Widths (× glow thickness) and alphas (× the colour's alpha) of the plain
/// glow's passes, widest first and faintest.
constexpr std::array<float, kGlowPasses> kGlowWidths = {1.0f, 0.8f, 0.65f, 0.4f};
constexpr std::array<float, kGlowPasses> kGlowAlphas = {0.02f, 0.04f, 0.06f, 0.1f};
/// Widths of the gradient glow's passes, narrowest first, and the factor each
/// pass applies again to every stop's alpha before it is drawn.
constexpr std::array<float, kGlowPasses> kGradientGlowWidths = {0.4f, 0.65f, 0.8f, 1.0f};
constexpr std::array<float, kGlowPasses> kGradientGlowFades = {0.2f, 0.5f, 0.6f, 0.8f};

juce::Path GlowStroke(const juce::Path& path, float width)
{
    juce::Path stroke;
    juce::PathStrokeType(width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath(stroke, path);
    return stroke;
}

/// The line that the glow surrounds: sharp corners and ends.
juce::Path LineStroke(const juce::Path& path, float width)
{
    juce::Path stroke;
    juce::PathStrokeType(width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath(stroke, path);
    return stroke;
}

} // namespace

void BaseLookAndFeel::DrawGlow(juce::Graphics& g, const juce::Path& path, float glowThickness,
                               juce::Colour colour)
{
    for (int i = 0; i < kGlowPasses; ++i)
    {
        g.setColour(ScaleAlpha(colour, kGlowAlphas[static_cast<size_t>(i)]));
        g.fillPath(GlowStroke(path, glowThickness * kGlowWidths[static_cast<size_t>(i)]));
    }
}

void BaseLookAndFeel::DrawGlowGradient(juce::Graphics& g, const juce::Path& path, float glowThickness,
                                       juce::ColourGradient gradient)
{
    for (int i = 0; i < kGlowPasses; ++i)
    {
        for (int stop = 0; stop < gradient.getNumColours(); ++stop)
        {
            const juce::Colour colour = gradient.getColour(stop);
            gradient.setColour(stop, ScaleAlpha(colour, kGradientGlowFades[static_cast<size_t>(i)]));
        }
        g.setGradientFill(gradient);
        g.fillPath(GlowStroke(path, glowThickness * kGradientGlowWidths[static_cast<size_t>(i)]));
    }
}

void BaseLookAndFeel::DrawPathWithGlow(juce::Graphics& g, const juce::Path& path, float lineThickness,
                                       float glowThickness, juce::Colour colour)
{
    DrawGlow(g, path, glowThickness, colour);
    g.setColour(colour);
    g.fillPath(LineStroke(path, lineThickness));
}

void BaseLookAndFeel::DrawPathWithGlowGradient(juce::Graphics& g, const juce::Path& path, float lineThickness,
                                               float glowThickness, const juce::ColourGradient& gradient)
{
    DrawGlowGradient(g, path, glowThickness, gradient);
    g.setGradientFill(gradient);
    g.fillPath(LineStroke(path, lineThickness));
}

void BaseLookAndFeel::StrokePathWithGlow(juce::Graphics& g, const juce::Path& path, float glowThickness,
                                         juce::Colour colour, const juce::PathStrokeType& strokeType)
{
    DrawGlow(g, path, glowThickness, colour);
    g.setColour(colour);
    g.strokePath(path, strokeType);
}

void BaseLookAndFeel::FillPathWithGlow(juce::Graphics& g, const juce::Path& path, float glowThickness,
                                       juce::Colour colour)
{
    DrawGlow(g, path, glowThickness, colour);
    g.setColour(colour);
    g.fillPath(path);
}

} // namespace Quenmar::JuceQuenmarLib
