#include "wrapperlib/src/QuenmarProcessor/FeedbackStream.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace Quenmar::WrapperLib
{

FeedbackStream::~FeedbackStream()
{
    delete mRing.exchange(nullptr);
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

void FeedbackStream::SetRate(float rate)
{
    if (rate == mRate.load())
        return;
    mRate.store(rate);
    Lock();
    const size_t capacity =
        rate > 0.0f ? static_cast<size_t>(std::floor(static_cast<double>(rate) * 0.2)) : 0;
    Ring* fresh = capacity > 0 ? new Ring(capacity) : nullptr;
    Ring* old = mRing.exchange(fresh);
    mCapacity = capacity;
    if (old != nullptr)
    {
        old->reset();
        delete old;
    }
    Unlock();
}

size_t FeedbackStream::GetCapacity() const
{
    return mRing.load() != nullptr ? mCapacity : 0;
}

size_t FeedbackStream::Write(const float* samples, size_t count)
{
    Ring* ring = mRing.load(std::memory_order_acquire);
    if (ring == nullptr)
        return 0;
    const size_t room = ring->write_available();
    if (room == 0)
        return 0;
    return ring->push(samples, count < room ? count : room);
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
