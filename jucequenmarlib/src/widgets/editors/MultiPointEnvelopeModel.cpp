#include "widgets/editors/MultiPointEnvelopeModel.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
template <typename T> bool Inside(const std::vector<T>& values, int index)
{
    return index >= 0 && index < static_cast<int>(values.size());
}

float At(const std::vector<float>& values, int index, float outside)
{
    return Inside(values, index) ? values[static_cast<std::size_t>(index)] : outside;
}

void Put(std::vector<float>& values, int index, float value)
{
    if (Inside(values, index))
        values[static_cast<std::size_t>(index)] = value;
}
} // namespace

MultiPointEnvelopeModel::MultiPointEnvelopeModel() : MultiPointEnvelopeModel(Settings()) {}

MultiPointEnvelopeModel::MultiPointEnvelopeModel(const Settings& settings)
{
    Configure(settings);
}

void MultiPointEnvelopeModel::Configure(const Settings& settings)
{
    mSettings = settings;
    mSettings.mMaxPoints = std::max(1, mSettings.mMaxPoints);
    mSettings.mMinPoints = std::clamp(mSettings.mMinPoints, 1, mSettings.mMaxPoints);
    const auto points = static_cast<std::size_t>(mSettings.mMaxPoints);
    mX.resize(points, 0.0f);
    mY.resize(points, 0.0f);
    mRandX.resize(points, 0.0f);
    mRandY.resize(points, 0.0f);
    mCurves.resize(points - 1, kStraight);
    mNumPoints = std::min(mNumPoints, mSettings.mMaxPoints);
}

int MultiPointEnvelopeModel::LimitCount(int count) const
{
    return std::clamp(count, mSettings.mMinPoints, mSettings.mMaxPoints);
}

void MultiPointEnvelopeModel::SetNumPoints(int count)
{
    mNumPoints = LimitCount(count);
}

float MultiPointEnvelopeModel::GetX(int index) const
{
    return At(mX, index, 0.0f);
}

float MultiPointEnvelopeModel::GetY(int index) const
{
    return At(mY, index, 0.0f);
}

float MultiPointEnvelopeModel::GetRandX(int index) const
{
    return At(mRandX, index, 0.0f);
}

float MultiPointEnvelopeModel::GetRandY(int index) const
{
    return At(mRandY, index, 0.0f);
}

float MultiPointEnvelopeModel::GetCurve(int segment) const
{
    return At(mCurves, segment, kStraight);
}

void MultiPointEnvelopeModel::SetX(int index, float x)
{
    Put(mX, index, x);
}

void MultiPointEnvelopeModel::SetY(int index, float y)
{
    Put(mY, index, y);
}

void MultiPointEnvelopeModel::SetRand(int index, float randX, float randY)
{
    Put(mRandX, index, randX);
    Put(mRandY, index, randY);
}

void MultiPointEnvelopeModel::SetCurve(int segment, float curve)
{
    Put(mCurves, segment, curve);
}

float MultiPointEnvelopeModel::CurvatureOf(float curve) const
{
    return mSettings.mMaxTension * (2.0f * curve - 1.0f);
}

float MultiPointEnvelopeModel::Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// ---- Pixels ------------------------------------------------------------------------------------

int MultiPointEnvelopeModel::GetPointPixelX(int index) const
{
    const int width = mGeometry.mWidth;
    if (!(mSettings.mXRelative && mSettings.mUsingRates))
        return static_cast<int>(static_cast<float>(width) * GetX(index));
    if (index < 1 || index > GetLast())
        return 0;
    // A rate spans at most one even share of the width after the previous point.
    const int share = mSettings.mMaxPoints > 1 ? width / (mSettings.mMaxPoints - 1) : width;
    const float rate = mSettings.mInvertedRates ? 1.0f - GetX(index) : GetX(index);
    return CentreX(index - 1) + static_cast<int>(static_cast<float>(share) * rate);
}

int MultiPointEnvelopeModel::GetPointPixelY(int index) const
{
    const int size = mGeometry.mPointSize;
    return static_cast<int>(static_cast<float>(HalfPoint()) +
                            (1.0f - GetY(index)) * static_cast<float>(mGeometry.mHeight - size));
}

float MultiPointEnvelopeModel::PlacedX(int index, float x) const
{
    return index > 0 && index == GetLast() && mSettings.mConstrainedLastPoint ? 1.0f : x;
}

int MultiPointEnvelopeModel::CentreX(int index) const
{
    if (index <= 0)
        return 0;
    if (index == GetLast() && mSettings.mConstrainedLastPoint)
        return mGeometry.mWidth;
    return GetPointPixelX(index);
}

float MultiPointEnvelopeModel::SnapNorm(float e) const
{
    const float f = std::round(e);
    return std::fabs(f - e) < mGrid.mMagnetism ? f : e;
}

int MultiPointEnvelopeModel::SnapPixel(int pixel, int extent, int divisions) const
{
    if (extent <= 0)
        return pixel;
    const float e = static_cast<float>(pixel) / static_cast<float>(extent) * static_cast<float>(divisions);
    return static_cast<int>(static_cast<float>(extent) * SnapNorm(e) / static_cast<float>(divisions));
}

float MultiPointEnvelopeModel::PixelToNormX(int x, int previous) const
{
    const auto width = static_cast<float>(mGeometry.mWidth);
    if (width <= 0.0f)
        return 0.0f;
    if (mGrid.mSnap && mGrid.mSize > 0)
    {
        const auto divisions = static_cast<float>(mGrid.mSize);
        return SnapNorm(static_cast<float>(x) / width * divisions) / divisions;
    }
    if (mSettings.mXRelative && mSettings.mUsingRates)
    {
        const int share = mSettings.mMaxPoints > 1 ? mGeometry.mWidth / (mSettings.mMaxPoints - 1) : 0;
        if (share <= 0)
            return 0.0f;
        const int start = previous != 0 ? GetPointPixelX(previous) : 0;
        float rate = static_cast<float>(x - start) / static_cast<float>(share);
        if (mSettings.mInvertedRates)
            rate = 1.0f - rate;
        return Clamp01(rate);
    }
    return static_cast<float>(x) / width;
}

float MultiPointEnvelopeModel::PixelToNormY(int y) const
{
    const int travel = mGeometry.mHeight - mGeometry.mPointSize;
    if (travel <= 0)
        return 0.0f;
    return 1.0f - static_cast<float>(y - HalfPoint()) / static_cast<float>(travel);
}

int MultiPointEnvelopeModel::FindSegmentAt(int x, const PixelMapping* mapping) const
{
    for (int i = 0; i < mNumPoints; ++i)
        if (MappedCentreX(i, mapping) > x)
            return i - 1;
    return mNumPoints - 1;
}

// ---- Editing -----------------------------------------------------------------------------------

int MultiPointEnvelopeModel::AddPoint(int x, int y, float leftCurve, float rightCurve,
                                      const PixelMapping* mapping)
{
    if (mNumPoints >= mSettings.mMaxPoints)
        return -1;
    if (!mSettings.mWithLevel)
        y = mGeometry.mHeight / 2;
    const int d = FindSegmentAt(x, mapping);
    const int k = d + 1;
    InsertPointAt(k);
    const int n = mNumPoints;
    SetX(k, KeptInOrder(k, mapping != nullptr ? mapping->MappedNormX(x, d) : PixelToNormX(x, d), true));
    SetY(k, Clamp01(mapping != nullptr ? mapping->MappedNormY(y) : PixelToNormY(y)));
    if (mSettings.mXRelative && k != n - 1)
    {
        // The next point keeps its place: its relative x loses what the new one took.
        if (mSettings.mUsingRates)
            SetX(k + 1, Clamp01(1.0f - GetX(k) + GetX(k + 1)));
        else
            SetX(k + 1, GetX(k + 1) - GetX(k));
    }
    if (d >= 0)
        SetCurve(d, leftCurve);
    SetCurve(k, rightCurve);
    return k;
}

bool MultiPointEnvelopeModel::RemovePoint(int index, bool canRemoveLast)
{
    const int last = GetLast();
    if (mNumPoints <= mSettings.mMinPoints || index < 0 || index > last)
        return false;
    if (index == last && (mSettings.mConstrainedLastPoint || !canRemoveLast))
        return false;
    if (mSettings.mXRelative && index != last)
    {
        // The next point keeps its place: its relative x takes over the removed one's.
        if (mSettings.mUsingRates)
            SetX(index + 1, Clamp01(GetX(index + 1) - (1.0f - GetX(index))));
        else
            SetX(index + 1, GetX(index + 1) + GetX(index));
    }
    ErasePointAt(index);
    return true;
}

void MultiPointEnvelopeModel::InsertPointAt(int k)
{
    if (mNumPoints >= mSettings.mMaxPoints || k < 0 || k > mNumPoints)
        return;
    const int n = ++mNumPoints;
    for (int i = n - 1; i >= k + 1; --i)
    {
        SetX(i, GetX(i - 1));
        SetY(i, GetY(i - 1));
        SetRand(i, GetRandX(i - 1), GetRandY(i - 1));
        SetCurve(i - 1, mSettings.mHasTension ? GetCurve(i - 2) : kStraight);
    }
    SetRand(k, 0.0f, 0.0f);
}

void MultiPointEnvelopeModel::ErasePointAt(int index)
{
    const int last = GetLast();
    if (index < 0 || index > last)
        return;
    for (int j = index; j < last; ++j)
    {
        SetX(j, GetX(j + 1));
        SetY(j, GetY(j + 1));
        SetRand(j, GetRandX(j + 1), GetRandY(j + 1));
    }
    for (int j = index; j < last - 1; ++j)
        SetCurve(j, GetCurve(j + 1));
    --mNumPoints;
}

int MultiPointEnvelopeModel::MappedCentreX(int index, const PixelMapping* mapping) const
{
    return mapping != nullptr ? mapping->MappedCentreX(index) : CentreX(index);
}

int MultiPointEnvelopeModel::ClampPointX(int index, int x, bool relative, const PixelMapping* mapping) const
{
    const int width = mGeometry.mWidth;
    if (mGrid.mSnap && mGrid.mSize > 0)
        x = SnapPixel(x, width, mGrid.mSize);
    if (index < 1)
        return 0;
    const int last = GetLast();
    int upper = width;
    if (index >= last)
    {
        if (mSettings.mConstrainedLastPoint)
            return width;
    }
    else if (relative && mSettings.mXRelative)
        upper = MappedCentreX(index, mapping) + width - MappedCentreX(last, mapping);
    else if (relative)
        upper = MappedCentreX(last, mapping) == width ? MappedCentreX(index + 1, mapping) : width;
    else
        upper = MappedCentreX(index + 1, mapping);
    if (x >= upper)
        return upper;
    return std::max(x, MappedCentreX(index - 1, mapping));
}

bool MultiPointEnvelopeModel::BoundsAsRelative(bool relative) const
{
    const Settings& s = mSettings;
    return (s.mForceRelativeMove || relative) &&
           (s.mXRelative || (!s.mUsingRates && !s.mConstrainedLastPoint));
}

int MultiPointEnvelopeModel::RightmostCentreX(int index, const PixelMapping* mapping) const
{
    return ClampPointX(index, mGeometry.mWidth, BoundsAsRelative(false), mapping);
}

int MultiPointEnvelopeModel::ClampPointY(int, int y) const
{
    if (mSettings.mWithLevel && mGrid.mSnap && mGrid.mSizeY > 0)
        return SnapPixel(y, mGeometry.mHeight, mGrid.mSizeY);
    return y;
}

MultiPointEnvelopeModel::MoveResult MultiPointEnvelopeModel::MovePoint(int x, int y, int index, bool relative,
                                                                       const PixelMapping* mapping)
{
    MoveResult result;
    if (index < 0 || index > GetLast())
        return result;
    const Settings& s = mSettings;
    const bool rel = s.mForceRelativeMove || relative;
    const bool bound = BoundsAsRelative(relative);
    const int cx = ClampPointX(index, x, bound, mapping);
    const float old = GetX(index);
    const float nx = mapping != nullptr ? mapping->MappedNormX(cx, index - 1) : PixelToNormX(cx, index - 1);
    const float delta = nx - old;
    // A move that carries the later points along has no next point to stop at.
    SetX(index, KeptInOrder(index, nx, !bound));
    if (!rel && s.mXRelative && index != GetLast())
    {
        // The next point keeps its place.
        SetX(index + 1, GetX(index + 1) - delta);
        result.mOthers.push_back(index + 1);
    }
    const int cy = ClampPointY(index, y);
    SetY(index, s.mWithLevel ? Clamp01(mapping != nullptr ? mapping->MappedNormY(cy) : PixelToNormY(cy))
                             : kStraight);
    if (rel && s.mXRelative)
    {
        // Relative x: the later points ride along without a change of their own.
        result.mRelayoutFollowing = true;
        return result;
    }
    if (rel && !s.mUsingRates && !s.mConstrainedLastPoint && index > 0 &&
        MappedCentreX(index - 1, mapping) < MappedCentreX(index, mapping))
    {
        for (int j = index + 1; j <= GetLast(); ++j)
        {
            const float moved = GetX(j) + delta;
            SetX(j, moved < GetX(j - 1) ? GetX(j - 1) : std::min(moved, 1.0f));
            result.mOthers.push_back(j);
        }
        result.mRelayoutFollowing = true;
    }
    return result;
}

float MultiPointEnvelopeModel::KeptInOrder(int index, float x, bool stopAtNext) const
{
    // Relative x values and rates are lengths, not places: they have no order to keep.
    if (mSettings.mUsingRates || mSettings.mXRelative)
        return x;
    // Snapping pulls towards the nearest grid line, which may lie past a
    // neighbour that stands off the grid: the point stops at the neighbour.
    if (index > 0)
        x = std::max(x, GetX(index - 1));
    if (stopAtNext && index < GetLast())
        x = std::min(x, GetX(index + 1));
    return x;
}

float MultiPointEnvelopeModel::ResetLevel() const
{
    return mSettings.mBipolar || !mSettings.mWithLevel ? kStraight : 0.0f;
}

} // namespace Quenmar::JuceQuenmarLib
