#pragma once

#include <string>

#include <juce_events/juce_events.h>

#include "actions/TabbedGroupControlled.h"

namespace Quenmar::JuceQuenmarLib
{

/// A parameter-controlled tabbed group whose pages slide: the page that
/// leaves moves out while the new one moves in, eased, one step per timer
/// tick, with motion blur on pages that can blur. Only the first component
/// of each page moves. Message thread only.
class SlidingTabbedGroupControlled : public TabbedGroupControlled, private juce::Timer
{
public:
    static constexpr int kPeriodMs = 50;

    SlidingTabbedGroupControlled(const std::string& title,
                                 DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    ~SlidingTabbedGroupControlled() override;

    /// Also reads "circular-order", "horizontal-sliding", "time-ms" and "easing".
    void ReadAttributes(const Node& element, DeclarativeUI::SShared& registry) override;
    /// Ignores its arguments: slides towards the parameter's page.
    void SetActivePage(int index, bool byClick) override;
    void UpdateViewFromModel(int paramId) override;
    /// A page of more than one component raises CException.
    void onAllGUILoaded() override;

    /// One slide step: what the timer runs.
    void Tick();
    bool IsSliding() const { return isTimerRunning(); }
    int GetStepCount() const { return mStepCount; }
    int GetFromPage() const { return mFromPage; }
    int GetToPage() const { return mToPage; }
    bool IsBackwards() const { return mBackwards; }

private:
    void timerCallback() override { Tick(); }
    SmartComponent* FirstComponent(int page) const;
    /// Pages that are blurable components blur along the slide while they move.
    void SetMotionBlur(SmartComponent* component, float travel) const;
    static void EndMotionBlur(SmartComponent* component);

    int mTimeMs = 0;
    int mStepCount = 1;
    int mEasing = 0;
    int mFromPage = 0;
    int mToPage = 0;
    int mStep = 0;
    float mLastEased = 0.0f;
    bool mBackwards = true;
    bool mInitialised = false;
    bool mCircularOrder = false;
    bool mHorizontalSliding = false;
};

} // namespace Quenmar::JuceQuenmarLib
