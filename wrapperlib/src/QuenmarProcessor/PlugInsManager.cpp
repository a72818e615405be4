// Longer than 600 lines: instances, their cache and their lock words are kept consistent in one place.

#include "wrapperlib/src/QuenmarProcessor/PlugInsManager.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/HostLog/HostLog.h"
#include "wrapperlib/src/QuenmarProcessor/PrePlugInHandler.h"

#include "library/LibraryLocator.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"
#include "timing/CTiming.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace Quenmar::WrapperLib
{

namespace
{
/// The folder beside the plug-in library that the bundle keeps the engine
/// libraries in, their names without the library extension
/// (cmake/TarvexBundle.cmake lays it out): VST2 hosts load every ".so" of
/// the folders they scan, sub-folders and hidden ones included, as a
/// plug-in, and report one without the VST2 entry points as broken.
constexpr const char* kBundledEngineFolder = ".engine";

bool IsBundledEngineFolder(const std::string& folder)
{
    const std::string tail = std::string("/") + kBundledEngineFolder;
    return folder.size() >= tail.size() &&
           folder.compare(folder.size() - tail.size(), tail.size(), tail) == 0;
}

std::string WithoutLibraryExtension(const std::string& path)
{
    const std::string extension = kLibraryExtension;
    if (path.size() > extension.size() &&
        path.compare(path.size() - extension.size(), extension.size(), extension) == 0)
    {
        return path.substr(0, path.size() - extension.size());
    }
    return path;
}

// The description names a library the Windows way ("folder\name.dll"): on this
// system the separator is '/' and libraries end in ".so".
std::string ToPlatformLibraryPath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::string windowsExtension = ".dll";
    if (path.size() >= windowsExtension.size() &&
        path.compare(path.size() - windowsExtension.size(), windowsExtension.size(), windowsExtension) == 0)
    {
        path.replace(path.size() - windowsExtension.size(), windowsExtension.size(), kLibraryExtension);
    }
    return path;
}

// A library name from the description may only name a file below the
// searched folders: no absolute path, no parent folder.
bool IsSafeRelativePath(const std::string& path)
{
    if (path.empty() || path.front() == '/')
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        const size_t end = path.find('/', start);
        const std::string part =
            path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string ProductNameOf(const LibraryBinding& binding)
{
    const auto* factory = binding.mProcessorFactory.get();
    return factory != nullptr ? std::string(factory->mName, strnlen(factory->mName, 256)) : std::string();
}

// Keeps an engine library loaded for as long as this plug-in module is, not
// only while an instance holds it. Hosts create and destroy instances in turn
// (a scan and then the instance, a project closed and reopened); each unload
// would throw away the engine's immutable tables and the next load would
// compute them again. The libraries are released when this module unloads.
void KeepLoadedWithModule(const std::string& path)
{
    static std::mutex guard;
    static std::map<std::string, std::unique_ptr<DynamicLibrary>> kept;
    const std::lock_guard<std::mutex> lock(guard);
    std::unique_ptr<DynamicLibrary>& library = kept[path];
    if (library != nullptr)
        return;
    library = std::make_unique<DynamicLibrary>();
    if (!library->LoadLib(path, false))
    {
        // Only a cost: the instance holds its own reference.
        HostLog::Log("process", LogLevel::Warning,
                     "could not keep the engine library loaded: ", library->GetErrorText());
        kept.erase(path);
    }
}
} // namespace

PlugInsManager::PlugInsManager()
{
    for (auto& lock : mCurrentLocks)
        lock.store(0);
    for (auto& lock : mSecondLocks)
        lock.store(0);
    for (auto& lock : mOutputListLocks)
        lock.store(0);
}

PlugInsManager::~PlugInsManager() = default;

bool PlugInsManager::Init(IEngineHostOwner* owner, IPerformanceManager* performanceManager)
{
    AssertNotAudioThread();
    mOwner = owner;
    mPerformanceManager = performanceManager;
    mFactoriesLoaded = false;
    const auto& processors = ProcessorDescriptors::GetInstance().GetDescriptors();
    const size_t slots = processors.size() == 1 ? 1 : kMaxSlots;
    for (auto* list : {&mCurrent, &mSecond, &mStaging})
    {
        for (SlotEntry& entry : *list)
            entry.Clear();
        list->resize(slots);
        for (SlotEntry& entry : *list)
            entry.Clear();
    }
    for (uint32_t i = 0; i < kMaxSlots; ++i)
    {
        mCurrentLocks[i].store(0);
        mOutputListLocks[i].store(0);
    }
    for (size_t k = 0; k < processors.size(); ++k)
    {
        const ProcessorDescriptor& descriptor = processors[k];
        if (descriptor.mProcessorInstanceName.empty() || descriptor.mProcessorId != static_cast<int32_t>(k))
        {
            HostLog::Log("description", LogLevel::Error, "one of the processor is bad");
            return false;
        }
        if (mPlugInFactories.count(descriptor.mProcessorId) != 0)
        {
            HostLog::Log("description", LogLevel::Error, "twice the same ",
                         "\n[LOG] ## desc.mProcessorId = ", descriptor.mProcessorId,
                         "\n[LOG] ## desc.mProcessorInstanceName = ", descriptor.mProcessorInstanceName,
                         " ProcessorDescriptor state:\n ", ProcessorDescriptors::GetInstance().Dump());
            return false;
        }
    }
    return true;
}

std::vector<std::string> PlugInsManager::DefaultLibrarySearchFolders() const
{
    std::vector<std::string> folders;
    Resources& resources = Resources::GetInstance();
    resources.EnsureInitialized();
    const std::string own = GetFolderFromPath(resources.GetModulePath());
    if (!own.empty())
    {
        folders.push_back(own + "/" + kBundledEngineFolder);
        folders.push_back(own);
    }
    try
    {
        std::string shared = resources.GetSharedFolder();
        while (!shared.empty() && shared.back() == '/')
            shared.pop_back();
        folders.push_back(shared);
        folders.push_back(shared + "/x64");
    }
    catch (const std::exception&)
    {
        // No shared folder on this machine: the plug-in's own folder only.
    }
    return folders;
}

bool PlugInsManager::FindLibrary(const std::string& libraryPath, std::string& fullPath) const
{
    const std::vector<std::string> folders =
        mLibrarySearchFolders.empty() ? DefaultLibrarySearchFolders() : mLibrarySearchFolders;
    for (const std::string& folder : folders)
    {
        const std::string candidate =
            folder + "/" +
            (IsBundledEngineFolder(folder) ? WithoutLibraryExtension(libraryPath) : libraryPath);
        if (FileExists(candidate))
        {
            fullPath = candidate;
            return true;
        }
    }
    return false;
}

bool PlugInsManager::LoadPlugInsFactory(uint32_t processorIndex)
{
    const auto& processors = ProcessorDescriptors::GetInstance().GetDescriptors();
    if (processorIndex >= processors.size())
    {
        HostLog::Log("process", LogLevel::Error, "invalid processor id");
        return false;
    }
    const std::string described = processors[processorIndex].mLibraryPath;
    if (described.empty())
        return false;
    std::string relative = ToPlatformLibraryPath(described);
    if (!IsSafeRelativePath(relative))
    {
        HostLog::Log("process", LogLevel::Error,
                     "refused engine library path (absolute or leaving its folder): ", described);
        return false;
    }
    std::string fullPath;
    bool found = FindLibrary(relative, fullPath);
    if (!found && relative.size() > 2 && relative.compare(0, 2, "./") == 0)
    {
        relative = relative.substr(2);
        found = FindLibrary(relative, fullPath);
    }
    if (!found)
    {
        HostLog::Log("process", LogLevel::Error, "unable to find lib: ", relative);
        return false;
    }
    HostLog::Log("process", LogLevel::Notice, "Loading PlugIn ", fullPath, "...");
    try
    {
        // The previous binding's factories go before the library that made them.
        mPlugInFactories.erase(static_cast<int32_t>(processorIndex));
        auto& record = mLibraries[processorIndex];
        record.reset();
        record = std::make_unique<DynamicLibrary>();
        LibraryBinding binding = PlugInHandler::LoadLibrary(*record, fullPath);
        const bool ok = binding.mProcessorFactory != nullptr;
        if (ok)
            KeepLoadedWithModule(fullPath);
        mPlugInFactories[static_cast<int32_t>(processorIndex)] = std::move(binding);
        return ok;
    }
    catch (...)
    {
        HostLog::Log("process", LogLevel::Error, "ERROR : exception caught");
        return false;
    }
}

bool PlugInsManager::LoadPlugInsFactories()
{
    AssertNotAudioThread();
    if (mFactoriesLoaded)
    {
        HostLog::Log("internal", LogLevel::Error, "Plugins already loaded, no need to reload");
        return true;
    }
    const auto processors = ProcessorDescriptors::GetInstance().GetDescriptors();
    mLibraries.resize(processors.size());
    bool result = true;
    for (size_t i = 0; i < processors.size(); ++i)
    {
        if (!LoadPlugInsFactory(static_cast<uint32_t>(i)))
        {
            HostLog::Log("internal", LogLevel::Error, "could not load the engine ",
                         "\n[LOG] ## processor_name.c_str() = ", processors[i].mProcessorInstanceName);
            result = false;
        }
        else if (processors[i].mIsMain != 0 && !mCurrent.empty())
        {
            result =
                PutProcessorInstanceInSlot(mCurrent[0], static_cast<int32_t>(i), kMainInstrumentId) && result;
        }
    }
    mFactoriesLoaded = true;
    InitEngineCache();
    return result;
}

CacheSetting& PlugInsManager::SettingOf(int32_t processorId)
{
    return mCacheSettings[processorId];
}

uint32_t PlugInsManager::CountNonEmptyCurrent() const
{
    return static_cast<uint32_t>(
        std::count_if(mCurrent.begin(), mCurrent.end(), [](const SlotEntry& e) { return !e.IsEmpty(); }));
}

uint32_t PlugInsManager::CountCurrentOf(int32_t processorId) const
{
    return static_cast<uint32_t>(std::count_if(mCurrent.begin(), mCurrent.end(),
                                               [&](const SlotEntry& e)
                                               { return !e.IsEmpty() && e.mProcessorId == processorId; }));
}

uint32_t PlugInsManager::CountInstances() const
{
    uint32_t count = static_cast<uint32_t>(mPluginGC.GetCacheSize());
    for (const auto* list : {&mCurrent, &mSecond, &mStaging})
        for (const SlotEntry& entry : *list)
            count += entry.IsEmpty() ? 0 : 1;
    return count;
}

uint32_t PlugInsManager::CountInstances(int32_t processorId) const
{
    uint32_t count = static_cast<uint32_t>(mPluginGC.CountCached(processorId));
    for (const auto* list : {&mCurrent, &mSecond, &mStaging})
        for (const SlotEntry& entry : *list)
            count += (!entry.IsEmpty() && entry.mProcessorId == processorId) ? 1 : 0;
    return count;
}

bool PlugInsManager::PutProcessorInstanceInSlot(SlotEntry& entry, int32_t processorId, uint32_t instrumentId)
{
    AssertNotAudioThread();
    CTiming timing("PutProcessorInstanceInSlot " +
                       (instrumentId < 105 ? GetInstrumentNameForLog(instrumentId) : ""),
                   LogLevel::Info, "timing");
    if (mOwner == nullptr)
        return false;
    if (!entry.IsEmpty() && entry.mProcessorId == processorId)
        return SetUpPluginSlot(entry);
    if (!entry.IsEmpty())
    {
        SlotEntry previous(std::move(entry));
        AddToCacheOrDestroy(previous);
    }
    if (processorId == -1)
    {
        entry.Clear();
        return true;
    }
    if (mPluginGC.TakeFromCache(processorId, entry))
        return SetUpPluginSlot(entry);
    if (CountInstances() >= mMaxEngines)
        EvictOneFromCache();
    return CreateProcessorInSlot(entry, processorId, instrumentId, instrumentId == kLegacyInstrumentId);
}

bool PlugInsManager::CreateProcessorInSlot(SlotEntry& entry, int32_t processorId, uint32_t instrumentId,
                                           bool legacy)
{
    AssertNotAudioThread();
    entry.Clear();
    entry.mProcessorId = processorId;
    const auto binding = mPlugInFactories.find(processorId);
    if (binding == mPlugInFactories.end())
    {
        HostLog::Log("process", LogLevel::Error, "invalid processorid ", processorId,
                     " for mPlugInFactories");
        return false;
    }
    if (!binding->second.mProcessorFactory)
    {
        HostLog::Log("process", LogLevel::Error, "invalid handler ", processorId, " for mPlugInFactories");
        return false;
    }
    const std::string name = ProductNameOf(binding->second);
    std::unique_lock<std::mutex> shared(mSharedCreationMutex, std::defer_lock);
    if (binding->second.mPreProcessorFactory)
        shared.lock();
    entry.mHandler = PlugInHandler::CreateHandler(name, instrumentId, binding->second, mPreProcessorHandler,
                                                  mPerformanceManager);
    bool initialised = false;
    try
    {
        initialised = entry.mHandler->Initialize(legacy);
    }
    catch (const std::exception& error)
    {
        HostLog::Log("internal", LogLevel::Error, "could not init the engine ", name, " : ", error.what());
    }
    if (!initialised)
    {
        // An engine that failed to initialise would only play silence: it is not kept.
        HostLog::Log("internal", LogLevel::Error, "could not init the engine ", name);
        entry.mHandler.reset();
        return false;
    }
    entry.mBindingPending = true;
    return SetUpPluginSlot(entry);
}

bool PlugInsManager::SetUpPluginSlot(SlotEntry& entry)
{
    AssertNotAudioThread();
    if (entry.IsEmpty())
    {
        entry.mSampleRate = 0.0f;
        entry.mBlockSize.reset();
        return true;
    }
    bool result = true;
    if (entry.mSampleRate != mSampleRate)
    {
        float rate = mSampleRate;
        if (entry.mHandler->SetUpProcessing(&rate))
        {
            entry.mSampleRate = mSampleRate;
        }
        else
        {
            entry.mSampleRate = 0.0f;
            HostLog::Log("init", LogLevel::Error, "error when setting processor::setup on plug in handler ",
                         entry.mHandler->GetName(), " ", QUENMAR_HERE);
            result = false;
        }
    }
    if (entry.mBlockSize != mBlockSize)
    {
        if (entry.mHandler->SetHostBlockSize(mBlockSize))
        {
            entry.mBlockSize = mBlockSize;
            return result;
        }
        HostLog::Log("init", LogLevel::Error, "error when setting processor::setup on plug in handler ",
                     entry.mHandler->GetName(), " ", QUENMAR_HERE);
        entry.mBlockSize.reset();
        return false;
    }
    return result;
}

bool PlugInsManager::AddToCacheOrDestroy(SlotEntry& entry)
{
    AssertNotAudioThread();
    CTiming timing("AddToCacheOrDestroy " +
                       (entry.mHandler ? entry.mHandler->GetName() : std::string("Unknown")),
                   LogLevel::Notice, "timing");
    const ProcessorDescriptor& main = ProcessorDescriptors::GetInstance().GetMainProcessor();
    const bool isMain =
        !entry.IsEmpty() && !main.mProcessorInstanceName.empty() && entry.mProcessorId == main.mProcessorId;
    // An instance whose engine failed to initialise would later play silence
    // in a slot: it never enters the cache.
    const bool usable = !entry.IsEmpty() && entry.mHandler->IsInitialized();
    bool cache = false;
    if (usable)
    {
        const bool allowed = isMain || (mMaxEngines != 0 && CountInstances(entry.mProcessorId) <
                                                                SettingOf(entry.mProcessorId).mMaximum);
        cache = allowed && (CountInstances() < mMaxEngines || EvictOneFromCache() || isMain);
    }
    if (cache)
    {
        entry.mHandler->NotifyEnterCache();
        const int32_t id = entry.mProcessorId;
        mPluginGC.Insert(id, entry);
        return true;
    }
    mPluginGC.Dispose(entry);
    return false;
}

bool PlugInsManager::EvictOneFromCache()
{
    for (PluginGC::CacheElement* element : mPluginGC.GetCacheOrder())
    {
        const int32_t id = element->first;
        if (CountInstances(id) > SettingOf(id).mMinimum)
        {
            mPluginGC.Remove(element);
            return true;
        }
    }
    return false;
}

void PlugInsManager::InitEngineCache()
{
    if (mMaxEngines == 0)
    {
        while (!mPluginGC.GetCacheOrder().empty())
            mPluginGC.Remove(mPluginGC.GetCacheOrder().front());
        return;
    }
    mPluginGC.ReserveCache(mMaxEngines == kNoEngineLimit ? 64 : mMaxEngines);
    for (auto& [id, setting] : mCacheSettings)
    {
        setting.mMinimum = std::min(setting.mMinimum, setting.mMaximum);
        while (CountCurrentOf(id) + mPluginGC.CountCached(id) > setting.mMaximum &&
               mPluginGC.CountCached(id) > 0)
        {
            for (PluginGC::CacheElement* element : mPluginGC.GetCacheOrder())
            {
                if (element->first == id)
                {
                    mPluginGC.Remove(element);
                    break;
                }
            }
        }
    }
    while (CountNonEmptyCurrent() + mPluginGC.GetCacheSize() > mMaxEngines && mPluginGC.GetCacheSize() > 0)
        mPluginGC.Remove(mPluginGC.GetCacheOrder().front());

    HostLog::Log("init", LogLevel::Notice, "Initializing audio engine cache...");
    const auto& processors = ProcessorDescriptors::GetInstance().GetDescriptors();
    const ProcessorDescriptor& main = ProcessorDescriptors::GetInstance().GetMainProcessor();
    std::vector<std::unique_ptr<SlotEntry>> planned;
    std::vector<std::pair<int32_t, uint32_t>> plans; // processor id, instrument id
    const uint64_t budgetBase = static_cast<uint64_t>(CountNonEmptyCurrent()) + mPluginGC.GetCacheSize();
    for (auto& [id, setting] : mCacheSettings)
    {
        setting.mMinimum = std::min(setting.mMinimum, setting.mMaximum);
        const int64_t wanted = static_cast<int64_t>(setting.mMinimum) -
                               static_cast<int64_t>(CountCurrentOf(id) + mPluginGC.CountCached(id));
        const int64_t room =
            static_cast<int64_t>(mMaxEngines) - static_cast<int64_t>(budgetBase + plans.size());
        const int64_t count = std::min(std::max<int64_t>(wanted, 0), std::max<int64_t>(room, 0));
        uint32_t instrument = 0;
        if (!main.mProcessorInstanceName.empty() && id == main.mProcessorId)
        {
            instrument = kMainInstrumentId;
        }
        else if (id >= 0 && static_cast<size_t>(id) < processors.size() && mInstrumentIndexResolver)
        {
            std::string path = ToPlatformLibraryPath(processors[static_cast<size_t>(id)].mLibraryPath);
            size_t start = 0;
            while (instrument == 0 && start <= path.size())
            {
                const size_t end = path.find('/', start);
                instrument = mInstrumentIndexResolver(path.substr(start, end - start));
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
        }
        for (int64_t n = 0; n < count; ++n)
            plans.emplace_back(id, instrument);
    }
    for (size_t i = 0; i < plans.size(); ++i)
        planned.push_back(std::make_unique<SlotEntry>());
    {
        CTiming timing("Create " + std::to_string(plans.size()) + " engines in cache", LogLevel::Notice,
                       "timing");
        boost::asio::thread_pool pool(4);
        for (size_t i = 0; i < plans.size(); ++i)
        {
            SlotEntry* entry = planned[i].get();
            const auto [id, instrument] = plans[i];
            boost::asio::post(
                pool,
                [this, entry, id = id, instrument = instrument]
                {
                    // A failing engine must not take the pool down with it.
                    try
                    {
                        if (!CreateProcessorInSlot(*entry, id, instrument, false))
                        {
                            const auto& all = ProcessorDescriptors::GetInstance().GetDescriptors();
                            HostLog::Log("init", LogLevel::Error, "Failed to create processor for ",
                                         id >= 0 && static_cast<size_t>(id) < all.size()
                                             ? all[static_cast<size_t>(id)].mProcessorInstanceName
                                             : std::string("?"));
                        }
                    }
                    catch (const std::exception& error)
                    {
                        HostLog::Log("init", LogLevel::Error, "Failed to create processor for ", id, " : ",
                                     error.what());
                    }
                    catch (...)
                    {
                        HostLog::Log("init", LogLevel::Error, "Failed to create processor for ", id);
                    }
                });
        }
        pool.join();
    }
    for (auto& entry : planned)
    {
        if (entry->IsEmpty())
            continue;
        if (!entry->mHandler->IsInitialized())
        {
            // A failed engine is not kept: it would become a silent slot later.
            mPluginGC.Dispose(*entry);
            continue;
        }
        entry->mHandler->NotifyEnterCache();
        const int32_t id = entry->mProcessorId;
        mPluginGC.Insert(id, *entry);
    }
}

void PlugInsManager::ReleaseStagedInstance(uint32_t slot)
{
    AssertNotAudioThread();
    if (slot >= mStaging.size() || mStaging[slot].IsEmpty())
        return;
    SlotEntry staged(std::move(mStaging[slot]));
    AddToCacheOrDestroy(staged);
}

int32_t PlugInsManager::LockSlot(bool lock, uint32_t slot, bool second)
{
    AssertNotAudioThread();
    if (slot >= kMaxSlots)
    {
        HostLog::Log("process", LogLevel::Error, "invalid processor slot id");
        return -1;
    }
    std::atomic<int32_t>& word = second ? mSecondLocks[slot] : mCurrentLocks[slot];
    std::atomic<uint8_t>& waiting = second ? mSecondWaiting[slot] : mCurrentWaiting[slot];
    if (!lock)
    {
        // Only the holder unlocks: a word the audio thread holds (1) stays.
        int32_t expected = kLockOther;
        if (word.compare_exchange_strong(expected, kLockFree))
            return kLockOther;
        return expected;
    }
    waiting.store(1);
    int32_t expected = kLockFree;
    while (!word.compare_exchange_strong(expected, kLockOther))
    {
        expected = kLockFree;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    waiting.store(0);
    return kLockFree;
}

bool PlugInsManager::TryLockForAudio(uint32_t slot, bool second)
{
    AssertAudioThread();
    if (slot >= GetSlotCount())
        return false;
    const std::atomic<uint8_t>& waiting = second ? mSecondWaiting[slot] : mCurrentWaiting[slot];
    std::atomic<int32_t>& word = second ? mSecondLocks[slot] : mCurrentLocks[slot];
    int32_t expected = kLockFree;
    return waiting.load(std::memory_order_acquire) == 0 &&
           word.compare_exchange_strong(expected, kLockAudio, std::memory_order_acquire);
}

void PlugInsManager::UnlockForAudio(uint32_t slot, bool second)
{
    AssertAudioThread();
    if (slot >= GetSlotCount())
        return;
    std::atomic<int32_t>& word = second ? mSecondLocks[slot] : mCurrentLocks[slot];
    int32_t expected = kLockAudio;
    word.compare_exchange_strong(expected, kLockFree, std::memory_order_release);
}

void PlugInsManager::SetSampleRate(float rate, std::optional<uint32_t> blockSize)
{
    AssertNotAudioThread();
    mSampleRate = rate;
    mBlockSize = blockSize;
}

} // namespace Quenmar::WrapperLib
