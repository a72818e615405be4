#pragma once

#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// A point of a curve editor that the user drags. It tells its owner of
/// presses, drags (with the centre the pointer asks for, in the owner's
/// coordinates) and releases; the owner decides where the point goes.
class DraggablePoint : public DeclarativeUI::SmartComponent
{
public:
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void PointDragged(int index, juce::Point<int> centre, const juce::MouseEvent& event) = 0;
        virtual void PointReleased(int /*index*/, const juce::MouseEvent& /*event*/) {}
        virtual void PointPressed(int index, juce::Point<int> position, const juce::MouseEvent& event) = 0;
    };

    DraggablePoint(const std::string& name, Owner& owner, int index, int size);

    int GetIndex() const { return mIndex; }
    void SetIndex(int index) { mIndex = index; }
    /// Places the point centred on (x, y) of its parent.
    void SetCentrePosition(int x, int y);
    /// The centre as the editors count it: the top-left corner plus half the size, truncated.
    juce::Point<int> GetCentre() const;
    void SetColour(juce::Colour colour) { mColour = colour; }

    void PaintBackground(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    Owner& mOwner;
    int mIndex;
    juce::Point<int> mGrabOffset;
    juce::Colour mColour{0xFFE0E0E0u};
};

} // namespace Quenmar::JuceQuenmarLib
