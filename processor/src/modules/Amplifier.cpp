#include "modules/Amplifier.h"

#include "engine/ModuleRegistry.h"
#include "modules/Lanes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Quenmar::Processor
{

namespace
{
// An exponential amplifier whose control input is exactly 0 is closed: it
// passes nothing instead of the formula's 10^-8 (-160 dB), so a voice at rest
// renders exact silence and the effects after it can rest too. The output
// differs from the formula's by at most 10^-8 of the audio input.
constexpr float kClosedGain = 0.0f;
} // namespace

void Amplifier::Construct(const EngineContext& context)
{
    mVoiceCount = ClampVoiceCount(context.mVoiceCount);
    mBlockLength = std::min(context.mBlockLength, 64);
    mOutputs.Allocate(context.mLeadIn, mBlockLength, 0, 0);
    mSettings = AmplifierSettings{};
    for (int v = 0; v < kModuleMaxVoices; ++v)
    {
        for (auto& input : mInputs)
            input[v] = nullptr;
        mRunState[v] = kVoiceStopped;
        mDirty[v] = false;
        mSmoothed[0][v] = mSmoothed[1][v] = 0.0f;
        mTargets[0][v] = mTargets[1][v] = Target{};
    }
    mGainInUse = false;
    mInputCount = mOutputCount = 0;
    mActive = mClearPending = false;
    SetSampleRate(context.mSampleRate);
}

void Amplifier::SetSampleRate(float sampleRate)
{
    mSampleRate = ModuleRate(sampleRate);
    mSmoothing = OnePoleCoefficient(mSampleRate * 0.001);
}

void Amplifier::SetVoiceCount(int count)
{
    const int newCount = ClampVoiceCount(count);
    for (int v = newCount; v < mVoiceCount; ++v)
    {
        mRunState[v] = kVoiceStopped;
        mOutputs.Zero(v);
    }
    mVoiceCount = newCount;
}

void Amplifier::Reset()
{
    mOutputs.ZeroAll();
}

void Amplifier::HandleEvent(int code, const EngineEvent& event)
{
    if (code != EV_VCA)
        return;
    mSettings.mLevel1 = event.mAmount[0];
    mSettings.mLevel2 = event.mAmount[1];
    mSettings.mAmount1 = event.mAmount[2];
    mSettings.mAmount2 = event.mAmount[3];
    mSettings.mExponential1 = event.mFlag;
    mSettings.mExponential2 = event.mFlag2;
}

void Amplifier::UpdateActive()
{
    if (mInputCount > 0 && mOutputCount > 0)
    {
        if (!mActive)
            mClearPending = true;
        mActive = true;
    }
    else
    {
        mActive = false;
    }
}

SignalPort* Amplifier::AcquireOutput(int output, int voice)
{
    if (!IsVoicePort(output, 1, voice))
        return nullptr;
    ++mOutputCount;
    if (mInputCount > 0)
        mClearPending = true;
    UpdateActive();
    return &mOutputs.Port(voice);
}

void Amplifier::ReleaseOutput(int output, int voice)
{
    if (!IsVoicePort(output, 1, voice) || mOutputCount == 0)
        return;
    --mOutputCount;
    UpdateActive();
}

void Amplifier::SetInputPort(int input, int voice, SignalPort* port)
{
    if (!IsVoicePort(input, kInputCount, voice))
        return;
    SignalPort*& slot = mInputs[input][voice];
    if (slot == nullptr && port != nullptr)
    {
        ++mInputCount;
        if (mOutputCount > 0)
            mClearPending = true;
    }
    else if (slot != nullptr && port == nullptr && mInputCount > 0)
    {
        --mInputCount;
    }
    slot = port;
    UpdateActive();
}

// Whether in[from..count) all equal value: one pass without a branch per
// sample, in vectors as wide as the processor has.
TARVEX_WIDE_KERNEL bool Amplifier::HoldsFrom(const float* in, int from, int count, float value)
{
    int differ = 0;
    for (int k = from; k < count; ++k)
        differ |= in[k] != value ? 1 : 0;
    return differ == 0;
}

namespace
{

// Whether in[0..count) all equal value (as floats compare): eight samples a
// step (one AVX vector, or two halves without it), no branch per sample.
[[gnu::always_inline]] inline bool AllEqual(const float* in, int count, float value)
{
    const Float8 v = {value, value, value, value, value, value, value, value};
    Int8 differ = {0, 0, 0, 0, 0, 0, 0, 0};
    int k = 0;
    for (; k + 8 <= count; k += 8)
    {
        Float8 x;
        std::memcpy(&x, in + k, sizeof x);
        differ |= x != v;
    }
    // The last samples as one more vector ending at the block's end: the
    // samples it reads twice change nothing in the answer.
    if (k < count && count >= 8)
    {
        Float8 x;
        std::memcpy(&x, in + count - 8, sizeof x);
        differ |= x != v;
        k = count;
    }
    uint64_t parts[4];
    std::memcpy(parts, &differ, sizeof parts);
    int rest = (parts[0] | parts[1] | parts[2] | parts[3]) != 0 ? 1 : 0;
    for (; k < count; ++k)
        rest |= in[k] != value ? 1 : 0;
    return rest == 0;
}
} // namespace

[[gnu::always_inline]] inline float Amplifier::TargetGain(int m, int v, float input, float amount)
{
    Target& last = mTargets[m][v];
    if (!last.mValid || !SameBits(last.mInput, input) || !SameBits(last.mAmount, amount))
    {
        // 10^x as e^(x ln 10), far cheaper than pow; the two differ only in
        // the last bits of the double, below the float the gain is kept as.
        last.mGain = input == 0.0f
                         ? kClosedGain
                         : static_cast<float>(std::exp((8.0 * input * amount - 8.0) * 2.302585092994046));
        last.mInput = input;
        last.mAmount = amount;
        last.mValid = true;
    }
    return last.mGain;
}

[[gnu::always_inline]] inline float Amplifier::SmoothingStep(float s, float target) const
{
    return FlushTinyF(static_cast<float>(s - (s - target) * mSmoothing), 1e-37f);
}

// What the sample loop finds in the most common block: its first step gives
// back the value it started from and the input never moves, so every sample
// holds that value. Anything else leaves the block to the loop (from the
// start: the one step taken here changes nothing the loop relies on).
[[gnu::always_inline]] inline bool Amplifier::HoldsSettled(int m, int v, const float* in, float amount,
                                                           float s)
{
    const float target = TargetGain(m, v, in[0], amount);
    return SameBits(SmoothingStep(s, target), s) && AllEqual(in, mBlockLength, in[0]);
}

// Built for AVX2 as well: the checks and fills over the block are wider there.
TARVEX_WIDE_KERNEL bool Amplifier::ComputeGain(int v)
{
    const float amounts[2] = {mSettings.mAmount1, mSettings.mAmount2};
    const int exponential[2] = {mSettings.mExponential1, mSettings.mExponential2};
    const bool live[2] = {mInputs[kAm1][v] != nullptr && amounts[0] != 0.0f,
                          mInputs[kAm2][v] != nullptr && amounts[1] != 0.0f};
    if (!live[0] && !live[1])
    {
        if (mGainInUse)
        {
            std::fill(mGain, mGain + mBlockLength, 0.0f);
            mGainInUse = false;
        }
        return false;
    }
    mGainInUse = true;
    bool first = true;
    for (int m = 0; m < 2; ++m)
    {
        if (!live[m])
            continue;
        const float* in = InputData(mInputs[kAm1 + m], v);
        if (in == nullptr)
            return true; // a port without data stops the gain for this block
        const float amount = amounts[m];
        // Envelopes hold still for whole stages: reuse the last power while
        // the control input does not move.
        float lastInput = 0.0f;
        float target = 0.0f;
        bool haveTarget = false;
        // Once a smoothing step gives back the very value it started from,
        // every further step towards the same target does too: the gain
        // holds without computing the steps.
        bool settled = false;
        float s = mSmoothed[m][v];
        // This input's gain, added to the first one's after.
        float* gain = first ? mGain : mTerm;
        if (exponential[m] != 0 && HoldsSettled(m, v, in, amount, s))
        {
            // The control input holds still all block and the smoothed gain
            // already rests on its target: the gain is one value throughout.
            FillSamples(gain, mBlockLength, s);
        }
        else if (exponential[m] != 0)
        {
            for (int j = 0; j < mBlockLength;)
            {
                if (!haveTarget || in[j] != lastInput)
                {
                    lastInput = in[j];
                    target = TargetGain(m, v, in[j], amount);
                    haveTarget = true;
                    settled = false;
                }
                if (settled)
                {
                    // The gain holds for as long as the input does: most
                    // often the whole rest of the block, seen in one sweep.
                    const bool allSame = HoldsFrom(in, j + 1, mBlockLength, lastInput);
                    int end = allSame ? mBlockLength : j + 1;
                    while (end < mBlockLength && in[end] == lastInput)
                        ++end;
                    std::fill(gain + j, gain + end, s);
                    j = end;
                    continue;
                }
                const float next = SmoothingStep(s, target);
                settled = SameBits(next, s);
                s = next;
                gain[j] = s;
                ++j;
            }
        }
        else
        {
            for (int j = 0; j < mBlockLength; ++j)
                gain[j] = in[j] * amount;
        }
        if (!first)
            for (int j = 0; j < mBlockLength; ++j)
                mGain[j] = mGain[j] + mTerm[j];
        mSmoothed[m][v] = s;
        first = false;
    }
    return true;
}

void Amplifier::Process()
{
    if (!mActive)
    {
        if (mClearPending)
        {
            mClearPending = false;
            for (int v = 0; v < mVoiceCount; ++v)
            {
                mDirty[v] = false;
                mOutputs.Zero(v);
            }
        }
        return;
    }
    for (int v = 0; v < mVoiceCount; ++v)
    {
        if (mRunState[v] != kVoiceRunning)
        {
            ZeroOnce(mOutputs, mDirty[v], v);
            continue;
        }
        mDirty[v] = true;
        const bool hasGain = ComputeGain(v);
        mOutputs.MoveLeadIn(v);
        float* out = mOutputs.Block(v);
        const float* in1 = mSettings.mLevel1 != 0.0f && mInputs[kAudio1][v] != nullptr
                               ? mInputs[kAudio1][v]->mData
                               : nullptr;
        const float* in2 = mSettings.mLevel2 != 0.0f && mInputs[kAudio2][v] != nullptr
                               ? mInputs[kAudio2][v]->mData
                               : nullptr;
        if (!hasGain || (in1 == nullptr && in2 == nullptr))
        {
            std::fill(out, out + mBlockLength, 0.0f);
            continue;
        }
        ApplyGain(out, in1, mSettings.mLevel1, in2, mSettings.mLevel2, mGain, mBlockLength);
    }
}

namespace
{
template <int Count>
[[gnu::always_inline]] inline void ApplyGainOver(float* out, const float* in1, float l1, const float* in2,
                                                 float l2, const float* gain, int count)
{
    const int n = Count > 0 ? Count : count;
    if (in1 != nullptr && in2 != nullptr)
        for (int j = 0; j < n; ++j)
            out[j] = (in2[j] * l2 + in1[j] * l1) * gain[j];
    else if (in1 != nullptr)
        for (int j = 0; j < n; ++j)
            out[j] = in1[j] * l1 * gain[j];
    else
        for (int j = 0; j < n; ++j)
            out[j] = in2[j] * l2 * gain[j];
}
} // namespace

// The inputs at their levels times the gain, in vectors as wide as the
// processor has; at the engine's block length, known here, the loops need no
// sample-by-sample remainder.
TARVEX_WIDE_KERNEL void Amplifier::ApplyGain(float* out, const float* in1, float l1, const float* in2,
                                             float l2, const float* gain, int count)
{
    if (count == kEngineBlockLength)
        ApplyGainOver<kEngineBlockLength>(out, in1, l1, in2, l2, gain, count);
    else
        ApplyGainOver<0>(out, in1, l1, in2, l2, gain, count);
}

TARVEX_REGISTER_MODULE(ModuleKind::Amplifier, Amplifier)

} // namespace Quenmar::Processor
