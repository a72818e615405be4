#pragma once
// A signal source that the engine writes itself (keyboard signals, mixer
// outputs, external input, output copies, wheels, hold): one port per voice,
// or one shared port for all voices, each over lead-in + block floats.

#include "engine/EngineConstants.h"
#include "engine/SignalPort.h"

#include <algorithm>
#include <memory>

namespace Quenmar::Processor
{

class EngineSource
{
public:
    /// Build time only: allocates and zeroes the buffers.
    void Allocate(bool single, bool controlRate)
    {
        mPortCount = single ? 1 : kEngineMaxVoices;
        mStorage.reset(new float[static_cast<size_t>(mPortCount) * kEngineBufferLength]());
        for (int v = 0; v < mPortCount; ++v)
        {
            SignalPort& port = mPorts[v];
            port = SignalPort{};
            port.mControlRate = controlRate ? 1 : 0;
            port.mShared = single ? 1 : 0;
            port.mData = mStorage.get() + static_cast<size_t>(v) * kEngineBufferLength + kEngineLeadIn;
            port.mLeadIn = kEngineLeadIn;
            port.mBlockLength = kEngineBlockLength;
        }
        mUseCount = 0;
        mWritten = false;
    }
    void Free()
    {
        mStorage.reset();
        for (SignalPort& port : mPorts)
            port = SignalPort{};
        mPortCount = 0;
    }

    bool IsSingle() const { return mPortCount == 1; }
    SignalPort& Port(int voice) { return mPorts[mPortCount == 1 ? 0 : voice]; }
    float* Block(int voice) { return Port(voice).mData; }

    void MoveLeadIn(int voice)
    {
        Quenmar::Processor::MoveLeadIn(Block(voice), kEngineLeadIn, kEngineBlockLength);
    }
    void Fill(int voice, float value)
    {
        float* block = Block(voice);
        std::fill(block, block + kEngineBlockLength, value);
    }
    /// Zeroes a voice's whole buffer, lead-in included.
    void Zero(int voice)
    {
        float* block = Block(voice);
        std::fill(block - kEngineLeadIn, block + kEngineBlockLength, 0.0f);
    }
    void ZeroAll()
    {
        if (mStorage)
            std::fill(mStorage.get(), mStorage.get() + static_cast<size_t>(mPortCount) * kEngineBufferLength,
                      0.0f);
    }

    bool IsConnected() const { return mUseCount > 0; }

    int mUseCount = 0;
    /// Set once the source was written; a source that loses its consumers is zeroed once.
    bool mWritten = false;

private:
    std::unique_ptr<float[]> mStorage;
    SignalPort mPorts[kEngineMaxVoices];
    int mPortCount = 0;
};

} // namespace Quenmar::Processor
