#include "widgets/editors/CurveEditorModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr float kRandomScale = 1e-10f;
constexpr std::uint32_t kRandomMultiplier = 196314165u;
constexpr std::uint32_t kRandomIncrement = 907633515u;

float Clamp(float value)
{
    return std::clamp(value, -1.0f, 1.0f);
}
} // namespace

CurveEditorModel::CurveEditorModel(std::vector<float> curve)
    : mCurve(std::move(curve)), mWork(mCurve.size(), 0.0f),
      mHalfRange(mCurve.empty() ? 0.0f : (static_cast<float>(mCurve.size()) - 1.0f) * 0.5f)
{
    PushUndo();
}

int CurveEditorModel::IndexOf(float x) const
{
    return static_cast<int>(std::lround((Clamp(x) + 1.0f) * mHalfRange));
}

void CurveEditorModel::Press(float x, float y)
{
    mDownX = mLastX = Clamp(x);
    mDownY = mLastY = Clamp(y);
    mX0 = mX1 = mDownX;
    if (mTool == kExponentialShown)
        mTool = kExponential;
}

void CurveEditorModel::DrawSegment(std::vector<float>& values, float xa, float ya, float xb, float yb) const
{
    if (xa == xb || values.empty())
        return;
    const float lo = std::min(xa, xb), hi = std::max(xa, xb);
    const float first = (lo + 1.0f) * mHalfRange, last = (hi + 1.0f) * mHalfRange;
    float value = xa <= xb ? ya : yb;
    const float end = xa <= xb ? yb : ya;
    const float step = (end - value) / (last - first);
    const int from = static_cast<int>(std::lround(first));
    const int to = std::min(static_cast<int>(std::lround(last)), static_cast<int>(values.size()) - 1);
    for (int i = from; i <= to; ++i, value += step)
        values[static_cast<size_t>(i)] = value;
}

void CurveEditorModel::ApplyTool(float x, float y)
{
    const int i0 = IndexOf(mX0), i1 = IndexOf(mX1);
    const int last = static_cast<int>(mCurve.size()) - 1;
    // A span of one index has no width: it takes the amplitude as it is.
    const float width = i1 > i0 ? static_cast<float>(i1 - i0) : 1.0f;
    switch (mTool)
    {
    case kFreehand:
        DrawSegment(mCurve, mLastX, mLastY, x, y);
        mLastX = x;
        mLastY = y;
        break;
    case kLine:
        mPending = true;
        DrawSegment(mWork, mX0, mX0 == mDownX ? mDownY : y, mX1, mX1 == mDownX ? mDownY : y);
        break;
    case kExponential:
        mPending = true;
        for (int i = i0; i <= std::min(i1, last); ++i)
            mWork[static_cast<size_t>(i)] =
                static_cast<float>((1.0 - std::exp(static_cast<double>(i0 - i) * mCurvature / width)) /
                                   (1.0 - std::exp(-mCurvature)) * y);
        break;
    case kSine:
    {
        mPending = true;
        float phase = 0.0f;
        for (int i = i0; i <= std::min(i1, last); ++i, phase += kTwoPi / width)
            mWork[static_cast<size_t>(i)] = std::sin(phase) * y;
        break;
    }
    case kRandom:
        mPending = true;
        for (int i = i0; i <= std::min(i1, last); ++i)
        {
            const float s = static_cast<float>(static_cast<std::int32_t>(mRandomState));
            mWork[static_cast<size_t>(i)] = mCurve[static_cast<size_t>(i)] + s * kRandomScale * y;
            mRandomState = mRandomState * kRandomMultiplier + kRandomIncrement;
        }
        break;
    case kSquare:
        mPending = true;
        for (int i = i0; i <= std::min(i1, last); ++i)
            mWork[static_cast<size_t>(i)] =
                static_cast<float>(i) >= static_cast<float>(i0) + width * 0.5f ? y : -y;
        break;
    case kEraser:
        DrawSegment(mCurve, mLastX, 0.0f, x, 0.0f);
        mLastX = x;
        mLastY = y;
        break;
    default:
        break;
    }
}

void CurveEditorModel::Drag(float x, float y)
{
    x = Clamp(x);
    y = Clamp(y);
    mX0 = std::min(mDownX, x);
    mX1 = std::max(mDownX, x);
    ApplyTool(x, y);
}

void CurveEditorModel::Release(float, float)
{
    // Only the shaping tools fill the work buffer; freehand and the eraser have
    // already written the curve itself.
    if (mPending)
    {
        const int i0 = IndexOf(mX0), i1 = IndexOf(mX1);
        for (int i = i0 + 1; i <= i1 && i < static_cast<int>(mCurve.size()); ++i)
            mCurve[static_cast<size_t>(i)] = mWork[static_cast<size_t>(i)];
    }
    if (mTool == kExponential)
        mTool = kExponentialShown;
    mX0 = mX1 = mDownX = mDownY = 0.0f;
    mPending = false;
    PushUndo();
}

void CurveEditorModel::SetCurveFromOutside(std::vector<float> curve)
{
    mCurve = std::move(curve);
    mWork.assign(mCurve.size(), 0.0f);
    mHalfRange = mCurve.empty() ? 0.0f : (static_cast<float>(mCurve.size()) - 1.0f) * 0.5f;
    PushUndo();
}

void CurveEditorModel::PushUndo()
{
    if (!mUndo.empty() && mUndo.back() == mCurve)
        return;
    mUndo.push_back(mCurve);
    mRedo.clear();
    mRedo.push_back(mCurve);
}

bool CurveEditorModel::Undo()
{
    if (mUndo.size() < 2)
        return false;
    std::vector<float> popped = std::move(mUndo.back());
    mUndo.pop_back();
    mCurve = mUndo.back();
    mRedo.push_back(std::move(popped));
    return true;
}

bool CurveEditorModel::Redo()
{
    if (mRedo.empty())
        return false;
    mCurve = std::move(mRedo.back());
    mRedo.pop_back();
    // A redo of the curve as it stands adds no step that undo would have to walk through.
    if (mUndo.empty() || mUndo.back() != mCurve)
        mUndo.push_back(mCurve);
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
