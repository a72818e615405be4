#include "widgets/envelopes/DraggablePoint.h"

namespace Quenmar::JuceQuenmarLib
{

DraggablePoint::DraggablePoint(const std::string& name, int index, Owner& owner)
    : SmartComponent(name), mIndex(index), mOwner(owner)
{
}

void DraggablePoint::SetCentrePosition(float x, float y)
{
    setCentrePosition(juce::roundToInt(x), juce::roundToInt(y));
}

void DraggablePoint::SetHighlighted(bool on)
{
    if (mHighlighted == on)
        return;
    mHighlighted = on;
    repaint();
}

void DraggablePoint::PaintBackground(juce::Graphics& g)
{
    g.setColour(mHighlighted ? mHighlightColour : mColour);
    g.fillEllipse(getLocalBounds().toFloat().reduced(1.0f));
}

void DraggablePoint::mouseDown(const juce::MouseEvent& event)
{
    mCentreAtPress = GetCentre();
    mOwner.PointPressed(mIndex, mCentreAtPress, event);
}

void DraggablePoint::mouseDrag(const juce::MouseEvent& event)
{
    mOwner.PointDragged(mIndex, mCentreAtPress + event.getOffsetFromDragStart().toFloat(), event);
}

void DraggablePoint::mouseUp(const juce::MouseEvent&)
{
    mOwner.PointReleased(mIndex);
}

void DraggablePoint::mouseDoubleClick(const juce::MouseEvent&)
{
    mOwner.PointDoubleClicked(mIndex);
}

} // namespace Quenmar::JuceQuenmarLib
