#include "modules/Oscillator.h"

#include "engine/ModuleRegistry.h"
#include "engine/SignalGuard.h"
#include "modules/Lanes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace Quenmar::Processor
{

namespace
{
constexpr float kMinFrequency = 0.0107f;
constexpr float kMaxFrequency = 20000.0f;
constexpr int kRingSaw = 0;
constexpr int kRingSquare = 1;
constexpr int kRingTriangle = 2;
constexpr int kRingSine = 3;
// A phase under this resets the cycle; the largest double below it bounds the
// phases that do (a stop at or below a limit, as for the edge thresholds).
constexpr double kResetPhase = -100.0;
const double kLastBelowReset = std::nextafter(kResetPhase, -HUGE_VAL);

int ClampTick(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN / 2, INT_MAX / 2));
}

// Copies and clears of a block's run in a ring: nearly always a whole block
// that does not wrap, whose known size the compiler turns into a few vector
// moves instead of a library call (several per voice and block).
template <typename T> inline void CopyRun(T* to, const T* from, int count)
{
    if (count == kEngineBlockLength)
        std::memcpy(to, from, sizeof(T) * kEngineBlockLength);
    else
        std::memcpy(to, from, sizeof(T) * static_cast<size_t>(count));
}

// The saw's run, scaled by its sign, the same way.
inline void ScaleRun(float* __restrict to, const float* __restrict from, float sign, int count)
{
    if (count == kEngineBlockLength)
    {
        for (int k = 0; k < kEngineBlockLength; ++k)
            to[k] = from[k] * sign;
        return;
    }
    for (int k = 0; k < count; ++k)
        to[k] = from[k] * sign;
}

inline void ClearRun(float* to, int count)
{
    if (count == kEngineBlockLength)
        std::memset(to, 0, sizeof(float) * kEngineBlockLength);
    else
        std::memset(to, 0, sizeof(float) * static_cast<size_t>(count));
}
} // namespace

void Oscillator::Construct(const EngineContext& context)
{
    const int number = context.mInstance;
    mNumber = number;
    mTables = context.mTables;
    if (mTables == nullptr)
    {
        mOwnTables.Build();
        mTables = &mOwnTables;
    }
    mVoiceCount = ClampVoiceCount(context.mVoiceCount);
    mBlockLength = context.mBlockLength;
    mStep = &SelectStepTable(44100.0f);
    mLeadIn = mStep->mEdgeDelay + 1;
    mLookahead = 2 * mBlockLength + (mBlockLength < mStep->mZeroCrossings ? mStep->mZeroCrossings : 0);
    mRingSize = mBlockLength + mLookahead > 256 ? 512 : 256;
    mRingMask = mRingSize - 1;
    mRingSweep = (mRingSize + mBlockLength - 1) / mBlockLength + 1;
    mRead = 0;

    for (VoiceOutputs& out : mOutputs)
        out.Allocate(mLeadIn, mBlockLength, 0, 0);
    const int stride = mLeadIn + mBlockLength;
    mTickStorage.assign(static_cast<size_t>(stride) * kModuleMaxVoices, kNoTick);
    mSyncSilence.assign(static_cast<size_t>(stride) * kModuleMaxVoices, 0.0f);
    for (int v = 0; v < kModuleMaxVoices; ++v)
    {
        SignalPort& port = mSyncPorts[v];
        port = SignalPort{};
        port.mKind = kSignalSync;
        port.mTicks = mTickStorage.data() + static_cast<size_t>(v) * stride + mLeadIn;
        // Read as audio, a sync stream is silence.
        port.mData = mSyncSilence.data() + static_cast<size_t>(v) * stride + mLeadIn;
        port.mLeadIn = mLeadIn;
        port.mBlockLength = mBlockLength;
        port.mFrequency = 1.0f;
        port.mPeriod = 1.0f;
    }
    mRings.assign(static_cast<size_t>(4) * kModuleMaxVoices * mRingSize, 0.0f);
    mSyncRing.assign(static_cast<size_t>(kModuleMaxVoices) * mRingSize, kNoTick);
    mFmStorage.assign(static_cast<size_t>(stride), 0.0f);
    mFmSum = mFmStorage.data() + mLeadIn;
    mFmInUse = false;
    mFmControlRate = true;
    mPwmOffset = 0.0f;

    for (int k = 0; k < kOutputCount; ++k)
        mConnected[k] = 0;
    mConnectedTotal = 0;
    mClearPending = false;
    for (auto& input : mIn)
        for (SignalPort*& port : input)
            port = nullptr;
    for (uint8_t& wired : mWiredInputs)
        wired = 0;
    for (Voice& voice : mVoices)
        voice = Voice{};
    mBusyVoices = 0;

    for (float& a : mAmounts)
        a = 1.0f;
    UpdateAmountBits();
    mSawSign = 0.0f;
    mLow = 0;

    mJitter.mX = 0.01 * number;
    mJitter.mR = 0.98f;
    mDriftGen.mX = 0.2 * number;
    mDriftGen.mR = 1.0f;
    mPhaseGen.mX = 0.1 * number;
    mPhaseGen.mR = 0.999f;
    mDrift = 0.0f;
    mDriftSmoothing = 2.0e-6f;
    mDriftDepth = 1.0f;
    SetSampleRate(context.mSampleRate);
}

void Oscillator::SetSampleRate(float sampleRate)
{
    mSampleRate = ModuleRate(sampleRate);
    mRateKHz = mSampleRate * 0.001;
    mPeriodS = 1.0 / mSampleRate;
    mDcConstant = -16.0 / mSampleRate;
    mStep = &SelectStepTable(static_cast<float>(mSampleRate));
    mOversampledRate = mStep->mFactor * mSampleRate;
    mWidthGlide = OnePoleCoefficient(mRateKHz * 10.0);
    mTriGainGlide = OnePoleCoefficient(mRateKHz * 0.3);
    mLowTriGainGlide = OnePoleCoefficient(mRateKHz * 2.0);
    for (int v = 0; v < kModuleMaxVoices; ++v)
    {
        mVoices[v].mRunState = kVoiceStopped;
        UpdateBusy(v);
    }
}

void Oscillator::SetVoiceCount(int count)
{
    const int newCount = ClampVoiceCount(count);
    for (int v = newCount; v < mVoiceCount; ++v)
    {
        for (VoiceOutputs& out : mOutputs)
            out.Zero(v);
        std::fill(mSyncPorts[v].mTicks - mLeadIn, mSyncPorts[v].mTicks + mBlockLength, kNoTick);
        mVoices[v].mRunState = kVoiceStopped;
        UpdateBusy(v);
    }
    mVoiceCount = newCount;
}

void Oscillator::SetVoiceState(int voice, int state)
{
    if (mVoiceCount > 0)
    {
        // Called for every voice in every block: a state kept keeps its bit.
        const int v = std::clamp(voice, 0, mVoiceCount - 1);
        if (mVoices[v].mRunState == state)
            return;
        mVoices[v].mRunState = state;
        UpdateBusy(v);
    }
}

inline void Oscillator::UpdateBusy(int v)
{
    const Voice& vs = mVoices[v];
    const uint64_t bit = uint64_t{1} << v;
    const uint64_t busy = vs.mRunState == kVoiceRunning || vs.mStarted ? bit : 0;
    mBusyVoices = (mBusyVoices & ~bit) | busy;
}

void Oscillator::ClearRings(int v)
{
    for (int r = 0; r < 4; ++r)
        std::fill(Ring(r, v), Ring(r, v) + mRingSize, 0.0f);
    std::fill(SyncRing(v), SyncRing(v) + mRingSize, kNoTick);
}

void Oscillator::Reset()
{
    for (int v = 0; v < kModuleMaxVoices; ++v)
    {
        for (VoiceOutputs& out : mOutputs)
            out.Zero(v);
        std::fill(mSyncPorts[v].mTicks - mLeadIn, mSyncPorts[v].mTicks + mBlockLength, kNoTick);
        ClearRings(v);
    }
}

void Oscillator::SetLowRange(int low)
{
    if (low != mLow)
        for (Voice& voice : mVoices)
            voice.mTriGain = 0.0f;
    mLow = low;
}

void Oscillator::HandleEvent(int code, const EngineEvent& event)
{
    if (code == EV_OSC_MOD)
        SetAmounts(event.mAmount);
    else if (code == EV_DRIFT)
        SetDrift(event.mRatio);
}

void Oscillator::SetAmounts(const float amounts[5])
{
    for (int i = 0; i < 5; ++i)
        mAmounts[i] = amounts[i];
    UpdateAmountBits();
}

void Oscillator::UpdateAmountBits()
{
    uint8_t bits = 0;
    for (int i = kFm1; i <= kPwm; ++i)
        if (mAmounts[i] != 0.0f)
            bits |= static_cast<uint8_t>(1u << i);
    mAmountBits = bits;
}

void Oscillator::SetDrift(float value)
{
    mDriftDepth = 10.0f * value;
    mDriftSmoothing = 2.0e-6f;
}

void Oscillator::SetVoiceControl(int voice, float frequency, float width, int syncMode, int controlRate)
{
    if (!IsModuleVoice(voice))
        return;
    Voice& vs = mVoices[voice];
    vs.mBase = frequency;
    // A width that is not a number would reach the integer edge positions.
    vs.mTargetWidth = ClampFinite(width, 0.0f, 0.99f, 0.5f);
    vs.mSyncMode = syncMode;
    for (VoiceOutputs& out : mOutputs)
        out.Port(voice).mControlRate = controlRate;
}

SignalPort* Oscillator::AcquireOutput(int output, int voice)
{
    if (!IsVoicePort(output, kOutputCount, voice))
        return nullptr;
    ++mConnected[output];
    ++mConnectedTotal;
    mClearPending = true;
    // A voice that is not generating starts from a fresh phase at its next run.
    if (!mVoices[voice].mStarted)
        mVoices[voice].mFirstRun = true;
    if (output == kSync)
        return &mSyncPorts[voice];
    return &mOutputs[output].Port(voice);
}

void Oscillator::ReleaseOutput(int output, int voice)
{
    if (!IsVoicePort(output, kOutputCount, voice))
        return;
    if (mConnected[output] > 0)
    {
        --mConnected[output];
        --mConnectedTotal;
    }
}

void Oscillator::SetInputPort(int input, int voice, SignalPort* port)
{
    if (!IsVoicePort(input, kInputCount, voice))
        return;
    if (input == kSyncIn)
    {
        if (port != nullptr && (port->mKind != kSignalSync || port->mTicks == nullptr))
            port = nullptr;
        if (port == nullptr && mVoices[voice].mEdgeState == 2)
        {
            mVoices[voice].mEdgeState = 0;
            mVoices[voice].mCountdown = 0;
        }
    }
    mIn[input][voice] = port;
    const auto bit = static_cast<uint8_t>(1u << input);
    mWiredInputs[voice] = port != nullptr ? mWiredInputs[voice] | bit : mWiredInputs[voice] & ~bit;
}

const float* Oscillator::Output(int output, int voice) const
{
    if (output == kSync)
        return mSyncPorts[voice].mData;
    return mOutputs[output].Block(voice);
}

void Oscillator::ResetVoice(int v)
{
    for (VoiceOutputs& out : mOutputs)
        out.Zero(v);
    std::fill(mSyncPorts[v].mTicks - mLeadIn, mSyncPorts[v].mTicks + mBlockLength, kNoTick);
    ClearRings(v);
    Voice& vs = mVoices[v];
    vs.mFirstRun = true;
    vs.mFrequency = 1.0f;
    vs.mPeriod = 1.0;
    vs.mWidthInUse = 0.0;
    vs.mCountdown = 0;
    vs.mWidthChanged = vs.mFrequencyChanged = false;
    vs.mSinePhase = 0.0;
    vs.mEdgeState = 0;
    vs.mStarted = false;
    UpdateBusy(v);
}

void Oscillator::Process()
{
    if (mConnectedTotal == 0)
    {
        if (mClearPending)
        {
            mClearPending = false;
            for (int v = 0; v < mVoiceCount; ++v)
            {
                for (VoiceOutputs& out : mOutputs)
                    out.Zero(v);
                std::fill(mSyncPorts[v].mTicks - mLeadIn, mSyncPorts[v].mTicks + mBlockLength, kNoTick);
            }
        }
        return;
    }
    ProcessVoices();
}

TARVEX_WIDE_KERNEL void Oscillator::ProcessVoices()
{
    // What the connections ask of every voice (a pending sync reset adds
    // the core to a voice's own).
    Usage shared;
    shared.mSine = mConnected[kSine] > 0;
    shared.mTriangle = mConnected[kTriangle] > 0;
    shared.mSquare = mConnected[kSquare] > 0 || shared.mTriangle;
    shared.mCore = mConnected[kSaw] > 0 || shared.mSquare || mConnected[kSync] > 0;
    // The voices in order, as one after the other; the idle ones have no bit.
    const uint64_t inCount = mVoiceCount >= 64 ? ~uint64_t{0} : (uint64_t{1} << mVoiceCount) - 1;
    for (uint64_t busy = mBusyVoices & inCount; busy != 0; busy &= busy - 1)
    {
        const int v = __builtin_ctzll(busy);
        Voice& vs = mVoices[v];
        if (vs.mRunState == kVoiceRunning)
        {
            if (vs.mFirstRun)
            {
                ClearRings(v);
                vs.mWrite = mRead;
            }
            Usage use = shared;
            use.mCore = shared.mCore || vs.mEdgeState == 2;
            if (CanBatch(v, use))
            {
                BatchEntry& entry = mBatch[mBatchCount++];
                entry.mVoice = v;
                entry.mUse = use;
                entry.mMore = BlockPrologue(v, use, mBatchCount == 1, entry.mCursor);
                entry.mSafe = SafeInBatch(v, entry.mMore);
                if (mBatchCount == kBatchSize || !entry.mSafe)
                    FlushBatch();
                continue;
            }
            FlushBatch();
            Generate(v, use);
            MarkWrittenRings(v, use);
            CopyOut(v, use);
        }
        else if (vs.mStarted)
        {
            ResetVoice(v);
        }
    }
    FlushBatch();
    mRead = (mRead + mBlockLength) & mRingMask;
}

inline bool Oscillator::CanBatch(int v, const Usage& use) const
{
    const Voice& vs = mVoices[v];
    const bool coreOnly = use.mCore && !use.mSine && !(use.mTriangle && mLow != 0);
    // Exactly one block to generate: Generate would make one and stop.
    return mBatching && coreOnly && mLow == 0 && !vs.mFirstRun &&
           ((vs.mWrite - mRead) & mRingMask) < mLookahead &&
           ((vs.mWrite + mBlockLength - mRead) & mRingMask) >= mLookahead;
}

// Whether a voice may have later voices' prologues before its loop: its loop
// reads no shared modulation sums (the frequency holds), follows no sync
// master, and meets few enough edges that the block surely ends after its
// own samples (the loop's cap on rewinds far away).
inline bool Oscillator::SafeInBatch(int v, bool more) const
{
    const Voice& vs = mVoices[v];
    return !more && vs.mLatchedSync != 1 && vs.mInc >= 0.0 && vs.mInc <= 0.25 && mStep->mEdgeDelay <= 32;
}

TARVEX_WIDE_KERNEL void Oscillator::FlushBatch()
{
    if (mBatchCount == 0)
        return;
    // A voice alone takes its plain steps in CoreRun's scalar loop, which
    // costs a quarter of a vector whose other three lanes would run idle.
    if (mBatchCount > 1)
        BatchPhases();
    for (int i = 0; i < mBatchCount; ++i)
    {
        BatchEntry& entry = mBatch[i];
        const int v = entry.mVoice;
        if (i > 0)
            ClampJitter(); // the clamp its prologue left out, in its place in the order
        // Most blocks are whole once their phases are written: no loop to set up.
        if (entry.mCursor.mIndex < entry.mCursor.mCount)
            BlockLoop(v, entry.mUse, entry.mCursor, entry.mMore);
        // Generate's further blocks (none but for the last, unsafe voice).
        for (int guard = 1; guard < 8 && ((mVoices[v].mWrite - mRead) & mRingMask) < mLookahead; ++guard)
            GenerateBlock(v, entry.mUse);
        MarkWrittenRings(v, entry.mUse);
        CopyOut(v, entry.mUse);
    }
    mBatchCount = 0;
}

// The plain phase steps that CoreRun's loops would take at the start of each
// safe voice's block, the batch's voices in the lanes of one vector (each
// lane the scalar subtraction, so the same phases bit for bit): the steps
// above the edge threshold and those that count an edge down after it, up
// to the step that completes the edge or resets the cycle, where CoreRun
// goes on.
[[gnu::always_inline]] inline void Oscillator::BatchPhases()
{
    static_assert(kBatchSize == 4, "one vector of four lanes");
    double h[4] = {}, inc[4] = {}, threshold[4] = {};
    long long active[4] = {};
    int count = 0;
    for (int l = 0; l < mBatchCount; ++l)
    {
        const BatchEntry& entry = mBatch[l];
        const Voice& vs = mVoices[entry.mVoice];
        h[l] = vs.mH;
        inc[l] = vs.mInc;
        const double edgeAt = vs.mF == 1 ? vs.mPulseThreshold : vs.mWrapThreshold;
        bool runs = false;
        if (vs.mEdgeState == 2)
        {
            // An edge already begun crosses nothing: only the reset stops
            // the steps (a threshold at the reset's is never crossed first).
            threshold[l] = kLastBelowReset;
            runs = entry.mSafe;
        }
        else
        {
            threshold[l] = edgeAt;
            runs = entry.mSafe && edgeAt >= kResetPhase;
        }
        active[l] = runs ? -1 : 0;
        if (runs)
            count = std::max(count, std::min(entry.mCursor.mCount - entry.mCursor.mIndex, kMaxRun));
    }
    double phases[4][kMaxRun];
    long long above[4] = {}, beforeReset[4] = {};
    PhaseLanes(h, inc, threshold, active, count, phases, above, beforeReset);
    const int delay = mStep->mEdgeDelay;
    for (int l = 0; l < mBatchCount; ++l)
    {
        const Cursor& cursor = mBatch[l].mCursor;
        const int v = mBatch[l].mVoice;
        Voice& vs = mVoices[v];
        // The phases fall, so the steps at or below the threshold follow
        // all those above it: each counts the edge down once, and the one
        // that would count past the delay completes the edge instead.
        const int crossAt = static_cast<int>(above[l]);
        const int completeAt = crossAt + std::max(0, delay - vs.mCountdown);
        const int taken = std::min(static_cast<int>(beforeReset[l]), completeAt);
        const int m = std::min(taken, cursor.mCount - cursor.mIndex);
        if (m <= 0)
            continue;
        vs.mH = phases[l][m - 1];
        if (m > crossAt)
        {
            vs.mEdgeState = 1;
            vs.mCountdown += m - crossAt;
        }
        WritePhases(v, phases[l], m, mBatch[l].mCursor);
    }
}

namespace
{
// Counts down a step in each lane whose phase lies at or below the edge (a
// true comparison is -1); the steps above are the steps taken plus these
// counts (a phase that is not a number compares false, so it counts above).
// Always inlined: no vector crosses a call into code built without the
// kernel's instruction set.
[[gnu::always_inline]] inline void CountBelow(Mask4& belowEdge, const Lane4& next, const Lane4& edgeAt)
{
    belowEdge += next <= edgeAt;
}
} // namespace

// Four phase recursions side by side for count steps (each lane's step
// h = h - inc, as Core takes it), each lane's steps written to
// phases[lane][i]. A running lane's increment is never negative,
// so its phases never rise: above[lane] counts its steps above its
// threshold, which are the steps before the first at or below it, and
// beforeReset[lane] those before the first that resets the cycle (all of
// them when the last is above the reset). A phase that is not a number is
// above both, as in CoreRun. A lane that does not run counts nothing.
[[gnu::always_inline]] inline void Oscillator::PhaseLanes(const double* h, const double* inc,
                                                          const double* threshold, const long long* active,
                                                          int count, double (*phases)[kMaxRun],
                                                          long long* above, long long* beforeReset)
{
    Lane4 phase = Load4(h);
    const Lane4 step = Load4(inc);
    const Lane4 edgeAt = Load4(threshold);
    const Lane4 resetAt = Splat4(kLastBelowReset);
    Mask4 running;
    std::memcpy(&running, active, sizeof running);
    Mask4 belowEdge = {0, 0, 0, 0};
    int i = 0;
    // Four steps at a time, turned from one vector a step into one a lane.
    for (; i + 4 <= count; i += 4)
    {
        const Lane4 n0 = phase - step;
        const Lane4 n1 = n0 - step;
        const Lane4 n2 = n1 - step;
        const Lane4 n3 = n2 - step;
        CountBelow(belowEdge, n0, edgeAt);
        CountBelow(belowEdge, n1, edgeAt);
        CountBelow(belowEdge, n2, edgeAt);
        CountBelow(belowEdge, n3, edgeAt);
        const Lane4 even01 = Shuffle4<0, 4, 2, 6>(n0, n1);
        const Lane4 odd01 = Shuffle4<1, 5, 3, 7>(n0, n1);
        const Lane4 even23 = Shuffle4<0, 4, 2, 6>(n2, n3);
        const Lane4 odd23 = Shuffle4<1, 5, 3, 7>(n2, n3);
        Store4(&phases[0][i], Shuffle4<0, 1, 4, 5>(even01, even23));
        Store4(&phases[1][i], Shuffle4<0, 1, 4, 5>(odd01, odd23));
        Store4(&phases[2][i], Shuffle4<2, 3, 6, 7>(even01, even23));
        Store4(&phases[3][i], Shuffle4<2, 3, 6, 7>(odd01, odd23));
        phase = n3;
    }
    for (; i < count; ++i)
    {
        const Lane4 next = phase - step;
        CountBelow(belowEdge, next, edgeAt);
        phases[0][i] = next[0];
        phases[1][i] = next[1];
        phases[2][i] = next[2];
        phases[3][i] = next[3];
        phase = next;
    }
    const long long taken = count;
    const Mask4 steps = {taken, taken, taken, taken};
    const Mask4 aboveEdge = (steps + belowEdge) & running;
    std::memcpy(above, &aboveEdge, sizeof aboveEdge);
    // The reset lies far below the edges: a running lane's last phase, its
    // lowest, is nearly always above it, and then so are all its steps.
    // Otherwise its steps above are counted one by one.
    const Mask4 reached = (phase <= resetAt) & running;
    const Mask4 aboveReset = steps & running;
    std::memcpy(beforeReset, &aboveReset, sizeof aboveReset);
    if (AnyLane<4>(reached))
        for (int l = 0; l < 4; ++l)
        {
            if (reached[l] == 0)
                continue;
            long long n = 0;
            for (int k = 0; k < count; ++k)
                n += phases[l][k] <= kLastBelowReset ? 0 : 1;
            beforeReset[l] = n;
        }
}

// CoreWrite of m samples (at most a ring) from ring slot write on: one run,
// or two when they wrap the ring.
[[gnu::always_inline]] inline void Oscillator::WriteCoreRuns(int v, int write, const double* phases, int m,
                                                             float level, int64_t tick)
{
    if (m <= 0)
        return;
    float* saw = Ring(kRingSaw, v);
    float* square = Ring(kRingSquare, v);
    int32_t* sync = SyncRing(v);
    const int os = mStep->mFactor;
    const int first = std::min(m, mRingSize - write);
    CoreWrite(saw + write, square + write, sync + write, phases, first, level, tick, os);
    if (first < m)
        CoreWrite(saw, square, sync, phases + first, m - first, level,
                  tick + static_cast<int64_t>(os) * first, os);
}

// CoreRun's writing of m plain phase steps: the samples, the positions and
// the pending edge position.
[[gnu::always_inline]] inline void Oscillator::WritePhases(int v, const double* phases, int m, Cursor& cursor)
{
    Voice& vs = mVoices[v];
    const int os = mStep->mFactor;
    const int write = vs.mWrite;
    WriteCoreRuns(v, write, phases, m, vs.mK, vs.mG);
    if (vs.mEdgePosition != -1 && ((vs.mEdgePosition - write) & mRingMask) < m)
        vs.mEdgePosition = -1;
    vs.mG += static_cast<int64_t>(os) * m;
    vs.mWrite = (write + m) & mRingMask;
    cursor.mIndex += m;
}

inline void Oscillator::MarkWrittenRings(int v, const Usage& use)
{
    // Steps reach at most a ring ahead, and the clearing below sweeps one
    // block of slots per block: a whole turn (and one block for the rounding)
    // after its last write a ring holds nothing but zeros again.
    const int sweep = mRingSweep;
    int* dirty = mVoices[v].mRingDirty;
    if (use.mCore)
        dirty[kRingSaw] = dirty[kRingSquare] = sweep;
    if (use.mTriangle && mLow != 0)
        dirty[kRingTriangle] = sweep;
    if (use.mSine)
        dirty[kRingSine] = sweep;
}

TARVEX_WIDE_KERNEL void Oscillator::Generate(int v, const Usage& use)
{
    Voice& vs = mVoices[v];
    // At most a few blocks ahead; the bound keeps a corrupted position from looping.
    for (int guard = 0; guard < 8 && ((vs.mWrite - mRead) & mRingMask) < mLookahead; ++guard)
        GenerateBlock(v, use);
}

float Oscillator::FmAt(int index) const
{
    return mFmSum[std::clamp(index, -mLeadIn, mBlockLength - 1)];
}

[[gnu::always_inline]] inline void Oscillator::FormModulation(int v)
{
    // The inputs patched with an amount, in input order; most voices have
    // none, and nothing to sum.
    const unsigned active = mWiredInputs[v] & mAmountBits;
    if (active == 0)
    {
        if (mFmInUse)
        {
            std::fill(mFmSum, mFmSum + mBlockLength, 0.0f);
            mFmInUse = false;
        }
        mPwmOffset = 0.0f;
        return;
    }
    bool anyFm = false;
    bool controlRate = true;
    for (int i = kFm1; i <= kFm4; ++i)
    {
        if ((active & (1u << i)) == 0)
            continue;
        const SignalPort* port = InputPort(mIn[i], v);
        if (port == nullptr || port->mData == nullptr)
            return; // a port without data stops the modulation step
        anyFm = true;
        if (port->mControlRate == 0)
            controlRate = false;
    }
    if (anyFm)
    {
        mFmInUse = true;
        mFmControlRate = controlRate;
        const int first = controlRate ? 0 : -mLeadIn;
        const int last = controlRate ? 1 : mBlockLength;
        // A control-rate sum is one value: a store, not a call to clear memory.
        if (controlRate)
            mFmSum[0] = 0.0f;
        else
            std::fill(mFmSum + first, mFmSum + last, 0.0f);
        for (int i = kFm1; i <= kFm4; ++i)
        {
            if ((active & (1u << i)) == 0)
                continue;
            const float* in = InputPort(mIn[i], v)->mData;
            const float amount = mAmounts[i];
            for (int j = first; j < last; ++j)
                mFmSum[j] += amount * in[j];
        }
    }
    else if (mFmInUse)
    {
        std::fill(mFmSum, mFmSum + mBlockLength, 0.0f);
        mFmInUse = false;
    }
    if ((active & (1u << kPwm)) != 0)
    {
        const float* pwm = InputData(mIn[kPwm], v);
        if (pwm == nullptr)
            return;
        mPwmOffset = mAmounts[kPwm] * pwm[0];
    }
    else
    {
        mPwmOffset = 0.0f;
    }
}

inline double Oscillator::WidthTarget(int v) const
{
    const Voice& vs = mVoices[v];
    return ClampFinite(static_cast<double>(vs.mTargetWidth) + mPwmOffset, 0.0, 0.95,
                       std::min(static_cast<double>(vs.mTargetWidth), 0.95));
}

inline bool Oscillator::SteadyFrequency() const
{
    return !mFmInUse || mFmControlRate;
}

// The end of a frequency update, once the width has glided: the sync latch,
// the width change and, when the frequency moved, the period and increments.
// A voice amid an edge keeps them until the edge is over; its first run takes
// the glided width as the one in use.
[[gnu::always_inline]] inline void Oscillator::FinishUpdate(int v, const Usage& use, bool firstRun)
{
    Voice& vs = mVoices[v];
    if (vs.mEdgeState != 0)
        return;
    vs.mLatchedSync = vs.mSyncMode;
    if (firstRun)
        vs.mWidthInUse = vs.mGlided;
    vs.mWidthChanged = vs.mGlided != vs.mWidthInUse;
    if (vs.mFrequencyChanged)
    {
        vs.mFrequencyChanged = false;
        vs.mPeriod = 1.0 / vs.mFrequency;
        UpdateIncrements(v, use);
    }
}

[[gnu::always_inline]] inline bool Oscillator::FrequencyUpdate(int v, int index, const Usage& use)
{
    Voice& vs = mVoices[v];
    bool more = false;
    const double target = WidthTarget(v);
    vs.mGlided = FlushTiny(vs.mGlided - (vs.mGlided - target) * mWidthGlide, 1e-37);
    // A glide that is not a number lands on its target too.
    if (vs.mFirstRun || !(std::fabs(vs.mGlided - target) > 0.001))
        vs.mGlided = target;
    else
        more = true;

    double f = vs.mBase;
    if (mFmInUse)
    {
        if (mFmControlRate)
        {
            if (mFmSum[0] != 0.0f)
                f = vs.mBase * mTables->Pow16().Lookup(mFmSum[0]);
        }
        else
        {
            f = vs.mBase * mTables->Pow16().Lookup(FmAt(index));
            more = true;
        }
    }
    const float frequency = static_cast<float>(ClampFinite(f, static_cast<double>(kMinFrequency),
                                                           static_cast<double>(kMaxFrequency),
                                                           static_cast<double>(kMinFrequency)));
    if (frequency != vs.mFrequency)
    {
        vs.mFrequency = frequency;
        vs.mFrequencyChanged = true;
    }
    FinishUpdate(v, use, vs.mFirstRun);
    return more;
}

// FrequencyUpdate within a block whose frequency holds: the base, the
// control-rate modulation and the width's target stay as the block's first
// update left them, so the frequency it would compute is the one in use and
// only the width glides on.
[[gnu::always_inline]] inline bool Oscillator::GlideUpdate(int v, double target, const Usage& use)
{
    Voice& vs = mVoices[v];
    bool more = false;
    vs.mGlided = FlushTiny(vs.mGlided - (vs.mGlided - target) * mWidthGlide, 1e-37);
    if (!(std::fabs(vs.mGlided - target) > 0.001))
        vs.mGlided = target;
    else
        more = true;
    FinishUpdate(v, use, false);
    return more;
}

inline int Oscillator::UseBits(const Usage& use)
{
    // The four flags side by side, read as one word: equal words, equal uses.
    static_assert(sizeof(Usage) == sizeof(uint32_t), "four one-byte flags");
    uint32_t bits = 0;
    std::memcpy(&bits, &use, sizeof bits);
    return static_cast<int>(bits);
}

// The key is written field by field in place: a copy of a whole key built
// just before would read back values still on their way to memory.
inline void Oscillator::StoreKeyOfIncrements(int v, const Usage& use)
{
    Voice& vs = mVoices[v];
    IncrementsKey& key = vs.mIncrementsKey;
    // The low range follows the running triangle, and a first run draws a
    // phase: neither repeats.
    key.mValid = mLow == 0 && !vs.mFirstRun;
    key.mUse = UseBits(use);
    key.mFrequency = vs.mFrequency;
    key.mPeriod = vs.mPeriod;
    key.mWidth = vs.mWidthInUse;
    key.mSampleRate = mSampleRate;
    key.mStep = mStep;
}

inline bool Oscillator::SameKeyOfIncrements(int v, const Usage& use) const
{
    const Voice& vs = mVoices[v];
    const IncrementsKey& key = vs.mIncrementsKey;
    return mLow == 0 && !vs.mFirstRun && key.mValid && key.mUse == UseBits(use) &&
           SameBits(vs.mFrequency, key.mFrequency) && vs.mPeriod == key.mPeriod &&
           vs.mWidthInUse == key.mWidth && mSampleRate == key.mSampleRate && mStep == key.mStep;
}

// The cycle in ticks and what follows from it.
[[gnu::always_inline]] inline void Oscillator::CycleIncrements(int v)
{
    Voice& vs = mVoices[v];
    const int os = mStep->mFactor;
    // Cycles of very low notes at high rates exceed 32 bits of ticks.
    vs.mB = std::max<int64_t>(1, FloorToInt64(vs.mPeriod * mOversampledRate + 0.5));
    // The cycle in ticks moves by whole ticks only: a slow drift leaves it
    // as it was for blocks on end, and with it everything below.
    CycleKey& key = vs.mCycleKey;
    if (vs.mB != key.mTicks || !SameBits(vs.mWidthInUse, key.mWidth) || os != key.mFactor)
    {
        vs.mInvB = 1.0 / static_cast<double>(vs.mB);
        vs.mInc = os * vs.mInvB;
        vs.mWrapThreshold = vs.mInc / 2.0 - 0.5;
        vs.mHw = FloorToInt64(vs.mB * vs.mWidthInUse + 0.5);
        vs.mPulseThreshold = 0.5 - vs.mHw * vs.mInvB + vs.mInc / 2.0;
        key.mTicks = vs.mB;
        key.mWidth = vs.mWidthInUse;
        key.mFactor = os;
    }
}

// Increments for the most common use, inline: the core alone (no sine and no
// triangle) in the audio range, past the first run. Anything else, the whole
// Increments.
[[gnu::always_inline]] inline void Oscillator::UpdateIncrements(int v, const Usage& use)
{
    const Voice& vs = mVoices[v];
    if (!(use.mCore && !use.mSine && !use.mTriangle && mLow == 0 && !vs.mFirstRun))
    {
        Increments(v, use);
        return;
    }
    mVoices[v].mIncrementsKey.mValid = false;
    CycleIncrements(v);
    StoreKeyOfIncrements(v, use);
}

TARVEX_WIDE_KERNEL void Oscillator::Increments(int v, const Usage& use)
{
    Voice& vs = mVoices[v];
    IncrementsKey& last = vs.mIncrementsKey;
    last.mValid = false;
    const int os = mStep->mFactor;
    if (use.mTriangle && mLow == 0)
    {
        const double a = std::pow(6.0, 0.5 - vs.mWidthInUse);
        vs.mTriTarget = static_cast<float>(4.0 * a);
        vs.mTriPole =
            mTables->Pow10().Lookup(static_cast<float>(vs.mFrequency * (1.0 / 64.0) * 4.0 * a * mDcConstant));
    }
    if (use.mCore)
    {
        CycleIncrements(v);
        if (use.mTriangle)
        {
            const double l = vs.mFrequency * 0.5 / mSampleRate - 1.0;
            vs.mLeak = l * l;
        }
    }
    if (use.mSine)
        vs.mSineInc = FunctionTables::kSinePoints * vs.mFrequency / mSampleRate;
    if (mLow != 0)
    {
        vs.mUp = (vs.mWidthInUse == 0.0 || vs.mHw <= 0)
                     ? 0.0f
                     : static_cast<float>(os / static_cast<double>(vs.mHw));
        const int64_t rest = vs.mB - vs.mHw;
        vs.mDown =
            static_cast<float>(os / static_cast<double>(vs.mWidthInUse == 0.0 || rest <= 0 ? vs.mB : rest));
        if (vs.mF == 0)
            vs.mLowTri = static_cast<float>(0.5 - (vs.mG - vs.mHw) * vs.mDown / os);
        else
            vs.mLowTri = static_cast<float>(vs.mG * vs.mUp / os - 0.5);
    }
    if (vs.mFirstRun)
    {
        vs.mStarted = true;
        mBusyVoices |= uint64_t{1} << v;
        vs.mFirstRun = false;
        double x = mPhaseGen.Advance();
        if (x == 0.0)
            x = mPhaseGen.mX = 1e-6;
        else if (x == 1.0)
            x = mPhaseGen.mX = 0.999999;
        vs.mH = 0.5 - x;
        if (vs.mH >= vs.mPulseThreshold)
        {
            vs.mF = 1;
            vs.mK = 0.5f;
        }
        else
        {
            vs.mF = 0;
            vs.mK = -0.5f;
        }
        vs.mSinePhase = 0.0;
        vs.mEdgePosition = -1;
        if (use.mCore)
            vs.mG = FloorToInt64(x * vs.mB + 0.5);
    }
    StoreKeyOfIncrements(v, use);
}

TARVEX_WIDE_KERNEL void Oscillator::GenerateBlock(int v, const Usage& use)
{
    Cursor cursor;
    const bool more = BlockPrologue(v, use, true, cursor);
    BlockLoop(v, use, cursor, more);
}

void Oscillator::ClampJitter()
{
    if (mJitter.mX < 1e-11)
        mJitter.mX = 1e-6;
    else if (mJitter.mX > 0.9999999999999)
        mJitter.mX = 0.999999;
}

[[gnu::always_inline]] inline bool Oscillator::BlockPrologue(int v, const Usage& use, bool clampJitter,
                                                             Cursor& cursor)
{
    Voice& vs = mVoices[v];
    // Drift: generator B, with A's state kept inside its range too.
    double x = mDriftGen.Advance();
    if (x < 1e-12)
        x = mDriftGen.mX = 1e-6;
    else if (x > 0.9999999999999)
        x = mDriftGen.mX = 0.999999;
    if (clampJitter)
        ClampJitter();
    mDrift = static_cast<float>(mDrift - (mDrift - (1.0 - 2.0 * x)) * mDriftSmoothing);
    vs.mBase *= 1.0 + mDrift * mDriftDepth;

    FormModulation(v);
    if (vs.mFirstRun)
        FrequencyUpdate(v, 0, use); // the first cycle starts with the right period and width
    if (!SameKeyOfIncrements(v, use))
        Increments(v, use);

    cursor = Cursor{};
    cursor.mCount = mBlockLength;
    // The block's first sample starts with the frequency update.
    return FrequencyUpdate(v, cursor.mIndex, use);
}

TARVEX_WIDE_KERNEL void Oscillator::BlockLoop(int v, const Usage& use, Cursor& cursor, bool more)
{
    Voice& vs = mVoices[v];
    float* sine = Ring(kRingSine, v);
    float* tri = Ring(kRingTriangle, v);
    // Rewinds add iterations; the cap keeps pathological settings bounded.
    const int cap = mBlockLength * 64;
    // Without the core (no edges) and once the frequency holds, the rest of
    // the block is a plain sine.
    const bool sineOnly = use.mSine && !use.mCore && !(use.mTriangle && mLow != 0);
    // The core, unsynced, with or without the sine: its plain samples run in
    // CoreRun, the others (an edge, a reset) through Core below.
    const bool plainCore = use.mCore && !(use.mTriangle && mLow != 0);
    // Nothing the frequency comes from moves within the block unless the
    // modulation runs at audio rate.
    const bool glideOnly = more && SteadyFrequency() && !vs.mFirstRun;
    const double target = glideOnly ? WidthTarget(v) : 0.0;
    // The first sample's frequency update was made by the prologue; samples
    // the prologue's caller already ran count in cursor.mIndex.
    bool updated = true;
    for (int n = cursor.mIndex; n < cursor.mCount && n < cap; ++n)
    {
        if (!updated && more)
            more = glideOnly ? GlideUpdate(v, target, use) : FrequencyUpdate(v, cursor.mIndex, use);
        updated = false;
        if (sineOnly && !more && vs.mEdgePosition == -1)
        {
            SineRun(v, std::min(cursor.mCount, cap) - n);
            break;
        }
        // A width glide alone leaves the core's plain samples as they are:
        // its updates within the run are made after it. A synced voice's
        // samples are plain up to the master's next wrap while no sync edge
        // is counting down.
        bool run = false;
        bool syncedRun = false;
        if (plainCore)
        {
            if (vs.mLatchedSync != 1)
                run = !more || (glideOnly && !vs.mFrequencyChanged && vs.mSyncMode != 1);
            else
                run = syncedRun =
                    !more && mIn[kSyncIn][v] != nullptr && (vs.mCountdown == 0 || vs.mEdgeState == 1);
        }
        if (run)
        {
            const int startEdgeState = vs.mEdgeState;
            const int startCountdown = vs.mCountdown;
            int count = std::min(cursor.mCount, cap) - n;
            if (syncedRun)
                count = SamplesBeforeSync(*mIn[kSyncIn][v], cursor.mIndex, count);
            const int ran = CoreRun(v, use.mSine, cursor, count);
            // The phase only falls within a run, so its samples that began
            // an edge (each counted down once) are its last ones.
            if (more && ran > 0)
                more = GlideThroughRun(v, target, ran,
                                       startEdgeState == 0 ? ran - (vs.mCountdown - startCountdown) : -1);
            n += ran;
            if (n >= cursor.mCount || n >= cap)
                break;
            // The update of the sample the run stopped before.
            if (more && ran > 0)
                more = GlideUpdate(v, target, use);
        }
        if (use.mCore)
            Core(v, use, cursor);
        if (use.mTriangle && mLow != 0)
        {
            if (vs.mF == 1)
                vs.mLowTri += vs.mUp;
            else
                vs.mLowTri -= vs.mDown;
            tri[vs.mWrite] = vs.mLowTri;
        }
        if (use.mSine && (vs.mEdgePosition == -1 || vs.mEdgePosition == vs.mWrite))
        {
            vs.mSinePhase += vs.mSineInc;
            if (vs.mSinePhase >= FunctionTables::kSinePoints)
                vs.mSinePhase = std::fmod(vs.mSinePhase, static_cast<double>(FunctionTables::kSinePoints));
            sine[vs.mWrite] = SineAt(mTables->Sine(), vs.mSinePhase);
        }
        if (vs.mEdgePosition == vs.mWrite)
            vs.mEdgePosition = -1;
        ++cursor.mIndex;
        vs.mWrite = (vs.mWrite + 1) & mRingMask;
    }
}

namespace
{
// One step of the width's glide; false once it lands on the target (a glide
// that is not a number lands too).
[[gnu::always_inline]] inline bool GlideStep(double& glided, double target, double coefficient)
{
    glided = FlushTiny(glided - (glided - target) * coefficient, 1e-37);
    if (!(std::fabs(glided - target) > 0.001))
    {
        glided = target;
        return false;
    }
    return true;
}
} // namespace

// The width's updates of a run's samples after its first (whose update came
// before the run): those of samples that began with no edge under way, the
// first lastClear + 1 of the run, also note whether the width changed.
inline bool Oscillator::GlideThroughRun(int v, double target, int ran, int lastClear)
{
    Voice& vs = mVoices[v];
    double glided = vs.mGlided;
    bool more = true;
    const double coefficient = mWidthGlide;
    // The samples with no edge under way first: the latch and the change
    // flag they note are those of the last of them, set once after.
    const int clear = std::min(ran, lastClear + 1);
    int k = 1;
    for (; k < clear && more; ++k)
        more = GlideStep(glided, target, coefficient);
    if (k > 1)
    {
        vs.mLatchedSync = vs.mSyncMode;
        vs.mWidthChanged = glided != vs.mWidthInUse;
    }
    for (; k < ran && more; ++k)
        more = GlideStep(glided, target, coefficient);
    vs.mGlided = glided;
    return more;
}

namespace
{
// The phase's steps (each h = h - inc, as Core takes them) while each stays
// above the limit, up to count of them, written to phases; h is left at the
// last one taken. Returns how many.
// With a positive increment the phases never rise (each is the rounded
// difference below the one before), so when the last of four steps stays
// above the limit, all four do: one test serves four steps. A phase or
// limit that is not a number fails every test, as one step at a time does.
[[gnu::always_inline]] inline int StepsAbove(double& h, double inc, double limit, int count, double* phases)
{
    int m = 0;
    if (inc > 0.0)
    {
        for (; m + 4 <= count; m += 4)
        {
            const double n0 = h - inc;
            const double n1 = n0 - inc;
            const double n2 = n1 - inc;
            const double n3 = n2 - inc;
            if (n3 <= limit)
                break;
            phases[m] = n0;
            phases[m + 1] = n1;
            phases[m + 2] = n2;
            phases[m + 3] = n3;
            h = n3;
        }
    }
    for (; m < count; ++m)
    {
        const double next = h - inc;
        if (next <= limit)
            break;
        h = next;
        phases[m] = next;
    }
    return m;
}
} // namespace

TARVEX_WIDE_KERNEL int Oscillator::CoreRun(int v, bool sine, Cursor& cursor, int count)
{
    Voice& vs = mVoices[v];
    const int os = mStep->mFactor;
    const int delay = mStep->mEdgeDelay;
    const double inc = vs.mInc;
    const float k = vs.mK;
    const double threshold = vs.mF == 1 ? vs.mPulseThreshold : vs.mWrapThreshold;
    double h = vs.mH;
    int64_t g = vs.mG;
    int write = vs.mWrite;
    int edgeState = vs.mEdgeState;
    int countdown = vs.mCountdown;
    int edgePosition = vs.mEdgePosition;
    int done = 0;
    bool stopped = false;
    double phases[kMaxRun];
    while (done < count && !stopped)
    {
        // First Core's steps alone, one sample after the other, stopping
        // before a sample that resets or completes an edge: only the phase
        // recursion is serial.
        const int chunk = std::min(count - done, kMaxRun);
        int m = 0;
        // Above the threshold (which lies above -100) no sample crosses or
        // resets: only the phase moves. An edge already begun (state 2)
        // crosses nothing until the reset limit.
        if (edgeState == 2)
            m = StepsAbove(h, inc, kLastBelowReset, chunk, phases);
        else if (threshold >= -100.0)
            m = StepsAbove(h, inc, threshold, chunk, phases);
        for (; m < chunk; ++m)
        {
            const double next = h - inc;
            if (next < -100.0)
                break;
            const bool crossing = next <= threshold && edgeState != 2;
            if (crossing && countdown + 1 > delay)
                break;
            h = next;
            phases[m] = next;
            if (crossing)
            {
                edgeState = 1;
                ++countdown;
            }
        }
        stopped = m < chunk;
        // Then the samples they give, in runs that do not wrap the ring.
        WriteCoreRuns(v, write, phases, m, k, g);
        // The sine goes on from the pending edge's slot (the slots before it
        // were written before the edge rewound), or from the first.
        if (sine)
        {
            const int from = edgePosition == -1 ? 0 : std::min(m, (edgePosition - write) & mRingMask);
            SineSlots(v, (write + from) & mRingMask, m - from);
        }
        // The pending edge position is passed once its slot is written.
        if (edgePosition != -1 && ((edgePosition - write) & mRingMask) < m)
            edgePosition = -1;
        g += static_cast<int64_t>(os) * m;
        write = (write + m) & mRingMask;
        done += m;
    }
    vs.mH = h;
    vs.mG = g;
    vs.mWrite = write;
    vs.mEdgeState = edgeState;
    vs.mCountdown = countdown;
    vs.mEdgePosition = edgePosition;
    cursor.mIndex += done;
    return done;
}

namespace
{
// The plain samples of a run of n phase steps (n = Fixed when Fixed is not
// 0: a whole block, or Core's one sample), each sample i
//   saw[i]    = float(saw[i] + phases[i])   (the sum in double)
//   square[i] = square[i] + level
//   sync[i]   = ClampTick(tick + os (i + 1))
// The ticks rise by os a sample: when the first and the last are inside the
// clamp's range, every one is and 32 bits hold them, and the three lines
// run side by side, eight samples a step (a whole block is five steps and
// four samples), each sample taking the scalar line's operations.
template <int Fixed>
[[gnu::always_inline]] inline void CoreWriteRun(float* __restrict saw, float* __restrict square,
                                                int32_t* __restrict sync, const double* __restrict phases,
                                                int count, float level, int64_t tick, int os)
{
    const int n = Fixed > 0 ? Fixed : count;
    const int64_t last = tick + static_cast<int64_t>(os) * n;
    if (Fixed == 1 || !(os >= 0 && tick >= INT_MIN / 2 && last <= INT_MAX / 2))
    {
        for (int i = 0; i < n; ++i)
        {
            saw[i] = static_cast<float>(saw[i] + phases[i]);
            square[i] += level;
            sync[i] = ClampTick(tick + static_cast<int64_t>(os) * (i + 1));
        }
        return;
    }
    const int32_t start = static_cast<int32_t>(tick);
    const Float8 levels = {level, level, level, level, level, level, level, level};
    const Int8 ordinals = {1, 2, 3, 4, 5, 6, 7, 8};
    Int8 ticks = start + os * ordinals;
    const int step = 8 * os;
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        // Each half read as four floats, so that it widens straight from memory.
        const Float4 low = LoadFloat4(saw + i);
        const Float4 high = LoadFloat4(saw + i + 4);
        StoreFloat4(saw + i, __builtin_convertvector(Widen4(low) + Load4(phases + i), Float4));
        StoreFloat4(saw + i + 4, __builtin_convertvector(Widen4(high) + Load4(phases + i + 4), Float4));
        Float8 q;
        std::memcpy(&q, square + i, sizeof q);
        q += levels;
        std::memcpy(square + i, &q, sizeof q);
        std::memcpy(sync + i, &ticks, sizeof ticks);
        ticks += step;
    }
    for (; i < n; ++i)
    {
        saw[i] = static_cast<float>(saw[i] + phases[i]);
        square[i] += level;
        sync[i] = start + os * (i + 1);
    }
}
} // namespace

[[gnu::always_inline]] inline void Oscillator::CoreWrite(float* __restrict saw, float* __restrict square,
                                                         int32_t* __restrict sync,
                                                         const double* __restrict phases, int n, float level,
                                                         int64_t tick, int os)
{
    if (n == kEngineBlockLength)
    {
        CoreWriteRun<kEngineBlockLength>(saw, square, sync, phases, n, level, tick, os);
        return;
    }
    CoreWriteRun<0>(saw, square, sync, phases, n, level, tick, os);
}

TARVEX_WIDE_KERNEL void Oscillator::SineRun(int v, int count)
{
    Voice& vs = mVoices[v];
    SineSlots(v, vs.mWrite, count);
    vs.mWrite = (vs.mWrite + count) & mRingMask;
}

TARVEX_WIDE_KERNEL void Oscillator::SineSlots(int v, int slot, int count)
{
    Voice& vs = mVoices[v];
    float* sine = Ring(kRingSine, v);
    constexpr int points = FunctionTables::kSinePoints;
    double phase = vs.mSinePhase;
    const double inc = vs.mSineInc;
    double at[kMaxRun];
    float values[kMaxRun];
    while (count > 0)
    {
        const int run = std::min(count, kMaxRun);
        // The phases, one after the other, each as SineAt would take it.
        // A rising phase from inside the table whose fourth step is still
        // inside needs no wrap for any of the four: one test serves four.
        int k = 0;
        if (inc >= 0.0)
        {
            for (; k + 4 <= run; k += 4)
            {
                const double p0 = phase + inc;
                const double p1 = p0 + inc;
                const double p2 = p1 + inc;
                const double p3 = p2 + inc;
                if (!(phase >= 0.0 && p3 < points))
                    break;
                at[k] = p0;
                at[k + 1] = p1;
                at[k + 2] = p2;
                at[k + 3] = p3;
                phase = p3;
            }
        }
        for (; k < run; ++k)
        {
            phase += inc;
            if (phase >= points)
                phase = std::fmod(phase, static_cast<double>(points));
            double p = phase;
            if (p < 0.0 || p >= points)
            {
                p = std::fmod(p, static_cast<double>(points));
                if (p < 0.0)
                    p += points;
            }
            at[k] = p;
        }
        // Straight into the ring unless the run wraps it.
        const int write = slot;
        if (write + run <= mRingSize)
        {
            SineBlock(mTables->Sine(), at, run, sine + write);
        }
        else
        {
            SineBlock(mTables->Sine(), at, run, values);
            const int first = mRingSize - write;
            std::memcpy(sine + write, values, sizeof(float) * static_cast<size_t>(first));
            std::memcpy(sine, values + first, sizeof(float) * static_cast<size_t>(run - first));
        }
        slot = (write + run) & mRingMask;
        count -= run;
    }
    vs.mSinePhase = phase;
}

// SineAt's interpolation for phases already inside the table.
namespace
{

// Four of SineBlock's samples: the same truncation, clamp, fraction and
// products in double lanes, the table's points read one by one.
[[gnu::always_inline]] inline void SineLanes(const float* table, const double* phases, float* out)
{
    constexpr int last = FunctionTables::kSinePoints - 1;
    const Lane4 phase = Load4(phases);
    Index4 i = __builtin_convertvector(phase, Index4);
    i = i > last ? Index4{last, last, last, last} : i;
    const Lane4 f = phase - Widen4(i);
    const Float4 low = {table[i[0]], table[i[1]], table[i[2]], table[i[3]]};
    const Float4 high = {table[i[0] + 1], table[i[1] + 1], table[i[2] + 1], table[i[3] + 1]};
    const Lane4 value = (1.0 - f) * Widen4(low) + f * Widen4(high);
    const Float4 result = __builtin_convertvector(value, Float4);
    std::memcpy(out, &result, sizeof result);
}
} // namespace

TARVEX_WIDE_KERNEL void Oscillator::SineBlock(const float* table, const double* phases, int n, float* out)
{
    constexpr int points = FunctionTables::kSinePoints;
    int k = 0;
    for (; k + 4 <= n; k += 4)
        SineLanes(table, phases + k, out + k);
    for (; k < n; ++k)
    {
        const double phase = phases[k];
        int i = static_cast<int>(phase);
        if (i > points - 1)
            i = points - 1;
        const double f = phase - i;
        out[k] = static_cast<float>((1.0 - f) * table[i] + f * table[i + 1]);
    }
}

// Runs for every sample of every voice: inlined into the sample loop.
[[gnu::always_inline]] inline void Oscillator::Core(int v, const Usage& use, Cursor& cursor)
{
    Voice& vs = mVoices[v];
    const int os = mStep->mFactor;
    const int delay = mStep->mEdgeDelay;
    vs.mG += os;
    vs.mH -= vs.mInc;
    if (vs.mH < -100.0)
    {
        vs.mH = 0.0;
        vs.mF = vs.mPulseThreshold <= 0.0 ? 1 : 0;
        vs.mK = vs.mPulseThreshold > 0.0 ? -0.5f : 0.5f;
        vs.mSinePhase = 0.0;
        vs.mEdgePosition = -1;
        vs.mG = (vs.mB + 1) / 2;
    }

    if (vs.mLatchedSync == 1)
    {
        const SignalPort* master = mIn[kSyncIn][v];
        if (master == nullptr)
        {
            // Without a master only a pending sync reset is dropped.
            if (vs.mEdgeState == 2)
            {
                vs.mEdgeState = 0;
                vs.mCountdown = 0;
            }
        }
        else
        {
            const int lead = master->mLeadIn;
            const int index = std::clamp(cursor.mIndex, -lead + 1, master->mBlockLength - 1);
            int32_t* ticks = master->mTicks;
            const int64_t s = ticks[index];
            const int64_t u = ticks[index - 1];
            const int64_t q = QuarterPeriodTicks(*master);
            if (u - s > q && s < q && s > -30LL * os && vs.mEdgeState != 1)
            {
                ticks[index - 1] = kNoTick;
                vs.mEdgeState = 2;
                vs.mCountdown = 1;
                vs.mSyncPhase = static_cast<double>(s) * vs.mInvB + vs.mH;
            }
            if (vs.mCountdown > 0 && vs.mEdgeState != 1)
            {
                const int before = vs.mCountdown;
                ++vs.mCountdown;
                if (vs.mCountdown > delay + 1)
                {
                    vs.mCountdown = 0;
                    const double sawJump = 0.5 - vs.mSyncPhase;
                    const double squareJump = vs.mF == 0 ? 1.0 : 0.0;
                    vs.mF = 1;
                    const int64_t elapsed = s <= static_cast<int64_t>(delay + 1) * os ? vs.mG - s : vs.mG;
                    ApplyEdge(v, use, cursor, before, sawJump, squareJump, elapsed, mStep->mCentre);
                }
            }
        }
    }

    const double threshold = vs.mF == 1 ? vs.mPulseThreshold : vs.mWrapThreshold;
    if (vs.mH <= threshold && vs.mEdgeState != 2)
    {
        vs.mEdgeState = 1;
        ++vs.mCountdown;
        if (vs.mCountdown > delay)
        {
            vs.mCountdown = 0;
            if (vs.mF == 0)
            {
                vs.mF = 1;
                ApplyEdge(v, use, cursor, delay + 1, 1.0, 1.0, vs.mB, mStep->mCentre);
            }
            else
            {
                vs.mF = 0;
                ApplyEdge(v, use, cursor, delay + 1, 0.0, -1.0, 0, mStep->mCentre - ClampTick(vs.mHw));
            }
        }
    }

    const int w = vs.mWrite;
    CoreWriteRun<1>(Ring(kRingSaw, v) + w, Ring(kRingSquare, v) + w, SyncRing(v) + w, &vs.mH, 1, vs.mK,
                    vs.mG - os, os);
}

// How many of the count samples from index on meet no wrap of the master
// (the test of Core's sync branch, without its edge state, which can only
// rule a wrap out).
TARVEX_WIDE_KERNEL int Oscillator::SamplesBeforeSync(const SignalPort& master, int index, int count)
{
    const int64_t os = mStep->mFactor;
    const int low = -master.mLeadIn + 1;
    const int high = master.mBlockLength - 1;
    const int32_t* ticks = master.mTicks;
    const int64_t q = QuarterPeriodTicks(master);
    auto wraps = [&](int at)
    {
        const int64_t s = ticks[at];
        const int64_t u = ticks[at - 1];
        return u - s > q && s < q && s > -30 * os;
    };
    // Indices before the first and after the last are read as those.
    const int inside = std::clamp(low - index, 0, count);
    const int beyond = std::clamp(high + 1 - index, inside, count);
    if (inside > 0 && wraps(low))
        return 0;
    // The first wrap inside, as a minimum over all of them: a loop without
    // an exit, which the compiler widens.
    int first = beyond;
    for (int j = inside; j < beyond; ++j)
        first = wraps(index + j) ? std::min(first, j) : first;
    if (first < beyond)
        return first;
    if (beyond < count && wraps(high))
        return beyond;
    return count;
}

// A quarter of the sync master's period in ticks. The master's period
// changes once a block at most, the samples ask for it one by one: the last
// one is kept with what it came from.
inline int64_t Oscillator::QuarterPeriodTicks(const SignalPort& master)
{
    QuarterPeriod& last = mQuarterPeriod;
    if (!last.mValid || !SameBits(last.mPeriod, master.mPeriod) || !(last.mRate == mOversampledRate))
    {
        last.mTicks = FloorToInt64(master.mPeriod * mOversampledRate * 0.25 + 0.5);
        last.mPeriod = master.mPeriod;
        last.mRate = mOversampledRate;
        last.mValid = true;
    }
    return last.mTicks;
}

TARVEX_WIDE_KERNEL void Oscillator::ApplyEdge(int v, const Usage& use, Cursor& cursor, int rewind,
                                              double sawJump, double squareJump, int64_t elapsed, int centre)
{
    Voice& vs = mVoices[v];
    const int os = mStep->mFactor;
    if (mLow == 0)
    {
        const double x = mJitter.Advance();
        const float f = vs.mFrequency;
        double j = 0.0;
        if (f < 32.0f)
            j = x * 0.006;
        else if (f < 65.0f)
            j = x * 0.003;
        else if (f < 130.0f)
            j = x * 0.002;
        else if (f < 1000.0f)
            j = x * 0.0005;
        else if (f < 1500.0f)
            j = x * 0.0001;
        sawJump *= 1.0 - j;
        squareJump *= 1.0 - j;
    }
    vs.mEdgePosition = vs.mWrite;
    vs.mG = FloorToInt64(static_cast<double>(vs.mB) * (0.5 - vs.mH) + 0.5) - elapsed;
    const int tick = ClampTick(vs.mG);
    float* saw = Ring(kRingSaw, v);
    float* square = Ring(kRingSquare, v);
    if (vs.mF == 1)
    {
        if (sawJump != 0.0)
            InsertStepDouble(saw, mRingMask, vs.mWrite, sawJump, tick, centre, *mStep);
        if (use.mSquare && squareJump != 0.0)
            InsertStep(square, mRingMask, vs.mWrite, static_cast<float>(squareJump), tick, centre, *mStep);
    }
    else if (use.mSquare)
    {
        InsertStep(square, mRingMask, vs.mWrite, static_cast<float>(squareJump), tick, centre, *mStep);
    }
    vs.mH += sawJump;
    vs.mEdgeState = 0;
    vs.mK = static_cast<float>(vs.mK + squareJump);

    // The rewind, in local state (the rings' stores cannot move it).
    int32_t* sync = SyncRing(v);
    double h = vs.mH;
    int64_t g = vs.mG;
    int write = vs.mWrite;
    const double inc = vs.mInc;
    const float level = vs.mK;
    for (int r = 0; r < rewind; ++r)
    {
        h = static_cast<float>(h + inc);
        g -= os;
        write = (write - 1) & mRingMask;
        saw[write] = static_cast<float>(saw[write] - h);
        sync[write] = ClampTick(g);
        square[write] -= level;
    }
    if (rewind > 0)
    {
        vs.mH = h;
        vs.mG = g;
        vs.mWrite = write;
        cursor.mIndex -= rewind;
        cursor.mCount += rewind;
    }

    if (vs.mF == 1 && vs.mWidthChanged)
    {
        vs.mWidthChanged = false;
        vs.mFrequencyChanged = false;
        vs.mWidthInUse = vs.mGlided;
        vs.mPeriod = 1.0 / vs.mFrequency;
        Increments(v, use);
    }
    if (vs.mFrequencyChanged)
    {
        vs.mFrequencyChanged = false;
        vs.mPeriod = 1.0 / vs.mFrequency;
        Increments(v, use);
    }
}

[[gnu::always_inline]] inline void Oscillator::CopyOut(int v, const Usage& use)
{
    Voice& vs = mVoices[v];
    float* saw = Ring(kRingSaw, v);
    float* square = Ring(kRingSquare, v);
    float* tri = Ring(kRingTriangle, v);
    float* sine = Ring(kRingSine, v);
    const int32_t* sync = SyncRing(v);
    const int r0 = mRead;
    // Calls body(slot, j, count) for the block's samples j.. j + count - 1,
    // which sit in the ring from slot on without wrapping: one run, or two
    // where the block wraps the ring.
    auto runs = [this](int start, auto&& body)
    {
        const int first = std::min(mBlockLength, mRingSize - start);
        body(start, 0, first);
        if (first < mBlockLength)
            body(0, first, mBlockLength - first);
    };
    // A connected output whose block is its ring as it stands.
    const auto copyRing = [&](int output, const float* ring)
    {
        if (mConnected[output] > 0)
        {
            mOutputs[output].MoveLeadIn(v);
            float* out = mOutputs[output].Block(v);
            runs(r0, [&](int slot, int j, int count) { CopyRun(out + j, ring + slot, count); });
        }
    };
    copyRing(kSquare, square);
    if (mConnected[kSaw] > 0)
    {
        mOutputs[kSaw].MoveLeadIn(v);
        float* out = mOutputs[kSaw].Block(v);
        const float sign = mSawSign == 0.0f ? -1.0f : 1.0f;
        runs(r0, [&](int slot, int j, int count) { ScaleRun(out + j, saw + slot, sign, count); });
    }
    copyRing(kSine, sine);
    if (mConnected[kTriangle] > 0)
    {
        mOutputs[kTriangle].MoveLeadIn(v);
        float* out = mOutputs[kTriangle].Block(v);
        if (mLow == 0)
        {
            double m = vs.mIntegrator;
            double h = vs.mLowPass;
            const double l = vs.mLeak;
            const double g = vs.mTriPole;
            float e = vs.mTriGain;
            for (int j = 0; j < mBlockLength; ++j)
            {
                const double eo = static_cast<double>(e) * square[(r0 + j) & mRingMask];
                m = FlushTiny(eo - (eo - m) * l, 1e-37);
                h = FlushTiny(m * (1.0 - g) + g * h, 1e-37);
                out[j] = static_cast<float>(m - h);
                if (std::fabs(e - vs.mTriTarget) > 1e-4f)
                    e = static_cast<float>(e - (e - vs.mTriTarget) * mTriGainGlide);
                else
                    e = vs.mTriTarget;
            }
            vs.mIntegrator = m;
            vs.mLowPass = h;
            vs.mTriGain = e;
        }
        else
        {
            float e = vs.mTriGain;
            for (int j = 0; j < mBlockLength; ++j)
            {
                if (std::fabs(e - 1.0f) > 1e-4f)
                {
                    out[j] = e * tri[(r0 + j) & mRingMask];
                    e = static_cast<float>(e - (e - 1.0) * mLowTriGainGlide);
                }
                else
                {
                    e = 1.0f;
                    out[j] = tri[(r0 + j) & mRingMask];
                }
            }
            vs.mTriGain = e;
        }
    }
    if (mConnected[kSync] > 0)
    {
        SignalPort& port = mSyncPorts[v];
        port.mFrequency = vs.mFrequency;
        port.mPeriod = static_cast<float>(vs.mPeriod);
        std::memmove(port.mTicks - mLeadIn, port.mTicks + mBlockLength - mLeadIn, sizeof(int32_t) * mLeadIn);
        int32_t* ticks = port.mTicks;
        runs(r0, [&](int slot, int j, int count) { CopyRun(ticks + j, sync + slot, count); });
    }
    // Free the slots read a lookahead ago so later steps add onto zeros; a
    // ring written within the last turn is cleared, so an output connected
    // later starts clean (the others hold only zeros).
    const int start = (r0 - mLookahead) & mRingMask;
    const int first = std::min(mBlockLength, mRingSize - start);
    const int wrapped = mBlockLength - first;
    auto clear = [&](float* ring, int& dirty)
    {
        if (dirty == 0)
            return;
        --dirty;
        ClearRun(ring + start, first);
        if (wrapped > 0)
            ClearRun(ring, wrapped);
    };
    clear(saw, vs.mRingDirty[kRingSaw]);
    clear(square, vs.mRingDirty[kRingSquare]);
    clear(tri, vs.mRingDirty[kRingTriangle]);
    clear(sine, vs.mRingDirty[kRingSine]);
}

TARVEX_REGISTER_MODULE(ModuleKind::Oscillator, Oscillator)

} // namespace Quenmar::Processor
