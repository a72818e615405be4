#pragma once
// The engine's processor: the object the host creates through the factory
// and drives block by block. It keeps the patch record (also the state
// chunk), turns parameter changes into engine events and cable patches, and
// owns the engine that renders the audio.
//
// Threads: the host calls one processor from one thread at a time; calls never
// overlap. Processing calls (SetParameter, HandleShortMidi, ProcessBlock, ...)
// run on the host's audio thread and never allocate, lock or log; what must be
// reported from there is written to the log by the next set-up call
// (SetSampleRate, Initialize, GetState, SetState) or the destructor.

#include "engine/EngineEvent.h"
#include "engine/SynthEngine.h"
#include "params/ParameterIds.h"
#include "params/PatchRecord.h"
#include "processor/ILegacyProcessor.h"

#include <atomic>
#include <cstdint>

namespace Quenmar::Processor
{

class TarvexProcessor final : public ILegacyProcessor<0, 2, 44>
{
public:
    TarvexProcessor();
    ~TarvexProcessor() override;

    // Interface
    bool SetSampleRate(const float* rate) override;
    bool Initialize(IProcessorHandler* handler) override;
    bool SetState(const void* data, size_t size) override;
    bool GetState(void* data, size_t* size) override;
    bool GetParameter(int32_t id, float* value) override;
    bool SetParameter(int32_t id, float value) override;
    bool GetParameterData(int32_t id, void* data, uint32_t* size) override;
    bool SetParameterData(int32_t id, const void* data, uint32_t* size) override;
    bool GetParameterName(uint32_t index, char* name) override;
    bool GetParameterInfo(uint32_t index, uint32_t* id, char* name) override;
    int32_t GetParameterCount() override;
    bool HandleShortMidi(const uint32_t* word) override;
    bool TerminateProcessing() override { return true; }
    /// All notes off, the engine as a new instance's and the default patch in the record.
    bool Reset() override;
    bool GetOutputParameterChanges(OutputParameterChange** list, int32_t* count) override;
    bool GetOutputData(OutputDataBlock** list, int32_t* count) override;
    bool ProcessBlock(HostProcessData* data) override;

    // Template operations
    void Process(float** inputs, float** outputs, int32_t frames, const TimingInfo* timing) override;
    void AllNotesOff() override;
    void LoadDefaultPatch() override;
    void GetPatchRecord(void** record, size_t* size) override;
    void ReapplyAllParameters() override;
    void NoteOn(int32_t note, int32_t velocity, int32_t channel, int32_t source) override;
    void PolyPressure(int32_t note, int32_t pressure, int32_t channel, int32_t source) override;
    const char* ValueToText(int32_t id) override;

    // For tests and tools
    const SynthEngine& GetEngine() const { return mEngine; }
    SynthEngine& GetEngine() { return mEngine; }
    const uint8_t* GetPatchRecordBytes() const { return mPatchRecord; }
    bool IsPresetLoading() const { return mPresetLoading; }
    double GetHostTempo() const { return mHostTempo; }
    /// Notes the engine dropped because its note ring was full.
    int GetDroppedNoteCount() const { return mEngine.GetDroppedNoteCount(); }
    /// Blocks that were not finite, silenced and followed by a restore of the engine.
    int GetNonFiniteBlockCount() const { return mEngine.GetNonFiniteBlockCount(); }

private:
    // Patch record access
    float RecordValue(int32_t id) const;
    void StoreRecordValue(int32_t id, float value);
    float* CurveData(int curve);

    // Staging
    void StageValue(int32_t id, float value);
    void ApplyGroup(int32_t id, float value);
    void PatchInput(float source, float amount, int slot);
    void PatchInputParameter(int32_t inputId, int32_t amountId, int slot);
    void Post(int code) { mEngine.Dispatch(mEvent, code); }
    void ResetEngine();
    /// The engine back to a new instance's state at the current rate (no allocation).
    void RestoreEngine();
    /// After a block that was not finite: restore, then every setting again.
    void RepairEngine();

    // Module groups
    void ApplyOscillatorPitch(int osc);
    void ApplyOscillatorModulation(int osc);
    void ApplyFilter();
    void ApplyEnvelope1();
    void ApplyEnvelope2();
    void ApplyEnvelopeTriggers();
    void ApplyAmplifier();
    void ApplyMixer();
    void ApplyReverb();
    void ApplyEnvelopeFollower();
    void ApplyRingModulator();
    void ApplyNoise();
    void ApplySampleHold();
    void ApplySwitchInputs();
    void ApplyVoltageProcessor(int pair);
    void ApplyTracking(int unit);
    void ApplyLfo();
    void ApplyEffects();
    void ApplySequencerSettings();
    void ApplySequencerButtons();
    void ApplyPortamento();
    void ApplyMaster();
    void ApplyVoiceMode(bool modeChanged);
    void ApplyVoiceCount();
    /// Tempo fields of a synchronisable module: the division and host tempo, or free running at 120.
    void SetTempoSync(float divisionValue, bool synced);

    // Display texts: the parameters whose table text is "custom".
    void WriteValueText(int32_t id);
    void UpdateTempoIfChanged(const TimingInfo* timing);
    void RenderBlocks(float** inputs, float** outputs, int32_t frames);
    /// Writes to the log what the audio thread could only count.
    void FlushReports();

    alignas(8) uint8_t mPatchRecord[kPatchRecordSize];
    float mRawVoiceCount = 2.0f;
    float mRawSequencerFm = 0.0f;
    float mRawAllNotesOff = 0.0f;
    float mRawHold = 0.0f;
    const int32_t* mNormalled = nullptr;

    char mValueText[256] = {};
    OutputDataBlock mOutputData;
    OutputParameterChange mOutputChanges[2];
    float mLastTrappe = -1.0f;
    float mLastCanClose = -1.0f;
    // Whether the tracking panel may close, and the patching it was worked out from.
    bool mClosable = true;
    bool mClosableKnown = false;
    uint32_t mClosableGeneration = 0;

    float mSampleRate = 44100.0f;
    int32_t mInProcess = 0;
    bool mReady = false;
    bool mPresetLoading = false;
    /// The sequencer's run switch as last applied.
    bool mSequencerRunSwitch = false;
    double mHostTempo = 120.0;

    // Blocks of the engine's own size, so a host block of any length is safe.
    float mInputBlock[kEngineBlockLength] = {};
    float mLeftBlock[kEngineBlockLength] = {};
    float mRightBlock[kEngineBlockLength] = {};

    // Counted on the audio thread, written to the log later.
    int mReportedDroppedNotes = 0;
    int mReportedNonFiniteBlocks = 0;
    // The last refused data call, id in the high half and size in the low half, published by the
    // count so the set-up thread may read it while the audio thread refuses another.
    std::atomic<int> mRefusedDataCount{0};
    std::atomic<uint64_t> mRefusedData{0};

    EngineEvent mEvent;
    SynthEngine mEngine;
};

} // namespace Quenmar::Processor
