#include "wrapperlib/tests/EngineHost/EngineHost.h"

#include "wrapperlib/src/HostLog/ThreadRole.h"

#include "wrapperlib/src/HostLog/HostLog.h"

namespace Quenmar::WrapperLib
{

EngineHost::EngineHost()
    : mManager(std::make_unique<PlugInsManager>()), mProcessData(std::make_unique<ProcessDataManager>()),
      mMixer(std::make_unique<PlugInsMixer>(*mManager, *mProcessData))
{
}

EngineHost::~EngineHost()
{
    // The mixer's worker stops first; the exchange goes before the engines it
    // refers to.
    mMixer.reset();
    mProcessData.reset();
    mManager.reset();
}

bool EngineHost::Init(IEngineHostOwner& owner, IPerformanceManager* performance)
{
    mMixer->SetPerformanceManager(performance);
    bool result = true;
    if (!mManager->Init(&owner, performance))
    {
        HostLog::Log("init", LogLevel::Error, "mPlugInsManager->Init(this) failed: ");
        result = false;
    }
    if (!mManager->LoadPlugInsFactories())
    {
        HostLog::Log("init", LogLevel::Error, "mPlugInsManager->LoadPlugInsFactories() failed: ");
        result = false;
    }
    mProcessData->SetUp(&owner, mManager.get());
    return result;
}

bool EngineHost::SetUpSlot(uint32_t slot, uint32_t instrumentId, bool presetVariant)
{
    if (slot >= mManager->GetSlotCount())
        return false;
    const bool result = mManager->SetUpSlotInstance(mManager->GetCurrent(slot), presetVariant,
                                                    EngineSlotData{instrumentId, slot});
    mProcessData->InitSlot(slot);
    if (PlugInHandler* handler = mManager->GetCurrentHandler(slot))
    {
        mProcessData->SetFeedbackStreamCount(
            slot, static_cast<uint32_t>(std::max(0, handler->GetInfo().mAuxOutputNumber)),
            mMixer->GetSampleRate());
    }
    return result;
}

void EngineHost::SetSampleRate(float rate, std::optional<uint32_t> blockSize)
{
    mMixer->SetSampleRate(rate, blockSize);
}

void EngineHost::SetActive(bool active)
{
    mMixer->SetActive(active);
}

bool EngineHost::Process(Steinberg::Vst::ProcessData& data, SlotTransitionState& transition)
{
    const ScopedThreadRole audioThread(ThreadRole::kAudio);
    return mMixer->Process(data, transition);
}

void EngineHost::Drain(const std::function<void(const OutputParamElement&)>& outputs)
{
    AssertMessageThread();
    mProcessData->timerCallback();
    mManager->DrainOutputs(outputs);
}

} // namespace Quenmar::WrapperLib
