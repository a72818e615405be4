#include "wrapperlib/src/Vst3Hosting/ParameterChangeTransfer.h"

namespace Quenmar::Vst2
{

void ParameterChangeTransfer::SetCapacity(size_t capacity)
{
    mSlots.assign(capacity, ParameterChange{});
    mRead.store(0, std::memory_order_relaxed);
    mWrite.store(0, std::memory_order_release);
}

bool ParameterChangeTransfer::Add(Steinberg::Vst::ParamID id, double value, int32_t offset)
{
    const size_t size = mSlots.size();
    if (size < 2)
        return false;
    const uint64_t write = mWrite.load(std::memory_order_relaxed);
    const uint64_t read = mRead.load(std::memory_order_acquire);
    if (write - read >= size - 1)
        return false;
    mSlots[write % size] = ParameterChange{id, value, offset};
    mWrite.store(write + 1, std::memory_order_release);
    return true;
}

bool ParameterChangeTransfer::Peek(ParameterChange& change) const
{
    const uint64_t read = mRead.load(std::memory_order_relaxed);
    if (read == mWrite.load(std::memory_order_acquire))
        return false;
    change = mSlots[read % mSlots.size()];
    return true;
}

bool ParameterChangeTransfer::Get(ParameterChange& change)
{
    if (!Peek(change))
        return false;
    mRead.store(mRead.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    return true;
}

bool ParameterChangeTransfer::IsEmpty() const
{
    return mRead.load(std::memory_order_acquire) == mWrite.load(std::memory_order_acquire);
}

size_t ParameterChangeTransfer::GetPendingCount() const
{
    return static_cast<size_t>(mWrite.load(std::memory_order_acquire) -
                               mRead.load(std::memory_order_acquire));
}

void ParameterChangeTransfer::DiscardUpTo(uint64_t writeIndex)
{
    const uint64_t read = mRead.load(std::memory_order_relaxed);
    const uint64_t write = mWrite.load(std::memory_order_acquire);
    if (writeIndex > read && writeIndex <= write)
        mRead.store(writeIndex, std::memory_order_release);
}

} // namespace Quenmar::Vst2
