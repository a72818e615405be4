#pragma once

// Hands mapping snapshots from the message thread to the audio thread.
// A reader announces the snapshot it reads in a free reader slot; the
// publisher frees a replaced snapshot only once no slot names it. Readers
// never wait for the publisher and never allocate.

#include "wrapperlib/src/Macros/MappingSnapshot.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace Quenmar::WrapperLib
{

class MappingSnapshotPublisher
{
public:
    static constexpr size_t kReaderSlots = 8;

    MappingSnapshotPublisher();
    ~MappingSnapshotPublisher();
    MappingSnapshotPublisher(const MappingSnapshotPublisher&) = delete;
    MappingSnapshotPublisher& operator=(const MappingSnapshotPublisher&) = delete;

    /// Message thread: makes the snapshot the one readers get from now on.
    void Publish(std::unique_ptr<MappingSnapshot> snapshot);
    /// Message thread: the snapshot published last.
    const MappingSnapshot& Current() const { return *mPublished.load(std::memory_order_acquire); }
    /// Replaced snapshots still held by a reader (message thread).
    size_t RetiredCount() const { return mRetired.size(); }

    /// Any thread: holds the published snapshot while it lives. With every
    /// reader slot taken (more readers at once than slots), it holds none.
    class Reader
    {
    public:
        explicit Reader(const MappingSnapshotPublisher& publisher);
        ~Reader();
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;

        /// Null when no reader slot was free.
        const MappingSnapshot* Get() const { return mSnapshot; }

    private:
        std::atomic<const MappingSnapshot*>* mSlot = nullptr;
        const MappingSnapshot* mSnapshot = nullptr;
    };

private:
    void FreeRetired();

    std::atomic<const MappingSnapshot*> mPublished{nullptr};
    mutable std::array<std::atomic<const MappingSnapshot*>, kReaderSlots> mHazards{};
    std::vector<const MappingSnapshot*> mRetired;
};

} // namespace Quenmar::WrapperLib
