// The render loop: one block of 44 stereo samples in a fixed order.

#include "engine/SynthEngine.h"

#include "engine/EngineSlots.h"

#include "engine/SignalGuard.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quenmar::Processor
{

namespace
{
inline float Flush(float value)
{
    return (value > -1e-37f && value < 1e-37f) ? 0.0f : value;
}

inline const float* PortData(const SignalPort* port)
{
    return port != nullptr ? port->mData : nullptr;
}

// Whether every sample is 0 or -0: one pass without a branch per sample.
inline bool AllZero(const float* x, int count)
{
    int nonZero = 0;
    for (int i = 0; i < count; ++i)
        nonZero |= x[i] != 0.0f ? 1 : 0;
    return nonZero == 0;
}

// Voices the first mixer input keeps running while its level is not 0.
constexpr int kMixerVoices = 8;

// Modules of the voice section told each voice's run state: amplifier, noise,
// ring modulator, sample and hold, switch, four tracking units, follower, LFO,
// filter, three oscillators and the voltage processor.
constexpr int kStateModules = 16;

// Above this a keyboard gate counts as high, as the gate's own rendering reads it.
constexpr float kGateHighLevel = 0.1f;

// A voice's envelope stage: from the stage array when there is one, idle for
// an envelope not in use.
inline int StageOf(const IEnvelopeModule* envelope, const int* stages, int voice)
{
    if (stages != nullptr)
        return stages[voice];
    return envelope != nullptr ? envelope->GetStage(voice) : kStageIdle;
}
} // namespace

void SynthEngine::Render(const float* input1, const float* input2, float* left, float* right)
{
    (void)input2;
    if (!mReady)
        return;
    mHasRendered = true;
    if (mSettlePending)
        SettleSmoothing();
    DrainNoteRing();

    for (int k = 0; k < 3; ++k)
        mOscInUse[k] = mOscillators[k]->IsInUse();
    mAmpInUse = mAmplifier->IsInUse();
    mNoiseInUse = mNoise->IsInUse();
    mRingModInUse = mRingModulator->IsInUse();
    mSampleHoldInUse = mSampleHold->IsInUse();
    mSwitchInUse = mSwitch->IsInUse();
    mFollowerInUse = mEnvelopeFollower->IsInUse();
    mLfoInUse = mLfo->IsInUse();
    mFilterInUse = mFilter->IsInUse();
    for (int u = 0; u < 4; ++u)
        mTrackingInUse[u] = mTracking[u]->IsInUse();
    for (int e = 0; e < 2; ++e)
        mEnvInUse[e] = mEnvelopes[e]->IsInUse();

    RenderSingleSources();
    RenderKeyboardGates();

    // Control-rate steps (each module checks its own in-use state).
    mLfo->Process();
    mSequencer->Process();
    mEnvelopes[0]->Process();
    mEnvelopes[1]->Process();

    RenderExternalInput(input1);
    RenderVoiceLoop();
    RenderModules();
    RenderMixerOutputs();
    RenderMonoMix();
    RenderDcBlocker();

    // Reverb input: the patched signal, else the mono mix.
    const bool returns = mReturnLeft != 0.0f || mReturnRight != 0.0f;
    if (const float* reverbIn = PortData(EngineInput(kSlotReverbInput, 0)))
    {
        std::memcpy(mReverbInput.get(), reverbIn, sizeof(float) * kEngineBlockLength);
        if (returns)
            mReverb->ProcessInput(mReverbInput.get());
    }
    else if (returns)
        mReverb->ProcessInput(mMonoBuffer.get());

    RenderDry(left, right);
    RenderStereoInputs(left, right);
    RenderReverbReturns(left, right);

    if (mChorusOn != 0)
    {
        mChorus->ProcessInto(mMonoBuffer.get(), left, right);
        if (mDelayOn != 0)
            mDelay->ProcessStereo(left, right);
    }
    else if (mDelayOn != 0)
        mDelay->ProcessMono(mMonoBuffer.get(), left, right);

    if (mLeftCopy.IsConnected())
    {
        mLeftCopy.MoveLeadIn(0);
        std::memcpy(mLeftCopy.Block(0), left, sizeof(float) * kEngineBlockLength);
    }
    if (mRightCopy.IsConnected())
    {
        mRightCopy.MoveLeadIn(0);
        std::memcpy(mRightCopy.Block(0), right, sizeof(float) * kEngineBlockLength);
    }

    RenderMasterVolume(left, right);
    GuardOutput(left, right);

    for (int v = 0; v < mVoiceCount; ++v)
        mGateChanged[v] = 0;
}

void SynthEngine::GuardOutput(float* left, float* right)
{
    if (AllFinite(left, kEngineBlockLength) && AllFinite(right, kEngineBlockLength))
        return;
    // Some voice or effect left the finite range (the stages limit what they
    // store, so this is a last resort): the block becomes silence, every
    // buffer is cleared now and the owner restores the whole engine.
    std::fill(left, left + kEngineBlockLength, 0.0f);
    std::fill(right, right + kEngineBlockLength, 0.0f);
    Reset();
    mNonFiniteBlocks.fetch_add(1, std::memory_order_relaxed);
    mRepairRequested = true;
}

void SynthEngine::RenderSingleSources()
{
    mBend += (mBendTarget - mBend) * mBendCoefficient;

    if (mBendOut.IsConnected())
    {
        mBendOut.MoveLeadIn(0);
        mBendOut.Fill(0, mBend);
        mBendOut.mWritten = true;
    }
    else if (mBendOut.mWritten)
    {
        mBendOut.ZeroAll();
        mBendOut.mWritten = false;
    }

    if (mModWheelOut.IsConnected())
    {
        mModWheelOut.MoveLeadIn(0);
        float* block = mModWheelOut.Block(0);
        for (int i = 0; i < kEngineBlockLength; ++i)
        {
            mModWheel += (mModWheelTarget - mModWheel) * mModWheelCoefficient;
            block[i] = mModWheel;
        }
        mModWheelOut.mWritten = true;
    }
    else if (mModWheelOut.mWritten)
    {
        mModWheelOut.ZeroAll();
        mModWheel = 0.0f;
        mModWheelOut.mWritten = false;
    }

    if (mHoldOut.IsConnected())
    {
        mHoldOut.MoveLeadIn(0);
        mHoldOut.Fill(0, mHold != 0 ? 1.0f : 0.0f);
        mHoldOut.mWritten = true;
    }
    else if (mHoldOut.mWritten)
    {
        mHoldOut.ZeroAll();
        mHoldOut.mWritten = false;
    }
}

void SynthEngine::RenderExternalInput(const float* input)
{
    if (mExternal.IsConnected() && input != nullptr)
    {
        mExternal.MoveLeadIn(0);
        float* block = mExternal.Block(0);
        for (int i = 0; i < kEngineBlockLength; ++i)
            block[i] = LimitSignal(mExternalGain * input[i]); // the host's audio may hold anything
        const float level = std::fabs(block[0]);
        if (level > 0.1f)
            mExternalIndicator = 1;
        else if (level < 0.01f)
            mExternalIndicator = 0;
        mExternal.mWritten = true;
    }
    else if (mExternal.mWritten)
    {
        mExternalIndicator = 0;
        mExternal.ZeroAll();
        mExternal.mWritten = false;
    }
}

void SynthEngine::RenderVoiceLoop()
{
    // The envelopes' stages are read straight from their arrays where they
    // have one: most voices rest, and this test is all they cost.
    const IEnvelopeModule* envelopes[2] = {mEnvInUse[0] ? mEnvelopes[0].get() : nullptr,
                                           mEnvInUse[1] ? mEnvelopes[1].get() : nullptr};
    const int* stages[2] = {nullptr, nullptr};
    for (int e = 0; e < 2; ++e)
        if (envelopes[e] != nullptr)
            stages[e] = envelopes[e]->Stages();
    // Voice 0 always runs; the first mixer input keeps the first voices running.
    const int alwaysRunning = mMixLevel1 != 0.0f ? kMixerVoices : 1;
    // A module that reads the keyboard gate (a cable into the amplifier, say)
    // must hear each held key on its own voice, even when no envelope runs
    // there to keep the voice going.
    const bool gateRead = mGate.IsConnected();
    // The modules told each voice's run state: those in use this block, in a
    // fixed order (the voltage processor always).
    IVoiceModule* stateModules[kStateModules] = {};
    int stateModuleCount = 0;
    const auto told = [&](bool inUse, IVoiceModule* module)
    {
        if (inUse)
            stateModules[stateModuleCount++] = module;
    };
    told(mAmpInUse, mAmplifier.get());
    told(mNoiseInUse, mNoise.get());
    told(mRingModInUse, mRingModulator.get());
    told(mSampleHoldInUse, mSampleHold.get());
    told(mSwitchInUse, mSwitch.get());
    for (int u = 0; u < 4; ++u)
        told(mTrackingInUse[u], mTracking[u].get());
    told(mFollowerInUse, mEnvelopeFollower.get());
    told(mLfoInUse, mLfo.get());
    told(mFilterInUse, mFilter.get());
    for (int k = 0; k < 3; ++k)
        told(mOscInUse[k], mOscillators[k].get());
    told(true, mVoltageProcessor.get());
    for (int i = 0; i < mVoiceCount; ++i)
    {
        const int e1 = StageOf(envelopes[0], stages[0], i);
        const int e2 = StageOf(envelopes[1], stages[1], i);
        const bool active = e2 != kStageIdle || e1 != kStageIdle || i < alwaysRunning ||
                            (gateRead && mGate.Block(i)[0] > kGateHighLevel);
        const int previous = mRunState[i];
        if (active)
            mRunState[i] = kRunStateRunning;
        else
        {
            mPressure[i] = 0.0f;
            mPressureTarget[i] = 0.0f;
            mRunState[i] = kRunStateStopped;
            // A voice that just stopped is handed once more so that the modules stop it.
            if (previous != kRunStateRunning)
                continue;
        }

        const int state = mRunState[i];
        for (int m = 0; m < stateModuleCount; ++m)
            stateModules[m]->SetVoiceState(i, state);

        if (!active)
            continue;
        UpdatePressure(i);
        UpdateGlide(i);
        if (mFilterInUse)
            mFilter->SetVoiceControl(i, mTuneRatio * mFilterCutoff * mDetune[i], mFilterResonance,
                                     mFilterNotch, mFilterType, mFilterExtra);
        for (int k = 0; k < 3; ++k)
        {
            if (!mOscInUse[k])
                continue;
            mOscillators[k]->SetVoiceControl(i, mDetune[i] * mOscFrequency[k] * mTuneRatio, mOscWidth[k],
                                             mOscSync[k], mOscLow[k] == 1 ? 1 : 0);
        }
    }
}

void SynthEngine::RenderModules()
{
    for (int u = 0; u < 4; ++u)
        if (mTrackingInUse[u])
            mTracking[u]->Process();
    for (int k = 0; k < 3; ++k)
        if (mOscInUse[k])
            mOscillators[k]->Process();
    if (mFilterInUse)
        mFilter->Process();
    mVoltageProcessor->Process();
    if (mNoiseInUse)
        mNoise->Process();
    if (mRingModInUse)
        mRingModulator->Process();
    if (mSampleHoldInUse)
        mSampleHold->Process();
    if (mSwitchInUse)
        mSwitch->Process();
    if (mFollowerInUse)
        mEnvelopeFollower->Process();
    if (mAmpInUse)
        mAmplifier->Process();
}

void SynthEngine::RenderMixerOutputs()
{
    const bool out1 = mMixerOut1.IsConnected();
    const bool out2 = mMixerOut2.IsConnected();
    if (!out1 && !out2)
        return;
    for (int j = 0; j < mVoiceCount; ++j)
    {
        if (mRunState[j] != kRunStateRunning)
            continue;
        const float* in1 = PortData(EngineInput(kSlotMixerAudio1, j));
        if (out1 && in1 != nullptr)
        {
            mMixerOut1.MoveLeadIn(j);
            float* block = mMixerOut1.Block(j);
            for (int i = 0; i < kEngineBlockLength; ++i)
                block[i] = mVoiceLevel1[j] * in1[i];
            mMixerOut1Written[j] = true;
        }
        else if (mMixerOut1Written[j])
        {
            mMixerOut1.Zero(j);
            mMixerOut1Written[j] = false;
        }
        const float* in2 = PortData(EngineInput(kSlotMixerAudio2, j));
        if (out2 && in2 != nullptr)
        {
            mMixerOut2.MoveLeadIn(j);
            float* block = mMixerOut2.Block(j);
            for (int i = 0; i < kEngineBlockLength; ++i)
                block[i] = mVoiceLevel2[j] * in2[i];
            mMixerOut2Written[j] = true;
        }
        else if (mMixerOut2Written[j])
        {
            mMixerOut2.Zero(j);
            mMixerOut2Written[j] = false;
        }
    }
}

void SynthEngine::RenderMonoMix()
{
    float* mono = mMonoBuffer.get();
    std::fill(mono, mono + kEngineBlockLength, 0.0f);

    if (mA440 == 1)
    {
        const float increment = 8192.0f * mInvRate * 440.0f;
        const float* sine = mTables.Sine();
        for (int i = 0; i < kEngineBlockLength; ++i)
        {
            mA440Phase += increment;
            while (mA440Phase > 8191.0f)
                mA440Phase -= 8192.0f;
            const int n = static_cast<int>(mA440Phase);
            const float f = mA440Phase - static_cast<float>(n);
            mono[i] = 0.25f * ((1.0f - f) * sine[n] + f * sine[n + 1]);
        }
    }

    for (int k = 0; k < mVoiceCount; ++k)
        if (mRunState[k] == kRunStateRunning)
            RenderVoiceMix(k);
}

void SynthEngine::RenderVoiceMix(int voice)
{
    float* mono = mMonoBuffer.get();
    if (const SignalPort* replacement = EngineInput(kSlotMixerReplacement, voice))
    {
        if (const float* in = replacement->mData)
            for (int i = 0; i < kEngineBlockLength; ++i)
                mono[i] = Flush(mono[i] + in[i]);
        return;
    }

    float o = mVoiceLevel1[voice];
    float v = mVoiceLevel2[voice];
    const float w = mMixLevel1;
    const float d = mMixLevel2;
    const float* b = PortData(EngineInput(kSlotMixerAudio1, voice));
    const float* c = PortData(EngineInput(kSlotMixerAudio2, voice));
    const bool moving1 = std::fabs(o - w) > 1e-4f && b != nullptr;
    const bool moving2 = std::fabs(v - d) > 1e-4f && c != nullptr;

    if (w == 0.0f && !moving1)
    {
        if (!((d == 0.0f && !moving2) || c == nullptr))
        {
            v = d;
            for (int i = 0; i < kEngineBlockLength; ++i)
                mono[i] += d * c[i];
        }
    }
    else if (d == 0.0f && !moving2)
    {
        if (b != nullptr)
        {
            o = w;
            for (int i = 0; i < kEngineBlockLength; ++i)
                mono[i] += w * b[i];
        }
    }
    else if (b == nullptr || c == nullptr)
    {
    }
    else if (!moving1 && !moving2)
    {
        o = w;
        v = d;
        for (int i = 0; i < kEngineBlockLength; ++i)
            mono[i] += w * b[i] + d * c[i];
    }
    else
    {
        for (int i = 0; i < kEngineBlockLength; ++i)
        {
            o -= (o - w) * mLevelCoefficient;
            v -= (v - d) * mLevelCoefficient;
            mono[i] += o * b[i] + v * c[i];
        }
    }
    mVoiceLevel1[voice] = o;
    mVoiceLevel2[voice] = v;
}

void SynthEngine::RenderDcBlocker()
{
    float* mono = mMonoBuffer.get();
    // Silence through a blocker at rest: every step gives +0 for state and sample.
    if (mDcState == 0.0f && AllZero(mono, kEngineBlockLength))
    {
        mDcState = 0.0f;
        std::fill(mono, mono + kEngineBlockLength, 0.0f);
        return;
    }
    for (int i = 0; i < kEngineBlockLength; ++i)
    {
        mDcState = Flush(mDcState * mDcCoefficient + mono[i] * mDcInput);
        mono[i] = Flush(mono[i] - mDcState);
    }
}

void SynthEngine::DryTargets(float& left, float& right) const
{
    left = 1.0f - mPan;
    right = mPan;
    if (mDelayOn != 0)
    {
        left *= mDelayDry;
        right *= mDelayDry;
    }
    if (mChorusOn != 0)
    {
        left *= mChorusDry;
        right *= mChorusDry;
    }
}

void SynthEngine::RenderDry(float* left, float* right)
{
    const float* mono = mMonoBuffer.get();
    float targetLeft = 0.0f;
    float targetRight = 0.0f;
    DryTargets(targetLeft, targetRight);
    if (std::fabs(mGainLeft - targetLeft) > 1e-4f || std::fabs(mGainRight - targetRight) > 1e-4f)
    {
        for (int i = 0; i < kEngineBlockLength; ++i)
        {
            mGainLeft += (targetLeft - mGainLeft) * mLevelCoefficient;
            mGainRight += (targetRight - mGainRight) * mLevelCoefficient;
            left[i] = mGainLeft * mono[i];
            right[i] = mono[i] * mGainRight;
        }
    }
    else
    {
        mGainLeft = targetLeft;
        mGainRight = targetRight;
        for (int i = 0; i < kEngineBlockLength; ++i)
        {
            left[i] = mono[i] * mGainLeft;
            right[i] = mono[i] * mGainRight;
        }
    }
}

void SynthEngine::RenderStereoInputs(float* left, float* right)
{
    const int slots[2] = {kSlotMixerLeft, kSlotMixerRight};
    float* outputs[2] = {left, right};
    for (int side = 0; side < 2; ++side)
    {
        const int slot = slots[side];
        if (mSlotSource[slot] < 0)
            continue;
        float* out = outputs[side];
        if (mRunState[0] == kRunStateRunning)
        {
            if (const float* in = PortData(EngineInput(slot, 0)))
                for (int i = 0; i < kEngineBlockLength; ++i)
                    out[i] = LimitSignal(Flush(in[i]));
        }
        for (int k = 1; k < mVoiceCount; ++k)
        {
            if (mRunState[k] != kRunStateRunning)
                continue;
            if (const float* in = PortData(EngineInput(slot, k)))
                for (int i = 0; i < kEngineBlockLength; ++i)
                    out[i] = LimitSignal(Flush(out[i] + in[i]));
        }
    }
}

void SynthEngine::RenderReverbReturns(float* left, float* right)
{
    const float levels[2] = {mReturnLeft, mReturnRight};
    float* outputs[2] = {left, right};
    for (int side = 0; side < 2; ++side)
    {
        if (levels[side] != 0.0f)
        {
            if (mReturnPorts[side] == nullptr)
                mReturnPorts[side] = mReverb->AcquireOutput(side, 0);
            const float* wet = PortData(mReturnPorts[side]);
            if (wet != nullptr)
                for (int i = 0; i < kEngineBlockLength; ++i)
                    outputs[side][i] += wet[i] * levels[side];
        }
        else if (mReturnPorts[side] != nullptr)
        {
            mReverb->ReleaseOutput(side, 0);
            mReturnPorts[side] = nullptr;
        }
    }
}

void SynthEngine::RenderMasterVolume(float* left, float* right)
{
    if (std::fabs(mVolume - mVolumeTarget) > 1e-4f)
    {
        for (int i = 0; i < kEngineBlockLength; ++i)
        {
            mVolume += (mVolumeTarget - mVolume) * mLevelCoefficient;
            left[i] *= mVolume;
            right[i] *= mVolume;
        }
        return;
    }
    mVolume = mVolumeTarget;
    if (mVolumeTarget == 0.0f)
    {
        std::fill(left, left + kEngineBlockLength, 0.0f);
        std::fill(right, right + kEngineBlockLength, 0.0f);
        return;
    }
    for (int i = 0; i < kEngineBlockLength; ++i)
    {
        left[i] *= mVolume;
        right[i] *= mVolume;
    }
}

} // namespace Quenmar::Processor
