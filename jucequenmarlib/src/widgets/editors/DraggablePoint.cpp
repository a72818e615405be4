#include "widgets/editors/DraggablePoint.h"

namespace Quenmar::JuceQuenmarLib
{

DraggablePoint::DraggablePoint(const std::string& name, Owner& owner, int index, int size)
    : SmartComponent(name), mOwner(owner), mIndex(index)
{
    setSize(size, size);
}

void DraggablePoint::SetCentrePosition(int x, int y)
{
    setTopLeftPosition(x - getWidth() / 2, y - getHeight() / 2);
}

juce::Point<int> DraggablePoint::GetCentre() const
{
    return {getX() + getWidth() / 2, getY() + getHeight() / 2};
}

void DraggablePoint::SetColour(juce::Colour colour)
{
    mColour = colour;
    repaint();
}

void DraggablePoint::SetDiscLook(DiscLook look)
{
    mDiscLook = look;
    repaint();
}

void DraggablePoint::SetPointHighlighted(bool on)
{
    if (mHighlighted == on)
        return;
    mHighlighted = on;
    repaint();
}

void DraggablePoint::SetHighlightColour(juce::Colour colour)
{
    mHighlightColour = colour;
    if (mHighlighted)
        repaint();
}

void DraggablePoint::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    if (HasImage("bg-image"))
        return;
    const juce::Rectangle<float> area = getLocalBounds().toFloat();
    g.setColour(mHighlighted ? mHighlightColour : mColour);
    g.fillEllipse(area.withSizeKeepingCentre(area.getWidth() * mDiscLook.mProportion,
                                             area.getHeight() * mDiscLook.mProportion)
                      .reduced(mDiscLook.mInset));
}

void DraggablePoint::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    mCentreAtPress = GetCentre();
    mOwner.PointPressed(mIndex, mCentreAtPress, event);
}

void DraggablePoint::mouseDrag(const juce::MouseEvent& event)
{
    SmartComponent::mouseDrag(event);
    // The pointer's travel since the press keeps the point where it was taken.
    mOwner.PointDragged(mIndex, mCentreAtPress + event.getOffsetFromDragStart(), event);
}

void DraggablePoint::mouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event);
    mOwner.PointReleased(mIndex, event);
}

void DraggablePoint::mouseDoubleClick(const juce::MouseEvent& event)
{
    SmartComponent::mouseDoubleClick(event);
    mOwner.PointDoubleClicked(mIndex, event);
}

void DraggablePoint::mouseEnter(const juce::MouseEvent& event)
{
    SmartComponent::mouseEnter(event);
    mOwner.PointHoverIn(mIndex, event);
}

void DraggablePoint::mouseExit(const juce::MouseEvent& event)
{
    SmartComponent::mouseExit(event);
    mOwner.PointHoverOut(mIndex, event);
}

void DraggablePoint::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (!mOwner.PointWheelMoved(mIndex, event, wheel))
        SmartComponent::mouseWheelMove(event, wheel);
}

} // namespace Quenmar::JuceQuenmarLib
