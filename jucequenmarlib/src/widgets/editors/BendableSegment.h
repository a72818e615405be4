#pragma once

#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// The handle in the middle of a curve segment: dragging it vertically bends
/// the segment. It never changes the curve itself: it reports to its owner,
/// which commits the bend to its model. A double click resets the bend.
class BendableSegment : public DeclarativeUI::SmartComponent
{
public:
    /// Every editor that owns bendable segments.
    class Owner
    {
    public:
        virtual ~Owner() = default;
        /// Centre y of a segment's end point (index and index + 1).
        virtual int GetSegmentPointY(int pointIndex) const = 0;
        /// True: the owner's drag handler skips the commit.
        virtual bool IsSegmentCommitDeferred() const { return false; }
        virtual void CommitSegmentBend(int index) = 0;
        virtual void ApplySegmentBend(int index) = 0;
        virtual void UpdateSegment(int index) = 0;
        virtual void OnSegmentReset(int index, bool reset) = 0;
        virtual float GetMaxBend() const { return kDefaultMaxBend; }
        virtual void OnSegmentDragged(BendableSegment& segment, int index, juce::Point<int> position,
                                      const juce::MouseEvent& event) = 0;
        virtual void OnSegmentReleased(BendableSegment& /*segment*/, int /*index*/,
                                       juce::Point<int> /*position*/, const juce::MouseEvent& /*event*/)
        {
        }
        virtual void OnSegmentPressed(BendableSegment& /*segment*/, int /*index*/,
                                      juce::Point<int> /*position*/, const juce::MouseEvent& /*event*/)
        {
        }

        static constexpr float kDefaultMaxBend = 0.95f;
    };

    static constexpr int kWidth = 26;
    static constexpr int kHeight = 38;
    /// Drag pixels per unit of log-bend, coarse and fine.
    static constexpr float kCoarseDragPixels = 50.0f;
    static constexpr float kFineDragPixels = 500.0f;

    BendableSegment(const std::string& name, Owner& owner, int index);

    int GetIndex() const { return mIndex; }
    /// Renumbers the handle when its owner's list changes around it.
    void SetIndex(int index) { mIndex = index; }
    float GetBend() const { return mBend; }
    /// Stores the bend within the owner's maximum, either sign.
    void SetBend(float bend);
    /// Bends by the vertical travel since the last drag step (a tenth as fast when fine).
    void UpdateBendFromDrag(float y, bool fine);
    void SetLastDragY(float y) { mLastDragY = y; }
    void SetColour(juce::Colour colour);
    juce::Colour GetColour() const { return mColour; }
    void SetArrowsOnHoverOnly(bool on);
    /// An upward and a downward triangle filling a w x h handle, split by a
    /// gap of 4/13 of the width, in the colour lightened towards white.
    static void PaintTriangles(juce::Graphics& g, float w, float h, juce::Colour colour);

    void PaintBackground(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;

private:
    Owner& mOwner;
    int mIndex;
    juce::Colour mColour{0x00000000u};
    float mBend = 0.0f;
    float mLastDragY = 0.0f;
    bool mArrowsOnHoverOnly = false;
};

} // namespace Quenmar::JuceQuenmarLib
