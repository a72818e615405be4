// Building, rate changes, reset and release of the engine.

#include "engine/SynthEngine.h"

#include "engine/EngineLog.h"
#include "engine/ModuleRegistry.h"
#include "engine/NullModules.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace Quenmar::Processor
{

namespace
{

constexpr float kMaxSampleRate = 768000.0f;
/// How long the last note played is remembered, in ms (counted in blocks).
constexpr float kLastNoteWindowMs = 200.0f;

/// One module of a kind: the registered implementation when it offers the
/// kind's interface, else a silent stand-in.
template <class Interface>
std::unique_ptr<Interface> CreateModule(ModuleKind kind, int outputs, const EngineContext& context)
{
    std::unique_ptr<IModule> module;
    if (ModuleFactory factory = ModuleRegistry::Find(kind))
        module = factory();
    if (module == nullptr || dynamic_cast<Interface*>(module.get()) == nullptr)
        module = CreateNullModule(static_cast<int>(kind), outputs);
    module->Construct(context);
    return std::unique_ptr<Interface>(static_cast<Interface*>(dynamic_cast<Interface*>(module.release())));
}

/// Each module of a kind the engine has several of, in turn, with the context
/// naming its instance (1, 2, ...); the context is then left at instance 1.
template <class Module, size_t Count, class Step>
void ForEachInstance(Module (&modules)[Count], EngineContext& context, Step step)
{
    for (size_t i = 0; i < Count; ++i)
    {
        context.mInstance = static_cast<int>(i) + 1;
        step(modules[i]);
    }
    context.mInstance = 1;
}

} // namespace

SynthEngine::~SynthEngine()
{
    Release();
}

void SynthEngine::CreateModules()
{
    EngineContext context;
    context.mTables = &mTables;
    ForEachInstance(mOscillators, context,
                    [&](auto& oscillator)
                    { oscillator = CreateModule<IOscillatorModule>(ModuleKind::Oscillator, 5, context); });
    mFilter = CreateModule<IFilterModule>(ModuleKind::Filter, 1, context);
    ForEachInstance(mEnvelopes, context,
                    [&](auto& envelope)
                    { envelope = CreateModule<IEnvelopeModule>(ModuleKind::Envelope, 1, context); });
    mAmplifier = CreateModule<IVoiceModule>(ModuleKind::Amplifier, 1, context);
    mDelay = CreateModule<IDelayModule>(ModuleKind::Delay, 0, context);
    mChorus = CreateModule<IChorusModule>(ModuleKind::Chorus, 0, context);
    mVoltageProcessor = CreateModule<IVoiceModule>(ModuleKind::VoltageProcessor, 4, context);
    mNoise = CreateModule<IVoiceModule>(ModuleKind::Noise, 1, context);
    mRingModulator = CreateModule<IVoiceModule>(ModuleKind::RingModulator, 1, context);
    mSampleHold = CreateModule<IVoiceModule>(ModuleKind::SampleHold, 2, context);
    mSwitch = CreateModule<IVoiceModule>(ModuleKind::ElectronicSwitch, 1, context);
    ForEachInstance(mTracking, context,
                    [&](auto& unit)
                    { unit = CreateModule<ITrackingModule>(ModuleKind::Tracking, 1, context); });
    mEnvelopeFollower = CreateModule<IVoiceModule>(ModuleKind::EnvelopeFollower, 2, context);
    mReverb = CreateModule<IReverbModule>(ModuleKind::Reverb, 2, context);
    mLfo = CreateModule<ILfoModule>(ModuleKind::Lfo, 5, context);
    mSequencer = CreateModule<ISequencerModule>(ModuleKind::Sequencer, 10, context);

    IVoiceModule* voices[kVoiceModuleCount] = {mOscillators[0].get(),
                                               mOscillators[1].get(),
                                               mOscillators[2].get(),
                                               mFilter.get(),
                                               mEnvelopes[0].get(),
                                               mEnvelopes[1].get(),
                                               mAmplifier.get(),
                                               mVoltageProcessor.get(),
                                               mNoise.get(),
                                               mLfo.get(),
                                               mEnvelopeFollower.get(),
                                               mRingModulator.get(),
                                               mSampleHold.get(),
                                               mSwitch.get(),
                                               mTracking[0].get(),
                                               mTracking[1].get(),
                                               mTracking[2].get(),
                                               mTracking[3].get(),
                                               mSequencer.get()};
    std::copy(voices, voices + kVoiceModuleCount, mVoiceModules);
    // Every module in the order the engine runs them: the voice modules but the
    // sequencer, then the effects, then the sequencer, which closes the list.
    constexpr int kVoiceModulesBeforeSequencer = kVoiceModuleCount - 1;
    IModule** next = std::copy(voices, voices + kVoiceModulesBeforeSequencer, mModules);
    *next++ = mDelay.get();
    *next++ = mChorus.get();
    *next++ = mReverb.get();
    *next = mSequencer.get();
    static_assert(kModuleCount == kVoiceModuleCount + 3, "three effects besides the voice modules");
}

void SynthEngine::Build(const EngineEvent& event)
{
    mChannelCount = event.mChannelCount;
    ComputeRateValues(kEngineDefaultSampleRate);

    mTables.Build();

    // Velocity table and tune steps (semitone ratios from two octaves down to two up).
    for (int k = 0; k < 127; ++k)
        mVelocityTable[k] = static_cast<float>(k + 1) / 127.0f;
    const double semitone = 1.0594630943592953;
    double up = 1.0;
    double down = 1.0;
    mTuneSteps[24] = 1.0f;
    for (int k = 1; k <= 24; ++k)
    {
        up *= semitone;
        down *= semitone;
        mTuneSteps[24 + k] = static_cast<float>(up);
        mTuneSteps[24 - k] = static_cast<float>(1.0 / down);
    }

    CreateModules();

    mMonoBuffer.reset(new float[kEngineBlockLength]());
    mReverbInput.reset(new float[kEngineBlockLength]());

    mMixerOut1.Allocate(false, false);
    mMixerOut2.Allocate(false, false);
    mRightCopy.Allocate(true, false);
    mLeftCopy.Allocate(true, false);
    mExternal.Allocate(true, false);
    mPitch1.Allocate(false, true);
    mPitch2.Allocate(false, true);
    mTrigger.Allocate(false, true);
    mGate.Allocate(false, true);
    mVelocity.Allocate(false, true);
    mPressureOut.Allocate(false, true);
    mModWheelOut.Allocate(true, true);
    mBendOut.Allocate(true, true);
    mHoldOut.Allocate(true, true);

    InitialiseState();
    mReady = true;
}

void SynthEngine::Restore()
{
    if (!mReady)
        return;
    ConstructModules();
    InitialiseState();
}

void SynthEngine::ConstructModules()
{
    EngineContext context;
    context.mTables = &mTables;
    const auto construct = [&](auto& module) { module->Construct(context); };
    ForEachInstance(mOscillators, context, construct);
    ForEachInstance(mEnvelopes, context, construct);
    ForEachInstance(mTracking, context, construct);
    for (IModule* module : std::initializer_list<IModule*>{
             mFilter.get(), mAmplifier.get(), mDelay.get(), mChorus.get(), mVoltageProcessor.get(),
             mNoise.get(), mRingModulator.get(), mSampleHold.get(), mSwitch.get(), mEnvelopeFollower.get(),
             mReverb.get(), mLfo.get(), mSequencer.get()})
        module->Construct(context);
}

void SynthEngine::InitialiseState()
{
    mHasRendered = false;
    mSettlePending = true;
    mRepairRequested = false;
    mTuneRatio = 1.0f;
    mVolumeTarget = 1.0f;
    mVolume = 1.0f;
    mPan = 0.5f;
    mDcState = 0.0f;
    mVoiceCount = 3;
    mRequestedVoiceCount = 3;
    ComputeRateValues(kEngineDefaultSampleRate);

    for (int v = 0; v < kEngineMaxVoices; ++v)
    {
        mPressureWritten[v] = false;
        mMixerOut1Written[v] = false;
        mMixerOut2Written[v] = false;
    }
    mPortamentoOn = 0;
    mManualPortamento = 0;
    for (int k = 0; k < 3; ++k)
    {
        mOscWidth[k] = 0.0f;
        mOscFrequency[k] = 0.0f;
        mOscLow[k] = 0;
        mOscSync[k] = 0;
    }
    mGainLeft = mGainRight = 0.0f;
    mExternalIndicator = 0;
    mA440Phase = 0.0f;
    mReturnPorts[0] = mReturnPorts[1] = nullptr;
    mDelayOn = 0;
    mDelayDry = 1.0f;
    mChorusOn = 0;
    mChorusDry = 1.0f;
    std::fill(mMonoBuffer.get(), mMonoBuffer.get() + kEngineBlockLength, 0.0f);
    std::fill(mReverbInput.get(), mReverbInput.get() + kEngineBlockLength, 0.0f);
    for (auto& slot : mEngineSlotPorts)
        std::fill(std::begin(slot), std::end(slot), nullptr);
    for (EngineSource* source :
         {&mMixerOut1, &mMixerOut2, &mRightCopy, &mLeftCopy, &mExternal, &mPitch1, &mPitch2, &mTrigger,
          &mGate, &mVelocity, &mPressureOut, &mModWheelOut, &mBendOut, &mHoldOut})
    {
        source->ZeroAll();
        source->mUseCount = 0;
        source->mWritten = false;
    }
    for (bool* flag : {&mFilterInUse, &mAmpInUse, &mNoiseInUse, &mRingModInUse, &mSampleHoldInUse,
                       &mSwitchInUse, &mFollowerInUse, &mLfoInUse})
        *flag = false;
    std::fill(std::begin(mOscInUse), std::end(mOscInUse), false);
    std::fill(std::begin(mEnvInUse), std::end(mEnvInUse), false);
    std::fill(std::begin(mTrackingInUse), std::end(mTrackingInUse), false);

    BuildKeyboardDefaults();

    for (IVoiceModule* module : mVoiceModules)
        module->SetVoiceCount(mVoiceCount);
}

void SynthEngine::BuildKeyboardDefaults()
{
    for (int v = 0; v < kEngineMaxVoices; ++v)
    {
        mRunState[v] = kRunStateStopped;
        mVoiceNote[v] = -1;
        mVoiceVelocity[v] = 0.0f;
        mGlidePitch[v] = 64.0f;
        mKeyState[v] = 0;
        mGateChanged[v] = 0;
        mPressure[v] = 0.0f;
        mPressureTarget[v] = 0.0f;
        mVoiceLevel1[v] = 0.0f;
        mVoiceLevel2[v] = 0.0f;
    }
    mGateMode = 0;
    mPolyphonic = 1;
    mUnison = 0;
    mLegato = 0;
    mAllocationMode = 1;
    mRoundRobin = 0;
    mGlideStep = 1.0f;
    mBend = mBendTarget = 0.0f;
    mModWheel = mModWheelTarget = 0.0f;
    mBendRange = 1.0594631f;
    std::fill(std::begin(mHeldNotes), std::end(mHeldNotes), -1);
    mHeldCount = 0;
    mSoundingCount = 0;
    for (NoteEntry& entry : mNoteRing)
        entry = NoteEntry{-1, 0};
    mRingWrite = mRingRead = 0;
    mLastNote = 72;
    // The window itself follows the rate (ComputeRateValues).
    mBlockCounter = mLastNoteWindow + 1;

    mDetuneX = 0.1;
    mDetuneR = 0.9999999;
    for (int v = 0; v < kEngineMaxVoices; ++v)
    {
        mDetuneX = (1.0 - mDetuneX) * mDetuneX * (mDetuneR * 4.0);
        mDetune[v] = 1.0f + static_cast<float>(mDetuneX * 0.0001);
    }

    mFilterType = kFilterLowPass;
    mFilterNotch = 1.0f;
    mFilterResonance = 1.0f;
    mFilterCutoff = 10000.0f;
    mFilterExtra = 1.0f;
    mMixLevel1 = mMixLevel2 = 0.0f;
    mHold = 0;
    mA440 = 0;
    mExternalGain = 1.0f;
    mReturnLeft = mReturnRight = 0.0f;
    mVibratoDepth = 0.0f;
    std::fill(std::begin(mSlotSource), std::end(mSlotSource), -1);
    ++mPatchingGeneration;
}

void SynthEngine::ComputeRateValues(float rate)
{
    mSampleRate = rate;
    mSamplesPerMs = rate * 0.001f;
    mInvRate = 1.0f / rate;
    const double a = std::pow(10.0, -16.0 / rate);
    mDcCoefficient = static_cast<float>(a);
    mDcInput = static_cast<float>(1.0 - a);
    const double s = mSamplesPerMs;
    mBendCoefficient = static_cast<float>(1.0 - std::exp(-1.0 / s));
    mModWheelCoefficient = static_cast<float>(1.0 - std::exp(-1.0 / (3.0 * s)));
    mLevelCoefficient = static_cast<float>(1.0 - std::exp(-1.0 / (10.0 * s)));
    mLastNoteWindow = static_cast<int>(kLastNoteWindowMs / kEngineBlockLength * mSamplesPerMs);
}

void SynthEngine::SetSampleRate(float rate)
{
    if (!(rate > 0.0f))
        rate = kEngineDefaultSampleRate;
    if (rate > kMaxSampleRate)
    {
        EngineLog::Warning("Sample rate above 768000 Hz is not supported; using 768000 Hz");
        rate = kMaxSampleRate;
    }
    if (!mReady)
    {
        ComputeRateValues(rate);
        return;
    }

    mSampleRate = rate;
    // Every voice of every module stops.
    for (int v = 0; v < kEngineMaxVoices; ++v)
    {
        mRunState[v] = kRunStateStopped;
        for (IVoiceModule* module : mVoiceModules)
            module->SetVoiceState(v, kRunStateStopped);
        mEnvelopes[0]->StopVoice(v);
        mEnvelopes[1]->StopVoice(v);
    }
    // Each module runs once so that it silences its stopped voices.
    IVoiceModule* order[] = {mSequencer.get(),        mEnvelopes[0].get(),     mEnvelopes[1].get(),
                             mOscillators[0].get(),   mOscillators[1].get(),   mOscillators[2].get(),
                             mFilter.get(),           mVoltageProcessor.get(), mNoise.get(),
                             mEnvelopeFollower.get(), mRingModulator.get(),    mSampleHold.get(),
                             mSwitch.get(),           mTracking[0].get(),      mTracking[1].get(),
                             mTracking[2].get(),      mTracking[3].get(),      mLfo.get(),
                             mAmplifier.get()};
    for (IVoiceModule* module : order)
        module->Process();
    for (IModule* module : mModules)
        module->SetSampleRate(rate);

    ComputeRateValues(rate);
    ClearAfterRateChange();
    mSettlePending = true;
}

void SynthEngine::SettleSmoothing()
{
    mSettlePending = false;
    mVolume = mVolumeTarget;
    mBend = mBendTarget;
    mModWheel = mModWheelTarget;
    DryTargets(mGainLeft, mGainRight);
    for (int v = 0; v < kEngineMaxVoices; ++v)
    {
        mVoiceLevel1[v] = mMixLevel1;
        mVoiceLevel2[v] = mMixLevel2;
    }
    for (IModule* module : mModules)
        module->SettleSmoothing();
}

void SynthEngine::ClearAfterRateChange()
{
    // Nothing rendered at the old rate carries over: the engine's own buffers
    // start silent (the effects clear their lines themselves), and a smoothed
    // value that is not a number lands on its target.
    for (EngineSource* source : {&mMixerOut1, &mMixerOut2, &mRightCopy, &mLeftCopy, &mExternal})
        source->ZeroAll();
    std::fill(mMonoBuffer.get(), mMonoBuffer.get() + kEngineBlockLength, 0.0f);
    std::fill(mReverbInput.get(), mReverbInput.get() + kEngineBlockLength, 0.0f);
    mDcState = 0.0f;
    for (auto [value, target] : {std::pair<float*, float>{&mVolume, mVolumeTarget},
                                 {&mBend, mBendTarget},
                                 {&mModWheel, mModWheelTarget},
                                 {&mGainLeft, 0.0f},
                                 {&mGainRight, 0.0f}})
        if (!std::isfinite(*value))
            *value = target;
    for (int v = 0; v < kEngineMaxVoices; ++v)
    {
        if (!std::isfinite(mPressure[v]))
            mPressure[v] = 0.0f;
        if (!std::isfinite(mVoiceLevel1[v]))
            mVoiceLevel1[v] = 0.0f;
        if (!std::isfinite(mVoiceLevel2[v]))
            mVoiceLevel2[v] = 0.0f;
    }
}

void SynthEngine::Reset()
{
    if (!mReady)
        return;
    for (IOscillatorModule* osc : {mOscillators[0].get(), mOscillators[1].get(), mOscillators[2].get()})
        osc->Reset();
    mVoltageProcessor->Reset();
    mRingModulator->Reset();
    mSampleHold->Reset();
    mFilter->Reset();
    mAmplifier->Reset();
    for (int v = 0; v < kEngineMaxVoices; ++v)
    {
        mEnvelopes[0]->StopVoice(v);
        mEnvelopes[1]->StopVoice(v);
        for (EngineSource* source :
             {&mPitch1, &mPitch2, &mGate, &mTrigger, &mVelocity, &mPressureOut, &mMixerOut1, &mMixerOut2})
            source->Zero(v);
    }
    mDelay->Reset();
    mChorus->Reset();
    mReverb->Reset();
    for (EngineSource* source : {&mExternal, &mLeftCopy, &mRightCopy, &mModWheelOut, &mBendOut, &mHoldOut})
        source->ZeroAll();
    std::fill(mMonoBuffer.get(), mMonoBuffer.get() + kEngineBlockLength, 0.0f);
    std::fill(mReverbInput.get(), mReverbInput.get() + kEngineBlockLength, 0.0f);
    mDcState = 0.0f;
}

void SynthEngine::Release()
{
    mReady = false;
    for (IModule*& module : mModules)
        module = nullptr;
    for (IVoiceModule*& module : mVoiceModules)
        module = nullptr;
    for (auto& osc : mOscillators)
        osc.reset();
    mFilter.reset();
    for (auto& env : mEnvelopes)
        env.reset();
    mAmplifier.reset();
    mVoltageProcessor.reset();
    mNoise.reset();
    mLfo.reset();
    mEnvelopeFollower.reset();
    mRingModulator.reset();
    mSampleHold.reset();
    mSwitch.reset();
    for (auto& unit : mTracking)
        unit.reset();
    mDelay.reset();
    mChorus.reset();
    mReverb.reset();
    mSequencer.reset();
    for (EngineSource* source :
         {&mMixerOut1, &mMixerOut2, &mRightCopy, &mLeftCopy, &mExternal, &mPitch1, &mPitch2, &mTrigger,
          &mGate, &mVelocity, &mPressureOut, &mModWheelOut, &mBendOut, &mHoldOut})
        source->Free();
    mMonoBuffer.reset();
    mReverbInput.reset();
    for (auto& slot : mEngineSlotPorts)
        std::fill(std::begin(slot), std::end(slot), nullptr);
    mReturnPorts[0] = mReturnPorts[1] = nullptr;
}

void SynthEngine::SetTrackingCurve(int unit, const float* points)
{
    if (!mReady || points == nullptr)
        return;
    mTracking[std::clamp(unit, 0, 3)]->SetCurve(points);
}

int SynthEngine::GetSequencerStep() const
{
    return mReady ? mSequencer->GetCurrentStep() : 0;
}

bool SynthEngine::IsSequencerSixteenSteps() const
{
    return mReady ? mSequencer->IsSixteenStepMode() : true;
}

int SynthEngine::TakeSequencerTick()
{
    return mReady ? mSequencer->TakeTickFlag() : 0;
}

int SynthEngine::TakeExternalIndicator()
{
    const int value = mExternalIndicator;
    mExternalIndicator = 0;
    return value;
}

float SynthEngine::GetTrackingPosition(int unit) const
{
    return mReady ? mTracking[std::clamp(unit, 0, 3)]->GetPosition() : 0.0f;
}

int SynthEngine::IsTrackingActive(int unit) const
{
    return mReady ? mTracking[std::clamp(unit, 0, 3)]->IsActive() : 0;
}

} // namespace Quenmar::Processor
