#pragma once

// The engine instances of one plug-in instance: the factory of every processor
// the description declares, up to three processor slots with a current, a
// second and a staging position each, a cache of ready instances and the
// garbage collector that destroys the rest. Every slot position has a lock
// word shared with the audio thread. Binding an instrument's parameters to an
// instance, the initial values and the polling of engine output parameters
// are operations of this class too.
//
// Threads: the message thread or the preset loader (one at a time) for
// everything but ReadEngineOutputs (audio thread, never waits) and the lock
// words. Lock words: 0 free, 1 held by the audio thread, 2 held by another
// thread; the audio thread never waits for one.

#include "wrapperlib/src/QuenmarProcessor/IEngineHostOwner.h"
#include "wrapperlib/src/QuenmarProcessor/PlugInHandler.h"
#include "wrapperlib/src/QuenmarProcessor/PluginGC.h"
#include "wrapperlib/src/QuenmarProcessor/SlotEntry.h"

#include "library/DynamicLibrary.h"

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quenmar::WrapperLib
{

class PrePlugInHandler;
class InstrumentParamDesc;

/// The slot a set-up serves: its instrument and its index.
struct EngineSlotData
{
    uint32_t mInstrumentId = 0;
    uint32_t mSlot = 0;
};

/// An optional callback of the front end around the initial values: called
/// with stage 0 before anything, 1 once the values are collected, 2 after they
/// were sent.
struct SetUpHook
{
    bool mEnabled = false;
    void (*mFunction)(void* context, int stage) = nullptr;
    void* mContext = nullptr;

    void operator()(int stage) const
    {
        if (mEnabled && mFunction != nullptr)
            mFunction(mContext, stage);
    }
};

/// One engine output parameter the editor follows.
struct OutputParamElement
{
    ParamId mId = 0;
    uint32_t mEngineId = 0;
    bool mIsData = false;
    float mValue = 0.0f;
    /// Data values: the bytes read (capacity fixed when the list is built).
    std::vector<uint8_t> mData;
    uint32_t mDataSize = 0;
    int32_t mValueCount = 0;
};

/// The two lists of one slot and the processor they were built for.
struct OutputParamListSet
{
    std::array<std::vector<OutputParamElement>, 2> mLists;
    int32_t mProcessorId = -1;
};

/// Per-processor cache sizes.
struct CacheSetting
{
    uint32_t mMinimum = 0;
    uint32_t mMaximum = 4;
};

class PlugInsManager
{
public:
    static constexpr uint32_t kMaxSlots = 3;
    static constexpr uint32_t kNoEngineLimit = 0xFFFFFFFFu;
    static constexpr int32_t kLockFree = 0;
    static constexpr int32_t kLockAudio = 1;
    static constexpr int32_t kLockOther = 2;
    /// The instrument id of the product's own instrument.
    static constexpr uint32_t kMainInstrumentId = 5;
    /// The instrument created in legacy mode.
    static constexpr uint32_t kLegacyInstrumentId = 16;

    PlugInsManager();
    ~PlugInsManager();
    PlugInsManager(const PlugInsManager&) = delete;
    PlugInsManager& operator=(const PlugInsManager&) = delete;

    bool Init(IEngineHostOwner* owner, IPerformanceManager* performanceManager);
    bool LoadPlugInsFactories();
    bool LoadPlugInsFactory(uint32_t processorIndex);
    void InitEngineCache();

    bool PutProcessorInstanceInSlot(SlotEntry& entry, int32_t processorId, uint32_t instrumentId);
    bool CreateProcessorInSlot(SlotEntry& entry, int32_t processorId, uint32_t instrumentId, bool legacy);
    bool SetUpPluginSlot(SlotEntry& entry);
    /// True when the entry went into the cache, else it was handed to the collector.
    bool AddToCacheOrDestroy(SlotEntry& entry);
    bool EvictOneFromCache();
    void ReleaseStagedInstance(uint32_t slot);

    /// Other threads: lock (waiting flag, then 0 -> 2 with 1 ms sleeps) or
    /// unlock (2 -> 0 only: a word the audio thread holds is never released
    /// here). Returns the word's previous value. `second`: the word of the
    /// slot's second (retiring) instance.
    int32_t LockSlot(bool lock, uint32_t slot, bool second = false);
    /// Audio thread: takes the slot's word of its current (or second)
    /// instance, 0 -> 1, unless another thread holds it or waits for it.
    /// Never waits; false for a slot out of range.
    bool TryLockForAudio(uint32_t slot, bool second);
    /// Audio thread: releases a word it holds (1 -> 0 only).
    void UnlockForAudio(uint32_t slot, bool second);

    // ---- Binding, set-up and output polling ------------------------------------
    bool BindSlotParameters(SlotEntry& entry, const EngineSlotData& slotData);
    bool InitBindingParamId(SlotEntry& entry, ParamId id, uint32_t slot, uint32_t descriptorIndex,
                            ParamDescriptor& descriptor, InstrumentParamDesc& description,
                            const EngineSlotData& slotData);
    bool SetUpSlotInstance(SlotEntry& entry, bool presetVariant, const EngineSlotData& slotData,
                           const SetUpHook& hook = {});
    void BuildOutputParamLists(const EngineSlotData& slotData, int32_t processorId, PlugInHandler& handler);
    bool SendInitialValues(const EngineSlotData& slotData, PlugInHandler& handler, bool presetVariant,
                           const SetUpHook& hook = {});
    /// Audio thread: reads the slot's engine outputs into the back lists.
    bool ReadEngineOutputs(uint32_t slot);
    /// Message thread: exchanges the lists when new values were polled and
    /// hands each front value to the callback (id, element).
    void DrainOutputs(const std::function<void(const OutputParamElement&)>& apply);

    // ---- Settings and state -------------------------------------------------------
    void SetSampleRate(float rate, std::optional<uint32_t> blockSize);
    float GetSampleRate() const { return mSampleRate; }
    std::optional<uint32_t> GetBlockSize() const { return mBlockSize; }
    uint32_t GetSlotCount() const { return static_cast<uint32_t>(mCurrent.size()); }
    bool AreFactoriesLoaded() const { return mFactoriesLoaded; }
    void SetCacheSettings(std::unordered_map<int32_t, CacheSetting> settings)
    {
        mCacheSettings = std::move(settings);
    }
    void SetMaxEngines(uint32_t count) { mMaxEngines = count; }
    uint32_t GetMaxEngines() const { return mMaxEngines; }
    /// Atomic: the audio thread reads the kind while the console may change it.
    void SetTransitionKind(int32_t kind) { mTransitionKind.store(kind, std::memory_order_relaxed); }
    int32_t GetTransitionKind() const { return mTransitionKind.load(std::memory_order_relaxed); }
    void SetWaitForAsyncLoad(bool wait) { mWaitForAsyncLoad.store(wait, std::memory_order_relaxed); }
    bool GetWaitForAsyncLoad() const { return mWaitForAsyncLoad.load(std::memory_order_relaxed); }
    /// Folders searched for engine libraries (default: the bundle's engine
    /// folder beside the plug-in, the plug-in's own folder and the maker's
    /// shared folder with its "x64" subfolder).
    void SetLibrarySearchFolders(std::vector<std::string> folders)
    {
        mLibrarySearchFolders = std::move(folders);
    }
    /// The catalogue row whose name equals the text (0 when none); used to
    /// give cached instances of other processors their instrument.
    void SetInstrumentIndexResolver(std::function<uint32_t(const std::string&)> resolver)
    {
        mInstrumentIndexResolver = std::move(resolver);
    }

    SlotEntry& GetCurrent(uint32_t slot) { return mCurrent[slot]; }
    SlotEntry& GetSecond(uint32_t slot) { return mSecond[slot]; }
    SlotEntry& GetStaging(uint32_t slot) { return mStaging[slot]; }
    /// The slot's current handler, or null (also for a slot outside the table).
    PlugInHandler* GetCurrentHandler(uint32_t slot) const
    {
        return slot < mCurrent.size() ? mCurrent[slot].mHandler.get() : nullptr;
    }
    /// The processor index of the slot's current instance, -1 when none or out of range.
    int32_t GetProcessorIndex(uint32_t slot) const
    {
        return slot < mCurrent.size() ? mCurrent[slot].mProcessorId : -1;
    }
    std::atomic<int32_t>& CurrentLock(uint32_t slot) { return mCurrentLocks[slot]; }
    std::atomic<uint8_t>& CurrentWaiting(uint32_t slot) { return mCurrentWaiting[slot]; }
    std::atomic<int32_t>& SecondLock(uint32_t slot) { return mSecondLocks[slot]; }
    std::atomic<uint8_t>& SecondWaiting(uint32_t slot) { return mSecondWaiting[slot]; }
    PluginGC& GetPluginGC() { return mPluginGC; }
    PrePlugInHandler* GetPreProcessorHandler() const { return mPreProcessorHandler.get(); }
    const OutputParamListSet& GetFrontOutputLists(uint32_t slot) const { return mOutputListsFront[slot]; }
    bool AreOutputsUpdated() const { return mOutputsUpdated.load() != 0; }
    /// All instances (non-empty positions and cached), and those of one processor.
    uint32_t CountInstances() const;
    uint32_t CountInstances(int32_t processorId) const;

private:
    bool FindLibrary(const std::string& libraryPath, std::string& fullPath) const;
    std::vector<std::string> DefaultLibrarySearchFolders() const;
    CacheSetting& SettingOf(int32_t processorId);
    uint32_t CountNonEmptyCurrent() const;
    uint32_t CountCurrentOf(int32_t processorId) const;
    bool MarkUnbound(ParamDescriptor& descriptor, InstrumentParamDesc& description, uint32_t descriptorIndex,
                     PlugInHandler& handler);
    void LockAllOutputLists(int32_t value);
    void UnlockAllOutputLists();

    IEngineHostOwner* mOwner = nullptr;
    IPerformanceManager* mPerformanceManager = nullptr;
    float mSampleRate = 44100.0f;
    std::optional<uint32_t> mBlockSize;
    bool mFactoriesLoaded = false;
    std::atomic<int32_t> mTransitionKind{0};
    std::atomic<bool> mWaitForAsyncLoad{false};
    std::vector<std::unique_ptr<DynamicLibrary>> mLibraries;
    std::map<int32_t, LibraryBinding> mPlugInFactories;
    std::unique_ptr<PrePlugInHandler> mPreProcessorHandler;
    std::vector<SlotEntry> mCurrent;
    std::vector<SlotEntry> mSecond;
    std::vector<SlotEntry> mStaging;
    PluginGC mPluginGC;
    std::unordered_map<int32_t, CacheSetting> mCacheSettings;
    uint32_t mMaxEngines = 0;
    std::array<std::atomic<int32_t>, kMaxSlots> mOutputListLocks{};
    std::atomic<uint8_t> mOutputsUpdated{0};
    std::array<OutputParamListSet, kMaxSlots> mOutputListsBack;
    std::array<OutputParamListSet, kMaxSlots> mOutputListsFront;
    std::array<std::atomic<int32_t>, kMaxSlots> mCurrentLocks{};
    std::array<std::atomic<uint8_t>, kMaxSlots> mCurrentWaiting{};
    std::array<std::atomic<int32_t>, kMaxSlots> mSecondLocks{};
    std::array<std::atomic<uint8_t>, kMaxSlots> mSecondWaiting{};
    std::vector<std::vector<float>> mWarmUpBuffers[3];
    std::vector<float*> mWarmUpPointers[3];
    std::vector<std::string> mLibrarySearchFolders;
    std::function<uint32_t(const std::string&)> mInstrumentIndexResolver;
    /// Handlers sharing a pre-processor are made one at a time (the cache
    /// pool creates instances in parallel).
    std::mutex mSharedCreationMutex;
};

} // namespace Quenmar::WrapperLib
