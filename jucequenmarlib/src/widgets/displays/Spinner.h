#pragma once

#include <memory>
#include <string>

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A busy indicator: its text (normally an icon glyph) turns round, one turn
/// per period, while it is spinning and showing. The angle lives in the text
/// drawable, so a restart goes on from where it stood. Message thread only.
class Spinner : public DeclarativeUI::SmartComponent, private juce::Timer
{
public:
    static constexpr int kTickMs = 20;

    /// periodSeconds: the time of one full turn.
    Spinner(const std::string& name, float periodSeconds);
    ~Spinner() override;

    /// The creator of "spinner".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// Radians per tick for a period in seconds.
    static float StepForPeriod(float periodSeconds);

    /// Slot "SetSpinning": off stops and resets the angle; on starts when shown.
    void SetSpinning(bool on);
    bool IsSpinning() const { return mSpinning; }
    bool IsTurning() const { return isTimerRunning(); }
    float GetStep() const { return mStep; }
    /// The time of one full turn it was made with.
    float GetPeriodSeconds() const { return mPeriodSeconds; }
    /// One tick of the turn, as the timer runs it.
    void Advance();

    bool CreateSlot(const std::string& name) override;
    void visibilityChanged() override;

private:
    void timerCallback() override { Advance(); }

    bool mSpinning = true;
    float mPeriodSeconds;
    float mStep;
};

} // namespace Quenmar::JuceQuenmarLib
