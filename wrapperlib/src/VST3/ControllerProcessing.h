#pragma once

#include "wrapperlib/src/VST3/ControllerLifecyclePorts.h"
#include "wrapperlib/src/VST3/ControllerMessagesPorts.h"
#include "wrapperlib/src/VST3/ControllerProcessingPorts.h"
#include "wrapperlib/src/VST3/ControllerSlotsPorts.h"
#include "wrapperlib/src/VST3/ControllerServicesPorts.h"
#include "wrapperlib/src/VST3/ControllerTypes.h"
#include "wrapperlib/src/VST3/EditPathPorts.h"
#include "wrapperlib/src/VST3/UrlAudioStreamer.h"

namespace Quenmar::WrapperLib
{

/// Audio processing and engine binding: bus arrangements, processing set-up
/// and activation, process() on the audio thread, the engine host and its
/// slots, and the 20 ms drain of the engines' outputs.
///
/// Threads: process() on the audio thread (no lock, no allocation); the
/// others on host threads holding the message thread's lock, or on the
/// message thread.
class ControllerProcessing : public IPartTransferMarks,
                             public ILifecycleProcessing,
                             public ISlotEngineStreams,
                             public IPresetProcessing,
                             public IMessagesProcessing
{
public:
    /// The longest block the slot mixer takes; longer host blocks are cut into parts.
    static constexpr uint32_t kMaxMixerBlock = 4096;
    /// The engine state the audio path shares with the instance's other collaborators: initialize
    /// and terminate (the engine host), the slot loader (the slots and their engines), the
    /// services (the slot count and the swaps), the state (the settling flag) and the editor
    /// (which slots are shown). They live with the instance; the audio path writes only the
    /// engine host, its slot count and the two running flags.
    struct EngineState
    {
        std::unique_ptr<IEngineHost>& mEngineHost;
        /// Set by InitProcessing, read by process().
        std::atomic<uint32_t>& mEngineSlotCount;
        EngineSwapControl& mEngineSwaps;
        const EngineSwapControl::SlotBank& mSlots;
        /// Raised by every block (the swaps' "blocks are running").
        std::atomic<bool>& mAudioRunning;
        /// Whether some slot sounded in the last block.
        std::atomic<bool>& mAnySlotSounding;
        /// Raised while a state is applied: the engines are left alone meanwhile.
        const std::atomic<bool>& mSettingState;
        /// Raised while a preset is applied (a load, or initialize binding the engines):
        /// the drain skips its work.
        const std::atomic<bool>& mPresetLoading;
        /// A HostKinds::HostKind, copied into the mix context.
        const std::atomic<int>& mHostKind;
        const std::array<std::atomic<bool>, MixContext::kSlotCount>& mSlotGuiVisible;
        /// The panic parameter an AAX host's activation pulses (-1: none).
        const int32_t& mPanicParamId;
    };

    /// What the audio path reaches: the instance's VST3 side (and the owner the engine host
    /// reports to), the performance records, the parameters, the slots' contexts, the preset
    /// browser, the message thread and the shared engine state.
    struct Ports
    {
        IProcessingHost& mHost;
        IEngineHostOwner& mEngineOwner;
        JuceQuenmarLib::Performance::IPerformanceManager& mPerformance;
        IProcessingParams& mParams;
        IProcessingSlotContexts& mSlotContexts;
        IProcessingPresets& mPresets;
        IProcessingMessages& mMessages;
        EngineState mEngine;
    };

    explicit ControllerProcessing(const Ports& ports);
    ControllerProcessing(const ControllerProcessing&) = delete;
    ControllerProcessing& operator=(const ControllerProcessing&) = delete;

    Steinberg::tresult setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                          Steinberg::Vst::SpeakerArrangement* outputs,
                                          Steinberg::int32 numOuts);
    Steinberg::uint32 getLatencySamples();
    Steinberg::tresult setupProcessing(Steinberg::Vst::ProcessSetup& setup);
    Steinberg::tresult setProcessing(Steinberg::TBool state);
    Steinberg::tresult setActive(Steinberg::TBool state);
    Steinberg::tresult process(Steinberg::Vst::ProcessData& data);
    void ForwardParameterChangesOnly(Steinberg::Vst::ProcessData& data);
    void ReportNoteActivity(Steinberg::Vst::ProcessData& data);
    /// Points the inputs the host shares with the outputs at copies, so that rendering into the
    /// outputs leaves them whole; the host's input pointers to put back, or nullptr.
    float** CopyInPlaceInputs(Steinberg::Vst::ProcessData& data);
    void ProcessEngines(Steinberg::Vst::ProcessData& data);
    void ProcessEnginePart(Steinberg::Vst::ProcessData& data);
    void SilenceOutputs(Steinberg::Vst::ProcessData& data);
    void SoftClipOutputs(Steinberg::Vst::ProcessData& data);
    bool InitProcessing() override;
    /// The engine host InitProcessing builds (tests give a double).
    std::unique_ptr<IEngineHost> CreateEngineHost();
    bool SetUpEngineSlots(int32_t requestSlot) override;
    /// Takes (lock) or releases a slot's process lock; slot 0 covers every slot.
    void LockSlotProcessing(bool lock, uint32_t slot) override;
    /// The lookup context of the id's slot (in the selected bank).
    SlotData GetParamContext(ParamId id);
    /// Flips slot 0's "SlotTransfer<part>_<name>" parameter (program source) and
    /// gives its new value; nothing when the parameter has no such twin.
    std::optional<float> TogglePartTransferParameter(uint32_t part, const std::string& name) override;
    void BindEngineStreams(uint32_t instrumentId, uint32_t slot) override;
    void UnbindEngineStreams(uint32_t instrumentId, uint32_t slot) override;
    /// Message thread, every 20 ms: engine-reported values to the parameters.
    void DrainEngineOutputs() override;
    void ApplyEngineOutputValue(uint32_t slot, uint32_t index, const ParamValue& value, int32_t stepCount);
    /// Message thread: "UrlAudioStreamerPlay" starts (above 0.5) or stops the demo-song stream, and a
    /// start runs the tidy-up timer; nothing without a stream or for another parameter.
    void OnUrlStreamPlayChanged(ParamId id, const ParamValue& value) override;
    /// Message thread, on the tidy-up timer: frees what the stream let go of; true once the timer
    /// may stop (also without a stream).
    bool TidyUpUrlStream() override;
    /// Message thread: "MultiCore" switches the engines' parallel mixing; "LatencyUpdated" turning on
    /// asks the host to read the latency again. Nothing for another parameter.
    void OnEngineFlagChanged(ParamId id, const ParamValue& value) override;
    /// The demo-song stream, or null (no stream for this product, or before initialize).
    UrlAudioStreamer* GetAudioStreamer() const override { return mUrlAudioStream.get(); }

    friend class BaseController;

private:
    const Ports mPorts;
    /// Made by InitProcessing only for a product that asks for one.
    std::unique_ptr<UrlAudioStreamer> mUrlAudioStream;
    MixContext mMixContext;
    std::atomic<bool> mMultiCore{false};
    /// Whether "LatencyUpdated" was last seen on: the host hears of the change only once.
    bool mLatencyReported = false;
    /// Written by setupProcessing, read by process() (relaxed: it orders nothing else).
    std::atomic<bool> mSampleRateSupported{true};
    float mMinSampleRate = 44100.0f;
    float mMaxSampleRate = 384000.0f;
    std::array<std::vector<float>, 2> mInputScratch;
    std::array<float*, 2> mInPlaceInputs{};
    ProcessBlockSlicer mSlicer;
    /// Raised by the audio thread on a note event; taken by the drain timer.
    std::atomic<bool> mNoteActivity{false};
    /// Raised by every process call; taken by the engine host.
    std::atomic<bool> mProcessCalled{false};
};

} // namespace Quenmar::WrapperLib
