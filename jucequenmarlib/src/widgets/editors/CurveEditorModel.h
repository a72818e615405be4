#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The drawing tools and the undo history of the small curve editor, apart
/// from its view: a curve of N values in [-1, 1] (one per horizontal step),
/// edited in curve units (x and y in [-1, 1]). A drag applies the active tool
/// over the span from the press to the mouse; the release writes the shaped
/// span into the curve and records a whole-curve snapshot for undo.
class CurveEditorModel
{
public:
    enum Tool
    {
        kFreehand = 0,
        kLine = 1,
        kExponential = 2,
        kSine = 3,
        kRandom = 4,
        kSquare = 5,
        kEraser = 6,
        kExponentialShown = 7,
    };

    explicit CurveEditorModel(std::vector<float> curve);

    void SetTool(int tool) { mTool = tool; }
    int GetTool() const { return mTool; }
    const std::vector<float>& GetCurve() const { return mCurve; }
    /// Index of a curve x: round((x + 1) x (N - 1) / 2).
    int IndexOf(float x) const;

    void Press(float x, float y);
    void Drag(float x, float y);
    /// Writes the span and records the result for undo.
    void Release(float x, float y);

    /// A curve from outside (preset, automation): recorded for undo.
    void SetCurveFromOutside(std::vector<float> curve);
    /// Records the curve unless it equals the last snapshot; clears redo, which then holds the curve.
    void PushUndo();
    /// False when fewer than two snapshots: the first is the curve as loaded.
    bool Undo();
    bool Redo();
    std::size_t GetUndoDepth() const { return mUndo.size(); }
    std::size_t GetRedoDepth() const { return mRedo.size(); }

    /// What a view draws of the edit in progress: the shaped values of the
    /// dragged span (valid while an edit is pending or the last exponential
    /// is shown) and the span's first and last index.
    const std::vector<float>& GetWorkBuffer() const { return mWork; }
    bool IsEditPending() const { return mPending; }
    int GetSpanStart() const { return IndexOf(mX0); }
    int GetSpanEnd() const { return IndexOf(mX1); }

private:
    void DrawSegment(std::vector<float>& values, float xa, float ya, float xb, float yb) const;
    void ApplyTool(float x, float y);

    std::vector<float> mCurve;
    std::vector<float> mWork;
    float mHalfRange;
    int mTool = kFreehand;
    float mCurvature = 1.0f;
    float mDownX = 0.0f, mDownY = 0.0f;
    float mLastX = 0.0f, mLastY = 0.0f;
    float mX0 = 0.0f, mX1 = 0.0f;
    std::uint32_t mRandomState = 0;
    bool mPending = false;
    std::deque<std::vector<float>> mUndo;
    std::deque<std::vector<float>> mRedo;
};

} // namespace Quenmar::JuceQuenmarLib
