#pragma once

#include "wrapperlib/src/QuenmarProcessor/PlugInsManager.h"
#include "wrapperlib/src/QuenmarProcessor/PlugInsMixer.h"
#include "wrapperlib/src/QuenmarProcessor/ProcessDataManager.h"
#include "wrapperlib/src/VST3/IEngineHost.h"

#include <memory>

namespace Quenmar::WrapperLib
{

/// The engine host of a plug-in instance: the processor-slot manager, the
/// packet exchange and the slot mixer, driven through IEngineHost. The
/// threads of each operation are those of IEngineHost.
class PlugInsEngineHost : public IEngineHost
{
public:
    PlugInsEngineHost();
    ~PlugInsEngineHost() override;

    bool Init(IEngineHostOwner& owner,
              JuceQuenmarLib::Performance::IPerformanceManager* performance) override;
    bool LoadPlugInsFactories() override;
    void SetUp(IEngineHostOwner& owner) override;
    void SetCpuParamId(ParamId id) override;
    void SetEngineMidiOutputToHost(bool forward) override;
    void SetLiveHost(bool live) override;

    uint32_t GetSlotCount() const override;
    bool HasHandler(uint32_t slot) const override;
    bool IsHandlerReady(uint32_t slot) const override;
    EngineInfo GetEngineInfo(uint32_t slot) const override;
    int32_t GetLatencySamples(uint32_t slot) override;
    void LockSlot(uint32_t slot, bool lock) override;
    bool TryLockSlotForAudio(uint32_t slot) override;
    void UnlockSlotForAudio(uint32_t slot) override;
    void ApplyEngineCache(const EngineCache& cache) override;
    int32_t GetTransitionKind() const override;
    bool GetWaitForAsyncLoad() const override;
    void SetPresetTransition(int32_t kind, bool waitForAsyncLoad) override;

    void SetSampleRate(float rate, std::optional<int32_t> blockSize) override;
    void SetActive(bool active) override;
    bool Process(Steinberg::Vst::ProcessData& data, MixContext& context) override;
    void ForwardParameterChanges(Steinberg::Vst::IParameterChanges& changes, uint32_t slot) override;

    bool PushParamDataToProcessor(ParamId id, const void* bytes, size_t length) override;
    bool QueueCachedValue(ParamId id, float value) override
    {
        return mProcessData.QueueCachedValue(id, value);
    }
    bool BindSlotParameters(uint32_t slot, bool sendValues) override;
    void PrepareSlot(uint32_t slot) override;
    void ClearSlotQueues(uint32_t slot, bool all) override;
    void DiscardStagedEngine(uint32_t slot) override;

    void SetFeedbackStreamCount(uint32_t slot, uint32_t count, float rate) override;
    uint32_t GetFeedbackStreamCount(uint32_t slot) const override;
    void* GetFeedbackStream(uint32_t slot, uint32_t index) override;
    void SetFeedbackStreamRate(float rate) override;
    void DrainOutputs(const OutputCallback& callback, const bool* guiVisible) override;

    // ---- IEnginePositions --------------------------------------------------------------
    void SwapActiveAndRetiring(uint32_t slot) override;
    void SwapIncomingAndActive(uint32_t slot) override;
    void RaiseProcessWaitingFlag(uint32_t slot) override;
    TryLockResult TryLockRetiring(uint32_t slot) override;
    void UnlockRetiring(uint32_t slot) override;
    void LockRetiring(uint32_t slot) override;
    void ReleaseRetiredEngine(uint32_t slot) override;
    void NotifySwitchEnded(uint32_t slot) override;
    void GetHeldNotes(std::bitset<128>& notes, int32_t& count) override;

    PlugInsManager& GetManager() { return mManager; }
    ProcessDataManager& GetProcessDataManager() { return mProcessData; }

private:
    PlugInsManager mManager;
    ProcessDataManager mProcessData;
    PlugInsMixer mMixer;
    IEngineHostOwner* mOwner = nullptr;
};

} // namespace Quenmar::WrapperLib
