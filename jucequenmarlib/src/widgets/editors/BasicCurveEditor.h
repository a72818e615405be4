#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"
#include "widgets/editors/DraggablePoint.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A line through draggable points kept in x order: the first and the last
/// point stay at the ends (optionally fixed to the edges), the others stay
/// between their neighbours. A left press on the background adds a point and
/// drags it, a right press on a point removes it. Derived editors bind the
/// points to parameters. Message thread only.
class BasicCurveEditor : public DeclarativeUI::SmartComponent, public DraggablePoint::Owner
{
public:
    static constexpr int kDefaultMaxPoints = 32;
    static constexpr int kDefaultPointSize = 50;

    BasicCurveEditor(const std::string& name, bool seqXAxisConstraint, bool firstXAxisFixed,
                     bool lastXAxisFixed, int gapSize);
    ~BasicCurveEditor() override;

    /// The creator of "basiccurveeditor": the node's own "firstxaxisfixed",
    /// "lastxaxisfixed" (on when 1) and "gap-size".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// Adds a point centred at (x, y) in x order; the insertion index.
    virtual int AddPoint(int x, int y);
    /// Nothing for the first and the last point.
    virtual void RemovePoint(int index);
    /// The line through the points (or its gapped segments) and the fill below it.
    virtual void RebuildPaths();
    /// Two points: bottom left and top right.
    virtual void ResetPoints();
    void RemoveAllPoints();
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

    /// Records the reference height and point size, then resets the curve.
    void UpdateAfterChildrenLoading() override;
    /// Points keep their relative positions across a resize.
    void LayoutChildren() override;
    /// The line with a glow and the gradient fill below, in the overlay colour.
    void PaintBackground(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    void PointDragged(DraggablePoint& point, int index, juce::Point<int> centre,
                      const juce::MouseEvent& event) override;
    void PointPressed(DraggablePoint& point, int index, juce::Point<int> position,
                      const juce::MouseEvent& event) override;

    const juce::Path& GetCurvePath() const { return mCurve; }
    const juce::Path& GetFillPath() const { return mFill; }

    /// The curve editors' picture: the curve with a glow (thickness 3 and glow
    /// 30 times the scale; a plain stroke without the library's look), then
    /// the fill below it, a vertical gradient from the colour at half its
    /// alpha at the top to nothing at the bottom of the widget.
    static void PaintGlowingCurve(juce::Graphics& g, const juce::Component& widget, const juce::Path& curve,
                                  const juce::Path& fill, float scale, juce::Colour colour);

protected:
    /// The background and the line as one plain stroke in the curve colour.
    void PaintPlainCurve(juce::Graphics& g);
    void SetDraggedIndex(int index) { mDraggedIndex = index; }
    /// The point size at the current height.
    int ScaledPointSize() const;

private:
    void Renumber();
    /// The line in separate segments stopping short of every point; false when none is left.
    bool BuildGappedLine(int gap);
    void BuildFill();

    bool mSeqXAxisConstraint;
    bool mFirstXAxisFixed;
    bool mLastXAxisFixed;
    int mGapSize;
    std::vector<DraggablePoint*> mPoints;
    int mMaxPoints = kDefaultMaxPoints;
    int mDraggedIndex = -1;
    /// The dragged point saw the press itself, so it follows the drag on its own terms.
    bool mPointHasPress = false;
    int mPointSize = kDefaultPointSize;
    int mReferenceHeight = 1;
    juce::Path mCurve;
    juce::Path mFill;
    juce::Rectangle<int> mPreviousBounds;
    /// The points' disc and the plain curve (light grey).
    const juce::Colour mCurveColour{0xFFD3D3D3u};
};

} // namespace Quenmar::JuceQuenmarLib
