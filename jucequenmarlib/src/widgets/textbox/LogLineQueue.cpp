#include "widgets/textbox/LogLineQueue.h"

namespace Quenmar::JuceQuenmarLib
{

LogLineQueue::LogLineQueue()
{
    for (std::size_t i = 0; i < kCapacity; ++i)
        mSlots[i].sequence.store(i, std::memory_order_relaxed);
}

LogLineQueue::~LogLineQueue()
{
    while (Pop() != nullptr)
    {
    }
}

bool LogLineQueue::Push(std::unique_ptr<std::string> line)
{
    std::size_t position = mTail.load(std::memory_order_relaxed);
    for (;;)
    {
        Slot& slot = mSlots[position & kMask];
        const std::size_t sequence = slot.sequence.load(std::memory_order_acquire);
        const auto difference = static_cast<std::ptrdiff_t>(sequence) - static_cast<std::ptrdiff_t>(position);
        if (difference == 0)
        {
            if (mTail.compare_exchange_weak(position, position + 1, std::memory_order_relaxed))
            {
                slot.line = line.release();
                slot.sequence.store(position + 1, std::memory_order_release);
                return true;
            }
        }
        else if (difference < 0)
            return false; // full: the consumer has not freed this slot yet
        else
            position = mTail.load(std::memory_order_relaxed);
    }
}

std::unique_ptr<std::string> LogLineQueue::Pop()
{
    const std::size_t position = mHead.load(std::memory_order_relaxed);
    Slot& slot = mSlots[position & kMask];
    const std::size_t sequence = slot.sequence.load(std::memory_order_acquire);
    if (sequence != position + 1)
        return nullptr; // empty, or the producer of this slot has not finished
    std::unique_ptr<std::string> line(slot.line);
    slot.line = nullptr;
    mHead.store(position + 1, std::memory_order_relaxed);
    slot.sequence.store(position + kCapacity, std::memory_order_release);
    return line;
}

} // namespace Quenmar::JuceQuenmarLib
