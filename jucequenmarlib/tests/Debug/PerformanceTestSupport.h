#pragma once

// Helpers of the performance manager's tests: records with recognisable
// figures, a hold on the polling thread so a test drains by hand, and a wait
// for what the polling thread does on its own.

#include "debug/PerformanceManagerImpl.h"
#include "debug/PerformanceManagersThread.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace Quenmar::Testing
{

using JuceQuenmarLib::Performance::AudioFrame;
using JuceQuenmarLib::Performance::PerformanceManagerImpl;
using JuceQuenmarLib::Performance::PerformanceManagersThread;
using JuceQuenmarLib::Performance::RenderFrame;

constexpr float kRate = 48000.0f;
constexpr std::uint16_t kBlock = 512;

/// An audio frame whose every time is derived from n, so order and loss show.
inline AudioFrame MakeAudioFrame(float n, std::uint16_t samples = kBlock, float rate = kRate)
{
    AudioFrame frame;
    frame.mProcessMilliseconds = n;
    for (std::size_t slot = 0; slot < AudioFrame::kSlotCount; ++slot)
        frame.mSlotTimes[slot] = n + 0.25f * static_cast<float>(slot + 1);
    frame.mNumSamples = samples;
    frame.mNumInputs = 2;
    frame.mSampleRate = rate;
    return frame;
}

/// A render frame with field k at n + k (the GPU time given apart).
inline RenderFrame MakeRenderFrame(float n, float gpu)
{
    RenderFrame frame;
    for (std::size_t field = 0; field < RenderFrame::kFieldCount; ++field)
        frame.mTimes[field] = n + static_cast<float>(field);
    frame.mTimes[RenderFrame::kGpu] = gpu;
    return frame;
}

/// While it lives the polling thread drains no manager, so the test may call
/// DrainQueues and UpdateStatistics itself as the one consumer. Create and
/// destroy managers only outside it.
class PollingPaused
{
public:
    PollingPaused() : mLock(PerformanceManagersThread::GetInstance().GetRegistryMutex()) {}

private:
    std::lock_guard<std::mutex> mLock;
};

/// Polls the condition every millisecond for up to five seconds.
inline bool WaitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace Quenmar::Testing
