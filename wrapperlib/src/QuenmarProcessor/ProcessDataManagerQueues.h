#pragma once

// The per-slot rings and message pool of ProcessDataManager (one heap block
// per instance, allocated and zero-filled at construction).

#include "wrapperlib/src/QuenmarProcessor/ProcessDataManager.h"

#include <boost/lockfree/spsc_queue.hpp>

#include <atomic>
#include <cstdint>

namespace Quenmar::WrapperLib
{

/// The byte pool of a slot's output messages: a ring of variable-sized
/// records (released in the order they were stored). The writer (the slot's
/// thread) owns W; the reader (message thread) owns R and publishes it with an
/// atomic exchange. A record of at most 8,192 bytes is stored contiguously and
/// never starts after offset 32,768.
struct MessagePool
{
    static constexpr uint32_t kLimit = ProcessDataManager::kMessagePoolSize;
    uint8_t mBytes[ProcessDataManager::kMessagePoolSize + ProcessDataManager::kMaxPooledMessage + 1] = {};
    std::atomic<uint32_t> mReader{0};
    uint32_t mWriter = 0;
};

template <class T, size_t N> using FixedRing = boost::lockfree::spsc_queue<T, boost::lockfree::capacity<N>>;

struct ProcessDataManager::SlotQueues
{
    FixedRing<DataPacket, 4096> mMessageInputQueue;
    FixedRing<ParamInput, 16384> mParamInputQueue;
    FixedRing<CrossSlotParam, 1792> mCrossSlotParamQueue;
    /// Room for every value of a slot's mapping table written in one go.
    FixedRing<CachedValue, 4096> mCachedValueQueue;
    FixedRing<EngineMidiEvent, 1024> mUIMidiInputQueue;
    FixedRing<EngineMidiEvent, 1024> mDeferredMidiQueue;
    FixedRing<OutputMessage, 512> mMessageOutputQueue;
    FixedRing<ParameterPacket, 4096> mParamOutputQueue;
    FixedRing<DataPacket, 4096> mDataReleaseQueue;
    MessagePool mMessagePool;
    /// Delivered data packets that did not fit the release ring; pushed first
    /// at the next tear-down (the audio side never frees).
    DataPacket mReleaseBacklog[4096];
    uint32_t mReleaseBacklogCount = 0;
};

} // namespace Quenmar::WrapperLib
