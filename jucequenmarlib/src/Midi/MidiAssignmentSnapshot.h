#pragma once

// The controller lookup with its fall-back rules, and the read-only copies of
// the current and current fallback configurations that the threads which
// receive controller values (the audio thread among them) read while the
// message thread edits the configurations.

#include "Midi/MidiAssignmentConfig.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// What the fall-back rules need to know of the two configurations for one
/// controller slot: the current configuration's entry (A) and the current
/// fallback configuration's entry (B), either null when the slot has none.
struct MidiLookupSource
{
    const CCAssignment* mCurrent = nullptr;
    const CCAssignment* mFallback = nullptr;
    bool mCurrentNameEmpty = true;
    bool mFallbackNameEmpty = true;
    bool mFallbackReadonly = false;
    /// The fallback configuration is "Default" or "Generic 9 Knobs + 9 Faders".
    bool mFallbackSharesCurrent = false;
};

/// The answer for one slot (see MidiConfigManager::GetAssignmentWithFallback).
/// Pure; never allocates.
MidiAssignmentInfo ResolveAssignmentWithFallback(const MidiLookupSource& source, bool currentFirst,
                                                 bool useFallback, TakeoverMode globalMode);

/// The lookup tables of both configurations at one moment, as flat arrays so
/// that a lookup is two array reads.
struct MidiAssignmentSnapshot
{
    static constexpr int32_t kSlots = MidiAssignmentConfig::kNbAssignableControllers;

    std::array<CCAssignment, kSlots> mCurrent{};
    std::array<CCAssignment, kSlots> mFallback{};
    std::array<bool, kSlots> mHasCurrent{};
    std::array<bool, kSlots> mHasFallback{};
    bool mCurrentNameEmpty = true;
    bool mFallbackNameEmpty = true;
    bool mFallbackReadonly = false;
    bool mFallbackSharesCurrent = false;
    bool mCurrentFirst = false;
    TakeoverMode mGlobalMode = TakeoverMode::None;
    /// MIDI learn is on: controller values then move no parameter.
    bool mLearnActive = false;

    void Fill(const MidiAssignmentConfig& current, const MidiAssignmentConfig& fallback, bool currentFirst,
              TakeoverMode globalMode, bool learnActive);
    MidiAssignmentInfo Lookup(int32_t controller, int32_t channel, bool useFallback) const;
};

/// Publishes snapshots from the message thread to readers on other threads.
/// A reader announces the snapshot it reads in a free reader slot, so any
/// number of threads may read at once; a reader never waits for the message
/// thread and never allocates. A snapshot replaced while a reader holds it is
/// freed by a later publication, once no slot names it.
class MidiAssignmentPublisher
{
public:
    static constexpr int kReaderSlots = 8;

    MidiAssignmentPublisher();
    ~MidiAssignmentPublisher();
    MidiAssignmentPublisher(const MidiAssignmentPublisher&) = delete;
    MidiAssignmentPublisher& operator=(const MidiAssignmentPublisher&) = delete;

    /// Message thread: builds and publishes a new snapshot.
    void Publish(const MidiAssignmentConfig& current, const MidiAssignmentConfig& fallback, bool currentFirst,
                 TakeoverMode globalMode, bool learnActive);

    /// Any thread. Lock-free and allocation-free; firstSlot only spreads
    /// threads over the reader slots (each thread its own number).
    MidiAssignmentInfo Lookup(int firstSlot, int32_t controller, int32_t channel, bool useFallback) const;
    /// Whether MIDI learn was on at the last publication. Any thread, as Lookup.
    bool IsLearnActive(int firstSlot) const;

private:
    void FreeRetired();
    /// Runs read on the published snapshot (null before any) while a reader
    /// slot keeps it from being freed.
    template <typename Read> auto ReadPublished(int firstSlot, const Read& read) const;

    std::atomic<MidiAssignmentSnapshot*> mPublished{nullptr};
    mutable std::array<std::atomic<MidiAssignmentSnapshot*>, kReaderSlots> mHazards{};
    /// Replaced snapshots not yet freed (message thread only).
    std::vector<MidiAssignmentSnapshot*> mRetired;
};

} // namespace Quenmar::JuceQuenmarLib
