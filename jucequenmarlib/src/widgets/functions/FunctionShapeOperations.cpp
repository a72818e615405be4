// The whole-shape operations of the breakpoint function: doubling, mirroring,
// rotating by a grid step, and painting steps and ramps into grid cells.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "widgets/functions/FunctionPoints.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// Positions closer than this are the same when merging painted steps.
constexpr float kStepTolerance = 0.000001f;
/// The rotation step is one grid column, or these fractions of the period on coarse grids.
constexpr unsigned kFinestCoarseGrid = 3;
constexpr float kThirdsGridDivisions = 6.0f;
constexpr float kCoarseGridDivisions = 4.0f;

bool Same(float a, float b)
{
    return std::fabs(a - b) <= kStepTolerance;
}
} // namespace

FunctionPointPairs FunctionPoints::DoubleCurve(DraggablePoint::Owner& points,
                                               BendableSegment::Owner& segments)
{
    FunctionPointPairs created;
    const std::size_t original = mPoints.size();
    if (original == 0)
        return created;
    for (auto& p : mPoints)
        p.SetNormalizedPosition(p.x / 2.0f, p.y);
    const float lastX = mPoints.back().x;
    // Keep the originals' values: inserting moves the list around them.
    std::vector<FunctionPointEntry> halves;
    std::vector<float> bends;
    for (std::size_t i = 0; i < original; ++i)
    {
        halves.push_back({mPoints[i].x, mPoints[i].y, mPoints[i].curve});
        bends.push_back(mPoints[i].segment->GetBend());
    }
    for (std::size_t i = 0; i < original; ++i)
    {
        UpdateSegmentHandle(i);
        created.push_back(
            InsertPoint(std::max(halves[i].x + 0.5f, lastX), halves[i].y, points, segments, bends[i], false));
    }
    UpdateSegmentHandle(mPoints.size() - 1);
    UpdateWrapSegment();
    return created;
}

void FunctionPoints::MirrorHorizontal()
{
    const std::size_t n = mPoints.size();
    if (n == 0)
        return;
    // A handle's visibility belongs to its place in the list, not to its
    // breakpoint: the hidden wrap handle of a one-shot function must not
    // travel to the front with the breakpoint that owned it.
    std::vector<bool> shown(n);
    for (std::size_t i = 0; i < n; ++i)
        shown[i] = mPoints[i].segment->isVisible();
    for (auto& p : mPoints)
    {
        p.SetNormalizedPosition(1.0f - p.x, p.y);
        p.index = static_cast<std::uint32_t>(n - 1 - p.index);
        p.point->SetIndex(static_cast<int>(p.index));
        p.segment->SetIndex(static_cast<int>(p.index));
    }
    std::sort(mPoints.begin(), mPoints.end(),
              [](const FunctionPoint& a, const FunctionPoint& b) { return a.index < b.index; });
    const float firstBend = mPoints.front().segment->GetBend();
    for (std::size_t i = 0; i + 1 < n; ++i)
        mPoints[i].SetBend(ClampBend(-mPoints[i + 1].segment->GetBend()));
    mPoints.back().SetBend(ClampBend(-firstBend));
    Relink();
    for (std::size_t i = 0; i < n; ++i)
    {
        mPoints[i].segment->setVisible(shown[i]);
        UpdateSegmentHandle(i);
    }
    UpdateWrapSegment();
}

void FunctionPoints::MirrorVertical()
{
    for (auto& p : mPoints)
        p.SetNormalizedPosition(p.x, 1.0f - p.y);
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        UpdateSegmentHandle(i);
}

int FunctionPoints::Shift(bool left)
{
    if (!mLoop || mPoints.empty())
        return 0;
    float divisions = kCoarseGridDivisions;
    if (mGridX > kFinestCoarseGrid)
        divisions = static_cast<float>(mGridX);
    else if (mGridX == kFinestCoarseGrid)
        divisions = kThirdsGridDivisions;
    const float step = (left ? -1.0f : 1.0f) / divisions;
    int wraps = 0;
    std::vector<bool> marked(mPoints.size());
    for (std::size_t i = 0; i < mPoints.size(); ++i)
    {
        FunctionPoint& p = mPoints[i];
        marked[i] = p.x >= 1.0f;
        float x = p.x + step;
        if (x > 1.0f)
        {
            x -= 1.0f;
            ++wraps;
        }
        else if (x < 0.0f)
        {
            x += 1.0f;
            --wraps;
        }
        p.SetNormalizedPosition(x, p.y);
    }
    std::vector<std::size_t> order(mPoints.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b)
                     {
                         if (mPoints[a].x != mPoints[b].x)
                             return mPoints[a].x < mPoints[b].x;
                         return marked[a] && !marked[b];
                     });
    std::vector<FunctionPoint> sorted;
    sorted.reserve(mPoints.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(mPoints[i]));
    mPoints = std::move(sorted);
    Relink();
    Renumber(0);
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        UpdateSegmentHandle(i);
    return wraps;
}

float FunctionPoints::StraightValueAt(float x, bool takeRight) const
{
    const std::size_t right = FirstAbove(x);
    const std::size_t n = mPoints.size();
    const float xl = right == 0 ? mPoints.back().x - 1.0f : mPoints[right - 1].x;
    const float yl = right == 0 ? mPoints.back().y : mPoints[right - 1].y;
    const float xr = right == n ? mPoints.front().x + 1.0f : mPoints[right].x;
    const float yr = right == n ? mPoints.front().y : mPoints[right].y;
    if (xl == xr)
        return takeRight ? yr : yl;
    return yl + (yr - yl) * (x - xl) / (xr - xl);
}

FunctionPointPairs FunctionPoints::InsertStep(float x0, float x1, float level, StepType type,
                                              DraggablePoint::Owner& points, BendableSegment::Owner& segments)
{
    FunctionPointPairs created;
    const float x0Level = type == StepType::RampUp ? 0.0f : level;
    const float x1Level = type == StepType::RampDown ? 0.0f : level;
    if (mPoints.size() < 2)
    {
        const float outside = mPoints.empty() ? 0.0f : mPoints.front().y;
        Clear();
        created.push_back(InsertPoint(x0, outside, points, segments, 0.0f, false));
        created.push_back(InsertPoint(x0, x0Level, points, segments, 0.0f, false));
        created.push_back(InsertPoint(x1, x1Level, points, segments, 0.0f, false));
        created.push_back(InsertPoint(x1, outside, points, segments, 0.0f, false));
        return created;
    }
    const float before = StraightValueAt(x0, false);
    const float after = StraightValueAt(x1, true);
    std::vector<StepPoint> steps;
    const auto add = [&](float x, float y, StepSide side)
    {
        const bool seen =
            std::any_of(steps.begin(), steps.end(), [&](const StepPoint& s) { return s.x == x && s.y == y; });
        if (!seen)
            steps.push_back({x, y, side});
    };
    add(x0, before, StepSide::Left);
    add(x1, after, StepSide::Right);
    add(x0, x0Level, StepSide::Left);
    add(x1, x1Level, StepSide::Right);
    MergeStepPoints(steps, created, points, segments);
    return created;
}

void FunctionPoints::SetLevel(FunctionPoint& p, float level)
{
    p.SetNormalizedPosition(p.x, level);
}

void FunctionPoints::MergeStepPoints(const std::vector<StepPoint>& steps, FunctionPointPairs& out,
                                     DraggablePoint::Owner& points, BendableSegment::Owner& segments)
{
    for (const StepPoint& s : steps)
    {
        if (s.side == StepSide::Right)
        {
            const std::size_t r = FirstAtOrAbove(s.x - kStepTolerance);
            const bool exists = r < mPoints.size();
            if (exists && r + 1 < mPoints.size() && Same(mPoints[r].x, s.x) && Same(mPoints[r + 1].x, s.x))
            {
                SetLevel(mPoints[r], s.y);
                UpdateSegmentHandle(r);
                continue;
            }
            if (exists && r + 1 == mPoints.size() && Same(mPoints[r].x, s.x) && Same(mPoints[r].y, s.y))
                continue;
            out.push_back(InsertPoint(s.x, s.y, points, segments, 0.0f, true));
            continue;
        }
        const std::size_t before = FirstAbove(s.x + kStepTolerance);
        if (before == 1 && Same(mPoints[0].x, s.x) && Same(mPoints[0].y, s.y))
            continue;
        if (before >= 2 && Same(mPoints[before - 1].x, s.x) && Same(mPoints[before - 2].x, s.x))
        {
            SetLevel(mPoints[before - 1], s.y);
            UpdateSegmentHandle(before - 1);
            continue;
        }
        out.push_back(InsertPoint(s.x, s.y, points, segments, 0.0f, false));
    }
}

void FunctionPoints::SetStepLevel(float x0, float x1, float level, StepType type)
{
    if (type != StepType::RampUp)
    {
        const std::size_t first = FirstAbove(x0);
        if (first < mPoints.size() && first > 0)
        {
            SetLevel(mPoints[first - 1], level);
            UpdateSegmentHandle(first - 1);
            UpdateSegmentHandle(first >= 2 ? first - 2 : mPoints.size() - 1);
        }
    }
    if (type != StepType::RampDown)
    {
        const std::size_t p = FirstAtOrAbove(x1);
        if (p < mPoints.size())
        {
            SetLevel(mPoints[p], level);
            UpdateSegmentHandle(p);
            // The segment into p ends at the new level: for a flat step it is
            // the top, whose handle was placed while p still had the old one.
            UpdateSegmentHandle(p == 0 ? mPoints.size() - 1 : p - 1);
        }
    }
}

} // namespace Quenmar::JuceQuenmarLib
