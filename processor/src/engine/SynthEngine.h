#pragma once
// The sound engine proper: every module, the keyboard and voices, the note
// ring, the patch state of the 77 module inputs and all signal buffers, built
// once for 32 voices. Changed only through engine events (Dispatch) and
// patching (Connect/Disconnect), advanced one block of 44 samples at a time
// by Render.
//
// Threads: the engine has no thread and no lock. Build runs on the thread that
// constructs the processor; everything else on the processor's calling thread,
// one call at a time. Nothing but Build, a sample-rate change and the first
// storage of a tracking curve allocates.

#include "engine/EngineConstants.h"
#include "engine/EngineEvent.h"
#include "engine/EngineSource.h"
#include "engine/FilterType.h"
#include "engine/IModule.h"
#include "tables/FunctionTables.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Quenmar::Processor
{

class SynthEngine
{
public:
    SynthEngine() = default;
    ~SynthEngine();
    SynthEngine(const SynthEngine&) = delete;
    SynthEngine& operator=(const SynthEngine&) = delete;

    /// Creates the modules, tables and buffers for 44100 Hz and sets the defaults.
    void Build(const EngineEvent& event);
    bool IsReady() const { return mReady; }
    /// Frees every buffer, table and module (the engine is no longer ready).
    void Release();
    /// Brings every module, voice, buffer, smoothed value and patch back to
    /// the state Build left (44100 Hz, nothing patched), without allocating.
    void Restore();

    /// Applies one engine event at once (notes wait in the note ring for the next block).
    /// The record may be written back (a clamped oscillator width).
    void Dispatch(EngineEvent& event, int code);
    /// Called with every event before it is applied (tests and tools trace the
    /// events of parameter groups with it). Runs on the dispatching thread and
    /// must not allocate there. Null removes it.
    using EventObserver = void (*)(void* context, const EngineEvent& event, int code);
    void SetEventObserver(EventObserver observer, void* context)
    {
        mEventObserver = observer;
        mEventObserverContext = context;
    }
    /// One block of 44 stereo samples; input 1 (may be null) is the external audio input.
    void Render(const float* input1, const float* input2, float* left, float* right);
    /// Silences every buffer after an all-notes-off event; settings and patching stay.
    void Reset();
    /// The body of the sample-rate event (0 or not a number counts as 44100).
    void SetSampleRate(float rate);
    /// The next block starts every smoothed setting at its target (the engine
    /// asks for it itself after Build, Restore and a rate change; the owner
    /// after it loads a state or preset into a running engine).
    void RequestSettle() { mSettlePending = true; }
    /// Hands 255 curve points to tracking unit 0..3.
    void SetTrackingCurve(int unit, const float* points);

    /// Patches a source (0..62) to a slot (0..76) for all voices; nothing when the slot is patched.
    void Connect(int source, int slot);
    /// Unpatches a slot.
    void Disconnect(int slot);
    /// Current source of a slot, -1 when unpatched (or outside 0..76).
    int GetSlotSource(int slot) const;
    /// Changes whenever a slot's source does: what is derived from the patching
    /// needs computing again only then.
    uint32_t GetPatchingGeneration() const { return mPatchingGeneration; }

    // Indicators read by the processor.
    int GetSequencerStep() const;
    bool IsSequencerSixteenSteps() const;
    int TakeSequencerTick();
    /// The external input activity indicator, read and reset.
    int TakeExternalIndicator();
    float GetTrackingPosition(int unit) const;
    int IsTrackingActive(int unit) const;

    // Read-only views for tests and tools.
    int GetVoiceCount() const { return mVoiceCount; }
    int GetRequestedVoiceCount() const { return mRequestedVoiceCount; }
    int GetAllocationMode() const { return mAllocationMode; }
    int GetVoiceNote(int voice) const { return mVoiceNote[voice]; }
    int GetVoiceKeyState(int voice) const { return mKeyState[voice]; }
    int GetVoiceRunState(int voice) const { return mRunState[voice]; }
    float GetVoiceGlidePitch(int voice) const { return mGlidePitch[voice]; }
    float GetVoiceVelocity(int voice) const { return mVoiceVelocity[voice]; }
    float GetDetuneFactor(int voice) const { return mDetune[voice]; }
    int GetHeldCount() const { return mHeldCount; }
    int GetSoundingCount() const { return mSoundingCount; }
    int GetPendingNoteCount() const { return (mRingWrite - mRingRead + kNoteRingSize) % kNoteRingSize; }
    /// Notes dropped because the note ring was full (each counted once).
    int GetDroppedNoteCount() const { return mDroppedNotes.load(std::memory_order_relaxed); }
    /// Blocks whose output was not finite: each was replaced by silence and
    /// the engine's buffers were cleared (counted on the audio thread).
    int GetNonFiniteBlockCount() const { return mNonFiniteBlocks.load(std::memory_order_relaxed); }
    /// True once after such a block: the owner restores the whole engine
    /// (Restore, then its settings again) before the next block.
    bool TakeRepairRequest()
    {
        const bool requested = mRepairRequested;
        mRepairRequested = false;
        return requested;
    }
    float GetOscillatorFrequencyFactor(int osc) const { return mOscFrequency[osc]; }
    float GetOscillatorWidth(int osc) const { return mOscWidth[osc]; }
    int GetOscillatorLowFlag(int osc) const { return mOscLow[osc]; }
    float GetGlideStep() const { return mGlideStep; }
    float GetBendRange() const { return mBendRange; }
    float GetVolumeTarget() const { return mVolumeTarget; }
    float GetSampleRate() const { return mSampleRate; }
    /// The port of an engine-owned source (19-22, 24, 54-62) for a voice, else null.
    const SignalPort* GetEnginePort(int source, int voice) const;
    const FunctionTables& GetTables() const { return mTables; }

private:
    static constexpr int kNoteRingSize = 64;
    static constexpr int kHeldListSize = 128;

    struct NoteEntry
    {
        int32_t mNote;
        int32_t mVelocity;
    };

    // Build and rate
    void CreateModules();
    /// Runs every module's Construct with the context of its build (reuses its storage).
    void ConstructModules();
    /// Every member that rendering, events and patching change, as Build sets it.
    void InitialiseState();
    /// Silences a block that is not finite, clears the engine and asks for a restore.
    void GuardOutput(float* left, float* right);
    void ClearAfterRateChange();
    /// Every smoothed value of the engine and its modules jumps to its target.
    void SettleSmoothing();
    /// The dry gains the mix moves to (pan, less the delay's and chorus's wet share).
    void DryTargets(float& left, float& right) const;
    void ComputeRateValues(float rate);
    void BuildKeyboardDefaults();

    // Patching
    EngineSource* EngineSourceFor(int source);
    SignalPort* AcquireSource(int source, int voice);
    void ReleaseSource(int source, int voice);
    void SetInputPort(int slot, SignalPort* port, int voice);
    void ClearInputPort(int slot, int voice);
    IModulePorts* SourceModule(int source, int& output) const;
    IModulePorts* SlotModule(int slot, int& input) const;
    /// The port a slot read by the engine gives voice v (shared rule applied), or null.
    const SignalPort* EngineInput(int slot, int voice) const
    {
        const SignalPort* first = mEngineSlotPorts[slot][0];
        if (first != nullptr && first->mShared != 0)
            return first;
        return mEngineSlotPorts[slot][voice];
    }

    // Keyboard and voices
    void AppendNote(int32_t note, int32_t velocity);
    void DrainNoteRing();
    void NoteOn(int note, int velocity, int previousLastNote);
    void NoteOff(int note);
    void ReleaseAllNotes();
    void ReleaseNote(int note);
    void StartVoice(int note, int voice, bool first);
    void SetVoicePitch(float pitch, int voice);
    void RenderKeyboardGates();
    void RenderKeyboardGate(int voice);
    void UpdateGlide(int voice);
    void UpdatePressure(int voice);
    void SetVoiceCount(int count);
    void StopSequencerAndRelease();
    void ApplyOscillatorPitch(EngineEvent& event);
    void ApplyUnisonSpread(float amount);

    // Render pieces
    void RenderSingleSources();
    void RenderExternalInput(const float* input);
    void RenderVoiceLoop();
    void RenderModules();
    void RenderMixerOutputs();
    void RenderMonoMix();
    void RenderVoiceMix(int voice);
    void RenderDcBlocker();
    void RenderDry(float* left, float* right);
    void RenderStereoInputs(float* left, float* right);
    void RenderReverbReturns(float* left, float* right);
    void RenderMasterVolume(float* left, float* right);

    EventObserver mEventObserver = nullptr;
    void* mEventObserverContext = nullptr;

    // State flags
    bool mReady = false;
    bool mHasRendered = false;
    bool mSettlePending = true;

    // Rate
    float mSampleRate = kEngineDefaultSampleRate;
    float mSamplesPerMs = 44.1f;
    float mInvRate = 1.0f / kEngineDefaultSampleRate;
    int32_t mChannelCount = 0;

    // Master
    float mTuneRatio = 1.0f;
    float mVolumeTarget = 1.0f;
    float mVolume = 1.0f;

    // Keyboard and voices
    NoteEntry mNoteRing[kNoteRingSize] = {};
    int mRingWrite = 0;
    int mRingRead = 0;
    // Counted on the audio thread, read by the thread that writes the report.
    std::atomic<int> mDroppedNotes{0};
    std::atomic<int> mNonFiniteBlocks{0};
    bool mRepairRequested = false;
    int32_t mHeldNotes[kHeldListSize] = {};
    int mHeldCount = 0;
    int mSoundingCount = 0;
    int mPolyphonic = 1;
    int mUnison = 0;
    int mAllocationMode = 1;
    int mRoundRobin = 0;
    int mLastNote = 72;
    int mLastNoteWindow = 200;
    int mBlockCounter = 201;
    int mRunState[kEngineMaxVoices] = {};
    int mVoiceNote[kEngineMaxVoices] = {};
    float mVoiceVelocity[kEngineMaxVoices] = {};
    float mGlidePitch[kEngineMaxVoices] = {};
    int mKeyState[kEngineMaxVoices] = {};
    int mGateChanged[kEngineMaxVoices] = {};
    float mPressureTarget[kEngineMaxVoices] = {};
    float mPressure[kEngineMaxVoices] = {};
    bool mPressureWritten[kEngineMaxVoices] = {};
    float mDetune[kEngineMaxVoices] = {};
    double mDetuneX = 0.1;
    double mDetuneR = 0.9999999;
    float mVelocityTable[127] = {};
    float mGlideStep = 1.0f;
    int mLegato = 0;
    int mPortamentoOn = 0;
    int mManualPortamento = 0;
    float mBendRange = 1.0594631f;
    float mBendTarget = 0.0f;
    float mBend = 0.0f;
    float mModWheelTarget = 0.0f;
    float mModWheel = 0.0f;
    int mHold = 0;
    int mGateMode = 0;
    float mVibratoDepth = 0.0f;
    int mVoiceCount = 3;
    int mRequestedVoiceCount = 3;

    // Oscillator pitch settings kept by the engine
    float mOscWidth[3] = {};
    float mOscFrequency[3] = {};
    int mOscLow[3] = {};
    int mOscSync[3] = {};

    // Filter settings kept by the engine
    int mFilterType = kFilterLowPass;
    float mFilterResonance = 1.0f;
    float mFilterNotch = 1.0f;
    float mFilterCutoff = 10000.0f;
    float mFilterExtra = 1.0f;

    // Mix and output
    float mMixLevel1 = 0.0f;
    float mMixLevel2 = 0.0f;
    float mPan = 0.5f;
    float mVoiceLevel1[kEngineMaxVoices] = {};
    float mVoiceLevel2[kEngineMaxVoices] = {};
    bool mMixerOut1Written[kEngineMaxVoices] = {};
    bool mMixerOut2Written[kEngineMaxVoices] = {};
    float mGainLeft = 0.0f;
    float mGainRight = 0.0f;
    float mDcState = 0.0f;
    float mDcCoefficient = 0.0f;
    float mDcInput = 0.0f;
    float mExternalGain = 1.0f;
    int mExternalIndicator = 0;
    int mA440 = 0;
    float mA440Phase = 0.0f;
    float mReturnLeft = 0.0f;
    float mReturnRight = 0.0f;
    SignalPort* mReturnPorts[2] = {nullptr, nullptr};
    int mDelayOn = 0;
    float mDelayDry = 1.0f;
    int mChorusOn = 0;
    float mChorusDry = 1.0f;
    std::unique_ptr<float[]> mMonoBuffer;
    std::unique_ptr<float[]> mReverbInput;

    // Smoothing coefficients
    float mBendCoefficient = 0.0f;
    float mModWheelCoefficient = 0.0f;
    float mLevelCoefficient = 0.0f;

    // Patching
    int mSlotSource[kInputSlotCount] = {};
    uint32_t mPatchingGeneration = 0;
    SignalPort* mEngineSlotPorts[kInputSlotCount][kEngineMaxVoices] = {};
    EngineSource mMixerOut1;   // 19
    EngineSource mMixerOut2;   // 20
    EngineSource mRightCopy;   // 21
    EngineSource mLeftCopy;    // 22
    EngineSource mExternal;    // 24
    EngineSource mPitch1;      // 54
    EngineSource mPitch2;      // 55
    EngineSource mTrigger;     // 56
    EngineSource mGate;        // 57
    EngineSource mVelocity;    // 58
    EngineSource mPressureOut; // 59
    EngineSource mModWheelOut; // 60
    EngineSource mBendOut;     // 61
    EngineSource mHoldOut;     // 62

    // In-use flags taken at the start of each block
    bool mOscInUse[3] = {};
    bool mFilterInUse = false;
    bool mEnvInUse[2] = {};
    bool mAmpInUse = false;
    bool mNoiseInUse = false;
    bool mRingModInUse = false;
    bool mSampleHoldInUse = false;
    bool mSwitchInUse = false;
    bool mFollowerInUse = false;
    bool mLfoInUse = false;
    bool mTrackingInUse[4] = {};

    // Tables
    float mTuneSteps[49] = {};
    FunctionTables mTables;

    // Modules
    std::unique_ptr<IOscillatorModule> mOscillators[3];
    std::unique_ptr<IFilterModule> mFilter;
    std::unique_ptr<IEnvelopeModule> mEnvelopes[2];
    std::unique_ptr<IVoiceModule> mAmplifier;
    std::unique_ptr<IVoiceModule> mVoltageProcessor;
    std::unique_ptr<IVoiceModule> mNoise;
    std::unique_ptr<ILfoModule> mLfo;
    std::unique_ptr<IVoiceModule> mEnvelopeFollower;
    std::unique_ptr<IVoiceModule> mRingModulator;
    std::unique_ptr<IVoiceModule> mSampleHold;
    std::unique_ptr<IVoiceModule> mSwitch;
    std::unique_ptr<ITrackingModule> mTracking[4];
    std::unique_ptr<IDelayModule> mDelay;
    std::unique_ptr<IChorusModule> mChorus;
    std::unique_ptr<IReverbModule> mReverb;
    std::unique_ptr<ISequencerModule> mSequencer;
    /// Every module above, for the operations that reach them all.
    static constexpr int kModuleCount = 22;
    IModule* mModules[kModuleCount] = {};
    /// The modules of the voice section (all but the three effects), for the voice operations.
    static constexpr int kVoiceModuleCount = kModuleCount - 3;
    IVoiceModule* mVoiceModules[kVoiceModuleCount] = {};
};

} // namespace Quenmar::Processor
