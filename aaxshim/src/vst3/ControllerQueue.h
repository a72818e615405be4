#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Quenmar::AAXShim
{

/// MIDI-driven parameter values on their way from the render thread to the
/// edit controller: a fixed ring of 129 entries, one kept free, between one
/// producer (the render thread) and one consumer (the main thread). A full
/// ring drops the new entry.
class ControllerQueue
{
public:
    static constexpr size_t kSize = 129;

    struct Entry
    {
        int32_t mId = 0;
        double mValue = 0.0;
    };

    /// Producer. False when full.
    bool Push(int32_t id, double value) noexcept
    {
        const size_t write = mWrite.load(std::memory_order_relaxed);
        const size_t next = (write + 1) % kSize;
        if (next == mRead.load(std::memory_order_acquire))
        {
            return false;
        }
        mEntries[write] = Entry{id, value};
        mWrite.store(next, std::memory_order_release);
        return true;
    }

    /// Consumer. False when empty.
    bool Pop(Entry& entry) noexcept
    {
        const size_t read = mRead.load(std::memory_order_relaxed);
        if (read == mWrite.load(std::memory_order_acquire))
        {
            return false;
        }
        entry = mEntries[read];
        mRead.store((read + 1) % kSize, std::memory_order_release);
        return true;
    }

private:
    std::array<Entry, kSize> mEntries{};
    std::atomic<size_t> mWrite{0};
    std::atomic<size_t> mRead{0};
};

} // namespace Quenmar::AAXShim
