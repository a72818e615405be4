#pragma once

#include "pluginterfaces/vst/vsttypes.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Quenmar::Vst2
{

/// One parameter change in transit: VST3 id, normalized value, sample offset.
struct ParameterChange
{
    Steinberg::Vst::ParamID mId = 0;
    double mValue = 0.0;
    int32_t mOffset = 0;
};

/// A fixed ring of parameter changes between exactly one producer thread and
/// one consumer thread. A full ring keeps capacity - 1 changes and drops the
/// newest. The indices only grow (the slot is the index modulo the size), so
/// the consumer can tell whether a discard point still lies ahead of it.
///
/// Threads: SetCapacity before both sides start; Add on the producer, Get,
/// Peek and DiscardUpTo on the consumer. GetWriteIndex from any thread.
class ParameterChangeTransfer
{
public:
    ParameterChangeTransfer() = default;
    explicit ParameterChangeTransfer(size_t capacity) { SetCapacity(capacity); }

    /// Allocates room for capacity slots (capacity - 1 pending changes); empties the ring.
    void SetCapacity(size_t capacity);
    size_t GetCapacity() const { return mSlots.size(); }

    /// False (the change is lost) when the ring is full or has no room at all.
    bool Add(Steinberg::Vst::ParamID id, double value, int32_t offset);
    /// Takes the oldest change; false when empty.
    bool Get(ParameterChange& change);
    /// The oldest change without taking it.
    bool Peek(ParameterChange& change) const;
    bool IsEmpty() const;
    size_t GetPendingCount() const;

    /// The producer's position: everything queued before now lies below it.
    uint64_t GetWriteIndex() const { return mWrite.load(std::memory_order_acquire); }
    /// Drops every change queued below the given write position that is still unread.
    void DiscardUpTo(uint64_t writeIndex);
    /// Consumer side: drops everything queued so far.
    void Clear() { DiscardUpTo(GetWriteIndex()); }

private:
    std::vector<ParameterChange> mSlots;
    std::atomic<uint64_t> mRead{0};
    std::atomic<uint64_t> mWrite{0};
};

} // namespace Quenmar::Vst2
