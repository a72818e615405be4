#pragma once

#include <deque>
#include <string>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// The older point-and-polyline curve editor under the velocity editors: round
/// handles placed, dragged and removed in a rectangle, the polyline through
/// their centres drawn with a glow and a gradient fill below. Handles are
/// placed by their top-left corner; their x order never changes. Message
/// thread only.
class DeprecatedBasicCurveEditor : public DeclarativeUI::SmartComponent
{
public:
    static constexpr int kDefaultMaxPoints = 32;
    static constexpr int kDefaultPointImageWidth = 40;

    /// One handle: a child that reports presses and drags to its editor.
    class DeprecatedBasicPoint : public DeclarativeUI::SmartComponent
    {
    public:
        DeprecatedBasicPoint(const std::string& name, DeprecatedBasicCurveEditor& owner, int index);

        int GetIndex() const { return mIndex; }
        void SetIndex(int index) { mIndex = index; }
        bool IsPressed() const { return mPressed; }

        void mouseEnter(const juce::MouseEvent& event) override;
        void mouseExit(const juce::MouseEvent& event) override;
        void mouseDown(const juce::MouseEvent& event) override;
        void mouseDrag(const juce::MouseEvent& event) override;
        void mouseUp(const juce::MouseEvent& event) override;
        void PaintBackground(juce::Graphics& g) override;

    private:
        juce::Point<int> mPositionAtPress;
        bool mPressed = false;
        DeprecatedBasicCurveEditor& mOwner;
        int mIndex;
    };

    DeprecatedBasicCurveEditor(const std::string& name, bool seqXAxisConstraint, bool firstXAxisFixed,
                               bool lastXAxisFixed, int gapSize);
    ~DeprecatedBasicCurveEditor() override;

    virtual void OnPointDragged(int index, juce::Point<int> position);
    virtual void OnPointPressed(int index, const juce::MouseEvent& event);
    /// x and y are fractions (0..1) of the free travel, y from the top.
    virtual void AddPoint(float x, float y);
    virtual void RemovePoint(int index);
    virtual void RebuildCurve();
    /// Two handles: bottom left and top right.
    virtual void ResetPoints();

    void SetPointPosition(int index, int x, int y);
    void UpdatePoints();
    /// Deletes every handle without adding any.
    void DeleteAllPoints();

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;

    int GetPointCount() const { return static_cast<int>(mPoints.size()); }
    DeprecatedBasicPoint& GetPoint(int index) const { return *mPoints.at(static_cast<std::size_t>(index)); }
    int GetMaxPoints() const { return mMaxPoints; }
    /// The handle size at the present height.
    int PointSize() const;
    int GetBaseHeight() const { return mBaseHeight; }
    bool IsCurveChanged() const { return mCurveChanged; }
    void SetCurveChanged(bool changed) { mCurveChanged = changed; }
    const juce::Path& GetCurvePath() const { return mCurvePath; }
    const juce::Path& GetFillPath() const { return mFillPath; }
    /// Kept from the element; the x order holds whatever it says.
    bool IsSequentialXConstraint() const { return mSeqXAxisConstraint; }

protected:
    void SetMaxPoints(int count) { mMaxPoints = count; }
    juce::Point<int> CentreOf(int index) const;

private:
    void Renumber();
    void BuildFill(const std::vector<juce::Point<int>>& centres);

    bool mSeqXAxisConstraint;
    bool mFirstXAxisFixed;
    bool mLastXAxisFixed;
    juce::Path mCurvePath;
    juce::Path mFillPath;
    int mBaseHeight = 1;
    int mPointImageWidth = kDefaultPointImageWidth;
    juce::Rectangle<int> mLastBounds;
    int mGapSize;
    bool mCurveChanged = true;
    std::deque<DeprecatedBasicPoint*> mPoints;
    int mMaxPoints = kDefaultMaxPoints;
};

} // namespace Quenmar::JuceQuenmarLib
