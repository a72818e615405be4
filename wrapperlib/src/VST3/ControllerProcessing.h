#pragma once

#include "wrapperlib/src/VST3/ControllerSharedState.h"
#include "wrapperlib/src/VST3/EditPathPorts.h"

namespace Quenmar::WrapperLib
{

/// Audio processing and engine binding: bus arrangements, processing set-up
/// and activation, process() on the audio thread, the engine host and its
/// slots, and the 20 ms drain of the engines' outputs.
///
/// Threads: process() on the audio thread (no lock, no allocation); the
/// others on host threads holding the message thread's lock, or on the
/// message thread.
class ControllerProcessing : private SharedControllerPart, public IPartTransferMarks
{
public:
    ControllerProcessing(BaseController& owner, ControllerSharedState& data);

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
    bool InitProcessing();
    /// The engine host InitProcessing builds (tests give a double).
    std::unique_ptr<IEngineHost> CreateEngineHost();
    bool SetUpEngineSlots(int32_t requestSlot);
    /// Takes (lock) or releases a slot's process lock; slot 0 covers every slot.
    void LockSlotProcessing(bool lock, uint32_t slot);
    /// The lookup context of the id's slot (in the selected bank).
    SlotData GetParamContext(ParamId id);
    /// Flips slot 0's "SlotTransfer<part>_<name>" parameter (program source) and
    /// gives its new value; nothing when the parameter has no such twin.
    std::optional<float> TogglePartTransferParameter(uint32_t part, const std::string& name) override;
    void BindEngineStreams(uint32_t instrumentId, uint32_t slot);
    void UnbindEngineStreams(uint32_t instrumentId, uint32_t slot);
    /// Message thread, every 20 ms: engine-reported values to the parameters.
    void DrainEngineOutputs();
    void ApplyEngineOutputValue(uint32_t slot, uint32_t index, const ParamValue& value, int32_t stepCount);
    /// Message thread: "UrlAudioStreamerPlay" starts (above 0.5) or stops the demo-song stream, and a
    /// start runs the tidy-up timer; nothing without a stream or for another parameter.
    void OnUrlStreamPlayChanged(ParamId id, const ParamValue& value);
    /// Message thread, on the tidy-up timer: frees what the stream let go of; true once the timer
    /// may stop (also without a stream).
    bool TidyUpUrlStream();
    /// Message thread: "MultiCore" switches the engines' parallel mixing; "LatencyUpdated" turning on
    /// asks the host to read the latency again. Nothing for another parameter.
    void OnEngineFlagChanged(ParamId id, const ParamValue& value);

    friend class BaseController;

private:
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
