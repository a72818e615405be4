#include "StressStateKeeper.h"

#include "MessageThreadCall.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace Quenmar::Vst3Host
{

namespace
{

constexpr unsigned kStateStream = 3;
constexpr int kMinWaitMilliseconds = 1;
constexpr int kMaxWaitMilliseconds = 60;
constexpr int kWaitStepMilliseconds = 5;
/// States kept to restore; a new one replaces a random one (never the first).
constexpr std::size_t kKeptStates = 4;

} // namespace

StressStateKeeper::StressStateKeeper(StressContext& context)
    : mContext(context), mRandom(context.MakeRandom(kStateStream))
{
}

void StressStateKeeper::Run()
{
    Save();
    std::bernoulli_distribution save(0.5);
    while (!mContext.ShouldStop())
    {
        Wait();
        if (mContext.ShouldStop())
            break;
        if (save(mRandom))
            Save();
        else
            Load();
    }
    mActivity = "done";
}

void StressStateKeeper::Save()
{
    juce::MemoryBlock state;
    juce::AudioPluginInstance& plugin = mContext.GetPlugin();
    mActivity = "getStateInformation (on the message thread)";
    CallOnMessageThread([&plugin, &state] { plugin.getStateInformation(state); });
    mContext.GetControlLog().Add(
        {StressEvent::Kind::StateSave, mContext.GetBlock(), 0, static_cast<double>(state.getSize()), 1});
    ++mSaves;

    if (mStates.size() < kKeptStates)
        mStates.push_back(std::move(state));
    else
    {
        std::uniform_int_distribution<std::size_t> pick(1, kKeptStates - 1);
        mStates[pick(mRandom)] = std::move(state);
    }
}

void StressStateKeeper::Load()
{
    std::uniform_int_distribution<std::size_t> pick(0, mStates.size() - 1);
    const juce::MemoryBlock& state = mStates[pick(mRandom)];
    mContext.GetControlLog().Add(
        {StressEvent::Kind::StateLoad, mContext.GetBlock(), 0, static_cast<double>(state.getSize()), 1});
    juce::AudioPluginInstance& plugin = mContext.GetPlugin();
    mActivity = "setStateInformation (on the message thread)";
    CallOnMessageThread([&plugin, &state]
                        { plugin.setStateInformation(state.getData(), static_cast<int>(state.getSize())); });
    ++mLoads;
}

void StressStateKeeper::Wait()
{
    mActivity = "waiting";
    std::uniform_int_distribution<int> wait(kMinWaitMilliseconds, kMaxWaitMilliseconds);
    for (int left = wait(mRandom); left > 0 && !mContext.ShouldStop(); left -= kWaitStepMilliseconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, kWaitStepMilliseconds)));
}

} // namespace Quenmar::Vst3Host
