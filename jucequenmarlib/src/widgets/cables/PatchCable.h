#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "widgets/cables/CablePhysics.h"
#include "widgets/cables/CableStyle.h"

namespace Quenmar::JuceQuenmarLib
{

class PatchCable;

/// One mass point of a cable's rope.
struct RopePoint
{
    double gravityFactor = 1.0;
    double x = 0.0;
    double y = 0.0;
    double vx = 0.0;
    double vy = 0.0;
    double mass = 0.0;
    double inverseMass = 0.0;
    /// The two ends stay pinned to their jacks.
    bool movable = true;
    RopePoint* previous = nullptr;
    RopePoint* next = nullptr;
    PatchCable* owner = nullptr;

    /// Springs to the neighbours, air damping, gravity and the finger's push
    /// turned into a new velocity.
    void ComputeForces(const CablePhysics& physics);
};

/// A patch cable simulated as a rope of mass points whose ends are pinned to
/// two jack centres; the inner points sag under gravity and make room for
/// the pointer. The manager steps it on its timer. Message thread only.
class PatchCable
{
public:
    static constexpr std::size_t kPointCount = CableStyle::kPointCount;
    /// Longest catch-up after a pause, in substeps.
    static constexpr int kMaxSubsteps = 100;
    /// A rope whose points moved less than this (summed score) is not redrawn.
    static constexpr int kRedrawThreshold = 10;
    /// Fading cables (finger inactive).
    static constexpr int kFadeDelayMs = 300;
    static constexpr double kEndClearanceSquared = 400.0;
    static constexpr float kFadeStep = 0.1f;
    static constexpr float kFadedOpacity = 0.2f;
    static constexpr float kRestingOpacity = 0.8f;

    PatchCable(const std::string& name, int x1, int y1, int x2, int y2, const CablePhysics& physics);
    PatchCable(const PatchCable&) = delete;
    PatchCable& operator=(const PatchCable&) = delete;

    /// Lays the rope straight between the two points, at rest.
    void Reset(int x1, int y1, int x2, int y2);
    /// Advances the simulation to nowMs.
    void Step(std::int64_t nowMs);
    /// Redraws when the rope moved enough since the last drawing.
    void UpdateIfMoved();

    void SetMouseDown(bool down) { mMouseDown = down; }
    /// The drawn component; its parent shows it, the cable owns it.
    CableStyle& GetStyle() { return *mStyle; }
    const std::vector<RopePoint>& GetPoints() const { return mPoints; }
    std::vector<RopePoint>& GetPoints() { return mPoints; }
    const CablePhysics& GetPhysics() const { return *mPhysics; }

private:
    void Fade(std::int64_t nowMs);
    std::vector<juce::Point<int>> RoundedPoints() const;

    std::unique_ptr<CableStyle> mStyle;
    std::int64_t mLastStepMs = 0;
    std::int64_t mLastFarMs = 0;
    std::vector<RopePoint> mPoints;
    const CablePhysics* mPhysics;
    bool mMouseDown = false;
};

} // namespace Quenmar::JuceQuenmarLib
