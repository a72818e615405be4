#include "widgets/editors/RandomnessMarker.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kHighlightedAlpha = 0.5f;
constexpr float kAlpha = 0.3f;
constexpr float kQuarterPi = juce::MathConstants<float>::pi / 4.0f;
} // namespace

RandomnessMarker::RandomnessMarker(const std::string& name, int index, juce::Point<int> centre)
    : SmartComponent(name), mIndex(index)
{
    setCentrePosition(centre);
    setInterceptsMouseClicks(false, false);
}

void RandomnessMarker::SetHighlighted(bool on)
{
    mHighlighted = on;
    repaint();
}

void RandomnessMarker::SetColour(juce::Colour colour)
{
    mColour = colour;
    repaint();
}

void RandomnessMarker::SetCoreSize(int pixels)
{
    mCoreSize = pixels;
    repaint();
}

void RandomnessMarker::SetRanges(float rangeX, float rangeY)
{
    mRangeX = rangeX;
    mRangeY = rangeY;
    repaint();
}

void RandomnessMarker::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    if (mRangeX == 0.0f && mRangeY == 0.0f)
        return;
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float k = static_cast<float>(mCoreSize);
    const juce::Point<float> centre{w / 2.0f, h / 2.0f};
    const juce::Colour inner = mColour.withAlpha(mHighlighted ? kHighlightedAlpha : kAlpha);
    auto fill = [&](const juce::Path& wedge, juce::Point<float> end)
    {
        g.setGradientFill(juce::ColourGradient(inner, centre, inner.withAlpha(0.0f), end, true));
        g.fillPath(wedge);
    };
    // A wedge from the range's end to the arc around the point, and its mirror.
    const float vertical = h * mRangeY;
    if (vertical > k)
    {
        const juce::Point<float> top{w / 2.0f, (h - vertical) / 2.0f};
        juce::Path wedge;
        wedge.startNewSubPath(top);
        wedge.addCentredArc(centre.x, centre.y, k / 2.0f, k / 2.0f, 0.0f, -kQuarterPi, kQuarterPi);
        wedge.closeSubPath();
        fill(wedge, top);
        wedge.applyTransform(juce::AffineTransform(1.0f, 0.0f, 0.0f, 0.0f, -1.0f, h));
        fill(wedge, top);
    }
    const float horizontal = w * mRangeX;
    if (horizontal > k)
    {
        const juce::Point<float> left{(w - horizontal) / 2.0f, h / 2.0f};
        juce::Path wedge;
        wedge.startNewSubPath(left);
        wedge.addCentredArc(centre.x, centre.y, k / 2.0f, k / 2.0f, 0.0f, -3.0f * kQuarterPi, -kQuarterPi);
        wedge.closeSubPath();
        fill(wedge, left);
        wedge.applyTransform(
            juce::AffineTransform::rotation(juce::MathConstants<float>::pi, centre.x, centre.y));
        fill(wedge, left);
    }
}

} // namespace Quenmar::JuceQuenmarLib
