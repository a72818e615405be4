#pragma once

// One feedback stream of one processor slot on its way from the audio thread
// to the displays: the slot's tear-down appends each block's samples to a
// lock-free ring holding about 200 ms of the stream; a display takes them on
// its own timer under the stream's spin lock.
//
// Threads: the writer (the thread that runs the slot) uses the ring without
// the lock and never waits or allocates. Everyone else takes the lock
// (exchange 1, 1 ms sleeps while it was held): SetRate while it swaps rings,
// a display while it reads.
//
// The writer may be inside Write while SetRate replaces the ring (a host may
// set processing up while a block is still being finished). The writer
// therefore announces the ring it is about to use, and SetRate publishes the
// new ring first and frees the old one only once no writer announces it any
// more: a replaced ring is never freed under the writer.

#include <boost/lockfree/spsc_queue.hpp>

#include "processor/IFeedbackStreamReader.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Quenmar::WrapperLib
{

class FeedbackStream : public IFeedbackStreamReader
{
public:
    using Ring = boost::lockfree::spsc_queue<float>;

    FeedbackStream() = default;
    ~FeedbackStream() override;
    FeedbackStream(const FeedbackStream&) = delete;
    FeedbackStream& operator=(const FeedbackStream&) = delete;

    /// A new rate makes a new ring of floor(rate x 0.2) samples under the lock;
    /// the same rate (or a NaN) keeps the ring and its samples. The old ring
    /// is freed once the writer has left it. A ring too large to allocate
    /// throws (std::length_error or std::bad_alloc) and leaves the stream as
    /// it was. Never on the audio thread.
    void SetRate(float rate);
    float GetRate() const override { return mRate.load(); }
    /// The ring's capacity in samples (0 without a ring).
    size_t GetCapacity() const;

    // ---- Writer (the slot's processing thread) --------------------------------
    /// Appends as many of the samples as there is room for; returns how many.
    size_t Write(const float* samples, size_t count);

    // ---- Readers (displays; message thread) -----------------------------------
    void Lock() override;
    void Unlock() override;
    /// With the lock held: samples waiting.
    size_t Available() const override;
    /// With the lock held: takes up to count samples; returns how many.
    size_t Read(float* out, size_t count) override;

private:
    /// Waits until the writer no longer announces ring.
    void WaitUntilWriterLeaves(const Ring* ring) const;

    std::atomic<int32_t> mLock{0};
    std::atomic<Ring*> mRing{nullptr};
    /// The ring the writer is using (null between writes).
    std::atomic<Ring*> mWriterRing{nullptr};
    std::atomic<float> mRate{0.0f};
    std::atomic<size_t> mCapacity{0};
};

} // namespace Quenmar::WrapperLib
