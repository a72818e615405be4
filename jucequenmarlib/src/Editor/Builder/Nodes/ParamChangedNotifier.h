#pragma once

#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>

#include "DeclarativeCore/ISignalSlotHolder.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/Signals.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// An action that tells, through its signal "oneParamChanged" (no
/// arguments), that one of its parameters changed. A burst of changes closer
/// together than the interval gives one signal: the first change fires at
/// once and starts a quiet period, every change restarts it, and only a
/// change after the quiet period has ended fires again. Message thread only.
class ParamChangedNotifier : public ISmartComponentListener,
                             public ISignalSlotHolder,
                             public Signals,
                             public IViewControlled,
                             private juce::Timer
{
public:
    static constexpr const char* kSignalName = "oneParamChanged";
    static constexpr int kDefaultIntervalMs = 1500;

    ParamChangedNotifier(const std::string& title, IParameterControllerGenerator* generator,
                         const std::vector<int>& paramIds, int intervalMs);
    ~ParamChangedNotifier() override;

    Signals* GetSignalsPart() override { return this; }
    Slots* GetSlotsPart() override { return nullptr; }

    void UpdateViewFromModel(int paramId) override;
    int GetIntervalMs() const { return mIntervalMs; }
    bool IsQuiet() const { return isTimerRunning(); }

private:
    void timerCallback() override { stopTimer(); }

    int mIntervalMs;
    boost::signals2::signal<void()> mOneParamChanged;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
