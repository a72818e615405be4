#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"
#include "widgets/editors/DraggablePoint.h"
#include "widgets/editors/IMouseBoundsScrollComp.h"
#include "widgets/editors/MultiPointEnvelopeModel.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A multipoint envelope edited with the mouse: up to 32 points in x order,
/// bendable segments between them. Derived editors own the model: the base
/// reads it through the model accessors, converts with the pixel mappings,
/// and asks for it to be written after every edit. A left press on the
/// background adds a point, a drag moves one within its neighbours, a right
/// press removes one (never the first or the last). Each segment has a
/// handle on its middle that bends it when dragged vertically. A point drag
/// is kept for the drag auto-scroll of a zoomable view. Message thread only.
class IMultiPointEnvelopeEditor : public DeclarativeUI::SmartComponent,
                                  public DraggablePoint::Owner,
                                  public IMouseBoundsScrollComp
{
public:
    /// The bend handle of segment index (point index to index + 1).
    class BendableSegment : public DeclarativeUI::SmartComponent
    {
    public:
        BendableSegment(const std::string& name, IMultiPointEnvelopeEditor& editor, int index);

        float GetCurvature() const { return mCurvature; }
        void SetCurvature(float curvature) { mCurvature = curvature; }

        void paint(juce::Graphics& g) override;
        void mouseEnter(const juce::MouseEvent& event) override;
        void mouseExit(const juce::MouseEvent& event) override;
        void mouseDown(const juce::MouseEvent& event) override;
        void mouseDrag(const juce::MouseEvent& event) override;
        void mouseUp(const juce::MouseEvent& event) override;
        void mouseDoubleClick(const juce::MouseEvent& event) override;

    private:
        IMultiPointEnvelopeEditor& mEditor;
        int mIndex;
        float mCurvature = 0.0f;
        float mLastDragY = 0.0f;
    };

    /// Design sizes of the points and the bend handles, before the GUI scale and "widgets-scale".
    static constexpr int kPointDesignSize = 64;
    static constexpr int kHandleDesignWidth = 26;
    static constexpr int kHandleDesignHeight = 38;

    static constexpr int kMaxPoints = 32;
    static constexpr int kMinPoints = 2;
    static constexpr float kStraight = 0.5f;
    /// Emitted with a point's index whenever it moves.
    static constexpr const char* kPointMovedSignal = "PointMoved";

    explicit IMultiPointEnvelopeEditor(const std::string& name);
    ~IMultiPointEnvelopeEditor() override;

    // ---- The model, supplied by the derived editor ----------------------------------------------
    // Derived editors (the looping and regeneration-drawing ones too) rely on this order.
    virtual int GetNumPoints() const = 0;
    virtual float GetPointX(int index) const = 0;
    virtual float GetPointY(int index) const = 0;
    /// The segment's bend normalized to 0..1 (0.5 straight).
    virtual float GetSegmentCurve(int index) const = 0;
    virtual float GetRandX(int /*index*/) const { return 0.0f; }
    virtual float GetRandY(int /*index*/) const { return 0.0f; }
    /// The normalized x of pixel x for a point that follows point `previous`.
    virtual float PixelToNormX(int x, int previous) const = 0;
    virtual float PixelToNormY(int y) const = 0;
    /// The centre of a point, in pixels.
    virtual int GetPointPixelX(int index) const = 0;
    virtual int GetPointPixelY(int index) const = 0;
    /// Write a point's values, the number of points and a segment's curve to the model.
    virtual void SendPoint(int index) = 0;
    virtual void SendNumPoints() = 0;
    virtual void SendSegmentCurve(int segment) = 0;
    virtual void SendRandomness(int /*index*/) {}
    virtual void SendAddedPoint(int /*index*/) {}
    virtual void SendRemovedPoint(int /*index*/) {}
    /// After an addition or removal at index: the change, the count and every value from index on.
    virtual void OnPointAdded(int index);
    virtual void OnPointRemoved(int index);
    /// Writes the curve before point index, then every point, curve and randomness from it on.
    virtual void SendAllFrom(int index);
    /// Emits "PointMoved" (derived editors re-lay out first).
    virtual void EmitPointMoved(int index);

    /// Reads the common attributes: "segment-color" (required), "bipolar-line-color",
    /// "max-tension", "constrained-last-point", "bipolar", "widgets-scale", "fill-bottom".
    void ReadEnvelopeAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);
    /// Builds the points anew from the model; with sendLastPoint a last point
    /// pinned to the right edge is written back.
    virtual void RebuildPoints(bool sendLastPoint);
    /// Uses `count` points (within the limits), every value read from the model again.
    virtual void SetNumPoints(int count);

    int GetPointCount() const { return mModel.GetNumPoints(); }
    /// A point's normalized x and level as the editor holds them (GetPointX and
    /// GetPointY read the derived editor's store instead); 0 outside the points.
    float PointX(int index) const;
    float PointY(int index) const;
    /// The segment after the point, normalized (0.5 straight; straight outside the segments).
    float SegmentCurve(int index) const;
    int GetSegmentCount() const { return std::max(0, GetPointCount() - 1); }
    DraggablePoint* GetPointComponent(int index) const;
    BendableSegment* GetSegmentComponent(int index) const;
    float GetMaxTension() const { return mModel.GetSettings().mMaxTension; }
    float GetWidgetsScale() const { return mWidgetsScale; }
    /// Points (S x S, their centre their top-left corner plus half of it) and
    /// bend handles in pixels: the design sizes times the GUI scale and
    /// "widgets-scale", truncated.
    int GetPointSize() const;
    int GetHandleWidth() const;
    int GetHandleHeight() const;
    juce::Colour GetSegmentColour() const { return mSegmentColour; }
    /// Levels centred on the middle line.
    virtual void SetBipolar(bool on) { mModel.SetBipolar(on); }
    void SetConstrainedLastPoint(bool on);
    /// The one store of the points' values and the rules that keep them ordered.
    const MultiPointEnvelopeModel& GetPointModel() const { return mModel; }
    int GetReferenceHeight() const { return mReferenceHeight; }
    /// The segment's bend in the record's units (-max..+max).
    float SegmentBend(int index) const;

    /// The segment's curve taken from its handle's curvature, the handle re-placed.
    void UpdateCurveFromSegment(int index);
    /// Places segment index's handle on the middle of its drawn curve.
    void UpdateSegmentHandle(int index);
    /// The drawn outline of the curve, from the baseline at both sides.
    const juce::Path& GetCurvePath() const { return mCurvePath; }

    /// Moves a point to a normalized position within its neighbours.
    void MovePointTo(int index, float x, float y);
    /// Inserts a point at pixel (x, y) in x order, never before the first point nor
    /// after the last: the segment it splits takes leftCurve, the new segment after
    /// it rightCurve (both normalized). Its index, or -1 when full; with notify the
    /// point's signal and the model write follow.
    virtual int AddPoint(int x, int y, float leftCurve, float rightCurve, bool notify);
    /// The index of the first point whose centre is right of pixel x, minus one
    /// (-1 left of the first point, the last index when none is).
    int FindSegmentAt(int x) const;
    /// Removes a point other than the first, never going below the fewest points;
    /// the last only when it is free and CanRemoveLastPoint(). With notify the
    /// model is written.
    virtual void RemovePoint(int index, bool notify);
    /// Whether the last point may be removed: never here.
    virtual bool CanRemoveLastPoint() const { return false; }

    void UpdateAfterChildrenLoading() override;
    void resized() override;
    void PaintBackground(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void PointDragged(int index, juce::Point<int> centre, const juce::MouseEvent& event) override;
    void PointPressed(int index, juce::Point<int> position, const juce::MouseEvent& event) override;
    /// Every point but the first (0 < index < count); null otherwise.
    DraggablePoint* GetDraggablePoint(int index) override;

protected:
    /// "widgets-scale": a plain decimal number, no expression.
    void ReadWidgetsScale(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style);
    MultiPointEnvelopeModel& PointModel() { return mModel; }
    const MultiPointEnvelopeModel& PointModel() const { return mModel; }
    /// One component per point in use, index = point index.
    std::vector<std::unique_ptr<DraggablePoint>>& PointComponents() { return mPoints; }
    const std::vector<std::unique_ptr<DraggablePoint>>& PointComponents() const { return mPoints; }
    /// Writes the last point when asked and it is pinned to the right edge.
    void SendPinnedLastPoint(bool sendLastPoint);
    /// Sizes the point components and handles and places them at their pixels.
    void LayoutPoints();
    /// Draws the segments and the bipolar line.
    void PaintSegments(juce::Graphics& g);

private:
    void MakePointComponents();
    /// Takes `count` points' values and curves from the model.
    void ReadModel(int count);
    void UpdateCurvePath();
    juce::Point<float> PointCentre(int index) const;
    int ScaledSize(int designSize) const;

    MultiPointEnvelopeModel mModel;
    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    std::vector<std::unique_ptr<BendableSegment>> mSegmentComponents;
    juce::Path mCurvePath;
    juce::Colour mSegmentColour{0xFFFFFFFFu};
    juce::Colour mBipolarLineColour{0x40FFFFFFu};
    bool mFillBottom = false;
    float mWidgetsScale = 1.0f;
    int mReferenceHeight = 1;
    IntSignal mPointMovedSignal;
};

} // namespace Quenmar::JuceQuenmarLib
