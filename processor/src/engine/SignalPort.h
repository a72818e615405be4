#pragma once
// One voice's signal at a module output. The module that writes the signal
// owns the port and its buffer; a patched input keeps, per voice, a pointer to
// its source's port. The buffer holds lead-in + block floats: mData points at
// the first sample of the current block and the last samples of the previous
// block lie directly in front of it (mLeadIn of them).
//
// Threads: ports are written by their module on the processing thread and
// read by other modules on the same thread; no synchronisation is involved.

#include "engine/EngineConstants.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Quenmar::Processor
{

/// What a port carries (mKind).
enum SignalKind : int32_t
{
    kSignalOrdinary = 0,
    kSignalSync = 1,  ///< oscillator sync stream: mTicks, mFrequency and mPeriod are meaningful
    kSignalClock = 2, ///< sample-and-hold clock
};

struct SignalPort
{
    /// 1: the first sample stands for the whole block (control-rate signal).
    int32_t mControlRate = 0;
    /// 1: one signal serves every voice; readers take voice 0's port.
    int32_t mShared = 0;
    /// First sample of the current block; the lead-in lies before it.
    float* mData = nullptr;
    int32_t mLeadIn = 0;
    int32_t mBlockLength = 0;
    /// Per-sample integer stream of a sync stream, else null.
    int32_t* mTicks = nullptr;
    int32_t mKind = kSignalOrdinary;
    /// Sync streams: the sending oscillator's frequency and period.
    float mFrequency = 0.0f;
    float mPeriod = 0.0f;
};

static_assert(offsetof(SignalPort, mControlRate) == 0);
static_assert(offsetof(SignalPort, mShared) == 4);
static_assert(offsetof(SignalPort, mData) == 8);
static_assert(offsetof(SignalPort, mLeadIn) == 16);
static_assert(offsetof(SignalPort, mBlockLength) == 20);
static_assert(offsetof(SignalPort, mTicks) == 24);
static_assert(offsetof(SignalPort, mKind) == 32);
static_assert(offsetof(SignalPort, mFrequency) == 36);
static_assert(offsetof(SignalPort, mPeriod) == 40);
static_assert(sizeof(SignalPort) == 48);

// Moves the last leadIn samples of the previous block in front of the block.
// block points at the first block sample; the lead-in area lies before it.
// Almost every lead-in is the engine's own length, shorter than a block, so
// it never overlaps the samples it comes from: a copy of a known size, which
// the compiler makes a few moves instead of a library call (it runs for every
// output of every voice each block).
inline void MoveLeadIn(float* block, int leadIn, int blockLength)
{
    if (leadIn <= 0 || block == nullptr)
        return;
    if (leadIn == kEngineLeadIn && blockLength >= kEngineLeadIn)
        std::memcpy(block - kEngineLeadIn, block + blockLength - kEngineLeadIn,
                    sizeof(float) * kEngineLeadIn);
    else
        std::memmove(block - leadIn, block + blockLength - leadIn,
                     sizeof(float) * static_cast<size_t>(leadIn));
}

} // namespace Quenmar::Processor
