#include "widgets/cables/PatchCable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// Added and taken away again around each integration so that values near
/// zero do not turn denormal.
constexpr double kDenormalGuard = 1e-50;
constexpr double kTinyMass = 1e-25;
constexpr double kTinyDistanceSquared = 1e-25;
constexpr double kSubstepsPerMs = 0.1;

int Round(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

} // namespace

void RopePoint::ComputeForces(const CablePhysics& physics)
{
    if (!movable)
        return;
    double fx = 0.0;
    double fy = 0.0;
    for (const RopePoint* neighbour : {previous, next})
        if (neighbour != nullptr)
        {
            fx += (neighbour->x - x) * physics.springStrength;
            fy += (neighbour->y - y) * physics.springStrength;
        }
    fx -= physics.airDamping * vx;
    fy -= physics.airDamping * vy;
    fy += gravityFactor * physics.gravity * mass;
    if (physics.fingerActive && previous != nullptr && next != nullptr)
    {
        const double dx = x - physics.fingerX;
        const double dy = y - physics.fingerY;
        const double distanceSquared = dx * dx + dy * dy;
        // The finger reaches further where the rope is stretched.
        const double reach =
            std::sqrt(std::abs(previous->y - next->y) + std::abs(previous->x - next->x)) * physics.fingerSize;
        if (distanceSquared < reach * reach && distanceSquared > kTinyDistanceSquared)
        {
            const double distance = std::sqrt(distanceSquared);
            const double push = physics.fingerStrength - physics.fingerStrength / reach * distance;
            fx += dx * push / distance;
            fy += dy * push / distance;
        }
    }
    const double dt = physics.deltaTime;
    vx = (inverseMass * fx * dt + kDenormalGuard) + vx - kDenormalGuard;
    vy = (inverseMass * fy * dt + kDenormalGuard) + vy - kDenormalGuard;
}

PatchCable::PatchCable(const std::string& name, int x1, int y1, int x2, int y2, const CablePhysics& physics)
    : mStyle(std::make_unique<CableStyle>(name)), mPhysics(&physics)
{
    Reset(x1, y1, x2, y2);
}

void PatchCable::Reset(int x1, int y1, int x2, int y2)
{
    mPoints.assign(kPointCount, RopePoint{});
    const double last = static_cast<double>(kPointCount - 1);
    for (std::size_t index = 0; index < kPointCount; ++index)
    {
        RopePoint& point = mPoints[index];
        point.x = x1 + (x2 - x1) * static_cast<double>(index) / last;
        point.y = y1 + (y2 - y1) * static_cast<double>(index) / last;
        point.mass = mPhysics->mass;
        point.inverseMass = mPhysics->mass > kTinyMass ? 1.0 / mPhysics->mass : 0.0;
        point.owner = this;
        point.previous = index > 0 ? &mPoints[index - 1] : nullptr;
        point.next = index + 1 < kPointCount ? &mPoints[index + 1] : nullptr;
    }
    mPoints.front().movable = false;
    mPoints.back().movable = false;
}

void PatchCable::Fade(std::int64_t nowMs)
{
    const CablePhysics& physics = *mPhysics;
    float nearest = static_cast<float>(std::numeric_limits<std::int32_t>::max()) + 1.0f;
    auto squared = [&physics](const RopePoint& point)
    {
        const double dx = point.x - physics.fingerX;
        const double dy = point.y - physics.fingerY;
        return dx * dx + dy * dy;
    };
    for (const RopePoint& point : mPoints)
        nearest = std::min(nearest, static_cast<float>(std::sqrt(squared(point))));
    const bool near = !mPoints.empty() && nearest < physics.fingerStrength &&
                      squared(mPoints.front()) > kEndClearanceSquared &&
                      squared(mPoints.back()) > kEndClearanceSquared;
    const float alpha = mStyle->getAlpha();
    float opacity = alpha;
    if (near)
    {
        if (nowMs - mLastFarMs > kFadeDelayMs)
            opacity = std::max(alpha - kFadeStep, kFadedOpacity);
    }
    else
    {
        mLastFarMs = nowMs;
        opacity = std::min(alpha + kFadeStep, kRestingOpacity);
    }
    // JUCE stores the alpha as a byte and tells the component only when it changes.
    mStyle->setAlpha(opacity);
}

void PatchCable::Step(std::int64_t nowMs)
{
    const std::int64_t elapsed = nowMs - mLastStepMs;
    mLastStepMs = nowMs;
    const int substeps = static_cast<int>(
        std::clamp<double>(static_cast<double>(elapsed) * kSubstepsPerMs, 1.0, kMaxSubsteps));
    if (!mPhysics->fingerActive && !mMouseDown)
        Fade(nowMs);
    const double dt = mPhysics->deltaTime;
    for (int substep = 0; substep < substeps; ++substep)
    {
        for (int pass = 0; pass < 2; ++pass)
            for (RopePoint& point : mPoints)
                point.ComputeForces(*mPhysics);
        for (RopePoint& point : mPoints)
        {
            point.x = (dt * point.vx + kDenormalGuard) + point.x - kDenormalGuard;
            point.y = (dt * point.vy + kDenormalGuard) + point.y - kDenormalGuard;
        }
    }
}

std::vector<juce::Point<int>> PatchCable::RoundedPoints() const
{
    std::vector<juce::Point<int>> points;
    points.reserve(mPoints.size());
    for (const RopePoint& point : mPoints)
        points.emplace_back(Round(point.x), Round(point.y));
    return points;
}

void PatchCable::UpdateIfMoved()
{
    const std::vector<juce::Point<int>> points = RoundedPoints();
    const std::vector<juce::Point<int>>& drawn = mStyle->GetPolyline();
    int score = 0;
    for (std::size_t index = 0; index < points.size() && index < drawn.size(); ++index)
    {
        const juce::Point<int> delta = points[index] - drawn[index];
        score += static_cast<int>(std::sqrt(static_cast<double>(std::abs(delta.y) + std::abs(delta.x))));
        if (score > kRedrawThreshold)
        {
            mStyle->RebuildPath(points);
            return;
        }
    }
}

} // namespace Quenmar::JuceQuenmarLib
