#include "modules/Filter.h"

#include "engine/ModuleRegistry.h"
#include "engine/SignalGuard.h"
#include "modules/Lanes.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Quenmar::Processor
{

namespace
{
constexpr double kPi = 3.141592653589793;
constexpr double kMinCutoff = 30.0;
constexpr float kInputLimit = 5.0f;
// Settings beyond any the parameters reach: they keep the coefficients finite
// and the two-pole filters' damping positive.
constexpr double kMaxResonance = 100.0;
constexpr double kMinNotchRatio = 0.01;
constexpr double kMaxNotchRatio = 100.0;

// One sample through the direct-form biquad: x and y hold the last two inputs
// and outputs.
inline double BiquadStep(const BiquadCoefficients& c, double xi, double* x, double* y)
{
    const double yi =
        FlushTiny(c.mB0 * xi + c.mB1 * x[0] + c.mB2 * x[1] - c.mA1 * y[0] - c.mA2 * y[1], 1e-38);
    x[1] = x[0];
    x[0] = xi;
    y[1] = y[0];
    y[0] = yi;
    return yi;
}
} // namespace

void Filter::Construct(const EngineContext& context)
{
    const int leadIn = context.mLeadIn;
    mTables = context.mTables;
    mVoiceCount = ClampVoiceCount(context.mVoiceCount);
    mBlockLength = std::min(context.mBlockLength, 64);
    mLeadIn = leadIn;
    mInputStride = kHistory + mBlockLength;
    // The filter's output is an audio signal: consumers read every sample.
    mOutputs.Allocate(leadIn, mBlockLength, 0, 0);
    mInput.assign(static_cast<size_t>(mInputStride) * kModuleMaxVoices, 0.0f);
    mUse = ModuleUse{};
    mIn.Clear();
    for (Voice& voice : mVoices)
        voice = Voice{};
    for (float& level : mAudioLevel)
        level = 0.0f;
    for (float& amount : mFmAmount)
        amount = 0.0f;
    mDriftValue = 0.1;
    mDriftSmoothed = 0.0;
    mDriftDepth = 1.0;
    SetSampleRate(context.mSampleRate);
}

void Filter::SetSampleRate(float sampleRate)
{
    mSampleRate = ModuleRate(sampleRate);
    mRateKHz = mSampleRate * 0.001;
    mHighestCutoff = 0.45 * mSampleRate;
    mGlide03 = OnePoleCoefficient(0.3 * mRateKHz);
    mGlide5 = OnePoleCoefficient(5.0 * mRateKHz);
    mGlide05 = OnePoleCoefficient(0.5 * mRateKHz);
    for (Voice& voice : mVoices)
    {
        voice.mRunState = kVoiceStopped;
        voice.mTargetType = -1; // coefficients follow the new rate
    }
}

void Filter::SetVoiceCount(int count)
{
    const int newCount = ClampVoiceCount(count);
    for (int v = newCount; v < mVoiceCount; ++v)
    {
        mVoices[v].mRunState = kVoiceStopped;
        mVoices[v].mRanLastBlock = false;
        mOutputs.Zero(v);
    }
    mVoiceCount = newCount;
}

void Filter::SetVoiceState(int voice, int state)
{
    if (mVoiceCount <= 0)
        return;
    mVoices[std::clamp(voice, 0, mVoiceCount - 1)].mRunState = state;
}

void Filter::Reset()
{
    for (Voice& voice : mVoices)
    {
        const int state = voice.mRunState;
        voice = Voice{};
        voice.mRunState = state;
        voice.mCutoff = voice.mDriftedCutoff = voice.mWorkingCutoff = 0.0;
        voice.mType = voice.mPrevType = 0;
    }
    std::fill(mInput.begin(), mInput.end(), 0.0f);
    mOutputs.ZeroAll();
}

void Filter::SetAudioLevels(const float levels[kAudioInputs])
{
    for (int i = 0; i < kAudioInputs; ++i)
        mAudioLevel[i] = levels[i];
}

void Filter::SetFmAmounts(const float amounts[kFmInputs])
{
    for (int i = 0; i < kFmInputs; ++i)
        mFmAmount[i] = amounts[i];
}

void Filter::HandleEvent(int code, const EngineEvent& event)
{
    if (code == EV_FILTER_AUDIO)
        SetAudioLevels(event.mAmount);
    else if (code == EV_FILTER_FM)
        SetFmAmounts(event.mAmount);
    else if (code == EV_DRIFT)
        mDriftDepth = 10.0 * event.mRatio;
}

void Filter::SetVoiceControl(int voice, float cutoffF, float resonanceF, float notchF, int type, float)
{
    const double cutoff =
        ClampFinite(static_cast<double>(cutoffF), 0.0, static_cast<double>(FLT_MAX), kMinCutoff);
    const double resonance = ClampFinite(static_cast<double>(resonanceF), 0.0, kMaxResonance, 0.0);
    const double notchRatio = ClampFinite(static_cast<double>(notchF), kMinNotchRatio, kMaxNotchRatio, 1.0);
    if (!IsModuleVoice(voice))
        return;
    Voice& vs = mVoices[voice];
    vs.mCutoff = cutoff;
    vs.mNotchRatio = notchRatio;
    vs.mType = type;
    vs.mLadder = type == kFilterLadder;
    if (vs.mLadder)
    {
        const double k = std::min(0.2 * resonance, 4.0);
        vs.mResonance = k;
        if (k > 3.99 && k != vs.mPrevK)
        {
            vs.mInvCutoff = cutoff == 0.0 ? 100.0 : 1.0 / cutoff;
            if (vs.mLimiterEnv < 0.001)
                vs.mExcitation = 3.0 * mSampleRate * vs.mInvCutoff / mBlockLength + 0.1;
        }
        vs.mPrevK = k;
    }
    else if (type == kFilterBandPass || type == kFilterNotch)
    {
        vs.mResonance = resonance + 0.01;
    }
    else
    {
        vs.mResonance = 4.0 * resonance + 0.707;
    }
}

void Filter::Process()
{
    if (!mUse.mInUse)
    {
        if (mUse.TakeClear())
            mOutputs.ZeroAll();
        return;
    }
    mLanes.mCount = 0;
    mLanes.mAnyAudioRate = false;
    for (int v = 0; v < mVoiceCount; ++v)
    {
        Voice& voice = mVoices[v];
        if (voice.mRunState == kVoiceRunning)
        {
            ProcessVoice(v);
            voice.mRanLastBlock = true;
        }
        else
        {
            voice.mRanLastBlock = false;
        }
    }
    RunLadderLanes();
    for (int v = 0; v < mVoiceCount; ++v)
        if (mVoices[v].mRunState == kVoiceRunning)
            RepairVoice(v);
}

namespace
{

// AllFinite, eight samples at a time, then four, then one.
[[gnu::always_inline]] inline bool AllFiniteLanes(const float* data, int count)
{
    constexpr int exponent = 0x7F800000;
    Int8 bad8 = {};
    Int4 bad4 = {};
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        Int8 bits;
        std::memcpy(&bits, data + i, sizeof bits);
        bad8 |= (bits & exponent) == exponent;
    }
    for (; i + 4 <= count; i += 4)
    {
        Int4 bits;
        std::memcpy(&bits, data + i, sizeof bits);
        bad4 |= (bits & exponent) == exponent;
    }
    int bad = 0;
    for (int l = 0; l < 8; ++l)
        bad |= bad8[l];
    for (int l = 0; l < 4; ++l)
        bad |= bad4[l];
    return bad == 0 && AllFinite(data + i, count - i);
}
} // namespace

TARVEX_WIDE_KERNEL void Filter::RepairVoice(int v)
{
    // A recursion that ran away (or took a value that is not a number from a
    // setting) starts again from silence instead of staying poisoned.
    Voice& voice = mVoices[v];
    double level = 0.0;
    for (int i = 0; i < 4; ++i)
        level += std::fabs(voice.mX[i]) + std::fabs(voice.mY[i]);
    if (level <= kSignalLimit && AllFiniteLanes(mOutputs.Block(v), mBlockLength))
        return;
    ClearVoice(voice);
    voice.mRanLastBlock = false;
    mOutputs.Zero(v);
}

void Filter::SumAudio(int v)
{
    float* buffer = mInput.data() + static_cast<size_t>(v) * mInputStride;
    std::memmove(buffer, buffer + mBlockLength, sizeof(float) * kHistory);
    float* block = buffer + kHistory;
    const float* ins[kAudioInputs] = {};
    float levels[kAudioInputs] = {};
    int count = 0;
    for (int i = 0; i < kAudioInputs; ++i)
    {
        const float level = mAudioLevel[i];
        if (level == 0.0f)
            continue;
        const float* in = mIn.ReadData(i, v);
        if (in == nullptr)
            continue;
        ins[count] = in;
        levels[count] = level;
        ++count;
    }
    SumInputs(block, ins, levels, count, mBlockLength);
}

namespace
{

// ClampSignal(x, -kInputLimit, kInputLimit), lane by lane.
template <class V> [[gnu::always_inline]] inline V LimitInput(V x)
{
    V y = x < -kInputLimit ? -kInputLimit : x;
    y = kInputLimit < y ? kInputLimit : y;
    return y == y ? y : 0.0f;
}

// Samples j.. of the block, V (a vector of floats) at a time.
template <int C, class V>
[[gnu::always_inline]] inline void SumAndClampLanes(float* __restrict block, const float* const* ins,
                                                    const float* levels, int j)
{
    V sum = {};
#pragma GCC unroll 5
    for (int i = 0; i < C; ++i)
    {
        V x;
        std::memcpy(&x, ins[i] + j, sizeof x);
        sum += levels[i] * x;
    }
    sum = LimitInput(sum);
    std::memcpy(block + j, &sum, sizeof sum);
}

// The input block from its first C inputs in one pass: each sample starts
// at 0 and adds the inputs' shares in their order, then is limited; eight
// samples at a time, then four, then one.
template <int C>
[[gnu::always_inline]] inline void SumAndClamp(float* __restrict block, const float* const* ins,
                                               const float* levels, int n)
{
    int j = 0;
    for (; j + 8 <= n; j += 8)
        SumAndClampLanes<C, Float8>(block, ins, levels, j);
    for (; j + 4 <= n; j += 4)
        SumAndClampLanes<C, Float4>(block, ins, levels, j);
    for (; j < n; ++j)
    {
        float sum = 0.0f;
        for (int i = 0; i < C; ++i)
            sum += levels[i] * ins[i][j];
        block[j] = LimitInput(sum);
    }
}
} // namespace

// The same sums and limits as filling the block with zeros, adding each
// input's share over the block in turn and limiting it after: one pass
// instead of one per input.
TARVEX_WIDE_KERNEL void Filter::SumInputs(float* block, const float* const* ins, const float* levels,
                                          int count, int n)
{
    switch (count)
    {
    case 0:
        SumAndClamp<0>(block, ins, levels, n);
        break;
    case 1:
        SumAndClamp<1>(block, ins, levels, n);
        break;
    case 2:
        SumAndClamp<2>(block, ins, levels, n);
        break;
    case 3:
        SumAndClamp<3>(block, ins, levels, n);
        break;
    case 4:
        SumAndClamp<4>(block, ins, levels, n);
        break;
    default:
        SumAndClamp<5>(block, ins, levels, n);
        break;
    }
}

bool Filter::FormModulation(int v)
{
    bool any = false;
    bool controlRate = true;
    for (int i = 0; i < kFmInputs; ++i)
    {
        if (mFmAmount[i] == 0.0f)
            continue;
        const SignalPort* port = mIn.Read(kAudioInputs + i, v);
        if (port == nullptr || port->mData == nullptr)
            continue;
        any = true;
        if (port->mControlRate == 0)
            controlRate = false;
    }
    if (!any)
    {
        mFmSum[0] = 0.0f;
        return true;
    }
    const int count = controlRate ? 1 : mBlockLength;
    // A control-rate sum is one value: a store, not a call to clear memory.
    if (controlRate)
        mFmSum[0] = 0.0f;
    else
        std::fill(mFmSum, mFmSum + count, 0.0f);
    for (int i = 0; i < kFmInputs; ++i)
    {
        if (mFmAmount[i] == 0.0f)
            continue;
        const float* in = mIn.ReadData(kAudioInputs + i, v);
        if (in == nullptr)
            continue;
        const float amount = mFmAmount[i];
        for (int j = 0; j < count; ++j)
            mFmSum[j] += amount * in[j];
    }
    return controlRate;
}

double Filter::StepDrift()
{
    mDriftValue = 4.0 * mDriftValue * (1.0 - mDriftValue);
    if (mDriftValue <= 0.0)
        mDriftValue = 0.000001;
    else if (mDriftValue >= 1.0)
        mDriftValue = 0.999999;
    return mDriftValue;
}

BiquadCoefficients Filter::Coefficients(const Voice& voice, double cutoff) const
{
    const double t = TangentLookup(mTables->Tangent(), kPi * cutoff / mSampleRate);
    return TwoPoleCoefficients(voice.mType, t, mSampleRate, voice.mResonance, voice.mNotchRatio);
}

void Filter::ClearVoice(Voice& voice)
{
    for (int i = 0; i < 4; ++i)
        voice.mX[i] = voice.mY[i] = 0.0;
}

void Filter::ProcessVoice(int v)
{
    Voice& voice = mVoices[v];
    const bool typeChanged = voice.mType != voice.mPrevType;
    const bool reinit = !voice.mRanLastBlock || typeChanged || voice.mPrevLadder != voice.mLadder;
    if (!voice.mRanLastBlock)
        std::fill(mInput.begin() + static_cast<long>(v) * mInputStride,
                  mInput.begin() + static_cast<long>(v) * mInputStride + kHistory, 0.0f);
    SumAudio(v);
    mOutputs.MoveLeadIn(v);
    const bool controlRate = FormModulation(v);

    StepDrift();
    mDriftSmoothed -= (mDriftSmoothed - (1.0 - 2.0 * mDriftValue)) * 0.000002;
    voice.mDriftedCutoff +=
        ((1.0 + mDriftDepth * mDriftSmoothed) * voice.mCutoff - voice.mDriftedCutoff) * 0.07;

    if (voice.mLadder)
        ProcessLadder(v, controlRate, reinit);
    else
        ProcessTwoPole(v, controlRate, reinit);
    voice.mPrevType = voice.mType;
    voice.mPrevLadder = voice.mLadder;
}

void Filter::ProcessTwoPole(int v, bool controlRate, bool reinit)
{
    Voice& voice = mVoices[v];
    const float* in = mInput.data() + static_cast<size_t>(v) * mInputStride + (kHistory - kLatency);
    float* out = mOutputs.Block(v);
    double* x = voice.mX;
    double* y = voice.mY;
    auto remember = [&voice](double cutoff)
    {
        voice.mTargetCutoff = cutoff;
        voice.mTargetQ = voice.mResonance;
        voice.mTargetNotch = voice.mNotchRatio;
        voice.mTargetType = voice.mType;
    };
    if (reinit)
    {
        voice.mDriftedCutoff = voice.mCutoff;
        voice.mWorkingCutoff = std::clamp(voice.mCutoff * Factor(mFmSum[0]), kMinCutoff, mHighestCutoff);
        voice.mTarget = voice.mCurrent = Coefficients(voice, voice.mWorkingCutoff);
        remember(voice.mWorkingCutoff);
        ClearVoice(voice);
    }
    if (controlRate)
    {
        voice.mWorkingCutoff =
            std::clamp(voice.mDriftedCutoff * Factor(mFmSum[0]), kMinCutoff, mHighestCutoff);
        if (voice.mWorkingCutoff != voice.mTargetCutoff || voice.mResonance != voice.mTargetQ ||
            voice.mNotchRatio != voice.mTargetNotch || voice.mType != voice.mTargetType)
        {
            voice.mTarget = Coefficients(voice, voice.mWorkingCutoff);
            remember(voice.mWorkingCutoff);
        }
        BiquadCoefficients& c = voice.mCurrent;
        const BiquadCoefficients& t = voice.mTarget;
        // Once a glide step no longer changes any coefficient, none of the
        // block's steps would: the block runs with them as they are.
        auto moves = [this](double current, double target)
        { return current + (target - current) * mGlide03 != current; };
        const bool gliding = moves(c.mB0, t.mB0) || moves(c.mB1, t.mB1) || moves(c.mB2, t.mB2) ||
                             moves(c.mA1, t.mA1) || moves(c.mA2, t.mA2);
        for (int i = 0; i < mBlockLength; ++i)
        {
            if (gliding)
            {
                c.mB0 += (t.mB0 - c.mB0) * mGlide03;
                c.mB1 += (t.mB1 - c.mB1) * mGlide03;
                c.mB2 += (t.mB2 - c.mB2) * mGlide03;
                c.mA1 += (t.mA1 - c.mA1) * mGlide03;
                c.mA2 += (t.mA2 - c.mA2) * mGlide03;
            }
            out[i] = static_cast<float>(BiquadStep(c, in[i], x, y));
        }
        return;
    }
    BiquadCoefficients c = voice.mCurrent;
    for (int i = 0; i < mBlockLength; ++i)
    {
        const double target = voice.mDriftedCutoff * Factor(mFmSum[i]);
        voice.mWorkingCutoff += (target - voice.mWorkingCutoff) * mGlide5;
        voice.mWorkingCutoff = std::clamp(voice.mWorkingCutoff, kMinCutoff, mHighestCutoff);
        c = Coefficients(voice, voice.mWorkingCutoff);
        out[i] = static_cast<float>(BiquadStep(c, in[i], x, y));
    }
    voice.mTarget = voice.mCurrent = c;
    remember(voice.mWorkingCutoff);
}

void Filter::AddLadderLane(int v, bool audioRate)
{
    LadderLanes& lanes = mLanes;
    const Voice& voice = mVoices[v];
    const int l = lanes.mCount++;
    lanes.mVoice[l] = v;
    lanes.mAudioRate[l] = audioRate ? 1.0 : 0.0;
    lanes.mAnyAudioRate = lanes.mAnyAudioRate || audioRate;
    for (int j = 0; j < 4; ++j)
    {
        lanes.mX[j][l] = voice.mX[j];
        lanes.mY[j][l] = voice.mY[j];
    }
    lanes.mK[l] = voice.mResonance;
    lanes.mKs[l] = voice.mKs;
    lanes.mWorking[l] = voice.mWorkingCutoff;
    lanes.mEnvelope[l] = voice.mLimiterEnv;
    lanes.mGain[l] = voice.mLimiterGain;
    lanes.mGainTarget[l] = voice.mLimiterTarget;
    for (int j = 0; j < 5; ++j)
    {
        lanes.mQ[j][l] = voice.mLadderBase.mQ[j];
        lanes.mD[j][l] = voice.mLadderBase.mD[j];
    }
    lanes.mInput[l] = mInput.data() + static_cast<size_t>(v) * mInputStride + (kHistory - kLatency);
    lanes.mOutput[l] = mOutputs.Block(v);
}

void Filter::RunLadderLanes()
{
    LadderLanes& lanes = mLanes;
    if (lanes.mCount == 0)
        return;
    // The kernel works four or two lanes at a time: an odd lane left over
    // takes a partner that runs a silent, settled filter whose results are
    // thrown away.
    const int used = lanes.mCount;
    const int padded = used % 2 == 1 ? used + 1 : used;
    for (int l = used; l < padded; ++l)
    {
        lanes.mAudioRate[l] = 0.0;
        for (int j = 0; j < 4; ++j)
            lanes.mX[j][l] = lanes.mY[j][l] = 0.0;
        lanes.mK[l] = lanes.mKs[l] = 0.0;
        lanes.mWorking[l] = kMinCutoff;
        lanes.mEnvelope[l] = 0.0;
        lanes.mGain[l] = lanes.mGainTarget[l] = 1.0;
        for (int j = 0; j < 5; ++j)
            lanes.mQ[j][l] = lanes.mD[j][l] = 0.0;
        lanes.mD[0][l] = 1.0;
        for (int i = 0; i < mBlockLength; ++i)
            lanes.mRequested[i][l] = 0.0;
        lanes.mInput[l] = lanes.mSilence;
        lanes.mOutput[l] = lanes.mScratch;
    }
    lanes.mCount = padded;
    LadderLanesKernel(lanes, mBlockLength, mGlide5, mGlide05, kPi / mSampleRate, mTables->Tangent());
    lanes.mCount = used;
    for (int l = 0; l < used; ++l)
    {
        Voice& voice = mVoices[lanes.mVoice[l]];
        for (int j = 0; j < 4; ++j)
        {
            voice.mX[j] = lanes.mX[j][l];
            voice.mY[j] = lanes.mY[j][l];
        }
        voice.mKs = lanes.mKs[l];
        voice.mWorkingCutoff = lanes.mWorking[l];
        voice.mLimiterEnv = lanes.mEnvelope[l];
        voice.mLimiterGain = lanes.mGain[l];
        voice.mLimiterTarget = lanes.mGainTarget[l];
        for (int j = 0; j < 5; ++j)
        {
            voice.mLadderBase.mQ[j] = lanes.mQ[j][l];
            voice.mLadderBase.mD[j] = lanes.mD[j][l];
        }
    }
}

namespace
{
// FlushTiny, lane by lane: -limit < v < limit as |v| < limit, which holds
// for the same values (neither holds for a NaN) in one comparison.
template <int W>
[[gnu::always_inline]] inline typename LaneSet<W>::Value FlushTinyLanes(typename LaneSet<W>::Value v,
                                                                        double limit)
{
    using Mask = typename LaneSet<W>::Mask;
    const typename LaneSet<W>::Value magnitude = (typename LaneSet<W>::Value)((Mask)v & 0x7fffffffffffffffLL);
    return magnitude < limit ? SplatLanes<W>(0.0) : v;
}

// A lane set's values as floats.
template <int W> struct FloatLanes;
template <> struct FloatLanes<1>
{
    typedef float Value __attribute__((vector_size(4)));
};
template <> struct FloatLanes<2>
{
    typedef float Value __attribute__((vector_size(8)));
};
template <> struct FloatLanes<4>
{
    typedef float Value __attribute__((vector_size(16)));
};

// Whether every lane of m is set, and whether some lane is. Four lanes fold
// their halves together in the vector first, so only two are taken out of it.
template <int W> [[gnu::always_inline]] inline bool EveryLane(typename LaneSet<W>::Mask m)
{
    using Pair = typename LaneSet<2>::Mask;
    Pair pair;
    if constexpr (W == 1)
        pair = Pair{m[0], m[0]};
    else if constexpr (W == 4)
        pair = Pair{m[0], m[1]} & Pair{m[2], m[3]};
    else
        pair = m;
    return (pair[0] & pair[1]) == -1;
}

template <int W> [[gnu::always_inline]] inline bool SomeLane(typename LaneSet<W>::Mask m)
{
    using Pair = typename LaneSet<2>::Mask;
    Pair pair;
    if constexpr (W == 1)
        pair = Pair{m[0], m[0]};
    else if constexpr (W == 4)
        pair = Pair{m[0], m[1]} | Pair{m[2], m[3]};
    else
        pair = m;
    return (pair[0] | pair[1]) != 0;
}

// TangentLookup, lane by lane.
template <int W>
[[gnu::always_inline]] inline typename LaneSet<W>::Value TangentLookupLanes(const float* table,
                                                                            typename LaneSet<W>::Value angle)
{
    using Lanes = typename LaneSet<W>::Value;
    using Mask = typename LaneSet<W>::Mask;
    using Index = typename LaneSet<W>::Index;
    constexpr int points = FunctionTables::kTangentPoints;
    const Lanes u = angle * (points / 1.5707963267948966);
    const Mask positive = u > 0.0;
    const Mask top = u >= static_cast<double>(points - 1);
    const Lanes safe = (positive && !top) ? u : SplatLanes<W>(0.0);
    const Index index = __builtin_convertvector(safe, Index);
    const Lanes f = safe - __builtin_convertvector(index, Lanes);
    Lanes t0, t1;
    for (int l = 0; l < W; ++l)
    {
        t0[l] = table[index[l]];
        t1[l] = table[index[l] + 1];
    }
    const Lanes t = (1.0 - f) * t0 + f * t1;
    const Lanes atTop = top ? SplatLanes<W>(table[points - 1]) : t;
    return positive ? atTop : SplatLanes<W>(0.0);
}
} // namespace

// drifted × Factor(fm[i]) for the block, four samples at a time: the
// exponent table's lookup done lane by lane in the same float operations.
TARVEX_WIDE_KERNEL bool Filter::RequestedCutoffs(const ExponentTable& table, const float* fm, int n,
                                                 double drifted, double top, double* requested, int stride)
{
    const float* data = table.mData;
    constexpr int last = ExponentTable::kLastIndex;
    Mask4 below = ~Mask4{};
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        Float4 x;
        std::memcpy(&x, fm + i, sizeof x);
        const Float4 u = x * ExponentTable::kScale + ExponentTable::kOffset;
        Int4 index = __builtin_convertvector(u, Int4);
        // Lanes at or beyond the table's ends (or not numbers) take an end
        // point below; their index is only kept inside the table.
        index = index > last ? Int4{last, last, last, last} : index;
        index = index < 0 ? Int4{0, 0, 0, 0} : index;
        const Int4 next = index < last ? index + 1 : Int4{last, last, last, last};
        const Float4 fr = u - __builtin_convertvector(index, Float4);
        const Float4 a = {data[index[0]], data[index[1]], data[index[2]], data[index[3]]};
        const Float4 b = {data[next[0]], data[next[1]], data[next[2]], data[next[3]]};
        Float4 y = (1.0f - fr) * a + fr * b;
        y = x <= ExponentTable::kLower ? Float4{data[0], data[0], data[0], data[0]} : y;
        y = x >= ExponentTable::kUpper ? Float4{data[last], data[last], data[last], data[last]} : y;
        // An unmodulated sample's factor is 1, chosen before the exact
        // widening to double.
        y = x == 0.0f ? Float4{1.0f, 1.0f, 1.0f, 1.0f} : y;
        const Lane4 cutoff = drifted * Widen4(y);
        below &= cutoff <= top;
        for (int l = 0; l < 4; ++l)
            requested[(i + l) * stride] = cutoff[l];
    }
    bool belowTop = (below[0] & below[1] & below[2] & below[3]) != 0;
    for (; i < n; ++i)
    {
        const double cutoff = drifted * (fm[i] == 0.0f ? 1.0 : static_cast<double>(table.Lookup(fm[i])));
        belowTop = belowTop && cutoff <= top;
        requested[i * stride] = cutoff;
    }
    return belowTop;
}

namespace
{
// One vector of W ladder lanes through a block: the coefficients, the
// cut-off glide, the limiter and the recursion's last inputs and outputs.
template <int W> struct LadderVector
{
    using Lanes = typename LaneSet<W>::Value;
    using Mask = typename LaneSet<W>::Mask;
    Lanes q[5], d[5], a[5];
    Mask audio;
    Lanes working, k, ks, gain, gainTarget, envelope;
    Lanes x1, x2, x3, x4, y1, y2, y3, y4;
    const float* input[W];
    float* output[W];
};

// The lanes' base coefficients for the sample's requested cut-offs (lanes
// under audio-rate modulation only): working glides towards
// clamp(requested, kMinCutoff, top) and the base is
// LadderBase(2 tan(angle working)), term by term. With kClampTop the top is
// the limit that follows the smoothed resonance, (1 - ks / 64) highest;
// without it every requested cut-off is known to stay below that limit.
template <int W, bool kClampTop = false>
[[gnu::always_inline]] inline void FollowCutoff(LadderVector<W>& s, const double* requested, double glide5,
                                                double angle, const float* tangent, double highest = 0.0)
{
    using Lanes = typename LaneSet<W>::Value;
    const Lanes asked = LoadLanes<W>(requested);
    Lanes target = asked;
    if constexpr (kClampTop)
    {
        const Lanes upper = (1.0 - s.ks / 64.0) * highest;
        target = upper < asked ? upper : asked;
    }
    target = asked < kMinCutoff ? SplatLanes<W>(kMinCutoff) : target;
    s.working = s.audio ? s.working + (target - s.working) * glide5 : s.working;
    const Lanes w = 2.0 * TangentLookupLanes<W>(tangent, angle * s.working);
    const Lanes w2 = w * w;
    const Lanes w3 = w2 * w;
    const Lanes w4 = w2 * w2;
    const Lanes p = 2.0 + w;
    const Lanes m = 2.0 - w;
    const Lanes bq[5] = {w4, 4.0 * w4, 6.0 * w4, 4.0 * w4, w4};
    const Lanes bd[5] = {p * p * p * p, 4.0 * w4 + 16.0 * w3 - 64.0 * w - 64.0, 6.0 * w4 - 48.0 * w2 + 96.0,
                         4.0 * w4 - 16.0 * w3 + 64.0 * w - 64.0, m * m * m * m};
    for (int j = 0; j < 5; ++j)
    {
        s.q[j] = s.audio ? bq[j] : s.q[j];
        s.d[j] = s.audio ? bd[j] : s.d[j];
    }
}

template <int W> [[gnu::always_inline]] inline void FormCoefficients(LadderVector<W>& s)
{
    for (int j = 0; j < 5; ++j)
        s.a[j] = s.d[j] + s.ks * s.q[j];
}

// ks one sample on, towards k × gain.
template <int W>
[[gnu::always_inline]] inline typename LaneSet<W>::Value NextKs(const LadderVector<W>& s, double glide05)
{
    return FlushTinyLanes<W>(s.ks + (s.k * s.gain - s.ks) * glide05, 1e-37);
}

// The recursion's output for input xi, with a0..a4 as formed.
template <int W>
[[gnu::always_inline]] inline typename LaneSet<W>::Value Recursion(const LadderVector<W>& s,
                                                                   typename LaneSet<W>::Value xi)
{
    const typename LaneSet<W>::Value yi =
        (s.q[0] * xi + s.q[1] * s.x1 + s.q[2] * s.x2 + s.q[3] * s.x3 + s.q[4] * s.x4 - s.a[1] * s.y1 -
         s.a[2] * s.y2 - s.a[3] * s.y3 - s.a[4] * s.y4) /
        s.a[0];
    return FlushTinyLanes<W>(yi, 1e-38);
}

// The limiter's envelope after output yi.
template <int W>
[[gnu::always_inline]] inline typename LaneSet<W>::Value
FollowLevel(LadderVector<W>& s, typename LaneSet<W>::Value yi, double glide05)
{
    using Lanes = typename LaneSet<W>::Value;
    using Mask = typename LaneSet<W>::Mask;
    const Lanes level = (Lanes)((Mask)yi & 0x7fffffffffffffffLL);
    Lanes env = s.envelope;
    env = level > env ? level : env + (level - env) * glide05;
    s.envelope = env;
    return env;
}

// The limiter's gain target for envelope env; gives whether the envelope
// stays below 5 (else the lane's recursion is cleared).
template <int W>
[[gnu::always_inline]] inline typename LaneSet<W>::Mask ChooseTarget(LadderVector<W>& s,
                                                                     typename LaneSet<W>::Value env)
{
    using Lanes = typename LaneSet<W>::Value;
    using Mask = typename LaneSet<W>::Mask;
    const Mask below5 = env < 5.0;
    Lanes target = s.gainTarget;
    // 1 / envelope is kept only by lanes from 1.5 up to 5 (the choices
    // below replace it in the others): a division spared while every lane
    // plays at an ordinary level.
    const Mask divided = below5 && env >= 1.5;
    if (SomeLane<W>(divided))
        target = below5 ? 1.0 / env : target;
    target = env < 1.5 ? SplatLanes<W>(0.9) : target;
    target = env < 1.3 ? SplatLanes<W>(0.99) : target;
    target = env < 1.0 ? SplatLanes<W>(1.0) : target;
    s.gainTarget = target;
    return below5;
}

// A runaway lane's recursion starts again from silence.
template <int W>
[[gnu::always_inline]] inline void ClearRunaways(LadderVector<W>& s, typename LaneSet<W>::Mask below5,
                                                 typename LaneSet<W>::Value& yi)
{
    const typename LaneSet<W>::Value zero = SplatLanes<W>(0.0);
    s.ks = below5 ? s.ks : zero;
    yi = below5 ? yi : zero;
    s.y1 = below5 ? s.y1 : zero;
    s.y2 = below5 ? s.y2 : zero;
    s.y3 = below5 ? s.y3 : zero;
}

template <int W>
[[gnu::always_inline]] inline typename LaneSet<W>::Value Gather(const LadderVector<W>& s, int i)
{
    typename LaneSet<W>::Value xi;
    for (int l = 0; l < W; ++l)
        xi[l] = s.input[l][i];
    return xi;
}

// Writes the sample's outputs and moves the recursion's memory one on.
template <int W>
[[gnu::always_inline]] inline void Advance(LadderVector<W>& s, int i, typename LaneSet<W>::Value xi,
                                           typename LaneSet<W>::Value yi)
{
    const typename FloatLanes<W>::Value out =
        __builtin_convertvector(2.0 * yi, typename FloatLanes<W>::Value);
    for (int l = 0; l < W; ++l)
        s.output[l][i] = out[l];
    s.x4 = s.x3;
    s.x3 = s.x2;
    s.x2 = s.x1;
    s.x1 = xi;
    s.y4 = s.y3;
    s.y3 = s.y2;
    s.y2 = s.y1;
    s.y1 = yi;
}

// The rest of a sample whose envelope env left the calm range: the limiter's
// target, a runaway lane's restart, the gain's glide, then the outputs.
template <int W>
[[gnu::always_inline]] inline void LimitAndAdvance(LadderVector<W>& s, int i, typename LaneSet<W>::Value xi,
                                                   typename LaneSet<W>::Value yi,
                                                   typename LaneSet<W>::Value env, double glide05)
{
    const typename LaneSet<W>::Mask below5 = ChooseTarget<W>(s, env);
    ClearRunaways<W>(s, below5, yi);
    s.gain += (s.gainTarget - s.gain) * glide05;
    Advance<W>(s, i, xi, yi);
}

// One sample with every term formed, the coefficients' base already
// followed: ks glides towards k gain, a0..a4 = d + ks q, then
//   y = (q0 x + q1 x1 + q2 x2 + q3 x3 + q4 x4 - a1 y1 - a2 y2 - a3 y3 - a4 y4) / a0
// (tiny values flushed), and the limiter follows |y|.
template <int W>
[[gnu::always_inline]] inline void FullSample(LadderVector<W>& s, int i, typename LaneSet<W>::Value xi,
                                              double glide05)
{
    s.ks = NextKs<W>(s, glide05);
    FormCoefficients<W>(s);
    const typename LaneSet<W>::Value yi = Recursion<W>(s, xi);
    LimitAndAdvance<W>(s, i, xi, yi, FollowLevel<W>(s, yi, glide05), glide05);
}

// Samples from i on while every lane's limiter envelope stays below 1 and
// its gain rests at 1: the gain target is then 1, the gain keeps its value
// and no lane runs away, so none of that need be formed. While ks glides
// (kKsGlides) it moves on towards k × gain and a0..a4 follow it every
// sample; once it has settled they change only under audio-rate modulation.
// At the first sample where an envelope reaches 1 that sample is finished as
// the full loop finishes it; gives the index of the next sample.
template <int G, int W, bool kKsGlides>
[[gnu::always_inline]] inline int
CalmSamples(LadderVector<W> (&s)[G], int i, int blockLength, const double (*requested)[kModuleMaxVoices],
            int o, bool anyAudio, double glide5, double glide05, double angle, const float* tangent)
{
    using Lanes = typename LaneSet<W>::Value;
    using Mask = typename LaneSet<W>::Mask;
    for (; i < blockLength; ++i)
    {
        Mask calm = ~Mask{};
        Lanes xi[G], yi[G], env[G];
#pragma GCC unroll 4
        for (int g = 0; g < G; ++g)
        {
            if (anyAudio)
                FollowCutoff<W>(s[g], &requested[i][o + W * g], glide5, angle, tangent);
            if constexpr (kKsGlides)
                s[g].ks = NextKs<W>(s[g], glide05);
            if (kKsGlides || anyAudio)
                FormCoefficients<W>(s[g]);
            xi[g] = Gather<W>(s[g], i);
            yi[g] = Recursion<W>(s[g], xi[g]);
            env[g] = FollowLevel<W>(s[g], yi[g], glide05);
            calm &= env[g] < 1.0;
        }
        if (EveryLane<W>(calm))
        {
#pragma GCC unroll 4
            for (int g = 0; g < G; ++g)
            {
                s[g].gainTarget = SplatLanes<W>(1.0);
                Advance<W>(s[g], i, xi[g], yi[g]);
            }
            continue;
        }
#pragma GCC unroll 4
        for (int g = 0; g < G; ++g)
            LimitAndAdvance<W>(s[g], i, xi[g], yi[g], env[g], glide05);
        return i + 1;
    }
    return i;
}
} // namespace

void Filter::ProcessLadder(int v, bool controlRate, bool reinit)
{
    Voice& voice = mVoices[v];
    const float* in = mInput.data() + static_cast<size_t>(v) * mInputStride + (kHistory - kLatency);
    float* out = mOutputs.Block(v);
    auto base = [this](double cutoff)
    { return LadderBase(2.0 * TangentLookup(mTables->Tangent(), kPi * cutoff / mSampleRate)); };
    const double k = voice.mResonance;
    if (reinit)
    {
        voice.mDriftedCutoff = voice.mCutoff;
        voice.mKs = k;
        voice.mWorkingCutoff =
            std::clamp(voice.mCutoff * Factor(mFmSum[0]), kMinCutoff, LadderUpper(voice.mKs));
        ClearVoice(voice);
        voice.mLadderBase = base(voice.mWorkingCutoff);
        voice.mLimiterEnv = voice.mLimiterGain = voice.mLimiterTarget = 1.0;
        voice.mExcitation =
            voice.mKs > 3.99 ? 3.0 * mSampleRate * voice.mInvCutoff / mBlockLength + 0.1 : 0.0;
    }
    const bool excite = voice.mExcitation > 0.0;
    if (excite)
        voice.mExcitation = std::max(0.0, voice.mExcitation - 1.0);

    bool audioRate = !controlRate;
    if (controlRate)
    {
        const double upper = LadderUpper(voice.mKs);
        const double c = std::clamp(voice.mDriftedCutoff * Factor(mFmSum[0]), kMinCutoff, upper);
        const double ratio = voice.mWorkingCutoff / c;
        const bool atTop = voice.mWorkingCutoff >= upper;
        const double low = atTop ? 0.995 : 0.9756;
        const double high = atTop ? 1.005 : 1.025;
        if (ratio >= low && ratio <= high)
        {
            voice.mWorkingCutoff = c;
            voice.mLadderBase = base(c);
        }
        else
        {
            audioRate = true;
            for (int i = 1; i < mBlockLength; ++i)
                mFmSum[i] = mFmSum[0];
        }
        if (k < 3.5)
            voice.mLimiterEnv = voice.mLimiterGain = 1.0;
    }

    // A block that draws no excitation noise and whose requested cut-offs
    // stay below the lowest the top limit can be (k at most 4) runs in a
    // lane beside the other voices (RunLadderLanes); the others run here,
    // the same sample loop at one lane.
    const bool inLane = !excite && mSideBySide;
    if (!audioRate && inLane)
    {
        AddLadderLane(v, false);
        return;
    }
    // Written straight into the column the voice takes if it joins the
    // lanes; a voice that does not leaves it to the next one.
    constexpr int stride = LadderLanes::kLanes;
    double* requested = &mLanes.mRequested[0][mLanes.mCount];
    bool belowTop = true;
    if (audioRate)
    {
        belowTop = RequestedCutoffs(mTables->Pow512(), mFmSum, mBlockLength, voice.mDriftedCutoff,
                                    LadderUpper(4.0), requested, stride);
        if (belowTop && inLane)
        {
            AddLadderLane(v, true);
            return;
        }
        // Above the top the cut-off is clamped by the resonance's limit;
        // each sample's request is the plain lookup's, as the top's clamp
        // takes it (a value that is not a number reads the table's end).
        // The reference takes the plain lookup's requests throughout.
        if (!belowTop || !mSideBySide)
            for (int i = 0; i < mBlockLength; ++i)
                requested[i * stride] = voice.mDriftedCutoff * Factor(mFmSum[i]);
    }
    using One = LaneSet<1>::Value;
    LadderVector<1> s;
    for (int j = 0; j < 5; ++j)
    {
        s.q[j] = One{voice.mLadderBase.mQ[j]};
        s.d[j] = One{voice.mLadderBase.mD[j]};
    }
    s.audio = LaneSet<1>::Mask{audioRate ? -1LL : 0LL};
    s.working = One{voice.mWorkingCutoff};
    s.k = One{k};
    s.ks = One{voice.mKs};
    s.gain = One{voice.mLimiterGain};
    s.gainTarget = One{voice.mLimiterTarget};
    s.envelope = One{voice.mLimiterEnv};
    s.x1 = One{voice.mX[0]};
    s.x2 = One{voice.mX[1]};
    s.x3 = One{voice.mX[2]};
    s.x4 = One{voice.mX[3]};
    s.y1 = One{voice.mY[0]};
    s.y2 = One{voice.mY[1]};
    s.y3 = One{voice.mY[2]};
    s.y4 = One{voice.mY[3]};
    s.input[0] = in;
    s.output[0] = out;
    const double angle = kPi / mSampleRate;
    const float* tangent = mTables->Tangent();
    for (int i = 0; i < mBlockLength; ++i)
    {
        if (audioRate && belowTop)
            FollowCutoff<1>(s, &requested[i * stride], mGlide5, angle, tangent);
        else if (audioRate)
            FollowCutoff<1, true>(s, &requested[i * stride], mGlide5, angle, tangent, mHighestCutoff);
        One xi = Gather<1>(s, i);
        if (excite)
            xi[0] += 2.0 * (2.0 * StepDrift() - 1.0);
        FullSample<1>(s, i, xi, mGlide05);
    }
    voice.mX[0] = s.x1[0];
    voice.mX[1] = s.x2[0];
    voice.mX[2] = s.x3[0];
    voice.mX[3] = s.x4[0];
    voice.mY[0] = s.y1[0];
    voice.mY[1] = s.y2[0];
    voice.mY[2] = s.y3[0];
    voice.mY[3] = s.y4[0];
    voice.mKs = s.ks[0];
    voice.mWorkingCutoff = s.working[0];
    voice.mLimiterEnv = s.envelope[0];
    voice.mLimiterGain = s.gain[0];
    voice.mLimiterTarget = s.gainTarget[0];
    for (int j = 0; j < 5; ++j)
    {
        voice.mLadderBase.mQ[j] = s.q[j][0];
        voice.mLadderBase.mD[j] = s.d[j][0];
    }
}

// The ladder's sample loop for G groups of W lanes from lane o on, over
// the whole block: each lane's state stays in registers (or close to them)
// from the first sample to the last, and the G recursions, independent of
// one another, are interleaved so that the processor overlaps them.
//
// At ordinary levels the limiter's envelope stays below 1, its gain rests
// at 1 and ks at k × gain: ks and the coefficients a0..a4 then stay what
// they are, the gain target is 1 and the recursion need not wait for the
// limiter. A block whose lanes start so runs a loop that takes all this as
// given and checks, sample by sample, that every envelope is still below 1;
// at the first sample where one is not, the block goes on in the loop that
// forms everything every sample. Where ks still glides but every gain rests
// at 1, interleaved groups run the calm loop with a gliding ks first (a lone group gains
// nothing from it). Every value is the one the one-voice loop computes.
template <int G, int W>
[[gnu::always_inline]] inline void Filter::LadderGroups(LadderLanes& lanes, int o, int blockLength,
                                                        double glide5, double glide05, double angle,
                                                        const float* tangent)
{
    using Mask = typename LaneSet<W>::Mask;
    const bool anyAudio = lanes.mAnyAudioRate;
    LadderVector<W> s[G];
    bool resting = true;
    bool gainsAtOne = true;
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g)
    {
        const int b = o + W * g;
        for (int j = 0; j < 5; ++j)
        {
            s[g].q[j] = LoadLanes<W>(&lanes.mQ[j][b]);
            s[g].d[j] = LoadLanes<W>(&lanes.mD[j][b]);
        }
        s[g].audio = LoadLanes<W>(&lanes.mAudioRate[b]) != 0.0;
        s[g].working = LoadLanes<W>(&lanes.mWorking[b]);
        s[g].k = LoadLanes<W>(&lanes.mK[b]);
        s[g].ks = LoadLanes<W>(&lanes.mKs[b]);
        s[g].gain = LoadLanes<W>(&lanes.mGain[b]);
        s[g].gainTarget = LoadLanes<W>(&lanes.mGainTarget[b]);
        s[g].envelope = LoadLanes<W>(&lanes.mEnvelope[b]);
        s[g].x1 = LoadLanes<W>(&lanes.mX[0][b]);
        s[g].x2 = LoadLanes<W>(&lanes.mX[1][b]);
        s[g].x3 = LoadLanes<W>(&lanes.mX[2][b]);
        s[g].x4 = LoadLanes<W>(&lanes.mX[3][b]);
        s[g].y1 = LoadLanes<W>(&lanes.mY[0][b]);
        s[g].y2 = LoadLanes<W>(&lanes.mY[1][b]);
        s[g].y3 = LoadLanes<W>(&lanes.mY[2][b]);
        s[g].y4 = LoadLanes<W>(&lanes.mY[3][b]);
        for (int l = 0; l < W; ++l)
        {
            s[g].input[l] = lanes.mInput[b + l];
            s[g].output[l] = lanes.mOutput[b + l];
        }
        gainsAtOne = gainsAtOne && EveryLane<W>(s[g].gain == 1.0);
        resting = resting && EveryLane<W>((Mask)NextKs<W>(s[g], glide05) == (Mask)s[g].ks) &&
                  EveryLane<W>(s[g].gain == 1.0);
        FormCoefficients<W>(s[g]);
    }
    int i = 0;
    if (resting)
        i = CalmSamples<G, W, false>(s, i, blockLength, lanes.mRequested, o, anyAudio, glide5, glide05, angle,
                                     tangent);
    else if constexpr (G > 1)
    {
        if (gainsAtOne)
            i = CalmSamples<G, W, true>(s, i, blockLength, lanes.mRequested, o, anyAudio, glide5, glide05,
                                        angle, tangent);
    }
    for (; i < blockLength; ++i)
    {
#pragma GCC unroll 4
        for (int g = 0; g < G; ++g)
        {
            if (anyAudio)
                FollowCutoff<W>(s[g], &lanes.mRequested[i][o + W * g], glide5, angle, tangent);
            FullSample<W>(s[g], i, Gather<W>(s[g], i), glide05);
        }
    }
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g)
    {
        const int b = o + W * g;
        for (int j = 0; j < 5; ++j)
        {
            StoreLanes<W>(&lanes.mQ[j][b], s[g].q[j]);
            StoreLanes<W>(&lanes.mD[j][b], s[g].d[j]);
        }
        StoreLanes<W>(&lanes.mWorking[b], s[g].working);
        StoreLanes<W>(&lanes.mKs[b], s[g].ks);
        StoreLanes<W>(&lanes.mGain[b], s[g].gain);
        StoreLanes<W>(&lanes.mGainTarget[b], s[g].gainTarget);
        StoreLanes<W>(&lanes.mEnvelope[b], s[g].envelope);
        StoreLanes<W>(&lanes.mX[0][b], s[g].x1);
        StoreLanes<W>(&lanes.mX[1][b], s[g].x2);
        StoreLanes<W>(&lanes.mX[2][b], s[g].x3);
        StoreLanes<W>(&lanes.mX[3][b], s[g].x4);
        StoreLanes<W>(&lanes.mY[0][b], s[g].y1);
        StoreLanes<W>(&lanes.mY[1][b], s[g].y2);
        StoreLanes<W>(&lanes.mY[2][b], s[g].y3);
        StoreLanes<W>(&lanes.mY[3][b], s[g].y4);
    }
}

// The ladder's sample loop (ProcessLadder) for every lane, four lanes to a
// vector and kLadderGroups vectors interleaved (see LadderGroups); the last
// one or two lanes run in a vector of two, so a lone voice carries one idle
// lane instead of three.
TARVEX_WIDE_KERNEL void Filter::LadderLanesKernel(LadderLanes& lanes, int blockLength, double glide5,
                                                  double glide05, double angle, const float* tangent)
{
    constexpr int kLadderGroups = 2;
    const int count = lanes.mCount;
    int o = 0;
    for (; o + 4 * kLadderGroups <= count; o += 4 * kLadderGroups)
        LadderGroups<kLadderGroups, 4>(lanes, o, blockLength, glide5, glide05, angle, tangent);
    for (; o + 4 <= count; o += 4)
        LadderGroups<1, 4>(lanes, o, blockLength, glide5, glide05, angle, tangent);
    if (o < count)
        LadderGroups<1, 2>(lanes, o, blockLength, glide5, glide05, angle, tangent);
}

TARVEX_REGISTER_MODULE(ModuleKind::Filter, Filter)

} // namespace Quenmar::Processor
