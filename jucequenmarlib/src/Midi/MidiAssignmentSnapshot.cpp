#include "Midi/MidiAssignmentSnapshot.h"

#include "Midi/MidiControllerNames.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// Its address marks a reader slot as taken before a snapshot is announced in
/// it; no snapshot can live there.
char gClaimedMarker = 0;

/// The current configuration's answer: takeover none stands for the global mode.
MidiAssignmentInfo FromCurrent(const CCAssignment* entry, TakeoverMode globalMode)
{
    MidiAssignmentInfo info = MidiAssignmentConfig::InfoOf(entry);
    if (info.mTakeover == TakeoverMode::None)
        info.mTakeover = globalMode;
    return info;
}

/// The fallback configuration's answer, as stored; an ignore entry stands for
/// an unassigned slot.
MidiAssignmentInfo FromFallback(const CCAssignment* entry)
{
    MidiAssignmentInfo info = MidiAssignmentConfig::InfoOf(entry);
    if (info.mIgnore)
        info.mFound = false;
    return info;
}

} // namespace

MidiAssignmentInfo ResolveAssignmentWithFallback(const MidiLookupSource& source, bool currentFirst,
                                                 bool useFallback, TakeoverMode globalMode)
{
    const CCAssignment* a = source.mCurrent;
    const CCAssignment* b = source.mFallback;
    if (currentFirst && a != nullptr && a->mParamId != -1)
        return FromCurrent(a, globalMode);
    if (!useFallback)
        return FromCurrent(a, globalMode);
    if (b == nullptr)
    {
        // A read-only controller configuration owns its slots, assigned or not.
        if (!source.mFallbackNameEmpty && source.mFallbackReadonly)
            return MidiAssignmentInfo{};
        return FromCurrent(a, globalMode);
    }
    if (source.mFallbackNameEmpty)
        return FromCurrent(a, globalMode);
    if (source.mFallbackSharesCurrent && !source.mCurrentNameEmpty)
        return source.mFallbackReadonly ? FromFallback(b) : FromCurrent(a, globalMode);
    return FromFallback(b);
}

// ---- Snapshot --------------------------------------------------------------------

void MidiAssignmentSnapshot::Fill(const MidiAssignmentConfig& current, const MidiAssignmentConfig& fallback,
                                  bool currentFirst, TakeoverMode globalMode, bool learnActive)
{
    mHasCurrent.fill(false);
    mHasFallback.fill(false);
    for (const auto& [index, entry] : current.GetCCTable())
    {
        if (index >= 0 && index < kSlots)
        {
            mCurrent[index] = entry;
            mHasCurrent[index] = true;
        }
    }
    for (const auto& [index, entry] : fallback.GetCCTable())
    {
        if (index >= 0 && index < kSlots)
        {
            mFallback[index] = entry;
            mHasFallback[index] = true;
        }
    }
    mCurrentNameEmpty = current.GetName().empty();
    mFallbackNameEmpty = fallback.GetName().empty();
    mFallbackReadonly = fallback.IsReadonly();
    mFallbackSharesCurrent = fallback.GetName() == MidiControllerNames::kDefaultConfigName ||
                             fallback.GetName() == MidiControllerNames::kGeneric9Knobs9Faders;
    mCurrentFirst = currentFirst;
    mGlobalMode = globalMode;
    mLearnActive = learnActive;
}

MidiAssignmentInfo MidiAssignmentSnapshot::Lookup(int32_t controller, int32_t channel, bool useFallback) const
{
    if (controller < 0 || controller >= MidiAssignmentConfig::kNbControllersPerChannel || channel < 0 ||
        channel >= MidiAssignmentConfig::kNbChannels)
        return MidiAssignmentInfo{};
    const int32_t index = MidiAssignmentConfig::SlotIndex(controller, channel);
    MidiLookupSource source;
    source.mCurrent = mHasCurrent[index] ? &mCurrent[index] : nullptr;
    source.mFallback = mHasFallback[index] ? &mFallback[index] : nullptr;
    source.mCurrentNameEmpty = mCurrentNameEmpty;
    source.mFallbackNameEmpty = mFallbackNameEmpty;
    source.mFallbackReadonly = mFallbackReadonly;
    source.mFallbackSharesCurrent = mFallbackSharesCurrent;
    return ResolveAssignmentWithFallback(source, mCurrentFirst, useFallback, mGlobalMode);
}

// ---- Publisher ---------------------------------------------------------------------

MidiAssignmentPublisher::MidiAssignmentPublisher()
{
    for (auto& hazard : mHazards)
        hazard.store(nullptr);
    auto* empty = new MidiAssignmentSnapshot();
    mPublished.store(empty);
}

MidiAssignmentPublisher::~MidiAssignmentPublisher()
{
    // No reader may run any more: the owner is being destroyed.
    delete mPublished.exchange(nullptr);
    for (MidiAssignmentSnapshot* retired : mRetired)
        delete retired;
}

void MidiAssignmentPublisher::Publish(const MidiAssignmentConfig& current,
                                      const MidiAssignmentConfig& fallback, bool currentFirst,
                                      TakeoverMode globalMode, bool learnActive)
{
    auto fresh = std::make_unique<MidiAssignmentSnapshot>();
    fresh->Fill(current, fallback, currentFirst, globalMode, learnActive);
    // Make room first so that retiring the old snapshot cannot fail after
    // it was unpublished.
    mRetired.reserve(mRetired.size() + 1);
    MidiAssignmentSnapshot* old = mPublished.exchange(fresh.release(), std::memory_order_seq_cst);
    mRetired.push_back(old);
    FreeRetired();
}

void MidiAssignmentPublisher::FreeRetired()
{
    auto inUse = [this](const MidiAssignmentSnapshot* snapshot)
    {
        for (const auto& hazard : mHazards)
            if (hazard.load(std::memory_order_seq_cst) == snapshot)
                return true;
        return false;
    };
    auto keep = std::partition(mRetired.begin(), mRetired.end(), inUse);
    for (auto it = keep; it != mRetired.end(); ++it)
        delete *it;
    mRetired.erase(keep, mRetired.end());
}

template <typename Read> auto MidiAssignmentPublisher::ReadPublished(int firstSlot, const Read& read) const
{
    // Claim a free reader slot: a placeholder that no snapshot can equal
    // marks it taken until the snapshot is announced in it.
    MidiAssignmentSnapshot* const claimed = reinterpret_cast<MidiAssignmentSnapshot*>(&gClaimedMarker);
    std::size_t slot = static_cast<std::size_t>(firstSlot < 0 ? 0 : firstSlot) % mHazards.size();
    for (;;)
    {
        MidiAssignmentSnapshot* expected = nullptr;
        if (mHazards[slot].compare_exchange_strong(expected, claimed, std::memory_order_seq_cst))
            break;
        slot = (slot + 1) % mHazards.size();
    }
    std::atomic<MidiAssignmentSnapshot*>& hazard = mHazards[slot];
    // Announce the snapshot about to be read, then check that it is still the
    // published one: once that holds, the publisher sees the announcement
    // before it frees anything.
    MidiAssignmentSnapshot* snapshot = mPublished.load(std::memory_order_seq_cst);
    for (;;)
    {
        hazard.store(snapshot, std::memory_order_seq_cst);
        MidiAssignmentSnapshot* again = mPublished.load(std::memory_order_seq_cst);
        if (again == snapshot)
            break;
        snapshot = again;
    }
    const auto result = read(snapshot);
    hazard.store(nullptr, std::memory_order_release);
    return result;
}

MidiAssignmentInfo MidiAssignmentPublisher::Lookup(int firstSlot, int32_t controller, int32_t channel,
                                                   bool useFallback) const
{
    return ReadPublished(firstSlot,
                         [&](const MidiAssignmentSnapshot* snapshot) {
                             return snapshot == nullptr ? MidiAssignmentInfo{}
                                                        : snapshot->Lookup(controller, channel, useFallback);
                         });
}

bool MidiAssignmentPublisher::IsLearnActive(int firstSlot) const
{
    return ReadPublished(firstSlot, [](const MidiAssignmentSnapshot* snapshot)
                         { return snapshot != nullptr && snapshot->mLearnActive; });
}

} // namespace Quenmar::JuceQuenmarLib
