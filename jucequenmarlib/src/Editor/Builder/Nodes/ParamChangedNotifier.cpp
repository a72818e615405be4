#include "Editor/Builder/Nodes/ParamChangedNotifier.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

ParamChangedNotifier::ParamChangedNotifier(const std::string& title, IParameterControllerGenerator* generator,
                                           const std::vector<int>& paramIds, int intervalMs)
    : ISmartComponentListener(title), IViewControlled(generator, paramIds, nullptr), mIntervalMs(intervalMs)
{
    RegisterSignal<>(kSignalName, &mOneParamChanged);
}

ParamChangedNotifier::~ParamChangedNotifier()
{
    stopTimer();
    UnregisterSignal<>(kSignalName, &mOneParamChanged);
}

void ParamChangedNotifier::UpdateViewFromModel(int /*paramId*/)
{
    const bool quiet = isTimerRunning();
    startTimer(mIntervalMs);
    if (!quiet)
        mOneParamChanged();
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
