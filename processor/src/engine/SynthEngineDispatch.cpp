// Engine events: what every event code changes in the engine and its modules.

#include "engine/SynthEngine.h"

#include "engine/SignalGuard.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::Processor
{

void SynthEngine::Dispatch(EngineEvent& event, int code)
{
    if (mEventObserver != nullptr)
        mEventObserver(mEventObserverContext, event, code);
    if (!mReady)
    {
        if (code == EV_SAMPLE_RATE)
            SetSampleRate(event.mSampleRate);
        return;
    }
    switch (code)
    {
    case EV_NOTE:
        if (event.mFlag == kNoteKindOn)
        {
            if (event.mNote >= 21 && event.mNote <= 127)
                AppendNote(event.mNote, std::clamp(event.mVelocity, 0, 126));
        }
        else if (event.mNote == -1)
            AppendNote(-1, event.mVelocity);
        else if (event.mNote >= 21 && event.mNote <= 127)
            AppendNote(-event.mNote, event.mVelocity);
        break;
    case EV_ENV1:
    {
        EnvelopeSettings settings;
        settings.mMode = 1;
        settings.mAttackMs = event.mTime1;
        settings.mSecondStageMs = 0.0f;
        settings.mDecayMs = event.mTime2;
        settings.mReleaseMs = event.mTime3;
        settings.mPeak = 1.0f;
        settings.mSustain = event.mLevel;
        mEnvelopes[0]->SetParameters(settings);
        break;
    }
    case EV_ENV2:
    {
        EnvelopeSettings settings;
        settings.mMode = 1;
        settings.mAttackMs = event.mTime1;
        settings.mSecondStageMs = 0.0f;
        settings.mDecayMs = 0.0f;
        settings.mReleaseMs = event.mTime3;
        settings.mPeak = 1.0f;
        settings.mSustain = 1.0f;
        mEnvelopes[1]->SetParameters(settings);
        break;
    }
    case EV_OSC_PITCH:
        ApplyOscillatorPitch(event);
        break;
    case EV_OSC_MOD:
        mOscillators[std::clamp(event.mOscillator, 0, 2)]->HandleEvent(code, event);
        break;
    case EV_FILTER_TUNE:
        mFilterType = event.mFilterType;
        mFilterResonance = event.mResonance;
        mFilterNotch = event.mNotchRatio;
        mFilterCutoff = event.mCutoff;
        mFilterExtra = event.mFilterExtra;
        break;
    case EV_FILTER_AUDIO:
    case EV_FILTER_FM:
        mFilter->HandleEvent(code, event);
        break;
    case EV_VP_LEVEL:
    case EV_VP_AM:
    case EV_VP_LINK:
    case EV_VP_LAG:
        mVoltageProcessor->HandleEvent(code, event);
        break;
    case EV_VCA:
        mAmplifier->HandleEvent(code, event);
        break;
    case EV_VOICE_MODE:
        StopSequencerAndRelease();
        switch (event.mVoiceMode)
        {
        case 0:
            SetVoiceCount(1);
            mPolyphonic = 0;
            mUnison = 0;
            mAllocationMode = 4;
            break;
        case 1:
            SetVoiceCount(mRequestedVoiceCount);
            mUnison = 1;
            mPolyphonic = 0;
            mAllocationMode = 4;
            break;
        case 2:
            SetVoiceCount(mRequestedVoiceCount);
            mPolyphonic = 1;
            mUnison = 0;
            mAllocationMode = 1;
            break;
        default:
            break;
        }
        break;
    case EV_SAMPLE_RATE:
        SetSampleRate(event.mSampleRate);
        break;
    case EV_PORTAMENTO:
        mLegato = event.mLegato;
        mPortamentoOn = event.mPortamentoOn;
        mGlideStep = event.mPortamentoTime == 0.0f ? 1.0f : 12.7f / event.mPortamentoTime;
        break;
    case EV_BEND_RANGE:
    {
        // A corrupt position never reaches the integer conversion.
        const float position = std::clamp(std::isnan(event.mBendRange) ? 0.0f : event.mBendRange, 0.0f, 1.0f);
        mBendRange = static_cast<float>(static_cast<int>(position * 47.0f) + 1);
        break;
    }
    case EV_PITCH_WHEEL:
        mBendTarget = event.mPitchWheel;
        break;
    case EV_MOD_WHEEL:
        mModWheelTarget = event.mModWheel;
        break;
    case EV_PRESSURE:
        for (int v = 0; v < mVoiceCount; ++v)
        {
            if (mRunState[v] != kRunStateRunning)
                continue;
            if (event.mNote < 0 || mVoiceNote[v] == event.mNote)
                mPressureTarget[v] = event.mPressure;
        }
        break;
    case EV_NOISE:
        mNoise->HandleEvent(code, event);
        break;
    case EV_DELAY:
        mDelay->HandleEvent(code, event);
        mDelayOn = event.mFlag;
        mDelayDry = 1.0f - ClampFinite(event.mWet, 0.0f, 1.0f, 0.0f);
        break;
    case EV_CHORUS:
        mChorus->HandleEvent(code, event);
        mChorusOn = event.mFlag;
        mChorusDry = 1.0f - ClampFinite(event.mWet, 0.0f, 1.0f, 0.0f);
        break;
    case EV_LFO:
        mLfo->HandleEvent(code, event);
        break;
    case EV_SEQ_STEP_VALUE:
    case EV_SEQ_SETTINGS:
    case EV_SEQ_STEP:
    case EV_SEQ_RESET:
    case EV_SEQ_RUN:
    case EV_SEQ_STEP_SWITCH:
        mSequencer->HandleEvent(code, event);
        break;
    case EV_VOICE_COUNT:
        StopSequencerAndRelease();
        mRequestedVoiceCount = std::clamp(event.mVoiceCount, 1, kEngineMaxVoices);
        if (mPolyphonic != 0 || mUnison != 0)
            SetVoiceCount(mRequestedVoiceCount);
        mGateMode = event.mFlag;
        break;
    case EV_A440:
        mA440 = event.mFlag;
        break;
    case EV_HOLD:
        mHold = event.mFlag;
        break;
    case EV_ENV_FOLLOWER:
        mEnvelopeFollower->HandleEvent(code, event);
        break;
    case EV_SAMPLE_HOLD:
        mSampleHold->HandleEvent(code, event);
        break;
    case EV_RING_MOD:
        mRingModulator->HandleEvent(code, event);
        break;
    case EV_UNISON_SPREAD:
        ApplyUnisonSpread(event.mRatio);
        break;
    case EV_DRIFT:
        for (auto& osc : mOscillators)
            osc->HandleEvent(code, event);
        mFilter->HandleEvent(code, event);
        break;
    case EV_MASTER:
        mTuneRatio = event.mRatio;
        mVolumeTarget = static_cast<float>(std::pow(10.0, static_cast<double>(event.mValue) * 0.05));
        break;
    case EV_MIXER:
        mMixLevel1 = event.mAmount[0];
        mMixLevel2 = event.mAmount[1];
        mPan = event.mAmount[2];
        break;
    case EV_START_ENVELOPES_ON:
    case EV_START_ENVELOPES_OFF:
        for (int v = 0; v < mVoiceCount; ++v)
            mKeyState[v] = code == EV_START_ENVELOPES_ON ? 1 : 0;
        break;
    case EV_TRACKING:
        mTracking[std::clamp(event.mChannel, 0, 3)]->HandleEvent(code, event);
        break;
    case EV_VIBRATO_DEPTH:
        mVibratoDepth = event.mAmount[0];
        break;
    case EV_EXTERNAL_INPUT:
        mExternalGain = 2.0f * event.mAmount[0];
        break;
    case EV_REVERB:
        mReturnLeft = event.mAmount[0];
        mReturnRight = event.mAmount[1];
        mReverb->HandleEvent(code, event);
        break;
    case EV_MANUAL_PORTAMENTO:
        mManualPortamento = event.mFlag;
        break;
    default:
        break;
    }
}

void SynthEngine::ApplyOscillatorPitch(EngineEvent& event)
{
    const int k = std::clamp(event.mOscillator, 0, 2);
    float width = event.mWidth;
    if (!(width >= 0.0f))
        width = 0.0f;
    if (width > 0.99f)
        width = 0.99f;
    event.mWidth = width;
    mOscWidth[k] = width;

    const int range = event.mRange;
    if (range == 0)
    {
        mOscLow[k] = 1;
        float frequency = event.mFrequency;
        if (!(frequency >= 0.0001f))
            frequency = 0.0001f;
        mOscFrequency[k] = frequency;
    }
    else if (range >= 1 && range <= 5)
    {
        mOscLow[k] = 0;
        const float position = std::isnan(event.mFrequency) ? 0.0f : event.mFrequency;
        const int index = std::clamp(static_cast<int>(std::clamp(position * 48.0f, 0.0f, 48.0f)), 0, 48);
        const float step = mTuneSteps[index];
        static constexpr float kMultipliers[5] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
        if (range == 4)
            mOscFrequency[k] = event.mRatio * 2.0f * 261.62f * step;
        else
            mOscFrequency[k] = 261.62f * event.mRatio * step * kMultipliers[range - 1];
    }
    mOscSync[k] = event.mSync;
    mOscillators[k]->SetLowRange(mOscLow[k]);
    mOscillators[k]->SetSawInvert(event.mInvert);
}

void SynthEngine::ApplyUnisonSpread(float amount)
{
    for (int v = 0; v < kEngineMaxVoices; ++v)
    {
        mDetuneX = (1.0 - mDetuneX) * mDetuneX * (mDetuneR * 4.0);
        const float spread = static_cast<float>(v) * 0.006875f * amount + 1.0f;
        mDetune[v] = spread + static_cast<float>(mDetuneX * 0.0001);
    }
}

} // namespace Quenmar::Processor
