#pragma once
// The owners that a function points list hands to its points and handles,
// and a list in a 216 x 116 editor with a margin of 8: the usable rectangle
// is 200 x 100 pixels from (8, 8).

#include <juce_events/juce_events.h>

#include "widgets/functions/FunctionPoints.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

struct FunctionOwners : DraggablePoint::Owner, BendableSegment::Owner
{
    void PointDragged(DraggablePoint&, int, juce::Point<int>, const juce::MouseEvent&) override {}
    void PointPressed(DraggablePoint&, int, juce::Point<int>, const juce::MouseEvent&) override {}
    int GetSegmentPointY(int) const override { return 0; }
    void CommitSegmentBend(int) override {}
    void ApplySegmentBend(int) override {}
    void UpdateSegment(int) override {}
    void OnSegmentReset(int, bool) override {}
    float GetMaxBend() const override { return 1000.0f; }
    void OnSegmentDragged(BendableSegment&, int, juce::Point<int>, const juce::MouseEvent&) override {}
};

class FunctionFixture
{
protected:
    static constexpr float kWidth = 216.0f;
    static constexpr float kHeight = 116.0f;
    static constexpr float kMargin = 8.0f;
    static constexpr int kPointSize = 16;
    static constexpr int kHandleSize = 10;

    FunctionFixture() { mPoints.SetScreenProperty(kWidth, kHeight, kMargin); }

    FunctionPointPair Insert(float x, float y, float bend = 0.0f, bool beforeEqual = false)
    {
        return mPoints.InsertPoint(x, y, mOwners, mOwners, bend, beforeEqual);
    }
    void Build(const std::vector<FunctionPointEntry>& entries)
    {
        mPoints.BuildFromData(entries.size(), entries.data(), mOwners, mOwners);
    }
    /// The list's links and numbers agree with the positions.
    bool Consistent() const
    {
        for (std::size_t i = 0; i < mPoints.size(); ++i)
        {
            const FunctionPoint& p = mPoints[i];
            if (p.index != i || p.point->GetIndex() != static_cast<int>(i) ||
                p.segment->GetIndex() != static_cast<int>(i) ||
                p.next != mPoints[(i + 1) % mPoints.size()].point.get())
                return false;
            if (i > 0 && mPoints[i - 1].x > p.x)
                return false;
        }
        return true;
    }

    FunctionOwners mOwners;
    FunctionPoints mPoints{kPointSize, kHandleSize};
};

} // namespace Quenmar::JuceQuenmarLib::Testing
