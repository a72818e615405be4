#pragma once

#include "wrapperlib/src/VST3/MixContext.h"
#include "wrapperlib/src/VST3/Slot.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

namespace Quenmar::WrapperLib
{

class IEnginePositions;

/// The hand-shake through which a processor slot changes its engine instance
/// while the host keeps playing, and through which the message thread fades a
/// slot out before a preset is applied to it.
///
/// Swap state per slot: 0 idle -> 1 requested (message thread) -> 2 accepted
/// (audio thread, start of block) -> 3 done (audio thread, fade ended, or
/// deactivation) -> 0 (message thread, retiring engine released).
/// Mute state per slot: 0 -> 1 requested (message thread) -> 2 fading (audio
/// thread) -> 3 silent (gain reached 0) -> 0 (the caller, after its work).
///
/// Threads: the Request/Mute/Finish operations on the message thread; the
/// block steps on the audio thread, which never waits. The states are changed
/// by atomic exchanges; the message thread writes the requested instrument
/// before it sets state 1.
class EngineSwapControl
{
public:
    using SlotBank = std::array<Slot, MixContext::kSlotCount>;
    /// Starts (true) or stops (false) the 10 ms timer that calls FinishEngineSwaps.
    using TimerSwitch = std::function<void(bool start)>;
    /// Called for a slot whose swap is requested, and for a promoted slot.
    using SlotHook = std::function<void(uint32_t slot)>;

    /// liveSlots hold the states; audioRunning tells whether blocks have run
    /// since the flag was last taken; anySlotSounding is raised when a switch starts.
    EngineSwapControl(SlotBank& liveSlots, std::atomic<bool>& audioRunning,
                      std::atomic<bool>& anySlotSounding);

    void SetPositions(IEnginePositions* positions) { mPositions = positions; }
    void SetTimerSwitch(TimerSwitch timerSwitch) { mTimerSwitch = std::move(timerSwitch); }
    void SetSwapRequestedHook(SlotHook hook) { mSwapRequestedHook = std::move(hook); }
    void SetPromotedHook(SlotHook hook) { mPromotedHook = std::move(hook); }
    /// The limits of the message thread's waits (0.5 s and 0.1 s unless changed by tests).
    void SetWaitLimits(int64_t swapMicroseconds, int64_t muteMicroseconds);

    // ---- Message thread -------------------------------------------------------
    /// Switches every slot whose mInstrumentChanged is set in `changedFlags`
    /// (the flags of the bank the preset was loaded into) to ids[slot].
    void RequestEngineSwaps(const std::array<int32_t, MixContext::kSlotCount>& ids,
                            const SlotBank& changedFlags);
    /// The same for one slot.
    void RequestEngineSwap(uint32_t slot, int32_t id, const SlotBank& changedFlags);
    /// Fades the slot out and waits until it is silent (at most the mute
    /// limit). Nothing while settingState or when no block runs.
    void MuteSlotAndWait(uint32_t slot, bool settingState);
    /// Releases the retiring engines of slots whose swap is done; stops the
    /// timer when nothing is pending.
    void FinishEngineSwaps();

    // ---- Audio thread -----------------------------------------------------------
    void StartOfBlock(MixContext& context, int32_t transitionKind);
    void MuteStep(MixContext& context);
    void EndOfBlock(MixContext& context, int32_t frames);

    // ---- setActive(false) -----------------------------------------------------
    /// Every slot: direction 0, fade phase 0, mute 0, swap 3 (so the next
    /// FinishEngineSwaps completes a pending swap).
    void ResetOnDeactivation(MixContext& context);

    /// True while some slot's swap state is 1.
    bool IsSwapPending() const;
    /// True while the slot's switch is requested or accepted: what it plays is
    /// not yet the new engine alone.
    static bool IsChangingOver(const Slot& slot);

private:
    uint32_t SlotCount() const;
    void SwitchAtOnce(uint32_t slot, int32_t id);
    void RequestSlot(uint32_t slot, int32_t id);
    bool WaitForAcceptance(int32_t onlySlot);
    void Promote(MixContext& context, uint32_t slot);

    SlotBank& mSlots;
    std::atomic<bool>& mAudioRunning;
    std::atomic<bool>& mAnySlotSounding;
    IEnginePositions* mPositions = nullptr;
    TimerSwitch mTimerSwitch;
    SlotHook mSwapRequestedHook;
    SlotHook mPromotedHook;
    int64_t mSwapWaitMicroseconds = 500000;
    int64_t mMuteWaitMicroseconds = 100000;
};

} // namespace Quenmar::WrapperLib
