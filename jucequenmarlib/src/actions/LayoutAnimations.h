#pragma once

#include "actions/SteadyClock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <juce_events/juce_events.h>

#include "actions/Layout.h"

namespace Quenmar::JuceQuenmarLib
{

/// One moving item of a layout: pixels in the layout component.
struct LayoutAnimation
{
    int fromX = 0;
    int fromY = 0;
    int toX = 0;
    int toY = 0;
    /// -1 once finished.
    int stepCount = 0;
    int itemIndex = -1;
    /// Steady-clock nanoseconds, 0 until the first tick.
    std::int64_t lastTime = 0;
    double elapsedMs = 0.0;
};

/// The position-animation engine of the animated layouts: running moves
/// stepped from elapsed clock time, linear in time; a shrinking of the layout
/// component waits for a move to finish, and hides the layout's veto refused
/// are applied when a run ends. Message thread only.
class LayoutAnimations : public Layout, protected juce::Timer
{
public:
    /// Steady-clock nanoseconds.
    using Clock = NanosClock;
    static constexpr int kDefaultTimeMs = 500;
    static constexpr int kDefaultStepCount = 10;
    /// The timer's shortest period.
    static constexpr int kShortestPeriodMs = 1;

    LayoutAnimations(const std::string& title, const LayoutAttributes& attributes);
    ~LayoutAnimations() override;

    bool canSmartComponentChangeVisibility(SmartComponent* component, bool visible) override;
    /// A smaller size waits for a move to finish; a larger one applies at once.
    void SetLayoutSize(int width, int height) override;

    /// One timer tick: what the timer runs.
    void Tick();
    void SetClock(Clock clock) { mClock = std::move(clock); }
    const std::vector<LayoutAnimation>& GetAnimations() const { return mAnimations; }
    bool IsRunning() const { return isTimerRunning(); }
    int GetTimeMs() const { return mTimeMs; }
    int GetStepCount() const { return mStepCount; }

protected:
    /// Sets timeMs and stepCount from a child naming an item ("title",
    /// "time-ms", "nb-step"); false when the child lacks one of them.
    bool ReadItemTiming(const Node& child, std::string& title);
    void StartAnimation(const LayoutAnimation& animation);
    void StepAnimation(LayoutAnimation& animation, std::int64_t now);
    void ApplyRequestedVisibility();
    /// Packs the items at their current cross positions through place; main:
    /// the layout's new main size.
    void PackItems(int main, const std::function<void(SmartComponent*, int, int, int, int)>& place,
                   const char* where);

    int mPendingWidth = -1;
    int mPendingHeight = -1;
    int mTimeMs = kDefaultTimeMs;
    int mStepCount = kDefaultStepCount;
    std::vector<LayoutAnimation> mAnimations;

private:
    void timerCallback() override { Tick(); }
    static void Finish(LayoutAnimation& animation);

    Clock mClock;
};

/// A layout whose placements glide to their new positions (tag
/// "animated-layout"); the first item is always placed at once.
class AnimatedLayout : public LayoutAnimations
{
public:
    using LayoutAnimations::LayoutAnimations;

    /// The creator of "animated-layout". Faults raise CException.
    static std::unique_ptr<AnimatedLayout> Create(const Node& element, const std::string& title,
                                                  DeclarativeUI::SShared& registry);

    void ResizeLayout(SmartComponent* changed) override;
    void PlaceItem(SmartComponent* component, int x, int y, int width, int height) override;
};

} // namespace Quenmar::JuceQuenmarLib
