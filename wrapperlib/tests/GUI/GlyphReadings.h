#pragma once

// The texts a view tree draws, read glyph by glyph as they land on a picture
// (each component painted on its own, its children apart): how high each
// glyph is drawn and whether it stays inside the box of the component that
// draws it. The shipped editor's legibility checks read them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::WrapperLib::Testing
{

/// The smallest text a musician reads at the size the editor opens at on a
/// 1280x800 screen without leaning in.
constexpr float kSmallestLegiblePixels = 9.0f;
/// Glyph boxes are measured from the font's ascent and descent: a hair over a box's edge is rounding.
constexpr float kGlyphRoundingPixels = 1.0f;

/// One glyph as it lands on the picture: its drawn height and whether its
/// ascent and descent stay inside the component that draws it.
struct GlyphReading
{
    float mPixels;
    bool mInside;
};

/// A software renderer that notes every glyph it draws, at its size on the picture.
class GlyphRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit GlyphRecorder(const juce::Image& image)
        : LowLevelGraphicsSoftwareRenderer(image), mArea(image.getBounds().toFloat())
    {
    }

    void drawGlyph(int glyph, const juce::AffineTransform& transform) override
    {
        const juce::AffineTransform whole = stack->transform.getTransformWith(transform);
        const float vertical = std::hypot(whole.mat01, whole.mat11);
        const juce::Font& font = getFont();
        const juce::Point<float> baseline(whole.getTranslationX(), whole.getTranslationY());
        const float top = baseline.y - font.getAscent() * vertical;
        const float bottom = baseline.y + font.getDescent() * vertical;
        const bool inside =
            top >= mArea.getY() - kGlyphRoundingPixels && bottom <= mArea.getBottom() + kGlyphRoundingPixels;
        mGlyphs.push_back({font.getHeight() * vertical, inside});
        LowLevelGraphicsSoftwareRenderer::drawGlyph(glyph, transform);
    }

    std::vector<GlyphReading> mGlyphs;

private:
    juce::Rectangle<float> mArea;
};

/// What a component draws itself (its children apart), glyph by glyph.
struct ComponentReading
{
    std::string mName;
    std::vector<GlyphReading> mGlyphs;
};

/// Every showing component of the tree that draws a text, with its glyphs.
inline void ReadTexts(juce::Component& component, std::vector<ComponentReading>& readings)
{
    if (!component.isShowing() || component.getWidth() <= 0 || component.getHeight() <= 0)
        return;
    juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    GlyphRecorder recorder(image);
    {
        juce::Graphics g(recorder);
        component.paint(g);
        component.paintOverChildren(g);
    }
    if (!recorder.mGlyphs.empty())
        readings.push_back({component.getName().toStdString(), recorder.mGlyphs});
    for (juce::Component* child : component.getChildren())
        ReadTexts(*child, readings);
}

/// Each reading's glyphs at kSmallestLegiblePixels or more and inside their box.
inline void ExpectLegible(const std::vector<ComponentReading>& readings)
{
    for (const ComponentReading& reading : readings)
    {
        const auto smallest =
            std::min_element(reading.mGlyphs.begin(), reading.mGlyphs.end(),
                             [](const auto& a, const auto& b) { return a.mPixels < b.mPixels; });
        EXPECT_GE(smallest->mPixels, kSmallestLegiblePixels) << reading.mName;
        EXPECT_TRUE(std::all_of(reading.mGlyphs.begin(), reading.mGlyphs.end(),
                                [](const GlyphReading& glyph) { return glyph.mInside; }))
            << reading.mName << " draws a text cut by its box";
    }
}

/// The names of the components that draw texts.
inline std::vector<std::string> ReadingNames(const std::vector<ComponentReading>& readings)
{
    std::vector<std::string> names;
    for (const ComponentReading& reading : readings)
        names.push_back(reading.mName);
    return names;
}

} // namespace Quenmar::WrapperLib::Testing
