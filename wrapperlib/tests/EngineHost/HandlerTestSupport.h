#pragma once

// Builds handlers over in-process fake engines and the per-block records a
// slot hands them.

#include "FakeEngine.h"

#include "wrapperlib/src/QuenmarProcessor/PlugInHandler.h"
#include "wrapperlib/src/QuenmarProcessor/ProcessDataWithBuffers.h"

#include <memory>
#include <vector>

namespace Quenmar::Testing
{

/// A slot's record with its own channel buffers.
struct HostBlock
{
    explicit HostBlock(uint32_t inputs = 1, uint32_t outputs = 1, uint32_t streams = 0)
        : mInputs(inputs, std::vector<float>(4096, 0.0f)), mOutputs(outputs, std::vector<float>(4096, 0.0f)),
          mStreams(streams, std::vector<float>(4096, 0.0f))
    {
        for (auto& channel : mInputs)
            mInputPointers.push_back(channel.data());
        for (auto& channel : mOutputs)
            mOutputPointers.push_back(channel.data());
        for (auto& channel : mStreams)
            mStreamPointers.push_back(channel.data());
        auto& data = mRecord.mData;
        data.mInputs = mInputPointers.empty() ? nullptr : mInputPointers.data();
        data.mInputCount = inputs;
        data.mOutputs = mOutputPointers.empty() ? nullptr : mOutputPointers.data();
        data.mOutputCount = outputs;
        data.mFeedbackStreams = mStreamPointers.empty() ? nullptr : mStreamPointers.data();
        data.mFeedbackStreamCount = streams;
        data.mTimingV3.mSampleRate = 44100.0f;
    }

    /// Starts a block of the given frames: lists emptied.
    WrapperLib::QuenmarProcessData& Begin(uint32_t frames)
    {
        auto& data = mRecord.mData;
        data.mFrameCount = frames;
        data.mParameterPacketCount = 0;
        data.mMidiEventCount = 0;
        data.mDataPacketCount = 0;
        data.mOutputChangeCount = 0;
        data.mOutputMidiCount = 0;
        data.mOutputDataCount = 0;
        return data;
    }

    WrapperLib::ProcessDataWithBuffers mRecord;
    std::vector<std::vector<float>> mInputs;
    std::vector<std::vector<float>> mOutputs;
    std::vector<std::vector<float>> mStreams;
    std::vector<float*> mInputPointers;
    std::vector<float*> mOutputPointers;
    std::vector<float*> mStreamPointers;
};

/// A handler with its factory (the factory outlives the handler).
struct FakeHandler
{
    explicit FakeHandler(const FakeEngineConfig& config, bool initialize = true, float rate = 44100.0f)
        : mFactory(config),
          mHandler(std::make_unique<WrapperLib::PlugInHandler>("Fake", 5, &mFactory, nullptr))
    {
        mEngine = mFactory.Last();
        if (initialize)
        {
            mHandler->Initialize(false);
            mHandler->SetUpProcessing(&rate);
        }
    }
    WrapperLib::PlugInHandler* operator->() { return mHandler.get(); }

    FakeEngineFactory mFactory;
    std::unique_ptr<WrapperLib::PlugInHandler> mHandler;
    FakeEngine* mEngine = nullptr;
};

} // namespace Quenmar::Testing
