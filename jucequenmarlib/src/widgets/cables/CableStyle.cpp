#include "widgets/cables/CableStyle.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr int kShadeCount = 256;
constexpr std::uint8_t kOuterEdgeAlpha = 128;
constexpr float kOuterWidthFactor = 0.6666667f;
constexpr float kShadeSpread = 512.0f;

} // namespace

CableStyle::CableStyle(const std::string& name)
    : SmartComponent(name), mPolyline(kPointCount, juce::Point<int>())
{
    mShades.fill(juce::Colours::transparentBlack);
    setInterceptsMouseClicks(false, false);
}

void CableStyle::SetCableColour(juce::Colour colour)
{
    const float hue = colour.getHue();
    const float saturation = colour.getSaturation();
    const float brightness = colour.getBrightness();
    const juce::uint8 alpha = colour.getAlpha();
    const juce::Colour bright =
        juce::Colour::fromHSV(hue, saturation, std::min(brightness * 2.0f, 1.0f), 1.0f).withAlpha(alpha);
    const juce::Colour light = bright.withSaturation(std::min(bright.getSaturation() * 0.5f, 1.0f));
    const juce::Colour dark =
        juce::Colour::fromHSV(hue, saturation, std::min(brightness * 0.5f, 1.0f), 1.0f).withAlpha(alpha);
    auto channel = [](int from, int to, int index)
    { return static_cast<juce::uint8>(from - (from - to) * (kShadeCount - 1 - index) / (kShadeCount - 1)); };
    for (int index = 0; index < kShadeCount; ++index)
        mShades[static_cast<std::size_t>(index)] = juce::Colour(
            channel(light.getRed(), dark.getRed(), index), channel(light.getGreen(), dark.getGreen(), index),
            channel(light.getBlue(), dark.getBlue(), index), light.getAlpha());
    repaint();
}

void CableStyle::SetWidth(int width)
{
    mThickness = width;
    repaint();
}

juce::Rectangle<int> CableStyle::SegmentArea() const
{
    juce::Rectangle<int> area;
    for (std::size_t index = 1; index < mPolyline.size(); ++index)
    {
        const juce::Rectangle<int> segment =
            juce::Rectangle<int>(mPolyline[index - 1], mPolyline[index]).expanded(mThickness);
        area = area.isEmpty() ? segment : area.getUnion(segment);
    }
    return area;
}

void CableStyle::RebuildPath(const std::vector<juce::Point<int>>& points)
{
    const juce::Rectangle<int> oldArea = SegmentArea();
    mPolyline = points;
    if (mPolyline.empty())
        return;
    int minX = mPolyline.front().x;
    int maxX = minX;
    int minY = mPolyline.front().y;
    int maxY = minY;
    for (const juce::Point<int>& point : mPolyline)
    {
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    const juce::Rectangle<int> bounds = getBounds();
    if (std::abs(bounds.getX() - minX) > kBoundsSlack || std::abs(bounds.getY() - minY) > kBoundsSlack ||
        std::abs(bounds.getRight() - maxX) > kBoundsSlack ||
        std::abs(bounds.getBottom() - maxY) > kBoundsSlack)
        setBounds(minX - kBoundsMargin, minY - kBoundsMargin, maxX - minX + 2 * kBoundsMargin,
                  maxY - minY + 2 * kBoundsMargin);
    mPath.clear();
    mPath.setUsingNonZeroWinding(true);
    const juce::Point<float> origin = getPosition().toFloat();
    mPath.startNewSubPath(mPolyline.front().toFloat() - origin);
    for (std::size_t index = 1; index < mPolyline.size(); ++index)
        mPath.lineTo(mPolyline[index].toFloat() - origin);
    if (!isVisible())
        return;
    const juce::Rectangle<int> newArea = SegmentArea();
    // The areas are in the parent's coordinates; the union of old and new is what changed.
    const juce::Rectangle<int> changed = oldArea.isEmpty() ? newArea : oldArea.getUnion(newArea);
    repaint(changed - getPosition());
}

std::vector<CableStyle::Stroke> CableStyle::GetStrokes() const
{
    std::vector<Stroke> strokes;
    const float thickness = static_cast<float>(mThickness);
    for (int index = 0; static_cast<float>(index) < thickness * 0.5f; ++index)
    {
        // Thin cables (2 or less) have no room for a gradient: the dark edge only.
        int shade = 0;
        if (mThickness > 2)
            shade = std::min(static_cast<int>(static_cast<float>(index) * kShadeSpread / (thickness - 2.0f)),
                             kShadeCount - 1);
        const std::uint8_t alpha =
            index == 0 ? kOuterEdgeAlpha : mShades[static_cast<std::size_t>(shade)].getAlpha();
        strokes.push_back({thickness * kOuterWidthFactor - static_cast<float>(index), shade, alpha});
    }
    return strokes;
}

void CableStyle::PaintBackground(juce::Graphics& g)
{
    for (const Stroke& stroke : GetStrokes())
    {
        g.setColour(mShades[static_cast<std::size_t>(stroke.shade)].withAlpha(stroke.alpha));
        g.strokePath(mPath, juce::PathStrokeType(stroke.width, juce::PathStrokeType::beveled,
                                                 juce::PathStrokeType::rounded));
    }
}

} // namespace Quenmar::JuceQuenmarLib
