#pragma once

#include <bitset>
#include <cstdint>

namespace Quenmar::WrapperLib
{

/// The engine host's side of an engine switch: per slot three positions for
/// an engine instance (active, incoming, retiring) and the locks around them.
/// Swapping positions moves ownership; nothing is copied.
class IEnginePositions
{
public:
    enum class TryLockResult
    {
        Taken,
        AlreadyHeld,
        Busy,
    };

    virtual ~IEnginePositions() = default;

    virtual uint32_t GetSlotCount() const = 0;
    /// Any thread holding the slot (message thread under its lock, audio thread in a block).
    virtual void SwapActiveAndRetiring(uint32_t slot) = 0;
    virtual void SwapIncomingAndActive(uint32_t slot) = 0;
    /// The audio thread skips the slot until another thread has taken and
    /// released its process lock.
    virtual void RaiseProcessWaitingFlag(uint32_t slot) = 0;
    /// Audio thread: one try on the retiring position's lock, never waits.
    virtual TryLockResult TryLockRetiring(uint32_t slot) = 0;
    virtual void UnlockRetiring(uint32_t slot) = 0;
    /// Message thread: waits (1 ms sleeps) for the retiring position's lock.
    virtual void LockRetiring(uint32_t slot) = 0;
    /// Message thread, under the retiring lock: takes the retiring engine out
    /// and returns it to the engine cache or destroys it.
    virtual void ReleaseRetiredEngine(uint32_t slot) = 0;
    /// Audio thread, when slot 0's fade has ended: tells the active handler
    /// (true) and the retiring one (false) that the switch is over.
    virtual void NotifySwitchEnded(uint32_t slot) = 0;
    /// Audio thread: the notes slot 0 holds now (bit = note number).
    virtual void GetHeldNotes(std::bitset<128>& notes, int32_t& count) = 0;
};

} // namespace Quenmar::WrapperLib
