#pragma once

#include "actions/SteadyClock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/Layout/Easing.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/// One step of a component: from one rectangle to another, fractions of the
/// root's size, over a time with an easing curve.
struct AnimationStep
{
    juce::Rectangle<double> initial;
    juce::Rectangle<double> final;
    double timeMs = 0.0;
    EasingType easing = Easing::kLinear;
    bool drawAsImage = true;
    bool toFront = false;
    bool noStart = false;
};

/// Moves and resizes components through sequences of steps, forwards or
/// backwards, shown through a transform (their bounds stay); started by
/// slots or a "Position" parameter, made immediate by a "Disable" one.
/// Message thread only.
class MultipleStepComponentAnimator : public DeclarativeUI::ISmartComponentListener,
                                      public DeclarativeUI::Slots,
                                      public DeclarativeUI::Signals,
                                      public DeclarativeUI::IViewControlled,
                                      private juce::Timer
{
public:
    using SmartComponent = DeclarativeUI::SmartComponent;
    /// Steady-clock nanoseconds.
    using Clock = NanosClock;
    static constexpr int kPeriodMs = 40;
    static constexpr const char* kIsRunningSignal = "mscompanim_isrunning";
    static constexpr const char* kEndedSignal = "mscompanim_ended";
    static constexpr const char* kDirectionSignal = "mscompanim_direction";

    struct Settings
    {
        SmartComponent* root = nullptr;
        int disableParamId = -1;
        int positionParamId = -1;
        bool isOneWay = false;
    };

    MultipleStepComponentAnimator(const std::string& title,
                                  DeclarativeUI::IParameterControllerGenerator* generator,
                                  const std::vector<int>& ids, const Settings& settings);
    ~MultipleStepComponentAnimator() override;

    /// The creator of "ms-component-animator". Faults raise CException.
    static std::unique_ptr<MultipleStepComponentAnimator>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);

    void AddSteps(SmartComponent* component, std::vector<AnimationStep> steps, int initialStep);
    void Animate(int direction);
    void Interrupt();
    /// While set, an animation jumps to its end state at once (a guided tour
    /// runs); the "Disable" parameter does the same on its own.
    void SetNoAnimation(bool on) { mNoAnimation = on; }
    bool GetNoAnimation() const { return mNoAnimation; }
    /// One tick: what the timer runs.
    void Tick();
    void SetClock(Clock clock) { mClock = std::move(clock); }
    bool IsRunning() const { return isTimerRunning(); }
    bool HasRunningComponents() const { return !mRunning.empty(); }
    int GetCurrentStep(SmartComponent* component) const;

    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentResized(SmartComponent* component) override;
    void onAllGUILoaded() override;

private:
    struct RunningStep
    {
        int stepIndex = -1;
        int direction = 1;
        juce::Rectangle<double> start;
        juce::Rectangle<double> end;
        double timeMs = 0.0;
        EasingType easing = Easing::kLinear;
        std::int64_t lastTime = 0;
        double elapsedMs = 0.0;
        bool active = false;
    };

    void timerCallback() override { Tick(); }
    void AnimateComponent(SmartComponent* component, int direction);
    void StartStep(SmartComponent* component, int direction, int index);
    void StepComponent(SmartComponent* component, RunningStep& state, std::int64_t now);
    void ApplyStep(SmartComponent* component, int index, bool useFinal);
    void ShowAt(SmartComponent* component, const juce::Rectangle<double>& bounds) const;
    juce::Rectangle<double> Scaled(const juce::Rectangle<double>& fractions) const;
    void EndRun();

    Settings mSettings;
    bool mImmediate = false;
    bool mNoAnimation = false;
    bool mLoaded = false;
    int mDirection = 0;
    std::map<SmartComponent*, std::vector<AnimationStep>> mSteps;
    std::map<SmartComponent*, int> mInitialSteps;
    std::map<SmartComponent*, int> mCurrentStep;
    std::map<SmartComponent*, RunningStep> mRunning;
    Clock mClock;
    boost::signals2::signal<void(int)> mIsRunning;
    boost::signals2::signal<void()> mEnded;
    boost::signals2::signal<void(int)> mDirectionChanged;
};

} // namespace Quenmar::JuceQuenmarLib
