#pragma once

// An engine host double: records what the front end asks of it and renders a
// recognisable signal, so the front end's processing can be tested without
// engines.

#include "wrapperlib/src/VST3/IEngineHost.h"
#include "wrapperlib/src/actions/EngineCache.h"

#include "pluginterfaces/vst/ivstevents.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Quenmar::WrapperLib::Testing
{

class FakeEngineHost : public IEngineHost
{
public:
    static constexpr uint32_t kMaxSlots = 3;

    struct Block
    {
        int32_t frames = 0;
        std::vector<int32_t> eventOffsets;
        std::vector<std::pair<uint32_t, int32_t>> parameterPoints; // (id, offset)
    };

    explicit FakeEngineHost(uint32_t slots = 1) : mSlotCount(slots)
    {
        for (uint32_t i = 0; i < kMaxSlots; ++i)
            mActive[i] = "engine" + std::to_string(i);
    }

    // Settings of the double.
    static constexpr uint32_t kMaxStreams = 4;
    EngineInfo mInfo;
    bool mInitResult = true;
    bool mFactoriesResult = true;
    bool mProcessResult = true;
    bool mPushResult = true;
    /// The value written into every output sample.
    float mOutputValue = 0.25f;
    int32_t mTransitionKind = 0;
    bool mWaitForAsyncLoad = false;
    bool mThrowInProcess = false;
    bool mThrowInInit = false;
    /// Off: Process records nothing (and allocates nothing).
    bool mRecord = true;
    /// The first sample of input channel 0 the engine saw in its last block.
    float mFirstInputSample = 0.0f;
    /// The parallel-mixing flag of the last block's mix context (-1: no block yet).
    int mParallel = -1;
    /// The feedback streams the front end set up per slot, and what their addresses point at.
    std::array<uint32_t, kMaxSlots> mStreamCounts{};
    std::array<std::array<char, kMaxStreams>, kMaxSlots> mStreamTokens{};

    // What was asked.
    std::vector<Block> mBlocks;
    std::vector<std::pair<uint32_t, float>> mPushed;
    std::vector<uint32_t> mForwardedSlots;
    std::vector<std::string> mCalls;
    /// LockSlot's calls, "lock N" and "unlock N" (message thread).
    std::vector<std::string> mLockCalls;
    float mSampleRate = 0.0f;
    bool mActiveState = false;
    std::array<std::string, kMaxSlots> mActive;
    std::array<std::string, kMaxSlots> mIncoming;
    std::array<std::string, kMaxSlots> mRetiring;
    std::array<std::atomic<int32_t>, kMaxSlots> mLocks{};
    std::array<std::atomic<int32_t>, kMaxSlots> mRetiringLocks{};
    std::array<std::atomic<bool>, kMaxSlots> mWaiting{};
    std::vector<std::string> mReleased;

    bool Init(IEngineHostOwner&, JuceQuenmarLib::Performance::IPerformanceManager*) override
    {
        mCalls.push_back("Init");
        if (mThrowInInit)
            throw std::runtime_error("engine host failure");
        return mInitResult;
    }
    bool LoadPlugInsFactories() override
    {
        mCalls.push_back("LoadPlugInsFactories");
        return mFactoriesResult;
    }
    void SetUp(IEngineHostOwner&) override { mCalls.push_back("SetUp"); }
    void SetCpuParamId(ParamId) override {}
    void SetEngineMidiOutputToHost(bool) override {}
    void SetLiveHost(bool) override {}

    uint32_t GetSlotCount() const override { return mSlotCount; }
    bool HasHandler(uint32_t slot) const override { return slot < mSlotCount; }
    bool IsHandlerReady(uint32_t slot) const override { return slot < mSlotCount; }
    EngineInfo GetEngineInfo(uint32_t) const override { return mInfo; }
    int32_t GetLatencySamples(uint32_t) override { return mInfo.mLatency; }
    void LockSlot(uint32_t slot, bool lock) override
    {
        mLockCalls.push_back((lock ? "lock " : "unlock ") + std::to_string(slot));
        if (!lock)
        {
            mLocks[slot].store(0);
            return;
        }
        mWaiting[slot].store(true);
        int32_t expected = 0;
        while (!mLocks[slot].compare_exchange_strong(expected, 2))
        {
            expected = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        mWaiting[slot].store(false);
    }
    bool TryLockSlotForAudio(uint32_t slot) override
    {
        int32_t expected = 0;
        return !mWaiting[slot].load() && mLocks[slot].compare_exchange_strong(expected, 1);
    }
    void UnlockSlotForAudio(uint32_t slot) override { mLocks[slot].store(0); }
    void ApplyEngineCache(const EngineCache& cache) override;
    int32_t GetTransitionKind() const override { return mTransitionKind; }
    bool GetWaitForAsyncLoad() const override { return mWaitForAsyncLoad; }
    void SetPresetTransition(int32_t kind, bool waitForAsyncLoad) override
    {
        mTransitionKind = kind;
        mWaitForAsyncLoad = waitForAsyncLoad;
    }

    void SetSampleRate(float rate, std::optional<int32_t>) override { mSampleRate = rate; }
    void SetActive(bool active) override { mActiveState = active; }
    bool Process(Steinberg::Vst::ProcessData& data, MixContext& context) override
    {
        mParallel = context.mParallel;
        if (mThrowInProcess)
            throw std::runtime_error("engine failure");
        Block block;
        block.frames = data.numSamples;
        if (data.numInputs > 0 && data.inputs[0].numChannels > 0 &&
            data.inputs[0].channelBuffers32[0] != nullptr)
            mFirstInputSample = data.inputs[0].channelBuffers32[0][0];
        if (!mRecord)
        {
            for (Steinberg::int32 bus = 0; bus < data.numOutputs; ++bus)
                for (Steinberg::int32 c = 0; c < data.outputs[bus].numChannels; ++c)
                    for (Steinberg::int32 s = 0; s < data.numSamples; ++s)
                        data.outputs[bus].channelBuffers32[c][s] = mOutputValue;
            return mProcessResult;
        }
        if (data.inputEvents != nullptr)
        {
            for (Steinberg::int32 i = 0; i < data.inputEvents->getEventCount(); ++i)
            {
                Steinberg::Vst::Event e{};
                data.inputEvents->getEvent(i, e);
                block.eventOffsets.push_back(e.sampleOffset);
            }
        }
        if (data.inputParameterChanges != nullptr)
        {
            for (Steinberg::int32 i = 0; i < data.inputParameterChanges->getParameterCount(); ++i)
            {
                auto* queue = data.inputParameterChanges->getParameterData(i);
                for (Steinberg::int32 p = 0; p < queue->getPointCount(); ++p)
                {
                    Steinberg::int32 offset = 0;
                    Steinberg::Vst::ParamValue value = 0;
                    queue->getPoint(p, offset, value);
                    block.parameterPoints.emplace_back(queue->getParameterId(), offset);
                }
            }
        }
        mBlocks.push_back(std::move(block));
        for (Steinberg::int32 bus = 0; bus < data.numOutputs; ++bus)
            for (Steinberg::int32 c = 0; c < data.outputs[bus].numChannels; ++c)
                for (Steinberg::int32 s = 0; s < data.numSamples; ++s)
                    data.outputs[bus].channelBuffers32[c][s] = mOutputValue;
        return mProcessResult;
    }
    void ForwardParameterChanges(Steinberg::Vst::IParameterChanges&, uint32_t slot) override
    {
        if (mRecord)
            mForwardedSlots.push_back(slot);
        ++mForwardCount;
    }
    int mForwardCount = 0;

    bool PushParamDataToProcessor(ParamId id, const void* bytes, size_t length) override
    {
        float value = -1.0f;
        if (length == sizeof(float))
            std::memcpy(&value, bytes, sizeof value);
        mPushed.emplace_back(id, value);
        return mPushResult;
    }
    bool BindSlotParameters(uint32_t slot, bool) override
    {
        mCalls.push_back("Bind" + std::to_string(slot));
        return true;
    }
    void PrepareSlot(uint32_t) override {}
    void ClearSlotQueues(uint32_t, bool) override {}
    void SetFeedbackStreamCount(uint32_t slot, uint32_t count, float) override
    {
        if (slot < kMaxSlots)
            mStreamCounts[slot] = std::min<uint32_t>(count, kMaxStreams);
    }
    uint32_t GetFeedbackStreamCount(uint32_t slot) const override
    {
        return slot < kMaxSlots ? mStreamCounts[slot] : 0;
    }
    /// A distinct address per stream (nothing to read there: no display reads a double's stream).
    void* GetFeedbackStream(uint32_t slot, uint32_t index) override
    {
        return slot < kMaxSlots && index < mStreamCounts[slot] ? &mStreamTokens[slot][index] : nullptr;
    }
    void SetFeedbackStreamRate(float) override {}
    void DrainOutputs(const OutputCallback&, const bool*) override {}

    // ---- Positions -----------------------------------------------------------------
    void SwapActiveAndRetiring(uint32_t slot) override { std::swap(mActive[slot], mRetiring[slot]); }
    void SwapIncomingAndActive(uint32_t slot) override { std::swap(mIncoming[slot], mActive[slot]); }
    void RaiseProcessWaitingFlag(uint32_t slot) override { mWaiting[slot].store(true); }
    TryLockResult TryLockRetiring(uint32_t slot) override
    {
        int32_t expected = 0;
        return mRetiringLocks[slot].compare_exchange_strong(expected, 1) ? TryLockResult::Taken
                                                                         : TryLockResult::Busy;
    }
    void UnlockRetiring(uint32_t slot) override { mRetiringLocks[slot].store(0); }
    void LockRetiring(uint32_t slot) override
    {
        int32_t expected = 0;
        while (!mRetiringLocks[slot].compare_exchange_strong(expected, 2))
        {
            expected = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void ReleaseRetiredEngine(uint32_t slot) override
    {
        if (!mRetiring[slot].empty())
            mReleased.push_back(mRetiring[slot]);
        mRetiring[slot].clear();
    }
    void NotifySwitchEnded(uint32_t) override {}
    void GetHeldNotes(std::bitset<128>& notes, int32_t& count) override
    {
        notes.reset();
        notes.set(5);
        count = 1;
    }

private:
    uint32_t mSlotCount;
};

inline void FakeEngineHost::ApplyEngineCache(const EngineCache& cache)
{
    mCalls.push_back("ApplyEngineCache");
    mTransitionKind = cache.GetTransitionKind();
}

} // namespace Quenmar::WrapperLib::Testing
