#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// A fixed ring of finished log lines that any number of threads push onto
/// and one thread pops from, without locks: each slot carries a sequence
/// number that says whose turn it is (a bounded queue after D. Vyukov). A
/// push onto a full ring fails at once; it never waits or grows.
class LogLineQueue
{
public:
    static constexpr std::size_t kCapacity = 4096;

    LogLineQueue();
    ~LogLineQueue();
    LogLineQueue(const LogLineQueue&) = delete;
    LogLineQueue& operator=(const LogLineQueue&) = delete;

    /// Any thread. False (the line is dropped) when the ring is full.
    bool Push(std::unique_ptr<std::string> line);
    /// The consumer's thread only. Null when the ring is empty.
    std::unique_ptr<std::string> Pop();

private:
    static_assert((kCapacity & (kCapacity - 1)) == 0, "the capacity is a power of two");
    static constexpr std::size_t kMask = kCapacity - 1;

    struct Slot
    {
        std::atomic<std::size_t> sequence{0};
        std::string* line = nullptr;
    };

    std::array<Slot, kCapacity> mSlots;
    alignas(64) std::atomic<std::size_t> mTail{0};
    alignas(64) std::atomic<std::size_t> mHead{0};
};

} // namespace Quenmar::JuceQuenmarLib
