#include "modules/EnvelopeGenerator.h"

#include "engine/ModuleRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Quenmar::Processor
{

void EnvelopeGenerator::Construct(const EngineContext& context)
{
    const double sampleRate = context.mSampleRate;
    mVoiceCount = ClampVoiceCount(context.mVoiceCount);
    mBlockLength = context.mBlockLength;
    mLeadIn = context.mLeadIn;
    mOutputs.Allocate(mLeadIn, mBlockLength, 1, 0);
    mUse = ModuleUse{};
    mGate.Clear();
    for (int v = 0; v < kModuleMaxVoices; ++v)
    {
        mStage[v] = kIdle;
        mGateState[v] = 0;
        mPendingReset[v] = 0;
        mRetrigger[v] = 0;
        mHeld[v] = false;
    }
    mSampleRate = ModuleRate(sampleRate);
    mRateKHz = mSampleRate * 0.001;
    mAttack = mDecay = mRelease = 1.0f;
    mSustain = 1.0f;
    mHasTimes = false;
}

void EnvelopeGenerator::SetSampleRate(float sampleRate)
{
    mSampleRate = ModuleRate(sampleRate);
    mRateKHz = mSampleRate * 0.001;
    for (int v = 0; v < kModuleMaxVoices; ++v)
        StopVoice(v);
    if (mHasTimes)
        ComputeCoefficients();
}

void EnvelopeGenerator::SetVoiceCount(int count)
{
    const int newCount = ClampVoiceCount(count);
    for (int v = newCount; v < mVoiceCount; ++v)
    {
        mStage[v] = kIdle;
        mOutputs.Zero(v);
        mGateState[v] = 0;
    }
    mVoiceCount = newCount;
}

void EnvelopeGenerator::StopVoice(int voice)
{
    if (mVoiceCount <= 0)
        return;
    const int v = std::clamp(voice, 0, mVoiceCount - 1);
    mStage[v] = kStopped;
    mGateState[v] = 0;
}

void EnvelopeGenerator::Reset()
{
    for (int v = 0; v < kModuleMaxVoices; ++v)
        StopVoice(v);
}

void EnvelopeGenerator::SetParameters(const EnvelopeSettings& settings)
{
    SetTimes(settings.mAttackMs, settings.mDecayMs, settings.mReleaseMs, settings.mSustain);
}

void EnvelopeGenerator::RetriggerVoice(int voice)
{
    if (!IsModuleVoice(voice))
        return;
    // The next block sees an edge whatever its gate does: inverting the
    // remembered gate now would swallow a gate that changes in that same
    // block (a note starting right after all notes off would never attack,
    // a key released in it would never release).
    mRetrigger[voice] = 1;
}

void EnvelopeGenerator::SetTimes(double attackMs, double decayMs, double releaseMs, double sustain)
{
    // Times that are not numbers fall to the stage floors. The sustain level
    // is a knob position passed on as it came: kept to 0..1, since the
    // amplifier turns it into a gain exponentially.
    mAttackMs = FiniteOr(attackMs, 0.0);
    mDecayMs = FiniteOr(decayMs, 0.0);
    mReleaseMs = FiniteOr(releaseMs, 0.0);
    mHasTimes = true;
    mSustain = static_cast<float>(std::clamp(FiniteOr(sustain, 0.0), 0.0, 1.0));
    ComputeCoefficients();
}

void EnvelopeGenerator::ComputeCoefficients()
{
    const double ta = std::max(1.5 * mAttackMs, 0.3);
    const double td = std::max(1.1 * mDecayMs, 1.0);
    const double tr = std::max(mReleaseMs, 10.0);
    mAttack = static_cast<float>(OnePoleCoefficient(ta * mRateKHz));
    mDecay = static_cast<float>(OnePoleCoefficient(td * mRateKHz));
    mRelease = static_cast<float>(OnePoleCoefficient(tr * mRateKHz));
}

void EnvelopeGenerator::RunStage(int v)
{
    mOutputs.MoveLeadIn(v);
    float* out = mOutputs.Block(v);
    double y = out[-1];
    const double sustain = mSustain;
    int stage = mStage[v];
    if (stage == kDecay && y < sustain + 0.001)
        stage = kSustain;
    const float start = out[-1];
    const bool startsInSustain = stage == kSustain;
    if (startsInSustain && mHeld[v] && SameBits(start, mHeldStart[v]) && SameBits(mSustain, mHeldSustain[v]))
    {
        FillSamples(out, mBlockLength, start);
        mStage[v] = stage;
        return;
    }
    for (int i = 0; i < mBlockLength; ++i)
    {
        switch (stage)
        {
        case kAttack:
            y = FlushTiny(y + (1.5 - y) * mAttack, 1e-38);
            if (y > 0.999)
            {
                y = 1.0;
                stage = kDecay;
            }
            break;
        case kDecay:
            y = FlushTiny(y + (sustain - 0.1 - y) * mDecay, 1e-38);
            if (y < sustain + 0.001)
                stage = kSustain;
            break;
        case kSustain:
            y = y + (sustain - y) * kSustainSmoothing;
            if (sustain == 0.0)
                y = FlushTiny(y, 1e-38);
            break;
        default: // release
            y = FlushTiny(y + (-0.1 - y) * mRelease, 1e-38);
            if (y < 0.0001)
            {
                y = 0.0;
                if (i == 0)
                    stage = kIdle;
            }
            break;
        }
        out[i] = static_cast<float>(y);
    }
    mStage[v] = stage;
    // A sustain block depends only on its starting level and the sustain
    // level. Its smoothing restarts from the float output every block, so a
    // held note often settles into blocks that never leave their starting
    // float: such a block is remembered, and the next one that starts alike
    // is the same block again.
    bool held = startsInSustain;
    for (int i = 0; i < mBlockLength && held; ++i)
        held = SameBits(out[i], start);
    mHeld[v] = held;
    mHeldStart[v] = start;
    mHeldSustain[v] = mSustain;
}

void EnvelopeGenerator::Process()
{
    if (!mUse.mInUse)
    {
        if (mUse.TakeClear())
        {
            mOutputs.ZeroAll();
            for (int v = 0; v < kModuleMaxVoices; ++v)
            {
                mStage[v] = kIdle;
                mGateState[v] = 0;
                mRetrigger[v] = 0;
            }
        }
        return;
    }
    for (int v = 0; v < mVoiceCount; ++v)
    {
        const float* gate = mGate.ReadData(0, v);
        if (gate != nullptr)
        {
            const float g = gate[0];
            int level = mGateState[v];
            if (g > 0.4f)
                level = 1;
            else if (g < 0.1f)
                level = 0;
            if (mRetrigger[v] != 0)
            {
                mRetrigger[v] = 0;
                mGateState[v] = level != 0 ? 0 : 1;
            }
            if (level != mGateState[v])
            {
                if (level == 1)
                {
                    mStage[v] = kAttack;
                    mPendingReset[v] = 1;
                }
                else if (mStage[v] != kStopped)
                {
                    mStage[v] = kRelease;
                }
                mGateState[v] = level;
            }
        }
        switch (mStage[v])
        {
        case kAttack:
        case kDecay:
        case kSustain:
        case kRelease:
            RunStage(v);
            break;
        default:
            if (mPendingReset[v] != 0)
            {
                mPendingReset[v] = 0;
                mStage[v] = kIdle;
                mOutputs.Fill(v, 0.0f);
            }
            else if (mStage[v] == kStopped)
            {
                // Nothing sounded since the last reset, so the output holds its zeros: the voice
                // rests. Left Stopped, it would keep its voice running with nothing to play until
                // its next note (every voice below the count, after a rate change or a panic).
                mStage[v] = kIdle;
            }
            break;
        }
    }
}

TARVEX_REGISTER_MODULE(ModuleKind::Envelope, EnvelopeGenerator)

} // namespace Quenmar::Processor
