#pragma once

#include "StressEventLog.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace Quenmar::Vst3Host
{

/// What the threads of one stress seed share: the plug-in, the parameters
/// they may automate, the stop request, the first fault and the recent
/// events of each thread. Made on the message thread before the threads
/// start; after that every member is either constant or thread-safe.
class StressContext
{
public:
    StressContext(juce::AudioPluginInstance& plugin, unsigned seed);

    juce::AudioPluginInstance& GetPlugin() const { return mPlugin; }
    unsigned GetSeed() const { return mSeed; }
    /// The random sequence of one of the seed's threads (each has its own stream number).
    std::mt19937 MakeRandom(unsigned stream) const;
    /// The audio buffer's channels: the plug-in's inputs and outputs share it.
    int GetChannels() const { return mChannels; }

    /// The host-visible parameters that hosts automate, and their names.
    const std::vector<juce::AudioProcessorParameter*>& GetTargets() const { return mTargets; }
    const std::string& GetTargetName(int index) const;

    bool ShouldStop() const { return mStop.load(std::memory_order_acquire); }
    void RequestStop() { mStop.store(true, std::memory_order_release); }

    /// The audio block being rendered, for the other threads' event times.
    std::uint64_t GetBlock() const { return mBlock.load(std::memory_order_relaxed); }
    void SetBlock(std::uint64_t block) { mBlock.store(block, std::memory_order_relaxed); }

    /// Keeps the first fault's report and stops every thread.
    void Fail(const std::string& report);
    bool HasFailed() const;
    std::string GetFailure() const;

    StressEventLog& GetParameterLog() { return mParameterLog; }
    StressEventLog& GetMidiLog() { return mMidiLog; }
    StressEventLog& GetControlLog() { return mControlLog; }

    /// The recent events of every thread, one per line, oldest first.
    std::string DescribeRecentEvents() const;

private:
    std::string Describe(const StressEvent& event) const;

    juce::AudioPluginInstance& mPlugin;
    const unsigned mSeed;
    int mChannels = 0;
    std::vector<juce::AudioProcessorParameter*> mTargets;
    std::vector<std::string> mTargetNames;

    std::atomic<bool> mStop{false};
    std::atomic<std::uint64_t> mBlock{0};

    mutable std::mutex mFailureMutex;
    std::string mFailure;

    StressEventLog mParameterLog; ///< automation and MIDI controllers
    StressEventLog mMidiLog;      ///< notes
    StressEventLog mControlLog;   ///< state and sample-rate changes
};

} // namespace Quenmar::Vst3Host
