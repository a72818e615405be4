#include "widgets/editors/DraggablePoint.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kDotPart = 0.5f;
}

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

void DraggablePoint::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    if (HasImage("bg-image"))
        return;
    const juce::Rectangle<float> area = getLocalBounds().toFloat();
    g.setColour(mColour);
    g.fillEllipse(area.withSizeKeepingCentre(area.getWidth() * kDotPart, area.getHeight() * kDotPart));
}

void DraggablePoint::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    mGrabOffset = event.getPosition() - juce::Point<int>(getWidth() / 2, getHeight() / 2);
    mOwner.PointPressed(mIndex, GetCentre(), event);
}

void DraggablePoint::mouseDrag(const juce::MouseEvent& event)
{
    SmartComponent::mouseDrag(event);
    // The grab offset keeps the point where it was taken, relative to the pointer.
    mOwner.PointDragged(mIndex, getPosition() + event.getPosition() - mGrabOffset, event);
}

void DraggablePoint::mouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event);
    mOwner.PointReleased(mIndex, event);
}

} // namespace Quenmar::JuceQuenmarLib
