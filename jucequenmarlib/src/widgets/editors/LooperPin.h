#pragma once

#include <string>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The look of a loop between two pins of an envelope editor, read from the
/// editor's node (and its predefined style), each absent attribute keeping
/// the value it has.
struct LooperPinAttributes
{
    static constexpr float kDefaultPinSize = 0.07f;
    static constexpr float kDefaultPinLineSize = 1.77f;

    /// A pin is a square of (int)(editor height x pin size) pixels.
    float mPinSize = kDefaultPinSize;
    juce::Colour mPinColour{0xffffffffu};
    juce::Colour mLoopColour{0xffff0000u};
    /// The loop start may equal the loop end.
    bool mSupportEmptyLoop = false;
    /// The loop end may be the last point.
    bool mLoopOnLastPoint = false;
    float mPinLineSize = kDefaultPinLineSize;

    void Read(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared);
    /// The loop region below the pins' middle, the two pin lines and the
    /// two triangles pointing into the loop.
    void PaintLoop(juce::Graphics& g, juce::Rectangle<int> startPin, juce::Rectangle<int> endPin, int height,
                   int yOffset) const;
};

/// One of the two pins of a loop (0 start, 1 end) that the user drags from
/// point to point; it reports to its owner, which decides where it lands.
class LooperPin : public DeclarativeUI::SmartComponent
{
public:
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void PinPressed(int index) = 0;
        virtual void PinReleased(int index) = 0;
        /// The top-left the pin would have if it followed the mouse.
        virtual void PinDragged(int index, juce::Point<int> position) = 0;
    };

    LooperPin(const std::string& name, int index, Owner& owner);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    int GetIndex() const { return mIndex; }

private:
    int mIndex;
    Owner& mOwner;
    juce::Point<int> mPositionAtPress;
};

} // namespace Quenmar::JuceQuenmarLib
