#include "loader/MultiThreadLoader.h"

#include "log/CLog.h"

#include <exception>
#include <map>
#include <memory>
#include <mutex>

namespace Quenmar
{

namespace
{

struct LoadEntry
{
    std::mutex mMutex;
    int32_t mStatus = MultiThreadLoader::kStatusNotRead;
};

// Paths and their outcomes, for the life of the library. Entries are never removed, so a pointer to
// one stays valid after the registry's lock is released.
struct LoadRegistry
{
    std::mutex mMutex;
    std::map<std::string, std::unique_ptr<LoadEntry>> mEntries;
};

LoadRegistry& Registry()
{
    static LoadRegistry registry;
    return registry;
}

} // namespace

MultiThreadLoader::~MultiThreadLoader() = default;

int32_t MultiThreadLoader::Load(const std::string& path, void* argument)
{
    LoadRegistry& registry = Registry();
    std::unique_lock<std::mutex> registryLock(registry.mMutex);
    std::unique_ptr<LoadEntry>& slot = registry.mEntries[path];
    if (!slot)
    {
        slot = std::make_unique<LoadEntry>();
    }
    LoadEntry& entry = *slot;
    // The registry's lock is always taken before an entry's, never the other way round.
    std::lock_guard<std::mutex> entryLock(entry.mMutex);
    registryLock.unlock();

    if (entry.mStatus == kStatusNotRead)
    {
        mFilePath = path;
        try
        {
            entry.mStatus = ReadContent(argument);
        }
        catch (const std::exception& e)
        {
            CLog::GetInstance().Log("description", LogLevel::Error, "[XML] Error on parse file ", path, " : ",
                                    e.what());
            entry.mStatus = kStatusFailed;
        }
        catch (...)
        {
            CLog::GetInstance().Log("description", LogLevel::Error, "[XML] Error on parse file ", path);
            entry.mStatus = kStatusFailed;
        }
    }
    return entry.mStatus;
}

} // namespace Quenmar
