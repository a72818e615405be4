#pragma once

#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/IEnginePositions.h"
#include "wrapperlib/src/VST3/MixContext.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Quenmar::JuceQuenmarLib::Performance
{
class IPerformanceManager;
}

namespace Quenmar::WrapperLib
{

class EngineCache;
class IEngineHostOwner;

/// What the front end reads of a slot engine's information record.
struct EngineInfo
{
    int32_t mAudioInput = 0;
    int32_t mLatency = 0;
    int32_t mInterfaceVersion = 0;
    int32_t mSidechain = 0;
    uint8_t mMidiOutput = 0;
    float mMinSampleRate = 44100.0f;
    float mMaxSampleRate = 384000.0f;
    uint32_t mStreamCount = 0;
};

/// The engine host of one plug-in instance as the front end drives it: the
/// processor-slot manager, the slot mixer and the packet exchange with the
/// engines, behind one object. The thread of each operation is given; the
/// audio-thread operations never wait and never allocate.
class IEngineHost : public IEnginePositions
{
public:
    // ---- Set-up (initialize, host thread) -------------------------------------------
    virtual bool Init(IEngineHostOwner& owner,
                      JuceQuenmarLib::Performance::IPerformanceManager* performance) = 0;
    virtual bool LoadPlugInsFactories() = 0;
    /// Gives the packet exchange its owner (engine values come back through it).
    virtual void SetUp(IEngineHostOwner& owner) = 0;
    /// The parameter that receives the mixer's processing-load reports.
    virtual void SetCpuParamId(ParamId id) = 0;
    virtual void SetEngineMidiOutputToHost(bool forward) = 0;
    virtual void SetLiveHost(bool live) = 0;

    // ---- Slots -----------------------------------------------------------------------
    virtual bool HasHandler(uint32_t slot) const = 0;
    virtual bool IsHandlerReady(uint32_t slot) const = 0;
    /// The information record of the slot's active engine.
    virtual EngineInfo GetEngineInfo(uint32_t slot) const = 0;
    /// The slot's active engine's latency (interface 4 and later ask the engine).
    virtual int32_t GetLatencySamples(uint32_t slot) = 0;
    /// Other threads: lock (waiting flag, compare-exchange 0 to 2 with 1 ms
    /// sleeps) or unlock (store 0) the slot's process lock.
    virtual void LockSlot(uint32_t slot, bool lock) = 0;
    /// Audio thread: the slot's waiting flag is clear and its lock went 0 to 1.
    virtual bool TryLockSlotForAudio(uint32_t slot) = 0;
    virtual void UnlockSlotForAudio(uint32_t slot) = 0;
    /// Takes the engine-cache settings of the actions file (cache sizes, the
    /// engine limit, the transition kind, the wait-for-asynchronous-load flag)
    /// and fills the cache. Host thread, no block running.
    virtual void ApplyEngineCache(const EngineCache& cache) = 0;
    virtual int32_t GetTransitionKind() const = 0;
    virtual bool GetWaitForAsyncLoad() const = 0;
    /// Replaces the transition kind and the wait flag the engine cache gave
    /// (the remote console turns smooth transitions on and off). Message thread.
    virtual void SetPresetTransition(int32_t kind, bool waitForAsyncLoad) = 0;

    // ---- Processing --------------------------------------------------------------------
    /// Host thread, no block running.
    virtual void SetSampleRate(float rate, std::optional<int32_t> blockSize) = 0;
    virtual void SetActive(bool active) = 0;
    /// Audio thread: one host block of at most 4096 frames through every slot;
    /// false when nothing ran (the caller then silences the outputs).
    virtual bool Process(Steinberg::Vst::ProcessData& data, MixContext& context) = 0;
    /// Audio thread, slot locked by the caller: a block without audio.
    virtual void ForwardParameterChanges(Steinberg::Vst::IParameterChanges& changes, uint32_t slot) = 0;

    // ---- Values ------------------------------------------------------------------------
    /// Message thread: queues a value for the engine of the id's slot; false when refused.
    virtual bool PushParamDataToProcessor(ParamId id, const void* bytes, size_t length) = 0;
    /// Stores a value in the slot's value table on the audio side, without sending it to the engine.
    virtual bool QueueCachedValue(ParamId id, float value)
    {
        (void)id;
        (void)value;
        return false;
    }
    virtual bool BindSlotParameters(uint32_t slot, bool sendValues) = 0;
    virtual void PrepareSlot(uint32_t slot) = 0;
    virtual void ClearSlotQueues(uint32_t slot, bool all) = 0;
    /// Drops the engine prepared for the slot by a load that did not switch to it.
    virtual void DiscardStagedEngine(uint32_t slot) { (void)slot; }

    // ---- Feedback streams and engine outputs ----------------------------------------------
    virtual void SetFeedbackStreamCount(uint32_t slot, uint32_t count, float rate) = 0;
    virtual uint32_t GetFeedbackStreamCount(uint32_t slot) const = 0;
    /// The address a stream parameter carries to the displays: an
    /// IFeedbackStreamReader (null when the slot has no such stream).
    virtual void* GetFeedbackStream(uint32_t slot, uint32_t index) = 0;
    virtual void SetFeedbackStreamRate(float rate) = 0;
    /// (slot, in-slot index with the internal bit, the value already scaled to
    /// the parameter's normalized range, step count, display list)
    using OutputCallback = std::function<void(uint32_t, uint32_t, const ParamValue&, int32_t, bool)>;
    /// Message thread: hands the values the engines reported since the last
    /// drain to the callback; display values only for slots whose GUI shows.
    virtual void DrainOutputs(const OutputCallback& callback, const bool* guiVisible) = 0;
};

/// The engine host of this build (null when the engine host cannot be made).
std::unique_ptr<IEngineHost> MakeEngineHost();

} // namespace Quenmar::WrapperLib
