#pragma once

#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// A point of a curve or envelope editor that the user drags. It tells its
/// owner of drags (with the centre the pointer asks for, in the owner's
/// coordinates), releases, presses, double-clicks, the mouse entering and
/// leaving it and wheel moves over it; the owner decides where the point goes.
/// Without a "bg-image" it draws a disc: a proportion of its size less an
/// inset, in its highlight colour while the owner highlights it.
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
        virtual void PointDoubleClicked(int /*index*/, const juce::MouseEvent& /*event*/) {}
        virtual void PointHoverIn(int /*index*/, const juce::MouseEvent& /*event*/) {}
        virtual void PointHoverOut(int /*index*/, const juce::MouseEvent& /*event*/) {}
        /// True when the owner used the wheel; otherwise it goes on to the
        /// point's parent as any component's wheel does.
        virtual bool PointWheelMoved(int /*index*/, const juce::MouseEvent& /*event*/,
                                     const juce::MouseWheelDetails& /*wheel*/)
        {
            return false;
        }
    };

    /// The disc drawn without a "bg-image": its diameter is the point's size
    /// times the proportion, less twice the inset.
    struct DiscLook
    {
        float mProportion = 0.5f;
        float mInset = 0.0f;
    };

    DraggablePoint(const std::string& name, Owner& owner, int index, int size);

    int GetIndex() const { return mIndex; }
    void SetIndex(int index) { mIndex = index; }
    /// Places the point centred on (x, y) of its parent.
    void SetCentrePosition(int x, int y);
    /// The centre as the editors count it: the top-left corner plus half the size, truncated.
    juce::Point<int> GetCentre() const;
    void SetColour(juce::Colour colour);
    void SetDiscLook(DiscLook look);
    /// The owner's highlight (a sustain point, say), apart from the mouse hover.
    void SetPointHighlighted(bool on);
    bool IsPointHighlighted() const { return mHighlighted; }
    void SetHighlightColour(juce::Colour colour);
    juce::Colour GetHighlightColour() const { return mHighlightColour; }

    void PaintBackground(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

private:
    Owner& mOwner;
    int mIndex;
    juce::Point<int> mCentreAtPress;
    juce::Colour mColour{0xFFE0E0E0u};
    DiscLook mDiscLook;
    bool mHighlighted = false;
    /// Transparent white: not set.
    juce::Colour mHighlightColour{0x00FFFFFFu};
};

} // namespace Quenmar::JuceQuenmarLib
