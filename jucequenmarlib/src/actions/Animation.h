#pragma once

#include "actions/SteadyClock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/// How one image-strip run plays.
struct AnimationSettings
{
    std::string type;
    int timeMs = 0;
    int nbSteps = 0;
    int easing = 0;
    std::string imgPath;
    std::string imgExt = ".png";
    bool reverse = false;
    bool resetStepAtEnd = true;
    bool preloadImages = true;
    bool drawAsImage = false;
    float alphaBegin = -1.0f;
    float alphaEnd = -1.0f;
    bool trigOnSignal = false;
    bool trigEvenOnFirstTime = false;
    bool loop = false;
    bool realTime = false;
};

/// Animates a component when it is shown or hidden, or when a button turns
/// on or off: steps through an image strip and fades its alpha, and only
/// then lets it disappear. It refuses the visibility change it animates and
/// sets the visibility itself. Message thread only.
class Animation : public DeclarativeUI::ISmartComponentListener,
                  public DeclarativeUI::Slots,
                  public DeclarativeUI::Signals,
                  private juce::Timer
{
public:
    static constexpr const char* kStartedSignal = "AnimationStarted";
    static constexpr const char* kEndedSignal = "AnimationEnded";
    static constexpr const char* kLastStepSignal = "AnimationLastStep";
    /// The interval and the alpha position divide by one step less.
    static constexpr int kMinSteps = 2;
    /// Steady-clock nanoseconds.
    using Clock = NanosClock;

    /// Refuses fewer than kMinSteps frames, a duration below 1 ms, an unknown
    /// type and an "on"/"off" type on anything but a button, and a strip it
    /// cannot load (CException).
    Animation(const std::string& title, DeclarativeUI::SmartComponent& component,
              const AnimationSettings& settings, Clock clock = {});
    ~Animation() override;

    /// The creator of "animation": component is the one its "component"
    /// attribute names. Faults raise CException.
    static std::unique_ptr<Animation> Create(const rapidxml::xml_node<>& element, const std::string& title,
                                             DeclarativeUI::SmartComponent& component,
                                             DeclarativeUI::SShared& registry);

    /// One frame: what the timer runs.
    void Tick();
    void TrigAnimation();
    void SetImgPath(const std::string& path);
    void SetRelativeSpeed(double speed);
    void SetReversed(int reversed);

    bool IsRunning() const { return isTimerRunning(); }
    int GetTimerIntervalMs() const { return getTimerInterval(); }
    int GetStep() const { return mStep; }
    const AnimationSettings& GetSettings() const { return mSettings; }
    DeclarativeUI::SmartComponent* GetComponent() const { return mComponent; }

    bool canSmartComponentChangeVisibility(DeclarativeUI::SmartComponent* component, bool visible) override;
    void onSmartComponentStateChanged(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

private:
    void timerCallback() override { Tick(); }
    bool BeginRun(bool visible);
    void EndRun();
    bool LoadStrip();
    void ShowFrame();
    int StepIntervalMs() const;
    std::int64_t ElapsedMs() const;

    bool mEnabled = true;
    DeclarativeUI::SmartComponent* mComponent = nullptr;
    AnimationSettings mSettings;
    Clock mClock;
    std::int64_t mReferenceTime = 0;
    float mRelativeSpeed = 1.0f;
    bool mSpeedChanged = false;
    bool mFirstChangeSeen = false;
    int mStep = 0;
    /// The component's visibility at creation until a change says otherwise,
    /// so a run that ends before any change leaves it as it was.
    bool mTargetVisibility = true;
    bool mCancelled = false;
    bool mPendingVisibility = false;
    boost::signals2::signal<void()> mStarted;
    boost::signals2::signal<void()> mEnded;
    boost::signals2::signal<void()> mLastStep;
};

} // namespace Quenmar::JuceQuenmarLib
