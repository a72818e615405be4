#pragma once
// A signal source that the engine writes itself (keyboard signals, mixer
// outputs, external input, output copies, wheels, hold): one port per voice,
// or one shared port for all voices, each over lead-in + block floats.

#include "engine/EngineConstants.h"
#include "engine/SignalPort.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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
        ForgetHeld();
    }
    void Free()
    {
        mStorage.reset();
        for (SignalPort& port : mPorts)
            port = SignalPort{};
        mPortCount = 0;
        ForgetHeld();
    }

    bool IsSingle() const { return mPortCount == 1; }
    SignalPort& Port(int voice) { return mPorts[mPortCount == 1 ? 0 : voice]; }
    float* Block(int voice) { return Port(voice).mData; }

    void MoveLeadIn(int voice)
    {
        mHeld[Slot(voice)].mBlocks = 0;
        ShiftLeadIn(voice);
    }
    void Fill(int voice, float value)
    {
        mHeld[Slot(voice)].mBlocks = 0;
        FillBlock(voice, value);
    }
    /// MoveLeadIn and Fill with a value, for a signal that holds still most
    /// blocks: once two blocks in a row were filled with the same value, the
    /// whole buffer, lead-in included, holds it, and the next such call has
    /// nothing to change. Every other write through this class starts the count
    /// again; a source filled this way is written through nothing else.
    void HoldOrFill(int voice, float value)
    {
        Held& held = mHeld[Slot(voice)];
        if (!SameValue(held.mValue, value))
        {
            held.mValue = value;
            held.mBlocks = 0;
        }
        else if (held.mBlocks >= 2)
            return;
        ShiftLeadIn(voice);
        FillBlock(voice, value);
        ++held.mBlocks;
    }
    /// Whether HoldOrFill(voice, value) would have nothing to change.
    bool Holds(int voice, float value) const
    {
        const Held& held = mHeld[Slot(voice)];
        return held.mBlocks >= 2 && SameValue(held.mValue, value);
    }
    /// Zeroes a voice's whole buffer, lead-in included.
    void Zero(int voice)
    {
        mHeld[Slot(voice)].mBlocks = 0;
        float* block = Block(voice);
        std::fill(block - kEngineLeadIn, block + kEngineBlockLength, 0.0f);
    }
    void ZeroAll()
    {
        ForgetHeld();
        if (mStorage)
            std::fill(mStorage.get(), mStorage.get() + static_cast<size_t>(mPortCount) * kEngineBufferLength,
                      0.0f);
    }

    bool IsConnected() const { return mUseCount > 0; }

    int mUseCount = 0;
    /// Set once the source was written; a source that loses its consumers is zeroed once.
    bool mWritten = false;

private:
    struct Held
    {
        float mValue = 0.0f;
        int mBlocks = 0;
    };
    int Slot(int voice) const { return mPortCount == 1 ? 0 : voice; }
    void ShiftLeadIn(int voice)
    {
        Quenmar::Processor::MoveLeadIn(Block(voice), kEngineLeadIn, kEngineBlockLength);
    }
    void FillBlock(int voice, float value)
    {
        float* block = Block(voice);
        std::fill(block, block + kEngineBlockLength, value);
    }
    void ForgetHeld()
    {
        for (Held& held : mHeld)
            held.mBlocks = 0;
    }
    static bool SameValue(float a, float b)
    {
        uint32_t x = 0, y = 0;
        std::memcpy(&x, &a, sizeof x);
        std::memcpy(&y, &b, sizeof y);
        return x == y;
    }

    Held mHeld[kEngineMaxVoices];
    std::unique_ptr<float[]> mStorage;
    SignalPort mPorts[kEngineMaxVoices];
    int mPortCount = 0;
};

} // namespace Quenmar::Processor
