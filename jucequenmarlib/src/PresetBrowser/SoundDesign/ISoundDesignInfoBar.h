#pragma once

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

/// The part of the window's information bar that the controller drives when a
/// task starts or reports: the bar shows its cancel button beside the status
/// and restarts its fade timer with the given period. Message thread only.
class ISoundDesignInfoBar
{
public:
    virtual ~ISoundDesignInfoBar() = default;
    virtual void ShowWithCancel(int timerPeriodMs) = 0;
};

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
