#pragma once

#include <memory>
#include <optional>
#include <string>

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The level meter's model: it turns the bound parameter's normalized value
/// into a display position (optionally through the PPM law), lets the shown
/// value fall linearly over the release time and keeps a peak with hold,
/// release or infinite hold. It draws nothing; the views decide when a change
/// needs a repaint and how to draw. Message thread only.
class IVuMeter : public DeclarativeUI::SmartComponent,
                 public DeclarativeUI::SmartViewOwner,
                 public DeclarativeUI::IViewControlled,
                 public juce::Timer
{
public:
    using Node = rapidxml::xml_node<>;

    /// One step of the meter's timer.
    static constexpr int kTickMs = 40;
    /// Milliseconds to ticks: truncated ms × 0.025.
    static constexpr double kTicksPerMs = 0.025;
    static constexpr int kDefaultReleaseMs = 400;
    static constexpr int kDefaultPeakHoldMs = 400;
    /// Changes smaller than this are no change.
    static constexpr float kEpsilon = 1e-5f;

    enum Mapping : int
    {
        kPpm = 0,
        kParam = 1,
    };

    IVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    ~IVuMeter() override;

    /// The PPM law: a linear amplitude to a display position, linear in
    /// decibels by pieces (0 dB gives 1, -20 dB 0.5, -70 dB and below 0).
    static float PpmLaw(float amplitude);
    /// Truncated ms × 0.025.
    static int MsToTicks(double ms);
    /// One linear fall towards target by 1/ticks, capped at 1 while above
    /// target; the target itself once reached (or with no ticks).
    static float FallTowards(float value, float target, int ticks);

    virtual void SetViewAttributes(const Node& node, DeclarativeUI::SShared& shared);
    /// Whether a change of the shown value (or of the peak) needs a repaint.
    virtual bool NeedsRepaint(float oldValue, float newValue, bool isPeak) const = 0;
    virtual void OnValueChanged() {}
    virtual void OnPeakChanged() {}

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;

    int GetMapping() const { return mMapping; }
    bool IsVertical() const { return mVertical; }
    bool IsInverted() const { return mInvert; }
    int GetReleaseTicks() const { return mReleaseTicks; }
    int GetPeakHoldTicks() const { return mPeakHoldTicks; }
    int GetPeakReleaseTicks() const { return mPeakReleaseTicks; }
    int GetPeakCursorSize() const { return mPeakCursorSize; }
    bool IsShowingPeak() const { return mShowPeak; }
    bool IsInfinitePeak() const { return mInfinitePeak; }
    float GetTargetValue() const { return mTargetValue; }
    float GetDisplayedValue() const { return mDisplayedValue; }
    float GetPeakValue() const { return mPeakValue; }
    float GetPeakCursorFraction() const { return mPeakCursorFraction; }
    const std::optional<juce::Colour>& GetPeakColour() const { return mPeakColour; }

protected:
    void SetShowPeak(bool show) { mShowPeak = show; }

private:
    void Update();
    void UpdatePeak();

    int mParamId;
    int mMapping = kPpm;
    bool mVertical = true;
    int mReleaseTicks = 0;
    int mPeakHoldTicks = 0;
    int mPeakReleaseTicks = 0;
    int mPeakCursorSize = 0;
    bool mInvert = false;
    float mTargetValue = 0.0f;
    float mDisplayedValue = 0.0f;
    float mPeakValue = 0.0f;
    int mHoldCountdown = 0;
    bool mShowPeak = false;
    float mPeakCursorFraction = 0.1f;
    bool mInfinitePeak = false;
    std::optional<juce::Colour> mPeakColour;
};

} // namespace Quenmar::JuceQuenmarLib
