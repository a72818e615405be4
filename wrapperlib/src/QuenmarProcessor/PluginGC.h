#pragma once

// The garbage collector and engine cache of one PlugInsManager. Destroying an
// engine instance is slow, so entries handed to Dispose are destroyed in
// batches on the worker thread "PluginGC", never on the audio or the message
// thread. The cache keeps ready instances per processor id, oldest first; the
// collector decides nothing about what to cache (PlugInsManager does).
//
// Threads: Dispose from any thread but the audio thread (takes mTrashMutex
// briefly; waits while a batch is destroyed). The cache operations from one
// thread at a time (message thread or preset loader); the cache has no lock.

#include "wrapperlib/src/QuenmarProcessor/SlotEntry.h"
#include "wrapperlib/src/QuenmarProcessor/WorkerThread.h"

#include <cstdint>
#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Quenmar::WrapperLib
{

class PluginGC : public WorkerThread<PluginGC>
{
public:
    using CacheElement = std::pair<const int32_t, SlotEntry>;

    /// Starts the worker "PluginGC".
    PluginGC();
    /// Destroys the cached instances (on this thread), stops the worker (which
    /// first destroys the batch pending) and destroys what is left in the trash.
    ~PluginGC() override;

    /// Takes the entry (the caller's becomes empty) and schedules its destruction.
    void Dispose(SlotEntry& entry);
    /// Moves one cached instance of the processor into the entry (a previous
    /// content of the entry is disposed of); false when none is cached.
    bool TakeFromCache(int32_t processorId, SlotEntry& entry);
    /// Adds the entry to the cache under the id, newest.
    void Insert(int32_t processorId, SlotEntry& entry);
    /// Removes one cached element (disposing of its instance).
    void Remove(CacheElement* element);
    /// Prepares the cache for count instances.
    void ReserveCache(size_t count);

    /// The worker's loop.
    void Execute();

    size_t GetCacheSize() const { return mCache.size(); }
    size_t CountCached(int32_t processorId) const { return mCache.count(processorId); }
    /// The cached elements, oldest first.
    const std::list<CacheElement*>& GetCacheOrder() const { return mCacheOrder; }
    /// Entries disposed of and not yet destroyed (tests).
    size_t GetTrashSize();
    /// Batches destroyed so far.
    uint64_t GetBatchCount() const { return mBatches.load(); }

private:
    std::mutex mTrashMutex;
    std::vector<SlotEntry> mTrash;
    std::unordered_multimap<int32_t, SlotEntry> mCache;
    std::list<CacheElement*> mCacheOrder;
    std::atomic<uint64_t> mBatches{0};
};

} // namespace Quenmar::WrapperLib
