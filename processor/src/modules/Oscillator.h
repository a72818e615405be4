#pragma once
// One of the three polyphonic oscillators. Per voice it produces a sine, a
// band-limited sawtooth and pulse (a band-limited step is added at every
// discontinuity, placed to a fraction of a sample, applied a few samples
// after the edge by rewinding), a triangle integrated from the pulse, and a
// sync stream (the tick counter) that another oscillator uses for hard sync.
// Small chaotic generators give random start phases, edge-height jitter and
// slow pitch drift. In the Low range it runs as a control-rate LFO.
// Audio thread: Process and the setters never allocate.

#include "engine/IModule.h"
#include "modules/ModuleKit.h"
#include "tables/StepTables.h"

#include <cstdint>
#include <vector>

namespace Quenmar::Processor
{

class Oscillator final : public IOscillatorModule
{
public:
    enum Output : int
    {
        kSine = 0,
        kSaw = 1,
        kTriangle = 2,
        kSquare = 3,
        kSync = 4,
        kOutputCount = 5
    };
    enum Input : int
    {
        kFm1 = 0,
        kFm2,
        kFm3,
        kFm4,
        kPwm,
        kSyncIn,
        kInputCount
    };
    static constexpr int32_t kNoTick = -300000;

    // Build (allocates); the instance number 1..3 seeds the chaotic generators.
    void Construct(const EngineContext& context) override;
    void SetSampleRate(float sampleRate) override;
    void SetVoiceCount(int count) override;
    void SetVoiceState(int voice, int state) override;
    bool IsInUse() const override { return mConnectedTotal > 0; }
    void Process() override;
    void Reset() override;
    // Modulation amounts and drift.
    void HandleEvent(int code, const EngineEvent& event) override;
    SignalPort* AcquireOutput(int output, int voice) override;
    void ReleaseOutput(int output, int voice) override;
    // Sync input: only a sync stream (kind 1) connects; anything else leaves it unconnected.
    void SetInputPort(int input, int voice, SignalPort* port) override;
    void ClearInputPort(int input, int voice) override { SetInputPort(input, voice, nullptr); }
    // Per block, for every running voice: base frequency (Hz), target width,
    // sync mode and the outputs' control-rate flag (the Low-range flag).
    void SetVoiceControl(int voice, float frequency, float width, int syncMode, int controlRate) override;
    void SetLowRange(int low) override;
    void SetSawInvert(float invert) override { mSawSign = invert; }

    // Voice batching (on by default) changes no sample: off, every voice's
    // block runs on its own, as the comparison test and benchmark need.
    void SetVoiceBatching(bool on) { mBatching = on; }

    void SetAmounts(const float amounts[5]);
    void SetDrift(float value);
    int LeadIn() const { return mLeadIn; }
    int BlockLength() const { return mBlockLength; }
    float VoiceFrequency(int voice) const { return mVoices[voice].mFrequency; }
    const float* Output(int output, int voice) const;
    const int32_t* Ticks(int voice) const { return mSyncPorts[voice].mTicks; }
    const StepTable& Steps() const { return *mStep; }

private:
    static constexpr int kMaxRun = 64;
    struct IncrementsKey
    {
        bool mValid = false;
        int mUse = 0;
        float mFrequency = 0.0f;
        double mPeriod = 0.0;
        double mWidth = 0.0;
        double mSampleRate = 0.0;
        const void* mStep = nullptr;
    };
    // What the cycle's increments were last computed from (Increments).
    struct CycleKey
    {
        int64_t mTicks = -1;
        double mWidth = 0.0;
        int mFactor = 0;
    };
    struct Voice
    {
        int mRunState = kVoiceStopped;
        bool mFirstRun = true;
        bool mStarted = false;
        double mBase = 0.0;
        float mFrequency = 1.0f;
        double mPeriod = 1.0;
        float mTargetWidth = 0.5f;
        double mGlided = 0.0;
        double mWidthInUse = 0.0;
        bool mFrequencyChanged = false;
        bool mWidthChanged = false;
        double mH = 0.0;
        int64_t mB = 1;
        int64_t mHw = 0;
        double mInc = 0.0;
        double mInvB = 1.0;
        double mWrapThreshold = 0.0;
        double mPulseThreshold = 0.0;
        CycleKey mCycleKey;
        int64_t mG = 0;
        float mK = -0.5f;
        int mF = 0;
        int mEdgeState = 0;
        int mCountdown = 0;
        int mEdgePosition = -1;
        int mSyncMode = 0;
        int mLatchedSync = 0;
        double mSyncPhase = 0.0;
        double mSinePhase = 0.0;
        double mSineInc = 0.0;
        float mLowTri = 0.0f;
        float mUp = 0.0f;
        float mDown = 0.0f;
        float mTriGain = 0.0f;
        double mIntegrator = 0.0;
        double mLowPass = 0.0;
        double mTriPole = 0.99;
        double mLeak = 0.0;
        float mTriTarget = 0.0f;
        double mTriWidth = -1.0;
        int mWrite = 0;
        // Per float ring (saw, square, triangle, sine): blocks in which its
        // read slots must still be cleared. Set to a whole ring's sweep when
        // the voice writes the ring; a ring not written since is all zeros.
        int mRingDirty[4] = {};
        // What the last Increments computed from (mLow == 0 only): the same
        // inputs give the same increments, so the block's call may be skipped.
        IncrementsKey mIncrementsKey;
    };
    struct Logistic
    {
        double mX = 0.0;
        float mR = 1.0f;
        double Advance()
        {
            mX = 4.0 * mR * mX * (1.0 - mX);
            return mX;
        }
    };
    struct Usage
    {
        bool mSine = false;
        bool mTriangle = false;
        bool mSquare = false;
        bool mCore = false;
    };
    // State of the sample loop of one generated block.
    struct Cursor
    {
        int mIndex = 0;
        int mCount = 0;
    };

    void ResetVoice(int v);
    // Process's work once some output is connected: every busy voice's block.
    void ProcessVoices();
    // Keeps voice v's bit in mBusyVoices in step with its run state and
    // started flag: the voices Process visits.
    void UpdateBusy(int v);
    void Generate(int v, const Usage& use);
    void GenerateBlock(int v, const Usage& use);
    // GenerateBlock in two parts: what the block does before its sample loop
    // (drift, modulation, increments and the first frequency update; the
    // jitter clamp when asked), returning whether the frequency still moves,
    // and the sample loop itself from cursor.mIndex on.
    bool BlockPrologue(int v, const Usage& use, bool clampJitter, Cursor& cursor);
    void BlockLoop(int v, const Usage& use, Cursor& cursor, bool more);
    void ClampJitter();
    // Voices in a steady run take their blocks in batches: their prologues
    // in voice order, then the plain phase steps of all of them side by
    // side (independent recursions the processor overlaps), then each one's
    // sample loop and copy in voice order. The shared generators see the
    // same calls in the same order as voice after voice: a later voice's
    // jitter clamp is deferred to just before its loop, and only the last
    // voice of a batch may need the shared modulation sums in its loop.
    bool CanBatch(int v, const Usage& use) const;
    bool SafeInBatch(int v, bool more) const;
    void FlushBatch();
    void BatchPhases();
    static void PhaseLanes(const double* h, const double* inc, const double* threshold,
                           const long long* active, int count, double (*phases)[kMaxRun], long long* above,
                           long long* beforeReset);
    void WritePhases(int v, const double* phases, int m, Cursor& cursor);
    void FormModulation(int v);
    bool FrequencyUpdate(int v, int index, const Usage& use);
    void FinishUpdate(int v, const Usage& use, bool firstRun);
    // The width the glide heads for this block, and whether the frequency
    // holds through the block (no audio-rate modulation).
    double WidthTarget(int v) const;
    bool SteadyFrequency() const;
    // FrequencyUpdate's later samples in a block whose frequency holds.
    bool GlideUpdate(int v, double target, const Usage& use);
    void Increments(int v, const Usage& use);
    void CycleIncrements(int v);
    void UpdateIncrements(int v, const Usage& use);
    void Core(int v, const Usage& use, Cursor& cursor);
    void ApplyEdge(int v, const Usage& use, Cursor& cursor, int rewind, double sawJump, double squareJump,
                   int64_t elapsed, int centre);
    void CopyOut(int v, const Usage& use);
    void MarkWrittenRings(int v, const Usage& use);
    static int UseBits(const Usage& use);
    void StoreKeyOfIncrements(int v, const Usage& use);
    bool SameKeyOfIncrements(int v, const Usage& use) const;
    // The next count sine samples at the voice's fixed increment, with no
    // edges to wait for.
    void SineRun(int v, int count);
    // The same samples written from a ring slot on, the write position left
    // where it is.
    void SineSlots(int v, int slot, int count);
    // Up to count samples of the unsynced core (and the sine when asked), in
    // local state; stops before the first sample that needs an edge or a
    // reset. Returns how many it ran.
    int CoreRun(int v, bool sine, Cursor& cursor, int count);
    // GlideUpdate for the samples of a run after its first; the first
    // lastClear + 1 of them began with no edge under way. Returns whether
    // the width still glides.
    bool GlideThroughRun(int v, double target, int ran, int lastClear);
    static void SineBlock(const float* table, const double* phases, int n, float* out);
    void WriteCoreRuns(int v, int write, const double* phases, int m, float level, int64_t tick);
    static void CoreWrite(float* __restrict saw, float* __restrict square, int32_t* __restrict sync,
                          const double* __restrict phases, int n, float level, int64_t tick, int os);
    static constexpr int kBatchSize = 4;
    struct BatchEntry
    {
        int mVoice = 0;
        Usage mUse;
        Cursor mCursor;
        bool mMore = false;
        bool mSafe = false;
    };
    struct QuarterPeriod
    {
        bool mValid = false;
        float mPeriod = 0.0f;
        double mRate = 0.0;
        int64_t mTicks = 0;
    };
    int64_t QuarterPeriodTicks(const SignalPort& master);
    // How many samples from a block index on meet no wrap of the sync master.
    int SamplesBeforeSync(const SignalPort& master, int index, int count);
    QuarterPeriod mQuarterPeriod;
    BatchEntry mBatch[kBatchSize];
    int mBatchCount = 0;
    bool mBatching = true;
    float FmAt(int index) const;
    void ClearRings(int v);
    float* Ring(int ring, int v)
    {
        return mRings.data() + (static_cast<size_t>(ring) * kModuleMaxVoices + v) * mRingSize;
    }
    int32_t* SyncRing(int v) { return mSyncRing.data() + static_cast<size_t>(v) * mRingSize; }

    int mNumber = 1;
    const FunctionTables* mTables = nullptr;
    // Read when the builder hands no shared tables.
    FunctionTables mOwnTables;
    const StepTable* mStep = nullptr;
    VoiceOutputs mOutputs[4]; // sine, saw, triangle, square
    std::vector<int32_t> mTickStorage;
    std::vector<float> mSyncSilence;
    SignalPort mSyncPorts[kModuleMaxVoices]{};
    int mConnected[kOutputCount]{};
    int mConnectedTotal = 0;
    bool mClearPending = false;
    SignalPort* mIn[kInputCount][kModuleMaxVoices]{};
    Voice mVoices[kModuleMaxVoices];
    // A bit per voice that runs or still has to be reset (started, no longer
    // running): the others cost Process nothing.
    uint64_t mBusyVoices = 0;
    static_assert(kModuleMaxVoices <= 64, "one bit a voice");

    std::vector<float> mRings; // saw, square, triangle, sine per voice
    std::vector<int32_t> mSyncRing;
    int mRingSize = 256;
    int mRingMask = 255;
    // Blocks after its last write until a ring is all zeros again (MarkWrittenRings).
    int mRingSweep = 8;
    int mLookahead = 88;
    int mRead = 0;

    std::vector<float> mFmStorage;
    float* mFmSum = nullptr;
    bool mFmInUse = false;
    bool mFmControlRate = true;
    float mPwmOffset = 0.0f;

    float mAmounts[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    // Bit i: the amount of input i (FM 1..4, PWM) is not zero; and per voice,
    // input i is patched. FormModulation's quick test of both.
    uint8_t mAmountBits = 0x1f;
    uint8_t mWiredInputs[kModuleMaxVoices]{};
    void UpdateAmountBits();
    float mSawSign = 0.0f;
    int mLow = 0;

    Logistic mJitter;
    Logistic mDriftGen;
    Logistic mPhaseGen;
    float mDrift = 0.0f;
    float mDriftSmoothing = 2.0e-6f;
    float mDriftDepth = 1.0f;

    int mVoiceCount = 0;
    int mBlockLength = 44;
    int mLeadIn = 9;
    double mSampleRate = 44100.0;
    double mRateKHz = 44.1;
    double mPeriodS = 1.0 / 44100.0;
    double mDcConstant = -16.0 / 44100.0;
    double mOversampledRate = 44100.0 * 512.0;
    double mWidthGlide = 0.0;
    double mTriGainGlide = 0.0;
    double mLowTriGainGlide = 0.0;
};

} // namespace Quenmar::Processor
