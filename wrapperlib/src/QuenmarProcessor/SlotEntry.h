#pragma once

// One position for an engine instance in a processor slot (current, second,
// staging) or in the engine cache. Movable, not copyable; moving leaves the
// source empty. Destroying an entry destroys its handler, which terminates
// and destroys the engine instance.

#include "wrapperlib/src/QuenmarProcessor/PlugInHandler.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Quenmar::WrapperLib
{

struct SlotEntry
{
    SlotEntry() = default;
    SlotEntry(SlotEntry&& other) noexcept { Swap(other); }
    SlotEntry& operator=(SlotEntry&& other) noexcept
    {
        if (this != &other)
        {
            SlotEntry moved(std::move(other));
            Swap(moved);
        }
        return *this;
    }
    SlotEntry(const SlotEntry&) = delete;
    SlotEntry& operator=(const SlotEntry&) = delete;

    /// Destroys the instance: the entry becomes empty, id -1, binding pending.
    void Clear()
    {
        mHandler.reset();
        mProcessorId = -1;
        mBindingPending = true;
        mSampleRate = 0.0f;
        mBlockSize.reset();
    }
    void Swap(SlotEntry& other) noexcept
    {
        std::swap(mHandler, other.mHandler);
        std::swap(mProcessorId, other.mProcessorId);
        std::swap(mBindingPending, other.mBindingPending);
        std::swap(mSampleRate, other.mSampleRate);
        std::swap(mBlockSize, other.mBlockSize);
    }
    bool IsEmpty() const { return !mHandler; }

    std::unique_ptr<PlugInHandler> mHandler;
    int32_t mProcessorId = -1;
    bool mBindingPending = true;
    float mSampleRate = 0.0f;
    std::optional<uint32_t> mBlockSize;
};

} // namespace Quenmar::WrapperLib
