#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

class Slider;

namespace DeclarativeUI
{
class SShared;
}

/// A look-alike of a real slider that draws the slider's image at a position
/// of its own, so a sweep can be shown without touching the parameter.
class FakeSlider : public DeclarativeUI::SmartComponent
{
public:
    explicit FakeSlider(Slider& real);
    ~FakeSlider() override;

    void PaintBackground(juce::Graphics& g) override;

    float mTargetPosition = 0.0f;
    float mStartPosition = 1.0f;
    float mCurrentPosition = 1.0f;
    /// Null once the real slider is gone.
    Slider* mReal = nullptr;
};

/// A look-alike of any component: draws the real one's background.
class FakeComponent : public DeclarativeUI::SmartComponent
{
public:
    explicit FakeComponent(DeclarativeUI::SmartComponent& real);
    ~FakeComponent() override;

    void PaintBackground(juce::Graphics& g) override;

    /// Null once the real component is gone.
    DeclarativeUI::SmartComponent* mReal = nullptr;
};

/// Plays a knob sweep over look-alikes of real sliders and a fade over
/// look-alikes of real components, all children of an overlay that is shown
/// for the run only. The real widgets and their parameters stay untouched.
/// Message thread only.
class KnobMover : public DeclarativeUI::ISmartComponentListener,
                  public DeclarativeUI::Slots,
                  public DeclarativeUI::Signals,
                  private juce::Timer
{
public:
    static constexpr const char* kStartSlot = "StartAnimation";
    static constexpr const char* kStopSlot = "StopAnimation";
    static constexpr const char* kEndedSignal = "AnimationEnded";
    static constexpr const char* kLastStepSignal = "AnimationLastStep";
    /// Fewer ticks leave no second-to-last tick to announce, and none
    /// divides the run's duration by zero.
    static constexpr int kMinSteps = 2;

    enum class Type
    {
        Show,
        Hide
    };

    /// Refuses a step count below kMinSteps or a negative duration (CException).
    KnobMover(const std::string& title, DeclarativeUI::SmartComponent& target, int timeMs, int nbSteps,
              Type type);
    ~KnobMover() override;

    /// The creator of "knob-mover": target is the component its "component"
    /// attribute names. Faults raise CException.
    static std::unique_ptr<KnobMover> Create(const rapidxml::xml_node<>& element, const std::string& title,
                                             DeclarativeUI::SmartComponent& target,
                                             DeclarativeUI::SShared& registry);

    /// A look-alike of the real widget, placed over the target by PlaceFakes.
    void AddSlider(Slider& real);
    void AddComponent(DeclarativeUI::SmartComponent& real);
    /// Puts every look-alike, hidden, over its real widget in the target:
    /// the sliders' first, then the components' on top of them.
    void PlaceFakes();
    void StartAnimation();
    void StopAnimation() { stopTimer(); }
    /// One step of the run: what the timer runs.
    void Tick();

    bool IsRunning() const { return isTimerRunning(); }
    /// The running timer's period (JUCE runs any shorter one at 1 ms); 0 when idle.
    int GetTimerPeriodMs() const { return getTimerInterval(); }
    int GetStep() const { return mStep; }
    DeclarativeUI::SmartComponent* GetTarget() const { return mTarget; }
    const std::vector<std::unique_ptr<FakeSlider>>& GetFakeSliders() const { return mFakeSliders; }
    const std::vector<std::unique_ptr<FakeComponent>>& GetFakeComponents() const { return mFakeComponents; }

    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

private:
    void timerCallback() override { Tick(); }
    void Adopt(DeclarativeUI::SmartComponent& fake, const DeclarativeUI::SmartComponent* real);
    static void FollowBounds(DeclarativeUI::SmartComponent& fake, const DeclarativeUI::SmartComponent* real);

    DeclarativeUI::SmartComponent* mTarget = nullptr;
    int mTimeMs = 0;
    int mNbSteps = 0;
    Type mType = Type::Show;
    std::vector<std::unique_ptr<FakeSlider>> mFakeSliders;
    std::vector<std::unique_ptr<FakeComponent>> mFakeComponents;
    int mStep = 0;
    boost::signals2::signal<void()> mEnded;
    boost::signals2::signal<void()> mLastStep;
};

} // namespace Quenmar::JuceQuenmarLib
