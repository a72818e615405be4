#pragma once

#include "wrapperlib/src/Vst3Hosting/ParameterChangeTransfer.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Quenmar::Vst2
{

/// The changes bound for one consumer (the block step or the 50 ms tick),
/// arriving from two sides: the host's audio thread and every other thread.
/// Each side has a ring of its own, so no ring ever has two producers: the
/// audio side is lock-free; the other side serialises its producers (host
/// user-interface threads, the module's edits) with a mutex that the audio
/// thread never takes.
///
/// Discarding is requested by any thread and done by the consumer: the
/// request records how far each ring had been written, and the consumer's
/// next Get drops what lies below it. Nothing touches a ring's read side
/// except the consumer.
class ParameterChangeInbox
{
public:
    /// Sizes both rings (capacity - 1 changes each); before either side runs.
    void SetCapacity(size_t capacity);
    size_t GetCapacity() const { return mFromAudio.GetCapacity(); }

    /// Marks the calling thread as the host's audio thread (the process calls do).
    static void MarkAudioThread();
    static bool IsAudioThread();

    /// Queues on the ring of the calling thread's side; false when it is full.
    bool Add(Steinberg::Vst::ParamID id, double value, int32_t offset);

    /// Consumer: the next change, the audio side's first. Applies a pending discard first.
    bool Get(ParameterChange& change);
    /// Consumer: true when nothing is queued on either side.
    bool IsEmpty() const { return mFromAudio.IsEmpty() && mFromOthers.IsEmpty(); }

    /// Any thread: the consumer drops everything queued before this call.
    void RequestDiscard();

private:
    void ApplyDiscard();

    ParameterChangeTransfer mFromAudio;
    ParameterChangeTransfer mFromOthers;
    std::mutex mOthersMutex;
    std::atomic<bool> mDiscardPending{false};
    std::atomic<uint64_t> mDiscardAudioUpTo{0};
    std::atomic<uint64_t> mDiscardOthersUpTo{0};
};

} // namespace Quenmar::Vst2
