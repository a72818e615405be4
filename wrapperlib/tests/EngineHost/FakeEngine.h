#pragma once

// A configurable stand-in for a sound-engine processor, for the engine host's
// tests: in-process (through FakeEngineFactory) and inside the small fake
// engine libraries. It reports any interface version up to 9 (the object is a
// level-9 processor, so every lower level's entries exist), copies its inputs
// to its outputs, writes a ramp into its feedback streams and records what it
// receives. Records allocate; the counting-allocator tests use the real engine.

#include "processor/ProcessorInterface.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quenmar::Testing
{

struct FakeEngineConfig
{
    int32_t mVersion = 9;
    int32_t mInputs = 1;
    int32_t mOutputs = 1;
    int32_t mFeedbackStreams = 0;
    int32_t mAuxInputs = 0;
    int32_t mBlockSize = 44;
    int32_t mParameterCount = 4;
    /// Parameter i is named mNamePrefix + i unless renamed below.
    std::string mNamePrefix = "Param";
    /// Index whose name repeats the previous one (-1: none).
    int32_t mDuplicateNameIndex = -1;
    /// Index whose engine id repeats the previous one (-1: none).
    int32_t mDuplicateIdIndex = -1;
    /// Name given to the last parameter (empty: keep the generated name).
    std::string mLastName;
    /// Output parameter changes reported after each block.
    int32_t mOutputChangesPerBlock = 0;
    /// Output MIDI events reported after each block.
    int32_t mOutputMidiPerBlock = 0;
    /// Output data blocks reported after each block.
    int32_t mOutputDataPerBlock = 0;
    bool mNoOutputMidiFlag = false;
    bool mInitializeFails = false;
    bool mThrowInProcess = false;
    /// Reported by IsLoadingInBackground until this many blocks ran.
    int32_t mAsyncLoadBlocks = 0;
    bool mRecord = true;
};

class FakeEngine : public Processor::IProcessor_V9
{
public:
    struct ParamSet
    {
        int32_t mId;
        float mValue;
        int32_t mBlock;
    };
    struct BlockRecord
    {
        uint32_t mFrames;
        std::vector<Processor::ParameterPacket> mPackets;
        std::vector<Processor::EngineMidiEvent> mMidi;
        float mTempo;
        float mSongPosition;
        uint32_t mJumpSample;
        uint32_t mDenormalBits;
    };

    explicit FakeEngine(const FakeEngineConfig& config)
        : IProcessor_V9(new Processor::Info_V6(config.mVersion)), mConfig(config)
    {
        Processor::Info_V5& info = *mInfoRecord;
        info.mAudioInputNumber = config.mInputs;
        info.mAudioOutputNumber = config.mOutputs;
        info.mAuxOutputNumber = config.mFeedbackStreams;
        info.mAuxInputNumber = config.mAuxInputs;
        info.mBlockSize = config.mBlockSize;
        info.mFlagV3 = config.mNoOutputMidiFlag;
        mValues.assign(static_cast<size_t>(config.mParameterCount), 0.25f);
        sLiveCount.fetch_add(1);
    }
    ~FakeEngine() override { sLiveCount.fetch_sub(1); }

    static inline std::atomic<int> sLiveCount{0};

    // ---- interface ----------------------------------------------------------
    bool Initialize(Processor::IProcessorHandler* handler) override
    {
        mHandler = handler;
        ++mInitializeCalls;
        mInfoRecord->mParameterNumber = GetParameterCount();
        return !mConfig.mInitializeFails;
    }
    bool TerminateProcessing() override
    {
        ++mTerminateCalls;
        return true;
    }
    int32_t GetParameterCount() override { return mConfig.mParameterCount; }
    bool GetParameterName(uint32_t index, char* name) override
    {
        if (index >= static_cast<uint32_t>(mConfig.mParameterCount))
            return false;
        std::string text = mConfig.mNamePrefix + std::to_string(index);
        if (static_cast<int32_t>(index) == mConfig.mDuplicateNameIndex && index > 0)
            text = mConfig.mNamePrefix + std::to_string(index - 1);
        if (index + 1 == static_cast<uint32_t>(mConfig.mParameterCount) && !mConfig.mLastName.empty())
            text = mConfig.mLastName;
        std::strncpy(name, text.c_str(), 255);
        return true;
    }
    bool GetParameterInfo(uint32_t index, uint32_t* id, char* name) override
    {
        if (!GetParameterName(index, name))
            return false;
        *id = (static_cast<int32_t>(index) == mConfig.mDuplicateIdIndex && index > 0) ? index - 1 : index;
        return true;
    }
    bool SetSampleRate(const float* rate) override
    {
        mSampleRate = *rate;
        ++mSampleRateCalls;
        return true;
    }
    int32_t GetBlockSize(float) override { return mConfig.mBlockSize; }
    bool GetParameter(int32_t id, float* value) override
    {
        if (id < 0 || id >= static_cast<int32_t>(mValues.size()))
            return false;
        *value = mValues[static_cast<size_t>(id)];
        return true;
    }
    bool SetParameter(int32_t id, float value) override
    {
        if (mConfig.mRecord)
            mSets.push_back(ParamSet{id, value, mBlocks});
        if (id >= 0 && id < static_cast<int32_t>(mValues.size()))
            mValues[static_cast<size_t>(id)] = value;
        return id >= 0 && id < static_cast<int32_t>(mValues.size());
    }
    bool SetParameterData(int32_t id, const void* data, uint32_t* size) override
    {
        if (mConfig.mRecord)
        {
            const auto* bytes = static_cast<const uint8_t*>(data);
            mDataSets.push_back({id, std::vector<uint8_t>(bytes, bytes + (data != nullptr ? *size : 0))});
        }
        return true;
    }
    bool GetParameterData(int32_t id, void* data, uint32_t* size) override
    {
        const char text[] = "data";
        if (*size < sizeof(text))
            return false;
        std::memcpy(data, text, sizeof(text));
        *size = sizeof(text);
        return id >= 0;
    }
    bool HandleShortMidi(const uint32_t* word) override
    {
        if (mConfig.mRecord)
            mMidiWords.push_back(*word);
        return true;
    }
    bool BeginParameterChanges() override
    {
        ++mBeginCalls;
        return true;
    }
    bool EndParameterChanges() override
    {
        ++mEndCalls;
        return true;
    }
    bool ProcessBlockV1(Processor::HostProcessData* data) override { return Render(data, 1); }
    bool ProcessBlockV2(Processor::HostProcessData* data) override { return Render(data, 2); }
    bool ProcessBlockV3(Processor::HostProcessData* data) override { return Render(data, 3); }
    bool ProcessBlockV4(Processor::HostProcessData* data) override { return Render(data, 4); }
    bool ProcessBlockV6(Processor::HostProcessData* data) override { return Render(data, 6); }
    bool ProcessBlock(Processor::HostProcessData* data) override { return Render(data, 8); }

    bool GetOutputParameterChanges(Processor::OutputParameterChange** list, int32_t* count) override
    {
        if (mConfig.mOutputChangesPerBlock == 0)
            return false;
        mChanges.resize(static_cast<size_t>(mConfig.mOutputChangesPerBlock));
        for (size_t i = 0; i < mChanges.size(); ++i)
            mChanges[i] = Processor::OutputParameterChange{static_cast<int32_t>(i % mValues.size()),
                                                           static_cast<int32_t>(i % 44), 0.5f};
        *list = mChanges.data();
        *count = static_cast<int32_t>(mChanges.size());
        return true;
    }
    bool GetOutputData(Processor::OutputDataBlock** list, int32_t* count) override
    {
        if (mConfig.mOutputDataPerBlock == 0)
            return false;
        mOutputData.resize(static_cast<size_t>(mConfig.mOutputDataPerBlock));
        for (size_t i = 0; i < mOutputData.size(); ++i)
            mOutputData[i] = Processor::OutputDataBlock{0, 5, "tool"};
        *list = mOutputData.data();
        *count = static_cast<int32_t>(mOutputData.size());
        return true;
    }
    bool GetOutputEvents(Processor::OutputEvent** list, int32_t* count) override
    {
        if (mConfig.mOutputMidiPerBlock == 0)
            return false;
        mOutputEvents.resize(static_cast<size_t>(mConfig.mOutputMidiPerBlock));
        for (size_t i = 0; i < mOutputEvents.size(); ++i)
        {
            Processor::OutputEvent event;
            event.mStatus = 0x90;
            event.mData1 = static_cast<uint8_t>(60 + i % 12);
            event.mData2 = 100;
            mOutputEvents[i] = event;
        }
        *list = mOutputEvents.data();
        *count = static_cast<int32_t>(mOutputEvents.size());
        return true;
    }
    bool IsLoadingInBackground() override { return mBlocks < mConfig.mAsyncLoadBlocks; }
    void OnBackgroundLoading() override { ++mAsyncSteps; }
    void OnEnterCache() override { ++mEnterCache; }
    void OnExitCache() override { ++mExitCache; }

    // ---- records ------------------------------------------------------------
    FakeEngineConfig mConfig;
    Processor::IProcessorHandler* mHandler = nullptr;
    std::vector<float> mValues;
    std::vector<ParamSet> mSets;
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> mDataSets;
    std::vector<uint32_t> mMidiWords;
    std::vector<BlockRecord> mBlockRecords;
    std::vector<int> mEntriesCalled;
    std::vector<Processor::OutputParameterChange> mChanges;
    std::vector<Processor::OutputDataBlock> mOutputData;
    std::vector<Processor::OutputEvent> mOutputEvents;
    float mSampleRate = 0.0f;
    int32_t mBlocks = 0;
    int mInitializeCalls = 0;
    int mTerminateCalls = 0;
    int mSampleRateCalls = 0;
    int mBeginCalls = 0;
    int mEndCalls = 0;
    int mAsyncSteps = 0;
    int mEnterCache = 0;
    int mExitCache = 0;
    int64_t mSamplesRendered = 0;

private:
    bool Render(Processor::HostProcessData* data, int entry)
    {
        if (mConfig.mThrowInProcess)
            throw std::runtime_error("engine failure");
        if (mConfig.mRecord)
        {
            mEntriesCalled.push_back(entry);
            BlockRecord record;
            record.mFrames = data->mFrameCount;
            record.mPackets.assign(data->mParameterPackets,
                                   data->mParameterPackets + data->mParameterPacketCount);
            record.mMidi.assign(data->mMidiEvents, data->mMidiEvents + data->mMidiEventCount);
            record.mTempo = data->mTimingV3.mTempo;
            record.mSongPosition = data->mSongPosition;
            record.mJumpSample = data->mTransportJumpSample;
            uint32_t csr;
            asm volatile("stmxcsr %0" : "=m"(csr));
            record.mDenormalBits = csr & 0x8040u;
            mBlockRecords.push_back(std::move(record));
        }
        const uint32_t frames = data->mFrameCount;
        for (uint32_t ch = 0; ch < data->mOutputCount; ++ch)
        {
            float* out = data->mOutputs[ch];
            if (out == nullptr)
                continue;
            const bool hasInput = data->mInputCount > 0 && data->mInputs != nullptr;
            for (uint32_t i = 0; i < frames; ++i)
                out[i] = hasInput ? data->mInputs[ch % data->mInputCount][i]
                                  : static_cast<float>((mSamplesRendered + i) % 1000) * 0.001f;
        }
        for (uint32_t s = 0; s < data->mFeedbackStreamCount; ++s)
        {
            float* stream = data->mFeedbackStreams[s];
            if (stream == nullptr)
                continue;
            for (uint32_t i = 0; i < frames; ++i)
                stream[i] = static_cast<float>(mSamplesRendered + i) + 0.5f * static_cast<float>(s);
        }
        mSamplesRendered += frames;
        ++mBlocks;
        return true;
    }
};

class FakeEngineFactory : public Processor::IProcessorFactory
{
public:
    explicit FakeEngineFactory(const FakeEngineConfig& config, const char* name = "FakeEngine")
        : mConfig(config)
    {
        std::strncpy(mVersion, "1.2.3", 255);
        std::strncpy(mVendor, "Quenmar", 255);
        std::strncpy(mName, name, 255);
    }
    int32_t GetVersion() override { return mConfig.mVersion; }
    /// Any thread: the engine cache creates processors on a pool.
    Processor::IProcessor* CreateProcessor() override
    {
        auto* engine = new FakeEngine(mConfig);
        mLastCreated.store(engine);
        mCreated.fetch_add(1);
        return engine;
    }

    FakeEngineConfig mConfig;
    FakeEngine* Last() const { return mLastCreated.load(); }
    std::atomic<FakeEngine*> mLastCreated{nullptr};
    std::atomic<int> mCreated{0};
};

} // namespace Quenmar::Testing
