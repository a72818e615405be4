// The parameter-bound multipoint editor's drawing around the shared curve:
// the grid before it and the playback marker after it.

#include <algorithm>
#include <cmath>

#include "widgets/editors/EnvelopeCurve.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The playback marker, opaque while the curve glows in the editable look, else faint.
constexpr std::uint8_t kPhaseMarkerAlpha = 255;
constexpr std::uint8_t kFaintPhaseMarkerAlpha = 102;
} // namespace

std::uint8_t BasicMultiPointEnvelopEditor::GridLineAlpha(std::uint8_t borderAlpha, int line, int lines) const
{
    const float factor = mSnapToGrid ? mGridSnapFactor * mGridColourAlpha : mGridColourAlpha;
    const long base = std::min(255L, std::lround(static_cast<float>(borderAlpha) * factor));
    // Every fourth line marks the beat, except the closing edge.
    const float emphasis = line % 4 == 0 && line != lines ? mGridQuarterLineFactor : 1.0f;
    return static_cast<std::uint8_t>(std::min(255L, std::lround(static_cast<float>(base) * emphasis)));
}

void BasicMultiPointEnvelopEditor::PaintGrid(juce::Graphics& g)
{
    if (!mDisplayGrid)
        return;
    const juce::Colour colour = GetMainDrawable().GetBorderPart().GetColour();
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    for (int i = 1; mGridSize > 0 && h > 0.0f && i <= mGridSize; ++i)
    {
        g.setColour(colour.withAlpha(GridLineAlpha(colour.getAlpha(), i, mGridSize)));
        g.fillRect(juce::Rectangle<float>(
            std::trunc(static_cast<float>(i) * (w / static_cast<float>(mGridSize))), 0.0f, 1.0f, h));
    }
    for (int i = 1; mGridSizeY > 0 && w > 0.0f && i <= mGridSizeY; ++i)
    {
        g.setColour(colour.withAlpha(GridLineAlpha(colour.getAlpha(), i, mGridSizeY)));
        g.fillRect(juce::Rectangle<float>(
            0.0f, std::trunc(static_cast<float>(i) * (h / static_cast<float>(mGridSizeY))), w, 1.0f));
    }
}

void BasicMultiPointEnvelopEditor::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    PaintGrid(g);
    if (PointComponents().empty())
        return;
    PaintCurve(g);
    PaintPhaseMarker(g);
}

void BasicMultiPointEnvelopEditor::PaintPhaseMarker(juce::Graphics& g)
{
    const juce::Rectangle<float> marker = GetPhaseMarkerBounds();
    if (marker.isEmpty())
        return;
    g.setColour(mSegmentColour.withAlpha(mDrawGlow ? kPhaseMarkerAlpha : kFaintPhaseMarkerAlpha));
    if (mDisplayFeedbackLine)
        g.fillRect(marker);
    else
        g.fillEllipse(marker);
}

} // namespace Quenmar::JuceQuenmarLib
