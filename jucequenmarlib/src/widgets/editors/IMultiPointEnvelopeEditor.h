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

        int GetIndex() const { return mIndex; }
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

    /// An observer of the point list, told of every addition and placement of a
    /// point, and asked before a removal: an answer of false keeps the point.
    class EnvelopeListener
    {
    public:
        virtual ~EnvelopeListener() = default;
        virtual void PointAdded(int /*index*/) {}
        virtual bool CanRemovePoint(int /*index*/) { return true; }
        virtual void PointMoved(DraggablePoint* /*point*/, int /*index*/) {}
    };

    /// Design sizes of the points and the bend handles, before the GUI scale and "widgets-scale".
    static constexpr int kPointDesignSize = 64;
    static constexpr int kHandleDesignWidth = 26;
    static constexpr int kHandleDesignHeight = 38;

    static constexpr int kMaxPoints = 32;
    static constexpr int kMinPoints = 2;
    static constexpr float kStraight = 0.5f;
    static constexpr float kDefaultSegmentThickness = 3.0f;
    static constexpr float kDefaultAlpha = 0.3f;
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

    /// Reads the point style, then the common attributes: "segment-color" (required), "bipolar-line-color"
    /// (the segment colour when absent), "max-tension", "constrained-last-point",
    /// "bipolar", "widgets-scale", "fill-bottom".
    void ReadEnvelopeAttributes(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared);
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
    /// Points (S x S, their centre their top-left corner plus half of it) and
    /// bend handles in pixels: the design sizes times the GUI scale and
    /// "widgets-scale", truncated.
    int GetPointSize() const;
    int GetHandleWidth() const;
    int GetHandleHeight() const;
    juce::Colour GetSegmentColour() const { return mSegmentColour; }
    bool IsBipolar() const { return mModel.GetSettings().mBipolar; }
    /// The drawn height of a point centre y under the display scale (-1..1):
    /// the curve, its fill and the handles follow it, the points do not.
    float GetScaledY(float y) const;
    /// Where the fill closes: the bottom edge with "fill-bottom", else half a point above it.
    float GetBaselineY() const;
    /// Levels centred on the middle line.
    virtual void SetBipolar(bool on);
    void SetConstrainedLastPoint(bool on);
    /// The one store of the points' values and the rules that keep them ordered.
    const MultiPointEnvelopeModel& GetPointModel() const { return mModel; }
    /// The segment's bend in the record's units (-max..+max).
    float SegmentBend(int index) const;

    /// The segment's curve taken from its handle's curvature, the handle re-placed.
    virtual void UpdateCurveFromSegment(int index);
    /// Places segment index's handle on the middle of its drawn curve.
    void UpdateSegmentHandle(int index);
    /// Every handle from segment index to the last.
    void UpdateSegmentHandlesFrom(int index);
    /// Centres point index's component on its pixels (ignored past the last point).
    virtual void UpdatePointPosition(int index);
    /// The drawn outline of the curve, from the baseline at both sides.
    const juce::Path& GetCurvePath() const { return mCurvePath; }
    /// The part of `source` between the clip's left and right edges, closed
    /// down to the baseline 5 pixels beyond them.
    static juce::Path ClipCurvePath(juce::Rectangle<int> clip, const juce::Path& source, bool bipolar,
                                    int height, bool fillBottom, int pointSize);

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
    /// Moves point index towards pixel (x, y) within its neighbours and the
    /// rules of the point model; with relative (Shift, or "force-relative-move")
    /// the later points move along. The points changed besides it are written;
    /// with send the moved point is written too.
    virtual void MovePoint(int x, int y, int index, bool send, bool relative);
    /// Whether the last point may be removed: never here.
    virtual bool CanRemoveLastPoint() const { return false; }

    /// Rings point index as the edited one (nothing outside the points); the
    /// notify flag is for editors that publish the edited point.
    virtual void SetEditedPoint(int index, bool notify);
    int GetEditedPoint() const { return mEditedPoint; }
    bool IsEditable() const { return mEditable; }

    void UpdateAfterChildrenLoading() override;
    /// The children laid out, then the points and handles sized and placed.
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    /// A left press on the background adds a point there (while editable and
    /// not full) and goes on as that point's drag until the release. While
    /// disabled for the mouse the three handlers do nothing.
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void PointDragged(DraggablePoint& point, int index, juce::Point<int> centre,
                      const juce::MouseEvent& event) override;
    /// A right press on a point other than the first asks for its removal on release.
    void PointPressed(DraggablePoint& point, int index, juce::Point<int> position,
                      const juce::MouseEvent& event) override;
    void PointReleased(DraggablePoint& point, int index, juce::Point<int> centre,
                       const juce::MouseEvent& event) override;
    /// The point's level back to zero (the middle line when bipolar or without level).
    void PointDoubleClicked(DraggablePoint& point, int index, const juce::MouseEvent& event) override;
    /// Hovering a point rings it; leaving rings the point ringed before, or the one pressed.
    void PointMouseEnter(DraggablePoint& point, int index, const juce::MouseEvent& event) override;
    void PointMouseExit(DraggablePoint& point, int index, const juce::MouseEvent& event) override;
    /// Points stacked on one x: a press takes the one that can pull the stack
    /// apart, the lower one when the pointer is left of the stack or the upper
    /// one has no room to the right (the last point on the right edge, say).
    bool PointLetsPressThrough(DraggablePoint& point, int index, juce::Point<int> position) override;
    /// Every point but the first (0 < index < count); null otherwise.
    DraggablePoint* GetDraggablePoint(int index) override;

protected:
    /// "widgets-scale": a plain decimal number, no expression.
    void ReadWidgetsScale(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style);
    /// The bound of a segment's curvature, read by both editors of this kind.
    static constexpr const char* kMaxTensionAttribute = "max-tension";
    MultiPointEnvelopeModel& PointModel() { return mModel; }
    const MultiPointEnvelopeModel& PointModel() const { return mModel; }
    /// One component per point in use, index = point index.
    std::vector<std::unique_ptr<DraggablePoint>>& PointComponents() { return mPoints; }
    const std::vector<std::unique_ptr<DraggablePoint>>& PointComponents() const { return mPoints; }
    /// Writes the last point when asked and it is pinned to the right edge.
    void SendPinnedLastPoint(bool sendLastPoint);
    /// Sizes the point components and handles and places them at their pixels.
    void LayoutPoints();
    /// The bend handle of a new segment; a derived editor may give an inert one.
    virtual std::unique_ptr<BendableSegment> CreateSegment(const std::string& name, int segment);
    /// One handle per segment in use (sent behind the points), each on the middle of its curve.
    void SyncSegmentHandles();
    const std::vector<std::unique_ptr<BendableSegment>>& SegmentComponents() const
    {
        return mSegmentComponents;
    }
    /// Rebuilds the outline from the points and handles; repaints only when it changed.
    virtual void UpdateCurvePath();
    /// The bipolar line, the stroke (glowing or plain) and the fill (flat or gradient).
    void PaintCurve(juce::Graphics& g);

    // The look of the curve, set from the attributes and the derived editor's statuses.
    juce::Colour mSegmentColour{0x00000000u};
    juce::Colour mBipolarLineColour{0x00000000u};
    float mSegmentThickness = kDefaultSegmentThickness;
    /// The fill's opacity and the factor of "alpha-multiplier" on it.
    float mAlpha = kDefaultAlpha;
    float mAlphaMultiplier = 1.0f;
    bool mDrawGlow = true;
    bool mDrawAlpha = true;
    bool mPrettyAlpha = false;
    bool mFillBottom = true;
    /// The levels' display scale, -1..1.
    float mScale = 1.0f;
    /// Values are written when the mouse is released rather than during a drag.
    bool mSetValueOnMouseUp = false;
    /// The height the children were loaded at: strokes keep their thickness relative to it.
    int mReferenceHeight = 0;
    /// The ringed point, and the one to ring again when the pointer leaves a point.
    int mEditedPoint = 0;
    int mRestoreEditedPoint = 0;
    /// The point a background press added and goes on dragging; -1 for none.
    int mDraggedPoint = -1;
    /// True while the editor's own release hands the gesture's end to that point:
    /// the editor tells its listeners of the release itself, once.
    bool mReleasingDraggedPoint = false;
    /// A right press on a point: it goes when the button is released.
    bool mRemovePending = false;
    /// Background presses add points only while editable.
    bool mEditable = true;

private:
    /// The moves of the point model follow this editor's own pixel mapping.
    class EditorPixels : public MultiPointEnvelopeModel::PixelMapping
    {
    public:
        explicit EditorPixels(const IMultiPointEnvelopeEditor& editor) : mEditor(editor) {}
        int MappedCentreX(int index) const override { return mEditor.GetPointPixelX(index); }
        float MappedNormX(int x, int previous) const override { return mEditor.PixelToNormX(x, previous); }
        float MappedNormY(int y) const override { return mEditor.PixelToNormY(y); }

    private:
        const IMultiPointEnvelopeEditor& mEditor;
    };

    void MakePointComponents();
    /// Takes `count` points' values and curves from the model.
    void ReadModel(int count);
    juce::Point<float> PointCentre(int index) const;
    int ScaledSize(int designSize) const;

    MultiPointEnvelopeModel mModel;
    EditorPixels mPixels{*this};
    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    std::vector<std::unique_ptr<BendableSegment>> mSegmentComponents;
    juce::Path mCurvePath;
    float mWidgetsScale = 1.0f;
    IntSignal mPointMovedSignal;
};

} // namespace Quenmar::JuceQuenmarLib
