#include "wrapperlib/src/VST3/PlugInsEngineHost.h"

#include "wrapperlib/src/QuenmarProcessor/FeedbackStream.h"
#include "wrapperlib/src/QuenmarProcessor/IEngineHostOwner.h"
#include "wrapperlib/src/actions/EngineCache.h"

namespace Quenmar::WrapperLib
{

std::unique_ptr<IEngineHost> MakeEngineHost()
{
    return std::make_unique<PlugInsEngineHost>();
}

PlugInsEngineHost::PlugInsEngineHost() : mMixer(mManager, mProcessData) {}

PlugInsEngineHost::~PlugInsEngineHost()
{
    mMixer.SetActive(false);
}

// ---- Set-up ------------------------------------------------------------------------------

bool PlugInsEngineHost::Init(IEngineHostOwner& owner,
                             JuceQuenmarLib::Performance::IPerformanceManager* performance)
{
    mOwner = &owner;
    mMixer.SetPerformanceManager(performance);
    return mManager.Init(&owner, performance);
}

bool PlugInsEngineHost::LoadPlugInsFactories()
{
    return mManager.LoadPlugInsFactories();
}

void PlugInsEngineHost::SetUp(IEngineHostOwner& owner)
{
    mOwner = &owner;
    mProcessData.SetUp(&owner, &mManager);
}

void PlugInsEngineHost::SetCpuParamId(ParamId id)
{
    mMixer.SetCpuLoadParamId(id);
}

void PlugInsEngineHost::SetEngineMidiOutputToHost(bool forward)
{
    mProcessData.SetMidiToHostEnabled(forward);
}

void PlugInsEngineHost::SetLiveHost(bool)
{
    // The exchange has no use for it yet: nothing differs for that host.
}

// ---- Slots ----------------------------------------------------------------------------------

uint32_t PlugInsEngineHost::GetSlotCount() const
{
    return mManager.GetSlotCount();
}

bool PlugInsEngineHost::HasHandler(uint32_t slot) const
{
    return mManager.GetCurrentHandler(slot) != nullptr;
}

bool PlugInsEngineHost::IsHandlerReady(uint32_t slot) const
{
    const PlugInHandler* handler = mManager.GetCurrentHandler(slot);
    return handler != nullptr && handler->IsInitialized();
}

EngineInfo PlugInsEngineHost::GetEngineInfo(uint32_t slot) const
{
    EngineInfo info;
    const PlugInHandler* handler = mManager.GetCurrentHandler(slot);
    if (handler == nullptr)
        return info;
    const Processor::Info_V6& record = handler->GetInfo();
    info.mAudioInput = record.mAudioInputNumber > 0 ? 1 : 0;
    info.mLatency = record.mBlockSize;
    info.mInterfaceVersion = record.mInterfaceVersion;
    info.mSidechain = record.mAuxInputNumber > 0 ? 1 : 0;
    info.mMidiOutput = 0;
    info.mMinSampleRate = record.mSampleRateLow;
    info.mMaxSampleRate = record.mSampleRateHigh;
    info.mStreamCount = static_cast<uint32_t>(std::max(0, record.mAuxOutputNumber));
    return info;
}

int32_t PlugInsEngineHost::GetLatencySamples(uint32_t slot)
{
    PlugInHandler* handler = mManager.GetCurrentHandler(slot);
    return handler != nullptr ? handler->GetLatencySamples() : 0;
}

void PlugInsEngineHost::LockSlot(uint32_t slot, bool lock)
{
    mManager.LockSlot(lock, slot);
}

bool PlugInsEngineHost::TryLockSlotForAudio(uint32_t slot)
{
    return mManager.TryLockForAudio(slot, false);
}

void PlugInsEngineHost::UnlockSlotForAudio(uint32_t slot)
{
    mManager.UnlockForAudio(slot, false);
}

void PlugInsEngineHost::ApplyEngineCache(const EngineCache& cache)
{
    std::unordered_map<int32_t, CacheSetting> settings;
    for (const auto& [processor, counts] : cache.GetCacheSettings())
        settings[processor] = CacheSetting{static_cast<uint32_t>(std::max(0, counts.first)),
                                           static_cast<uint32_t>(std::max(0, counts.second))};
    mManager.SetCacheSettings(std::move(settings));
    mManager.SetMaxEngines(cache.GetMaxEngines());
    mManager.SetTransitionKind(cache.GetTransitionKind());
    mManager.SetWaitForAsyncLoad(cache.GetWaitForAsyncLoad());
    mManager.InitEngineCache();
}

int32_t PlugInsEngineHost::GetTransitionKind() const
{
    return mManager.GetTransitionKind();
}

bool PlugInsEngineHost::GetWaitForAsyncLoad() const
{
    return mManager.GetWaitForAsyncLoad();
}

void PlugInsEngineHost::SetPresetTransition(int32_t kind, bool waitForAsyncLoad)
{
    mManager.SetTransitionKind(kind);
    mManager.SetWaitForAsyncLoad(waitForAsyncLoad);
}

// ---- Processing -----------------------------------------------------------------------------

void PlugInsEngineHost::SetSampleRate(float rate, std::optional<int32_t> blockSize)
{
    std::optional<uint32_t> block;
    if (blockSize && *blockSize > 0)
        block = static_cast<uint32_t>(*blockSize);
    mMixer.SetSampleRate(rate, block);
}

void PlugInsEngineHost::SetActive(bool active)
{
    mMixer.SetActive(active);
}

bool PlugInsEngineHost::Process(Steinberg::Vst::ProcessData& data, MixContext& context)
{
    return mMixer.Process(data, context);
}

void PlugInsEngineHost::ForwardParameterChanges(Steinberg::Vst::IParameterChanges& changes, uint32_t slot)
{
    if (PlugInHandler* handler = mManager.GetCurrentHandler(slot))
        mMixer.ForwardParameterChanges(&changes, slot, *handler);
}

// ---- Values -----------------------------------------------------------------------------------

bool PlugInsEngineHost::PushParamDataToProcessor(ParamId id, const void* bytes, size_t length)
{
    return mProcessData.PushParamDataToProcessorFromUIThread(id, bytes, length);
}

bool PlugInsEngineHost::BindSlotParameters(uint32_t slot, bool sendValues)
{
    if (slot >= mManager.GetSlotCount() || mOwner == nullptr)
        return true;
    EngineSlotData slotData;
    slotData.mInstrumentId = mOwner->SlotInstrument(slot);
    slotData.mSlot = slot;
    SlotEntry& entry = mManager.GetCurrent(slot);
    if (sendValues)
        return mManager.SetUpSlotInstance(entry, false, slotData);
    return mManager.BindSlotParameters(entry, slotData);
}

void PlugInsEngineHost::PrepareSlot(uint32_t slot)
{
    mProcessData.InitSlot(slot);
}

void PlugInsEngineHost::DiscardStagedEngine(uint32_t slot)
{
    mManager.ReleaseStagedInstance(slot);
}

void PlugInsEngineHost::ClearSlotQueues(uint32_t slot, bool all)
{
    mProcessData.ClearSlotQueues(slot, all);
}

// ---- Feedback streams and outputs ----------------------------------------------------------------

void PlugInsEngineHost::SetFeedbackStreamCount(uint32_t slot, uint32_t count, float rate)
{
    mProcessData.SetFeedbackStreamCount(slot, count, rate);
}

uint32_t PlugInsEngineHost::GetFeedbackStreamCount(uint32_t slot) const
{
    return mProcessData.GetFeedbackStreamCount(slot);
}

void* PlugInsEngineHost::GetFeedbackStream(uint32_t slot, uint32_t index)
{
    // The displays read the address as their reader interface: it is converted
    // here, where the stream's full type is known.
    IFeedbackStreamReader* reader = mProcessData.GetFeedbackStream(slot, index);
    return reader;
}

void PlugInsEngineHost::SetFeedbackStreamRate(float rate)
{
    for (uint32_t slot = 0; slot < PlugInsManager::kMaxSlots; ++slot)
        for (uint32_t i = 0; i < mProcessData.GetFeedbackStreamCount(slot); ++i)
            if (FeedbackStream* stream = mProcessData.GetFeedbackStream(slot, i))
                stream->SetRate(rate);
}

void PlugInsEngineHost::DrainOutputs(const OutputCallback& callback, const bool*)
{
    // Values and messages the engines queued, then the polled output lists.
    mProcessData.timerCallback();
    mManager.DrainOutputs(
        [this, &callback](const OutputParamElement& element)
        {
            const uint32_t slot = SlotOfParamId(element.mId);
            const uint32_t index = GetInSlotParamIdx(element.mId);
            if (element.mIsData)
            {
                callback(slot, index, ParamValue(element.mData.data(), element.mDataSize),
                         element.mValueCount, false);
                return;
            }
            // The engine's value, in the parameter's normalized range.
            const float value =
                mOwner != nullptr
                    ? PlugInHandler::ScaleIProcessorValueToParam(mOwner->GetDescriptor(element.mId),
                                                                 element.mValue, element.mValueCount)
                    : element.mValue;
            callback(slot, index, ParamValue(value), element.mValueCount, false);
        });
}

// ---- Positions ------------------------------------------------------------------------------------

void PlugInsEngineHost::SwapActiveAndRetiring(uint32_t slot)
{
    if (slot < mManager.GetSlotCount())
        mManager.GetCurrent(slot).Swap(mManager.GetSecond(slot));
}

void PlugInsEngineHost::SwapIncomingAndActive(uint32_t slot)
{
    if (slot < mManager.GetSlotCount())
        mManager.GetStaging(slot).Swap(mManager.GetCurrent(slot));
}

void PlugInsEngineHost::RaiseProcessWaitingFlag(uint32_t slot)
{
    if (slot < mManager.GetSlotCount())
        mManager.CurrentWaiting(slot).store(1);
}

IEnginePositions::TryLockResult PlugInsEngineHost::TryLockRetiring(uint32_t slot)
{
    return mManager.TryLockForAudio(slot, true) ? TryLockResult::Taken : TryLockResult::Busy;
}

void PlugInsEngineHost::UnlockRetiring(uint32_t slot)
{
    // Releases the word for either holder: the audio thread after
    // TryLockRetiring, the message thread after LockRetiring.
    if (slot < mManager.GetSlotCount())
        mManager.SecondLock(slot).store(PlugInsManager::kLockFree);
}

void PlugInsEngineHost::LockRetiring(uint32_t slot)
{
    if (slot < mManager.GetSlotCount())
        mManager.LockSlot(true, slot, true);
}

void PlugInsEngineHost::ReleaseRetiredEngine(uint32_t slot)
{
    if (slot >= mManager.GetSlotCount())
        return;
    SlotEntry& retiring = mManager.GetSecond(slot);
    if (!retiring.IsEmpty())
        mManager.AddToCacheOrDestroy(retiring);
}

void PlugInsEngineHost::NotifySwitchEnded(uint32_t)
{
    // The plain processor handler has nothing to do at the end of a switch.
}

void PlugInsEngineHost::GetHeldNotes(std::bitset<128>& notes, int32_t& count)
{
    notes = mProcessData.GetActiveNotes(0);
    count = mProcessData.GetActiveNoteCount(0);
}

} // namespace Quenmar::WrapperLib
