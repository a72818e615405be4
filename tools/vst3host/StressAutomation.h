#pragma once

#include "StressContext.h"

#include <atomic>
#include <cstdint>
#include <random>

namespace Quenmar::Vst3Host
{

/// The automation thread of a stress seed: sets random automatable
/// parameters to random normalised values (the ends 0 and 1 often), in bursts
/// and at random pauses, as a host plays automation lanes and a user turns
/// controls. JUCE's host passes the values to the audio thread lock-free.
class StressAutomation
{
public:
    explicit StressAutomation(StressContext& context);

    /// Automates until the context asks to stop.
    void Run();

    const char* GetActivity() const { return mActivity.load(); }
    /// Read after the thread ended.
    std::uint64_t GetChanges() const { return mChanges; }

private:
    float RandomValue();
    void Pause();

    StressContext& mContext;
    std::mt19937 mRandom;
    std::atomic<const char*> mActivity{"starting"};
    std::uint64_t mChanges = 0;
};

} // namespace Quenmar::Vst3Host
