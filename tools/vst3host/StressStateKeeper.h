#pragma once

#include "StressContext.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <random>
#include <vector>

namespace Quenmar::Vst3Host
{

/// The state thread of a stress seed: at random intervals it saves the
/// plug-in's state or restores one saved before (the first is the fresh
/// plug-in's), as hosts save projects, undo and switch presets. The calls run
/// on the message thread, where the VST3 rules and JUCE's host want them,
/// while the audio thread goes on.
class StressStateKeeper
{
public:
    explicit StressStateKeeper(StressContext& context);

    /// Saves and loads until the context asks to stop.
    void Run();

    const char* GetActivity() const { return mActivity.load(); }
    /// Read after the thread ended.
    int GetSaves() const { return mSaves; }
    int GetLoads() const { return mLoads; }

private:
    void Save();
    void Load();
    /// Waits a random time, in short steps so that a stop is seen soon.
    void Wait();

    StressContext& mContext;
    std::mt19937 mRandom;
    std::vector<juce::MemoryBlock> mStates;
    std::atomic<const char*> mActivity{"starting"};
    int mSaves = 0;
    int mLoads = 0;
};

} // namespace Quenmar::Vst3Host
