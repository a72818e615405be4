#pragma once

#include <string>
#include <vector>

#include "DeclarativeUI/SmartComponent.h"
#include "widgets/editors/DraggablePoint.h"

namespace Quenmar::JuceQuenmarLib
{

/// A line through draggable points kept in x order: the first and the last
/// point stay at the ends (optionally fixed to the edges), the others stay
/// between their neighbours. Derived editors bind the points to parameters.
class BasicCurveEditor : public DeclarativeUI::SmartComponent, public DraggablePoint::Owner
{
public:
    static constexpr int kDefaultMaxPoints = 32;
    static constexpr int kDefaultPointSize = 50;

    BasicCurveEditor(const std::string& name, bool seqXAxisConstraint, bool firstXAxisFixed,
                     bool lastXAxisFixed, int gapSize);
    ~BasicCurveEditor() override;

    /// Adds a point centred at (x, y) in x order; the insertion index.
    int AddPoint(int x, int y);
    /// Nothing for the first and the last point.
    void RemovePoint(int index);
    void RemoveAllPoints();
    void RebuildCurve();
    /// Two points: bottom left and top right.
    void ResetCurve();
    /// Moves a point within its neighbours and the editor.
    void MovePoint(int index, int x, int y);
    void ApplyConstraints();

    int GetPointCount() const { return static_cast<int>(mPoints.size()); }
    DraggablePoint& GetPoint(int index) const { return *mPoints.at(static_cast<std::size_t>(index)); }
    int GetMaxPoints() const { return mMaxPoints; }
    void SetMaxPoints(int count) { mMaxPoints = count; }
    int GetDraggedIndex() const { return mDraggedIndex; }
    int GetPointSize() const { return mPointSize; }
    int GetReferenceHeight() const { return mReferenceHeight; }
    void SetCurveColour(juce::Colour colour) { mCurveColour = colour; }

    /// Records the reference height and point size, then resets the curve.
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

protected:
    void SetDraggedIndex(int index) { mDraggedIndex = index; }
    /// The point size at the current height.
    int ScaledPointSize() const;

private:
    void Renumber();

    bool mSeqXAxisConstraint;
    bool mFirstXAxisFixed;
    bool mLastXAxisFixed;
    int mGapSize;
    std::vector<DraggablePoint*> mPoints;
    int mMaxPoints = kDefaultMaxPoints;
    int mDraggedIndex = -1;
    int mPointSize = kDefaultPointSize;
    int mReferenceHeight = 1;
    juce::Path mCurve;
    juce::Colour mCurveColour{0xFFD3D3D3u};
};

} // namespace Quenmar::JuceQuenmarLib
