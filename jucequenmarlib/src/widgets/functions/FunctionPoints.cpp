#include "widgets/functions/FunctionPoints.h"

#include <algorithm>
#include <cmath>

#include "math/CurveValue.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The exponent gain of the cosine law (float bits 0x3E930E19).
constexpr float kTensionGain = 0.2872169f;
/// How strongly a bend sharpens the cosine law.
constexpr float kTensionExponent = 1.5f;

/// The cosine ease between two levels, sharpened by the bend.
float CosineCurveValue(float x0, float y0, float x1, float y1, float x, float bend, float maxTension)
{
    const float t = (x - x0) / (x1 - x0);
    // Without any tension allowed the law is the plain ease its sharpening tends to.
    const float sharpness =
        maxTension != 0.0f ? std::exp(kTensionExponent * std::fabs(bend) / maxTension) - 1.0f : 0.0f;
    const float p = sharpness * maxTension * kTensionGain + 1.0f;
    const float pi = juce::MathConstants<float>::pi;
    const float g = bend >= 0.0f ? (1.0f - std::cos(pi * std::pow(t, p))) / 2.0f
                                 : 1.0f - (1.0f - std::cos(pi * std::pow(1.0f - t, p))) / 2.0f;
    return (1.0f - g) * y0 + g * y1;
}

juce::Point<float> CentreOf(const DraggablePoint& point)
{
    const auto c = point.GetCentre();
    return {static_cast<float>(c.x), static_cast<float>(c.y)};
}
} // namespace

void FunctionPoint::SetNormalizedPosition(float nx, float ny)
{
    x = nx;
    y = ny;
    screenX = owner->ScreenXFromNormalized(nx);
    screenY = owner->ScreenYFromNormalized(ny);
    point->SetCentrePosition(static_cast<int>(std::lround(screenX)), static_cast<int>(std::lround(screenY)));
}

void FunctionPoint::SetScreenPosition(float sx, float sy)
{
    screenX = sx;
    screenY = sy;
    const float m = owner->GetMargin();
    x = ScreenProperty::UnitFraction(sx - m, owner->UsableWidth());
    y = 1.0f - ScreenProperty::UnitFraction(sy - m, owner->UsableHeight());
    // Centred on the position itself: the nearest pixel, not the one left of it.
    point->SetCentrePosition(sx, sy);
}

void FunctionPoint::SetBend(float bend)
{
    segment->SetBend(bend);
    curve = CurveFromBend(segment->GetBend());
}

FunctionPoints::FunctionPoints(int pointSize, int handleSize) : mPointSize(pointSize), mHandleSize(handleSize)
{
}

FunctionPoints::~FunctionPoints() = default;

void FunctionPoints::SetScreenProperty(float width, float height, float margin)
{
    ScreenProperty::SetScreenProperty(width, height, margin);
    mSnapToleranceX = UsableWidth() / kSnapColumnsPerWidth;
    mSnapToleranceY = UsableHeight() / kSnapRowsPerHeight;
}

FunctionPoint* FunctionPoints::Find(const DraggablePoint& point)
{
    for (auto& p : mPoints)
        if (p.point.get() == &point)
            return &p;
    return nullptr;
}

juce::Point<float> FunctionPoints::SnapToGrid(float sx, float sy, bool noSnap) const
{
    if (!mSnap || noSnap)
        return {sx, sy};
    const auto snapAxis = [](float v, float m, float usable, unsigned grid, float tolerance)
    {
        const float cells = static_cast<float>(grid);
        const float line = std::round((v - m) * cells / usable) * usable / cells + m;
        return std::fabs(line - v) <= tolerance ? line : v;
    };
    return {snapAxis(sx, mMargin, UsableWidth(), mGridX, mSnapToleranceX),
            snapAxis(sy, mMargin, UsableHeight(), mGridY, mSnapToleranceY)};
}

float FunctionPoints::GetCurveValue(float x0, float y0, float x1, float y1, float x, float bend) const
{
    if (x0 == x1)
        return y0;
    if (!mTensionMode)
        return ComputeCurveValue(x0, y0, x1, y1, x, bend);
    return CosineCurveValue(x0, y0, x1, y1, x, bend, mMaxTension);
}

float FunctionPoints::ClampBend(float bend) const
{
    return std::clamp(bend, -mMaxTension, mMaxTension);
}

FunctionPointPair FunctionPoints::InsertAt(std::size_t n, DraggablePoint::Owner& points,
                                           BendableSegment::Owner& segments, float bend)
{
    FunctionPoint p;
    p.point = std::make_unique<DraggablePoint>("Point", points, static_cast<int>(n), juce::Point<int>());
    p.point->setSize(PointPixels(), PointPixels());
    p.segment = std::make_unique<BendableSegment>("Segment", segments, static_cast<int>(n));
    p.segment->SetArrowsOnHoverOnly(true);
    p.segment->setSize(HandlePixels(), HandlePixels());
    p.owner = this;
    p.SetBend(bend);
    p.curve = FunctionPoint::CurveFromBend(bend);
    const FunctionPointPair pair{p.point.get(), p.segment.get()};
    mPoints.insert(mPoints.begin() + static_cast<std::ptrdiff_t>(n), std::move(p));
    return pair;
}

void FunctionPoints::Relink()
{
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        mPoints[i].next = mPoints[(i + 1) % mPoints.size()].point.get();
}

void FunctionPoints::Renumber(std::size_t from)
{
    for (std::size_t i = from; i < mPoints.size(); ++i)
    {
        mPoints[i].index = static_cast<std::uint32_t>(i);
        mPoints[i].point->SetIndex(static_cast<int>(i));
        mPoints[i].segment->SetIndex(static_cast<int>(i));
    }
}

void FunctionPoints::LinkInserted(std::size_t n)
{
    Relink();
    Renumber(n == 0 ? 0 : n - 1);
    for (std::size_t i = (n == 0 ? 0 : n - 1); i <= n + 1 && i < mPoints.size(); ++i)
        UpdateSegmentHandle(i);
    // A new first point is where the wrap segment now ends, one period later.
    if (n == 0)
        UpdateSegmentHandle(mPoints.size() - 1);
    UpdateWrapSegment();
}

FunctionPointPair FunctionPoints::AddPoint(float sx, float sy, DraggablePoint::Owner& points,
                                           BendableSegment::Owner& segments, bool noSnap)
{
    const auto snapped = SnapToGrid(std::clamp(sx, mMargin, mWidth - mMargin),
                                    std::clamp(sy, mMargin, mHeight - mMargin), noSnap);
    // The new point goes after the points at the same x.
    const auto n = static_cast<std::size_t>(std::partition_point(mPoints.begin(), mPoints.end(),
                                                                 [&](const FunctionPoint& p)
                                                                 { return p.screenX <= snapped.x; }) -
                                            mPoints.begin());
    const auto pair = InsertAt(n, points, segments, 0.0f);
    mPoints[n].SetScreenPosition(snapped.x, snapped.y);
    LinkInserted(n);
    mLastAdded = pair.first;
    return pair;
}

FunctionPointPair FunctionPoints::InsertPoint(float x, float y, DraggablePoint::Owner& points,
                                              BendableSegment::Owner& segments, float bend, bool beforeEqual)
{
    const std::size_t n = beforeEqual ? FirstAtOrAbove(x) : FirstAbove(x);
    const auto pair = InsertAt(n, points, segments, bend);
    mPoints[n].SetNormalizedPosition(x, y);
    LinkInserted(n);
    mLastAdded = pair.first;
    return pair;
}

// The breakpoints are ordered by x, so the positions are found by bisection.
std::size_t FunctionPoints::FirstAbove(float x) const
{
    return static_cast<std::size_t>(std::partition_point(mPoints.begin(), mPoints.end(),
                                                         [&](const FunctionPoint& p) { return p.x <= x; }) -
                                    mPoints.begin());
}

std::size_t FunctionPoints::FirstAtOrAbove(float x) const
{
    return static_cast<std::size_t>(std::partition_point(mPoints.begin(), mPoints.end(),
                                                         [&](const FunctionPoint& p) { return p.x < x; }) -
                                    mPoints.begin());
}

void FunctionPoints::MovePoint(const DraggablePoint& point, float sx, float sy, bool noSnap)
{
    const auto i = static_cast<std::size_t>(point.GetIndex());
    const std::size_t n = mPoints.size();
    if (i >= n)
        return;
    const bool last = i + 1 == n;
    const auto snapped = SnapToGrid(sx, sy, noSnap);
    float left = mWidth - mMargin;
    if (i == 0)
        left = mMargin;
    else if (!last || mLoop)
        left = mPoints[i - 1].screenX;
    float right = mMargin;
    if (last)
        right = mWidth - mMargin;
    else if (i > 0 || mLoop)
        right = mPoints[i + 1].screenX;
    const float y = std::clamp(snapped.y, mMargin, mHeight - mMargin);
    const float x = snapped.x > right ? right : std::max(left, snapped.x);
    mPoints[i].SetScreenPosition(x, y);
    UpdateSegmentHandle(i == 0 ? n - 1 : i - 1);
    UpdateSegmentHandle(i);
}

void FunctionPoints::RemovePoint(std::size_t i)
{
    const std::size_t n = mPoints.size();
    if (i >= n || (!mLoop && (i == 0 || i + 1 == n)))
        return;
    if (mLastAdded == mPoints[i].point.get())
        mLastAdded = nullptr;
    mPoints.erase(mPoints.begin() + static_cast<std::ptrdiff_t>(i));
    const std::size_t remaining = mPoints.size();
    Relink();
    Renumber(i < remaining ? i : 0);
    if (remaining > 0)
    {
        UpdateSegmentHandle((i + remaining - 1) % remaining);
        UpdateSegmentHandle(i % remaining);
    }
    UpdateWrapSegment();
}

void FunctionPoints::UpdateSegmentHandle(std::size_t i)
{
    if (i >= mPoints.size())
        return;
    FunctionPoint& p = mPoints[i];
    const float xs = p.screenX;
    const float ys = p.screenY;
    const auto end = CentreOf(*p.next);
    const float xe = i + 1 == mPoints.size() ? UsableWidth() + mPoints.front().screenX : end.x;
    const float ye = end.y;
    const float bend = ClampBend(p.segment->GetBend());
    const float mid = (xs + xe) / 2.0f;
    const float y = xs != xe ? GetCurveValue(xs, ys, xe, ye, mid, bend) : (ys + ye) / 2.0f;
    float x = mMargin;
    if (xs > mMargin + 1.0f || xe > mMargin + 1.0f)
    {
        x = mid;
        if (mid < mMargin)
            x = mid + UsableWidth();
        else if (mid > std::ceil(mWidth - mMargin))
            x = mid - UsableWidth();
    }
    const float r = static_cast<float>(mHandleSize) * mScale;
    p.segment->setTopLeftPosition(static_cast<int>(x - r / 2.0f), static_cast<int>(y - r / 2.0f));
    p.segment->repaint();
}

void FunctionPoints::ShowLastHandles(bool showBoth)
{
    const std::size_t n = mPoints.size();
    if (n == 0)
        return;
    if (showBoth)
    {
        mPoints[n - 1].segment->Show();
        mPoints[n - 2].segment->Show();
    }
    else
        mPoints[n - 1].segment->Hide();
}

void FunctionPoints::UpdateWrapSegment()
{
    ShowLastHandles(mPoints.size() >= 2 && mLoop);
}

FunctionPointPairs FunctionPoints::BuildFromData(std::size_t count, const FunctionPointEntry* entries,
                                                 DraggablePoint::Owner& points,
                                                 BendableSegment::Owner& segments)
{
    FunctionPointPairs created;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::size_t at = mPoints.size();
        created.push_back(InsertAt(at, points, segments, 0.0f));
        FunctionPoint& p = mPoints[at];
        p.index = static_cast<std::uint32_t>(at);
        if (at > 0)
            mPoints[at - 1].next = p.point.get();
        p.SetNormalizedPosition(entries[i].x, entries[i].y);
        p.curve = entries[i].curve;
        p.segment->SetBend(FunctionPoint::BendFromCurve(entries[i].curve));
    }
    Relink();
    Renumber(0);
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        UpdateSegmentHandle(i);
    ShowLastHandles(count != 1 && mLoop && count >= 2);
    return created;
}

void FunctionPoints::BuildPolyline(float width, float height, float margin, float maxTension,
                                   std::vector<float>& out) const
{
    out.clear();
    const auto emit = [&](float x, float y)
    {
        out.push_back(x);
        out.push_back(y);
    };
    const float fx = width / mWidth;
    const float fy = height / mHeight;
    const float m = margin * fx;
    const auto centre = [&](const DraggablePoint& point)
    {
        const auto c = CentreOf(point);
        return juce::Point<float>{c.x * fx, c.y * fy};
    };
    const auto clampY = [&](float y) { return std::clamp(y, m, height - m); };
    if (mPoints.size() < 2)
    {
        const float level = mPoints.empty() ? height / 2.0f : centre(*mPoints.front().point).y;
        emit(m, height - level);
        emit(width - m, height - level);
        return;
    }
    const float period = width - 2.0f * m;
    // Pixels are sampled inside the target only: a stored point far beyond
    // the period would otherwise cost a vertex per pixel up to it, without
    // end once the pixel steps stop adding up in a float.
    const auto first = centre(*mPoints.front().point);
    if (mLoop)
    {
        const auto last = centre(*mPoints.back().point);
        const float bend = std::clamp(mPoints.back().segment->GetBend(), -maxTension, maxTension);
        const auto wrap = [&](float x)
        { return GetCurveValue(last.x - period, last.y, first.x, first.y, x, bend); };
        emit(m, height - clampY(wrap(m)));
        for (float x = m + 1.0f; x < std::min(first.x, width); x += 1.0f)
            emit(x, height - wrap(x));
    }
    emit(first.x, height - first.y);
    for (std::size_t i = 0; i < mPoints.size(); ++i)
    {
        const bool last = i + 1 == mPoints.size();
        const auto start = centre(*mPoints[i].point);
        const auto end = centre(*mPoints[i].next);
        if (start.x < 0.0f || end.x < 0.0f)
            return;
        if (last && std::ceil(start.x) >= std::floor(width - m - 1.0f))
            return;
        const float bend = std::clamp(mPoints[i].segment->GetBend(), -maxTension, maxTension);
        const float evalEnd = last ? end.x + period : end.x;
        const float sampleEnd = last ? width - m : end.x;
        const auto v = [&](float x) { return GetCurveValue(start.x, start.y, evalEnd, end.y, x, bend); };
        if (start.x == sampleEnd)
            emit(sampleEnd, height - end.y);
        else if (mTensionMode || std::fabs(bend) >= kStraightBend)
        {
            for (float x = start.x + 1.0f; x <= std::min(sampleEnd, width); x += 1.0f)
                emit(x, height - clampY(v(x)));
            if (sampleEnd == evalEnd)
                emit(end.x, height - end.y);
        }
        else
        {
            emit(start.x, height - start.y);
            emit(sampleEnd, height - v(sampleEnd));
        }
    }
}

void FunctionPoints::Clear()
{
    mPoints.clear();
    mLastAdded = nullptr;
}

} // namespace Quenmar::JuceQuenmarLib
