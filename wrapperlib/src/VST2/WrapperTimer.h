#pragma once

#include <functional>
#include <memory>

namespace Quenmar::Vst2
{

/// A periodic tick on the library's JUCE message thread (a Linux host runs no
/// message loop of its own for the plug-in). Start and Stop from any thread
/// but the audio thread; after Stop returns the callback no longer runs.
class WrapperTimer
{
public:
    WrapperTimer(int periodMs, std::function<void()> callback);
    ~WrapperTimer();
    WrapperTimer(const WrapperTimer&) = delete;
    WrapperTimer& operator=(const WrapperTimer&) = delete;

    void Stop();
    bool IsRunning() const;

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace Quenmar::Vst2
