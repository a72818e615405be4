#include "widgets/editors/BendableSegment.h"

#include "widgets/editors/EnvelopeCurve.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The handle's disc, as a share of its width, lightened towards white.
constexpr float kDiscShare = 0.28846154f;
constexpr float kDiscDarkKept = 0.71428573f;
/// The arrows above and below the disc, as shares of the width.
constexpr float kArrowGap = 0.26923078f;
constexpr float kArrowLength = 0.225f;
constexpr float kArrowHalfBase = 0.125f;
/// The triangles: the gap between them as a share of the width.
constexpr float kTriangleGapShare = 4.0f / 13.0f;
constexpr float kTriangleTop = 0.5f;
constexpr float kTriangleRight = 0.8f;
constexpr float kTriangleLeft = 0.2f;

std::uint8_t Lighten(std::uint8_t v)
{
    return static_cast<std::uint8_t>(255.0f - static_cast<float>(255 - v) * kDiscDarkKept);
}

float RoundedDragY(const juce::MouseEvent& event)
{
    return static_cast<float>(std::lround(event.position.y - event.mouseDownPosition.y));
}
} // namespace

BendableSegment::BendableSegment(const std::string& name, Owner& owner, int index)
    : SmartComponent(name), mOwner(owner), mIndex(index)
{
    setSize(kWidth, kHeight);
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
}

void BendableSegment::SetBend(float bend)
{
    const float m = mOwner.GetMaxBend();
    mBend = bend < -m ? -m : std::min(m, bend);
}

void BendableSegment::UpdateBendFromDrag(float y, bool fine)
{
    float step = (mLastDragY - y) / (fine ? kFineDragPixels : kCoarseDragPixels);
    mLastDragY = y;
    // Dragging towards the higher end point always bends the curve that way.
    if (mOwner.GetSegmentPointY(mIndex) < mOwner.GetSegmentPointY(mIndex + 1))
        step = -step;
    SetBend(EnvelopeCurve::Bend(mBend, step, mOwner.GetMaxBend()));
}

void BendableSegment::SetColour(juce::Colour colour)
{
    mColour = colour;
    repaint();
}

void BendableSegment::SetArrowsOnHoverOnly(bool on)
{
    mArrowsOnHoverOnly = on;
    repaint();
}

void BendableSegment::PaintTriangles(juce::Graphics& g, float w, float h, juce::Colour colour)
{
    const float gap = w * kTriangleGapShare;
    const float split = (h - gap) / 2.0f;
    juce::Path arrows;
    arrows.addTriangle(kTriangleTop * w, 0.0f, kTriangleRight * w, split, kTriangleLeft * w, split);
    arrows.addTriangle(kTriangleLeft * w, split + gap, kTriangleRight * w, split + gap, kTriangleTop * w, h);
    g.setColour(juce::Colour(Lighten(colour.getRed()), Lighten(colour.getGreen()), Lighten(colour.getBlue()),
                             colour.getAlpha()));
    g.fillPath(arrows);
}

void BendableSegment::mouseEnter(const juce::MouseEvent& event)
{
    SmartComponent::mouseEnter(event);
    repaint();
}

void BendableSegment::mouseExit(const juce::MouseEvent& event)
{
    SmartComponent::mouseExit(event);
    repaint();
}

void BendableSegment::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const juce::Colour disc = juce::Colour(Lighten(mColour.getRed()), Lighten(mColour.getGreen()),
                                           Lighten(mColour.getBlue()), mColour.getAlpha());
    g.setColour(disc);
    g.fillEllipse(getLocalBounds().toFloat().withSizeKeepingCentre(kDiscShare * w, kDiscShare * w));
    if (mArrowsOnHoverOnly && !isMouseOver(false))
        return;
    const float m = w / 2.0f;
    const float a = kArrowGap * w;
    const float b = kArrowLength * w;
    const float half = kArrowHalfBase * w;
    juce::Path arrows;
    arrows.addTriangle(m, h / 2.0f + a + b, m - half, h / 2.0f + a, m + half, h / 2.0f + a);
    arrows.addTriangle(m, h / 2.0f - a - b, m - half, h / 2.0f - a, m + half, h / 2.0f - a);
    g.setColour(mColour);
    g.fillPath(arrows);
}

void BendableSegment::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    event.source.enableUnboundedMouseMovement(true);
    mLastDragY = RoundedDragY(event);
    mOwner.OnSegmentPressed(*this, mIndex, event.getPosition(), event);
}

void BendableSegment::mouseDrag(const juce::MouseEvent& event)
{
    SmartComponent::mouseDrag(event);
    mOwner.OnSegmentDragged(*this, mIndex, event.getPosition(), event);
}

void BendableSegment::mouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event);
    event.source.enableUnboundedMouseMovement(false);
    // The pointer goes back to the handle's centre on screen, where the drag began.
    RestoreMouseCursorPosition(this, event, localPointToGlobal(getLocalBounds().getCentre()));
    mOwner.OnSegmentReleased(*this, mIndex, event.getPosition(), event);
}

void BendableSegment::mouseDoubleClick(const juce::MouseEvent& /*event*/)
{
    SetBend(0.0f);
    mOwner.ApplySegmentBend(mIndex);
    mOwner.UpdateSegment(mIndex);
    mOwner.OnSegmentReset(mIndex, true);
}

} // namespace Quenmar::JuceQuenmarLib
