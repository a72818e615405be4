#include "wrapperlib/src/QuenmarProcessor/FeedbackStream.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <thread>

namespace Quenmar::WrapperLib
{

namespace
{

/// The share of a second the ring holds.
constexpr double kRingSeconds = 0.2;

/// floor(rate × 0.2) values; 0 for a rate that is not positive.
size_t CapacityFor(float rate)
{
    if (!(rate > 0.0f))
        return 0;
    const double values = std::floor(static_cast<double>(rate) * kRingSeconds);
    // The queue keeps one slot free: the last count it can hold is max - 1.
    if (values >= static_cast<double>(std::numeric_limits<size_t>::max() / sizeof(float)))
        throw std::length_error("feedback stream ring too large");
    return static_cast<size_t>(values);
}

} // namespace

FeedbackStream::~FeedbackStream()
{
    Ring* ring = mRing.exchange(nullptr);
    WaitUntilWriterLeaves(ring);
    delete ring;
}

void FeedbackStream::Lock()
{
    while (mLock.exchange(1, std::memory_order_acquire) == 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void FeedbackStream::Unlock()
{
    mLock.exchange(0, std::memory_order_release);
}

void FeedbackStream::WaitUntilWriterLeaves(const Ring* ring) const
{
    if (ring == nullptr)
        return;
    // A write takes a few microseconds: yielding is enough.
    while (mWriterRing.load(std::memory_order_seq_cst) == ring)
        std::this_thread::yield();
}

void FeedbackStream::SetRate(float rate)
{
    const float current = mRate.load();
    if (std::isnan(rate) || std::isnan(current) || rate == current)
        return;
    // Allocated before the lock is taken, so that a failure leaves the lock
    // free and the stream unchanged.
    const size_t capacity = CapacityFor(rate);
    std::unique_ptr<Ring> fresh = capacity > 0 ? std::make_unique<Ring>(capacity) : nullptr;

    Lock();
    mRate.store(rate);
    Ring* old = mRing.exchange(fresh.release(), std::memory_order_seq_cst);
    mCapacity.store(capacity);
    // The writer may still be pushing into the old ring: it is freed only
    // once the writer has moved on to the new one (or finished its block).
    WaitUntilWriterLeaves(old);
    if (old != nullptr)
    {
        old->reset();
        delete old;
    }
    Unlock();
}

size_t FeedbackStream::GetCapacity() const
{
    return mRing.load() != nullptr ? mCapacity.load() : 0;
}

size_t FeedbackStream::Write(const float* samples, size_t count)
{
    // Announce the ring, then check that it is still the stream's: a ring
    // replaced in between is announced no longer and the new one is used.
    Ring* ring = mRing.load(std::memory_order_seq_cst);
    for (;;)
    {
        mWriterRing.store(ring, std::memory_order_seq_cst);
        Ring* again = mRing.load(std::memory_order_seq_cst);
        if (again == ring)
            break;
        ring = again;
    }
    size_t written = 0;
    if (ring != nullptr)
    {
        const size_t room = ring->write_available();
        if (room > 0)
            written = ring->push(samples, count < room ? count : room);
    }
    mWriterRing.store(nullptr, std::memory_order_release);
    return written;
}

size_t FeedbackStream::Available() const
{
    Ring* ring = mRing.load(std::memory_order_acquire);
    return ring != nullptr ? ring->read_available() : 0;
}

size_t FeedbackStream::Read(float* out, size_t count)
{
    Ring* ring = mRing.load(std::memory_order_acquire);
    return ring != nullptr ? ring->pop(out, count) : 0;
}

} // namespace Quenmar::WrapperLib
