#include "wrapperlib/src/QuenmarProcessor/PluginGC.h"

#include "log/LogLevel.h"
#include "timing/CTiming.h"

#include <algorithm>

namespace Quenmar::WrapperLib
{

PluginGC::PluginGC()
{
    mTrash.reserve(10);
    mCache.max_load_factor(1.0f);
    mCache.rehash(8);
    Start("PluginGC");
}

PluginGC::~PluginGC()
{
    mCacheOrder.clear();
    mCache.clear();
    Stop();
    std::lock_guard<std::mutex> lock(mTrashMutex);
    mTrash.clear();
}

void PluginGC::Execute()
{
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;)
    {
        if (mStop.load())
            return;
        mCondition.wait(lock, [this] { return mWorkPending.load() != 0; });
        mWorkPending.exchange(0);
        lock.unlock();
        {
            CTiming timing("PluginGC::Execute ", LogLevel::Notice, "timing");
            std::lock_guard<std::mutex> trash(mTrashMutex);
            for (SlotEntry& entry : mTrash)
                entry.mHandler.reset();
            mTrash.clear();
            mBatches.fetch_add(1);
        }
        lock.lock();
    }
}

void PluginGC::Dispose(SlotEntry& entry)
{
    {
        std::lock_guard<std::mutex> lock(mTrashMutex);
        mTrash.push_back(std::move(entry));
    }
    SignalWork();
}

size_t PluginGC::GetTrashSize()
{
    std::lock_guard<std::mutex> lock(mTrashMutex);
    return mTrash.size();
}

bool PluginGC::TakeFromCache(int32_t processorId, SlotEntry& entry)
{
    const auto it = mCache.find(processorId);
    if (it == mCache.end())
        return false;
    it->second.Swap(entry);
    CacheElement* element = &*it;
    const auto ordered = std::find(mCacheOrder.begin(), mCacheOrder.end(), element);
    if (ordered != mCacheOrder.end())
        mCacheOrder.erase(ordered);
    if (!it->second.IsEmpty())
        Dispose(it->second);
    mCache.erase(it);
    if (entry.mHandler)
        entry.mHandler->NotifyExitCache();
    return true;
}

void PluginGC::Insert(int32_t processorId, SlotEntry& entry)
{
    const auto it = mCache.emplace(processorId, std::move(entry));
    mCacheOrder.push_back(&*it);
}

void PluginGC::Remove(CacheElement* element)
{
    const auto ordered = std::find(mCacheOrder.begin(), mCacheOrder.end(), element);
    if (ordered != mCacheOrder.end())
        mCacheOrder.erase(ordered);
    auto [first, last] = mCache.equal_range(element->first);
    for (auto it = first; it != last; ++it)
    {
        if (&*it == element)
        {
            if (!it->second.IsEmpty())
                Dispose(it->second);
            mCache.erase(it);
            return;
        }
    }
}

void PluginGC::ReserveCache(size_t count)
{
    // The elements of an unordered container keep their addresses through a
    // rehash, so the insertion order list stays valid.
    if (static_cast<double>(count) <= mCache.bucket_count() * static_cast<double>(mCache.max_load_factor()))
        return;
    mCache.reserve(count);
}

} // namespace Quenmar::WrapperLib
