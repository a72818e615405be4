#include "modules/LowFrequencyOscillator.h"

#include "engine/ModuleRegistry.h"

#include "engine/EngineEvent.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::Processor
{

void LowFrequencyOscillator::Construct(const EngineContext& context)
{
    const int leadIn = context.mLeadIn;
    const int blockLength = context.mBlockLength;
    mSine = context.mTables->Sine();
    mVoiceCount = ClampVoiceCount(context.mVoiceCount);
    mBlockLength = blockLength;
    mLeadIn = leadIn;
    for (VoiceOutputs& out : mOutputs)
        out.Allocate(leadIn, blockLength, 1, 0);
    mShared.Allocate(leadIn, blockLength, 1, 1, 1);
    mUse = ModuleUse{};
    for (int& c : mOutputConsumers)
        c = 0;
    for (int v = 0; v < kModuleMaxVoices; ++v)
    {
        mAm[v] = nullptr;
        mRunState[v] = kVoiceStopped;
        mBlocks[v] = 0;
        mLevel[v] = 0.0f;
    }
    mRate = 0.1;
    mDuty = 0.5;
    mFalling = 2.0 * mRate / (1.0 - mDuty);
    mRising = 2.0 * mRate / mDuty;
    mTurnOver = -1.0;
    mPhase = 0.0f;
    mRamp = mTriangle = 0.0;
    mSquare = 0;
    mDelayMs = 0.0;
    mFadeConstant = 0.0;
    mAmount = 0.0;
    SetSampleRate(context.mSampleRate);
}

void LowFrequencyOscillator::SetSampleRate(float sampleRate)
{
    mSampleRate = ModuleRate(sampleRate);
    mBlocksPerMs = mSampleRate * 0.001 / mBlockLength;
    UpdateTiming();
}

void LowFrequencyOscillator::UpdateTiming()
{
    mDelayBlocks = static_cast<int>(mBlocksPerMs * mDelayMs);
    mFade = mFadeConstant == 0.0 ? 1.0 : 1.0 - std::pow(2.71828183, -1000.0 / (mFadeConstant * mSampleRate));
}

void LowFrequencyOscillator::SetVoiceCount(int count)
{
    const int newCount = ClampVoiceCount(count);
    for (int v = newCount; v < mVoiceCount; ++v)
    {
        SetVoiceState(v, kVoiceStopped);
        for (VoiceOutputs& out : mOutputs)
            out.Zero(v);
    }
    mVoiceCount = newCount;
}

void LowFrequencyOscillator::SetVoiceState(int voice, int state)
{
    if (!IsModuleVoice(voice))
        return;
    mRunState[voice] = state;
    if (state == kVoiceStopped)
    {
        mBlocks[voice] = 0;
        mLevel[voice] = 0.0f;
    }
}

void LowFrequencyOscillator::RestartVibratoDelay(int voice)
{
    const int v = std::clamp(voice, 0, kModuleMaxVoices - 1);
    mBlocks[v] = 0;
    mLevel[v] = 0.0f;
}

void LowFrequencyOscillator::Apply(const LfoSettings& settings)
{
    double rate = settings.mRateHz;
    if (settings.mTempoSync)
        rate = TempoFactor(settings.mTempo, settings.mDivision);
    mRate = std::max(rate, 0.00001);
    // The duty stays strictly inside (0, 1) so neither slope divides by zero.
    mDuty = std::clamp<double>(settings.mDuty, 0.000001, 0.999999);
    mFalling = 2.0 * mRate / (1.0 - mDuty);
    mRising = 2.0 * mRate / mDuty;
    mTurnOver = static_cast<float>(1.0f - static_cast<float>(mFalling) * (1.0f / static_cast<float>(mRate)) *
                                              static_cast<float>(mDuty));
    mDelayMs = std::max(0.0f, settings.mDelayMs);
    mFadeConstant = settings.mFade;
    mAmount = settings.mAmount;
    UpdateTiming();
}

SignalPort* LowFrequencyOscillator::AcquireOutput(int output, int voice)
{
    if (!IsVoicePort(output, kOutputCount, voice))
        return nullptr;
    mUse.Acquire();
    ++mOutputConsumers[output];
    if (output == kSquareShared)
        return &mShared.Port(0);
    const int index = output == kTriangle ? 3 : output;
    return &mOutputs[index].Port(voice);
}

void LowFrequencyOscillator::ReleaseOutput(int output, int voice)
{
    if (!IsVoicePort(output, kOutputCount, voice))
        return;
    if (mOutputConsumers[output] > 0)
        --mOutputConsumers[output];
    mUse.Release();
}

void LowFrequencyOscillator::SetInputPort(int input, int voice, SignalPort* port)
{
    if (input == 0)
        mAm[std::clamp(voice, 0, kModuleMaxVoices - 1)] = port;
}

void LowFrequencyOscillator::HandleEvent(int code, const EngineEvent& event)
{
    if (code != EV_LFO)
        return;
    LfoSettings settings;
    ReadClock(event, settings);
    settings.mDuty = event.mLfoValue1;
    settings.mDelayMs = event.mLfoDelay;
    settings.mFade = event.mLfoValue2;
    settings.mAmount = event.mAmount[2];
    Apply(settings);
}

const float* LowFrequencyOscillator::Output(int output, int voice) const
{
    if (output == kSquareShared)
        return mShared.Block(0);
    return mOutputs[output == kTriangle ? 3 : output].Block(voice);
}

void LowFrequencyOscillator::Process()
{
    if (!mUse.mInUse)
    {
        if (mUse.TakeClear())
        {
            for (VoiceOutputs& out : mOutputs)
                out.ZeroAll();
            mShared.ZeroAll();
        }
        return;
    }
    RunBlock();
}

// Built for AVX2 as well: the voices' buffers are filled in wider vectors.
TARVEX_WIDE_KERNEL void LowFrequencyOscillator::RunBlock()
{
    double a = 1.0;
    if (mAm[0] != nullptr && mAm[0]->mData != nullptr)
    {
        if (mAm[0]->mShared != 0)
        {
            a = mAm[0]->mData[0] * mAmount;
        }
        else
        {
            double sum = 0.0;
            for (int v = 0; v < mVoiceCount; ++v)
                if (mAm[v] != nullptr && mAm[v]->mData != nullptr)
                    sum += mAm[v]->mData[0];
            a = sum * mAmount;
        }
    }
    const double d = mBlockLength / mSampleRate;

    if (mOutputConsumers[kSine] > 0)
    {
        mPhase = static_cast<float>(mPhase + FunctionTables::kSinePoints * d * mRate);
        while (mPhase >= static_cast<float>(FunctionTables::kSinePoints))
            mPhase -= static_cast<float>(FunctionTables::kSinePoints);
        const double value = SineAt(mSine, mPhase);
        for (int v = 0; v < mVoiceCount; ++v)
        {
            mOutputs[0].HoldOrFill(v, static_cast<float>(value * mLevel[v] * a));
        }
    }

    if (mOutputConsumers[kRamp] + mOutputConsumers[kSquare] + mOutputConsumers[kSquareShared] +
            mOutputConsumers[kTriangle] >
        0)
    {
        mRamp -= d * mFalling;
        if (mSquare == 0)
        {
            mTriangle = mRamp;
            if (mRamp < -1.0)
            {
                mRamp += 2.0;
                mSquare = 1;
            }
        }
        else
        {
            mTriangle += d * mRising;
            if (mRamp < mTurnOver)
            {
                mSquare = 0;
                mRamp = mTriangle = 1.0 - mTurnOver + mRamp;
            }
        }
        const double square = mSquare;
        for (int v = 0; v < mVoiceCount; ++v)
        {
            const double scale = mLevel[v] * a;
            if (mOutputConsumers[kRamp] > 0)
            {
                mOutputs[1].HoldOrFill(v, static_cast<float>(mRamp * scale));
            }
            if (mOutputConsumers[kSquare] > 0)
            {
                mOutputs[2].HoldOrFill(v, static_cast<float>(square * scale));
            }
            if (mOutputConsumers[kTriangle] > 0)
            {
                mOutputs[3].HoldOrFill(v, static_cast<float>(mTriangle * scale));
            }
        }
        if (mOutputConsumers[kSquareShared] > 0)
        {
            mShared.HoldOrFill(0, static_cast<float>(square));
        }
    }

    for (int v = 0; v < mVoiceCount; ++v)
    {
        if (mRunState[v] != kVoiceRunning)
            continue;
        if (mBlocks[v] <= mDelayBlocks)
            ++mBlocks[v];
        if (mBlocks[v] > mDelayBlocks)
            mLevel[v] = static_cast<float>((1.0 - mFade) * mLevel[v] + mFade);
    }
}

TARVEX_REGISTER_MODULE(ModuleKind::Lfo, LowFrequencyOscillator)

} // namespace Quenmar::Processor
