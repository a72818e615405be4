#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "widgets/editors/BendableSegment.h"
#include "widgets/editors/DraggablePoint.h"
#include "widgets/functions/ScreenProperty.h"

namespace Quenmar::JuceQuenmarLib
{

class FunctionPoints;

/// One breakpoint of a function: its normalized position (y = 0 at the
/// bottom), the stored curve of the segment leaving it (0..1, 0.5 straight)
/// and the two components it owns: its point and its segment's handle.
struct FunctionPoint
{
    /// Curve and bend are tied by this scale whatever the editor's maximum tension.
    static constexpr float kCurveScale = 1000.0f;

    static float CurveFromBend(float bend) { return (bend + kCurveScale) / (2.0f * kCurveScale); }
    static float BendFromCurve(float curve) { return (2.0f * curve - 1.0f) * kCurveScale; }

    /// Stores x and y unclamped and centres the point on the rounded screen position.
    void SetNormalizedPosition(float nx, float ny);
    /// Stores the screen position, derives the clamped normalized one and centres the point there.
    void SetScreenPosition(float sx, float sy);
    /// Sets the segment's bend (clamped by the segment) and the matching curve.
    void SetBend(float bend);

    std::unique_ptr<DraggablePoint> point;
    std::unique_ptr<BendableSegment> segment;
    std::uint32_t index = 0;
    DraggablePoint* next = nullptr;
    float screenX = 0.0f;
    float screenY = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float curve = 0.5f;
    FunctionPoints* owner = nullptr;
};

/// A point and its segment handle, as made by the list; they are not yet
/// children of any component.
using FunctionPointPair = std::pair<DraggablePoint*, BendableSegment*>;
using FunctionPointPairs = std::vector<FunctionPointPair>;

/// One stored breakpoint: normalized x, y and the outgoing segment's curve.
struct FunctionPointEntry
{
    float x = 0.0f;
    float y = 0.0f;
    float curve = 0.5f;
};

/// The breakpoint function behind the function editor: periodic ("loop") or
/// one-shot over one period. Keeps its breakpoints ordered by x, linked and
/// numbered, maps between normalized and screen coordinates, snaps to a grid,
/// evaluates the curve, places the segment handles and builds the polyline.
/// Message thread only.
class FunctionPoints : public ScreenProperty
{
public:
    static constexpr float kDefaultSnapTolerance = 10.0f;
    static constexpr unsigned kDefaultGridX = 16;
    static constexpr unsigned kDefaultGridY = 1;
    static constexpr float kDefaultMaxTension = 1000.0f;
    /// The screen snap tolerances are these fractions of the usable size.
    static constexpr float kSnapColumnsPerWidth = 64.0f;
    static constexpr float kSnapRowsPerHeight = 24.0f;
    /// A bend below this magnitude draws a straight segment (without tension mode).
    static constexpr float kStraightBend = 0.0001f;

    FunctionPoints(int pointSize, int handleSize);
    ~FunctionPoints() override;

    void SetScreenProperty(float width, float height, float margin) override;

    // The list.
    std::size_t size() const { return mPoints.size(); }
    bool empty() const { return mPoints.empty(); }
    FunctionPoint& operator[](std::size_t i) { return mPoints[i]; }
    const FunctionPoint& operator[](std::size_t i) const { return mPoints[i]; }
    /// The point of the breakpoint inserted last, or null.
    const DraggablePoint* GetLastAdded() const { return mLastAdded; }
    /// The breakpoint that owns this point, or null.
    FunctionPoint* Find(const DraggablePoint& point);

    // Settings.
    void SetScale(float scale) { mScale = scale; }
    void SetLoop(bool loop) { mLoop = loop; }
    bool IsLoop() const { return mLoop; }
    void SetSnap(bool snap) { mSnap = snap; }
    bool IsSnap() const { return mSnap; }
    void SetSnapTolerance(float x, float y) { mSnapToleranceX = x, mSnapToleranceY = y; }
    void SetGrid(unsigned x, unsigned y) { mGridX = x, mGridY = y; }
    unsigned GetGridX() const { return mGridX; }
    unsigned GetGridY() const { return mGridY; }
    void SetTensionMode(bool on) { mTensionMode = on; }
    void SetMaxTension(float t) { mMaxTension = t; }

    // Coordinates and curve.
    float ScreenXFromNormalized(float x) const { return UsableWidth() * x + mMargin; }
    float ScreenYFromNormalized(float y) const { return UsableHeight() * (1.0f - y) + mMargin; }
    juce::Point<float> SnapToGrid(float sx, float sy, bool noSnap) const;
    float GetCurveValue(float x0, float y0, float x1, float y1, float x, float bend) const;
    float ClampBend(float bend) const;

    // Editing one point.
    FunctionPointPair AddPoint(float sx, float sy, DraggablePoint::Owner& points,
                               BendableSegment::Owner& segments, bool noSnap);
    FunctionPointPair InsertPoint(float x, float y, DraggablePoint::Owner& points,
                                  BendableSegment::Owner& segments, float bend, bool beforeEqual);
    void MovePoint(const DraggablePoint& point, float sx, float sy, bool noSnap);
    void RemovePoint(std::size_t i);
    void UpdateSegmentHandle(std::size_t i);
    void UpdateWrapSegment();
    FunctionPointPairs BuildFromData(std::size_t count, const FunctionPointEntry* entries,
                                     DraggablePoint::Owner& points, BendableSegment::Owner& segments);
    /// Vertex pairs (x, y upwards) of the function in a target of the given size.
    void BuildPolyline(float width, float height, float margin, float maxTension,
                       std::vector<float>& out) const;
    void Clear();

    // Whole-shape operations.
    FunctionPointPairs DoubleCurve(DraggablePoint::Owner& points, BendableSegment::Owner& segments);
    void MirrorHorizontal();
    void MirrorVertical();
    /// Rotates a periodic function by one grid step; returns the net wrap count.
    int Shift(bool left);

    /// How a painted cell shapes the function between x0 and x1.
    enum class StepType : int
    {
        Flat = 0,
        RampUp = 1,
        RampDown = 2
    };
    enum class StepSide
    {
        Left,
        Right
    };
    struct StepPoint
    {
        float x;
        float y;
        StepSide side;
    };
    FunctionPointPairs InsertStep(float x0, float x1, float level, StepType type,
                                  DraggablePoint::Owner& points, BendableSegment::Owner& segments);
    void MergeStepPoints(const std::vector<StepPoint>& steps, FunctionPointPairs& out,
                         DraggablePoint::Owner& points, BendableSegment::Owner& segments);
    void SetStepLevel(float x0, float x1, float level, StepType type);

private:
    FunctionPointPair InsertAt(std::size_t n, DraggablePoint::Owner& points, BendableSegment::Owner& segments,
                               float bend);
    void Relink();
    void Renumber(std::size_t from);
    /// Links, numbers and places the handles around the point just inserted at n.
    void LinkInserted(std::size_t n);
    void ShowLastHandles(bool showBoth);
    void SetLevel(FunctionPoint& p, float level);
    /// The straight-line value of the function at x (curvature ignored), the
    /// neighbours found around x as painting a step needs them.
    float StraightValueAt(float x, bool takeRight) const;
    std::size_t FirstAbove(float x) const;
    std::size_t FirstAtOrAbove(float x) const;
    int PointPixels() const { return static_cast<int>(static_cast<float>(mPointSize) * mScale); }
    int HandlePixels() const { return static_cast<int>(static_cast<float>(mHandleSize) * mScale); }

    std::vector<FunctionPoint> mPoints;
    int mPointSize;
    int mHandleSize;
    float mScale = 1.0f;
    bool mLoop = true;
    bool mSnap = false;
    float mSnapToleranceX = kDefaultSnapTolerance;
    float mSnapToleranceY = kDefaultSnapTolerance;
    unsigned mGridX = kDefaultGridX;
    unsigned mGridY = kDefaultGridY;
    bool mTensionMode = false;
    float mMaxTension = kDefaultMaxTension;
    const DraggablePoint* mLastAdded = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
