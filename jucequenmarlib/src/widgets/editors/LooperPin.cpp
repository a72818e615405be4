#include "widgets/editors/LooperPin.h"

#include <algorithm>
#include <limits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"

namespace Quenmar::JuceQuenmarLib
{

void LooperPinAttributes::Read(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style =
        shared.GetStyleNodeFromAttribute(XMLUtils::FindAttribute("predefined-style", &node, nullptr));
    const auto& numbers = shared.GetDoubleConstants();
    constexpr float kNoMaximum = std::numeric_limits<float>::max();
    mPinSize = XMLUtils::GetAttributeWithMax<float>("pin-size", &node, style, numbers, mPinSize, kNoMaximum);
    mPinLineSize = XMLUtils::GetAttributeWithMax<float>("pin-line-size", &node, style, numbers, mPinLineSize,
                                                        kNoMaximum);
    if (const rapidxml::xml_attribute<>* pin = XMLUtils::FindAttribute("pin-color", &node, style))
        mPinColour = AColour::ParseColour(shared, pin->value());
    if (const rapidxml::xml_attribute<>* loop = XMLUtils::FindAttribute("loop-color", &node, style))
        mLoopColour = AColour::ParseColour(shared, loop->value());
    mSupportEmptyLoop =
        XMLUtils::GetBoolAttribute("support-empty-loop", &node, style, mSupportEmptyLoop, numbers);
    mLoopOnLastPoint =
        XMLUtils::GetBoolAttribute("loop-on-last-point", &node, style, mLoopOnLastPoint, numbers);
}

void LooperPinAttributes::PaintLoop(juce::Graphics& g, juce::Rectangle<int> startPin,
                                    juce::Rectangle<int> endPin, int height, int yOffset) const
{
    const int width = startPin.getWidth();
    const int half = startPin.getHeight() / 2;
    const int left = startPin.getX();
    const int right = std::max(endPin.getX() + width, left);
    const float top = static_cast<float>(yOffset);
    const float bottom = static_cast<float>(yOffset + height);
    g.setColour(mLoopColour);
    g.fillRect(left, yOffset + half, right - left, height);
    g.setColour(mPinColour);
    g.drawLine(static_cast<float>(left), top, static_cast<float>(left), bottom, mPinLineSize);
    g.drawLine(static_cast<float>(right), top, static_cast<float>(right), bottom, mPinLineSize);
    const float pinHeight = static_cast<float>(startPin.getHeight());
    juce::Path triangles;
    triangles.addTriangle(static_cast<float>(left), top, static_cast<float>(left + width), top + half,
                          static_cast<float>(left), top + pinHeight);
    triangles.addTriangle(static_cast<float>(right), top, static_cast<float>(right), top + pinHeight,
                          static_cast<float>(right - width), top + half);
    g.fillPath(triangles);
}

LooperPin::LooperPin(const std::string& name, int index, Owner& owner)
    : SmartComponent(name), mIndex(index), mOwner(owner)
{
    // A pin only ever moves sideways, from point to point.
    setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
}

void LooperPin::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    mPositionAtPress = getPosition();
    mOwner.PinPressed(mIndex);
}

void LooperPin::mouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event);
    mOwner.PinReleased(mIndex);
}

void LooperPin::mouseDrag(const juce::MouseEvent& event)
{
    SmartComponent::mouseDrag(event);
    const juce::Point<float> offset = event.getOffsetFromDragStart().toFloat();
    mOwner.PinDragged(mIndex, mPositionAtPress + offset.roundToInt());
}

} // namespace Quenmar::JuceQuenmarLib
