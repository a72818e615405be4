// The three text layouts of TextDrawable and its painting.

#include "graphics/TextDrawable.h"
#include "graphics/ScaledAlpha.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr float kFittedMinimumHeight = 8.0f;
constexpr float kFittedHeightStep = 0.1f;
constexpr float kUnlimitedWidth = 1e10f;
constexpr float kGlowAlphaFactor = 0.1f;
constexpr int kBottomFlag = 16;
constexpr int kVerticallyCentredFlag = 32;
const juce::String kEllipsis("...");

int CountLines(juce::GlyphArrangement& glyphs)
{
    std::set<int> tops;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        tops.insert(static_cast<int>(glyphs.getGlyph(i).getTop()));
    return static_cast<int>(tops.size());
}

/// Cuts word-wrapped lines that go below the box and puts "..." after the
/// last glyph (or word) of the last line that fits.
void EllipsizeLines(juce::GlyphArrangement& glyphs, const juce::Font& font, juce::Rectangle<float> bounds)
{
    const int count = glyphs.getNumGlyphs();
    if (count == 0)
        return;
    const float limit = glyphs.getGlyph(0).getTop() + bounds.getHeight();
    int firstBelow = -1;
    for (int i = 0; i < count; ++i)
    {
        if (glyphs.getGlyph(i).getBottom() > limit)
        {
            firstBelow = i;
            break;
        }
    }
    if (firstBelow <= 0)
        return;
    const float ellipsisWidth = std::ceil(font.getStringWidthFloat(kEllipsis));
    const float right = bounds.getX() + bounds.getWidth() - ellipsisWidth;
    int lastKept = firstBelow - 1;
    if (glyphs.getGlyph(lastKept).getRight() >= right)
    {
        int space = -1;
        for (int i = lastKept; i >= 0; --i)
        {
            const auto& glyph = glyphs.getGlyph(i);
            if (glyph.isWhitespace() && glyph.getRight() < right)
            {
                space = i;
                break;
            }
        }
        if (space < 0)
            return;
        lastKept = space - 1;
    }
    if (lastKept <= 0)
        return;
    const auto& kept = glyphs.getGlyph(lastKept);
    const float x = kept.getRight();
    const float baseline = kept.getBaselineY();
    glyphs.removeRangeOfGlyphs(lastKept + 1, -1);
    glyphs.addCurtailedLineOfText(font, kEllipsis, x, baseline, kUnlimitedWidth, false);
}

} // namespace

void TextDrawable::ArrangeSingleLine(juce::GlyphArrangement& glyphs, juce::Font font,
                                     const juce::String& text, juce::Rectangle<float> bounds,
                                     bool ellipsis) const
{
    if (GetAutoReduceFontSize())
    {
        const float width = font.getStringWidthFloat(text);
        if (width > bounds.getWidth())
            font = font.withHeight(font.getHeight() * bounds.getWidth() / width);
    }
    glyphs.addCurtailedLineOfText(font, text, 0.0f, 0.0f, bounds.getWidth(), ellipsis);
    glyphs.justifyGlyphs(0, glyphs.getNumGlyphs(), bounds.getX(), bounds.getY(), bounds.getWidth(),
                         bounds.getHeight(), juce::Justification(GetJustification()));
}

void TextDrawable::ArrangeMultiLine(juce::GlyphArrangement& glyphs, const juce::Font& font,
                                    const juce::String& text, juce::Rectangle<float> bounds,
                                    bool ellipsis) const
{
    const int justification = GetJustification();
    glyphs.addJustifiedText(font, text, bounds.getX(), 0.0f, bounds.getWidth(),
                            juce::Justification(justification));
    if (ellipsis)
        EllipsizeLines(glyphs, font, bounds);

    juce::Rectangle<float> box;
    bool first = true;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        const auto& glyph = glyphs.getGlyph(i);
        const juce::Rectangle<float> glyphBox = glyph.getBounds();
        if (glyphBox.getWidth() <= 0.0f || glyphBox.getHeight() <= 0.0f)
            continue;
        box = first ? glyphBox : box.getUnion(glyphBox);
        first = false;
    }
    float dy = bounds.getY() - box.getY();
    if ((justification & kBottomFlag) != 0)
        dy += bounds.getHeight() - box.getHeight();
    else if ((justification & kVerticallyCentredFlag) != 0)
        dy += (bounds.getHeight() - box.getHeight()) * 0.5f;
    glyphs.moveRangeOfGlyphs(0, -1, 0.0f, dy);
}

void TextDrawable::ArrangeFitted(juce::GlyphArrangement& glyphs, juce::Font font, const juce::String& text,
                                 juce::Rectangle<float> bounds) const
{
    const int maxLines = GetFittedMaxLines();
    const float minimumScale = GetFittedMaxAmount();
    const juce::Justification justification(GetJustification());
    auto layOut = [&]
    {
        glyphs.addFittedText(font, text, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                             justification, maxLines, minimumScale);
    };
    layOut();
    while (CountLines(glyphs) > maxLines && font.getHeight() > kFittedMinimumHeight)
    {
        glyphs.clear();
        font = font.withHeight(font.getHeight() - kFittedHeightStep);
        layOut();
    }
}

void TextDrawable::ArrangeGlyphs(juce::GlyphArrangement& glyphs, const std::string& text,
                                 bool allowEllipsis) const
{
    const juce::Font font = GetScaledFont();
    const juce::Rectangle<float> bounds = GetBounds();
    const bool ellipsis = GetEllipsize() && allowEllipsis;
    const std::string display = ApplyCase(text, GetCaseMode());
    const juce::String juceText = juce::String::fromUTF8(display.data(), static_cast<int>(display.size()));
    switch (GetLayoutMode())
    {
    case kMultiLine:
        ArrangeMultiLine(glyphs, font, juceText, bounds, ellipsis);
        break;
    case kFitted:
        ArrangeFitted(glyphs, font, juceText, bounds);
        break;
    default:
        ArrangeSingleLine(glyphs, font, juceText, bounds, ellipsis);
        break;
    }
}

juce::Rectangle<float> TextDrawable::MeasureText(const std::string& text, bool allowEllipsis) const
{
    if (text.empty())
        return {};
    juce::GlyphArrangement glyphs;
    ArrangeGlyphs(glyphs, text, allowEllipsis);
    return glyphs.getBoundingBox(0, -1, true);
}

void TextDrawable::Draw(juce::Graphics& g)
{
    if (IsInvisible())
        return;
    juce::Graphics::ScopedSaveState state(g);
    const std::string text = GetText();
    const juce::Colour colour = GetColour();
    const juce::Rectangle<float> bounds = GetBounds();

    const float rotation = GetRotation();
    if (rotation != 0.0f)
    {
        const juce::Point<float> pivot =
            GetRotationStyle() == kAroundTopLeft ? bounds.getTopLeft() : bounds.getCentre();
        g.addTransform(juce::AffineTransform::rotation(rotation, pivot.x, pivot.y));
    }
    if (GetFlipHorizontally())
        g.addTransform(juce::AffineTransform(-1.0f, 0.0f, bounds.getWidth(), 0.0f, 1.0f, 0.0f));

    juce::GlyphArrangement glyphs;
    ArrangeGlyphs(glyphs, text, true);

    if (GetGlow())
    {
        juce::Path outlines;
        glyphs.createPath(outlines);
        const int radius = static_cast<int>(bounds.getHeight()) / 2;
        juce::DropShadow(ScaleAlpha(colour, kGlowAlphaFactor, AlphaHalves::ToEven), radius, {0, 0})
            .drawForPath(g, outlines);
    }
    g.setColour(colour);
    glyphs.draw(g, juce::AffineTransform());
}

} // namespace Quenmar::JuceQuenmarLib
