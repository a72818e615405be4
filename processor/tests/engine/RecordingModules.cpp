#include "RecordingModules.h"

#include <algorithm>

namespace Quenmar::Processor::Test
{

int gEnvelopeStage = kStageIdle;
int gSequencerStep = 0;
bool gSequencerSixteen = true;
int gSequencerTick = 0;

std::vector<std::shared_ptr<ModuleRecord>>& Records()
{
    static std::vector<std::shared_ptr<ModuleRecord>> records;
    return records;
}

std::vector<std::string>& ProcessOrder()
{
    static std::vector<std::string> order;
    return order;
}

void ClearRecords()
{
    Records().clear();
    ProcessOrder().clear();
    gEnvelopeStage = kStageIdle;
    gSequencerStep = 0;
    gSequencerSixteen = true;
    gSequencerTick = 0;
}

ModuleRecord* Find(ModuleKind kind, int instance)
{
    for (const auto& record : Records())
        if (record->mKind == kind && record->mInstance == instance)
            return record.get();
    return nullptr;
}

std::unique_ptr<SynthEngine> MakeEngine()
{
    auto engine = std::make_unique<SynthEngine>();
    EngineEvent event{};
    event.mChannelCount = 2;
    engine->Build(event);
    event.mSampleRate = 44100.0f;
    engine->Dispatch(event, EV_SAMPLE_RATE);
    return engine;
}

void RenderBlock(SynthEngine& engine)
{
    float left[kEngineBlockLength];
    float right[kEngineBlockLength];
    engine.Render(nullptr, nullptr, left, right);
}

namespace
{

const char* KindName(ModuleKind kind)
{
    static const char* const names[] = {"osc",   "filter",   "env",    "amp", "vp",     "noise",
                                        "lfo",   "follower", "ring",   "sh",  "switch", "tracking",
                                        "delay", "chorus",   "reverb", "seq"};
    return names[static_cast<int>(kind)];
}

template <class Interface, ModuleKind Kind> class RecordingLifecycle : public Interface
{
public:
    RecordingLifecycle() : mRecord(std::make_shared<ModuleRecord>()) { mRecord->mKind = Kind; }

    void Construct(const EngineContext& context) override
    {
        mRecord->mInstance = context.mInstance;
        Records().push_back(mRecord);
        const size_t stride = static_cast<size_t>(context.mBufferLength);
        mRecord->mStorage.reset(new float[stride * kEngineMaxVoices * kRecordedOutputs]());
        for (int o = 0; o < kRecordedOutputs; ++o)
            for (int v = 0; v < kEngineMaxVoices; ++v)
            {
                SignalPort& port = mRecord->mPorts[o][v];
                port.mData = mRecord->mStorage.get() +
                             (static_cast<size_t>(o) * kEngineMaxVoices + v) * stride + context.mLeadIn;
                port.mLeadIn = context.mLeadIn;
                port.mBlockLength = context.mBlockLength;
            }
    }
    void SetSampleRate(float rate) override
    {
        mRecord->mSampleRate = rate;
        ++mRecord->mSampleRateCalls;
    }
    void Reset() override { ++mRecord->mResetCalls; }
    void HandleEvent(int code, const EngineEvent& event) override
    {
        mRecord->mEvents.push_back(code);
        mRecord->mLastEvent = event;
    }

protected:
    std::shared_ptr<ModuleRecord> mRecord;
};

// A recording module with outputs and inputs.
template <class Interface, ModuleKind Kind> class RecordingPorts : public RecordingLifecycle<Interface, Kind>
{
public:
    bool IsInUse() const override { return mRecord->TotalConsumers() > 0; }
    void Process() override
    {
        ++mRecord->mProcessCalls;
        ProcessOrder().push_back(std::string(KindName(Kind)) + ":" + std::to_string(mRecord->mInstance));
    }
    SignalPort* AcquireOutput(int output, int voice) override
    {
        if (output < 0 || output >= kRecordedOutputs || voice < 0 || voice >= kEngineMaxVoices)
            return nullptr;
        ++mRecord->mConsumers[output];
        ++mRecord->mAcquired;
        return &mRecord->mPorts[output][voice];
    }
    void ReleaseOutput(int output, int) override
    {
        if (output >= 0 && output < kRecordedOutputs && mRecord->mConsumers[output] > 0)
            --mRecord->mConsumers[output];
        ++mRecord->mReleased;
    }
    void SetInputPort(int input, int voice, SignalPort* port) override
    {
        mRecord
            ->mInputs[std::clamp(input, 0, kRecordedInputs - 1)][std::clamp(voice, 0, kEngineMaxVoices - 1)] =
            port;
        ++mRecord->mInputCalls;
    }
    void ClearInputPort(int input, int voice) override
    {
        mRecord
            ->mInputs[std::clamp(input, 0, kRecordedInputs - 1)][std::clamp(voice, 0, kEngineMaxVoices - 1)] =
            nullptr;
        ++mRecord->mClearCalls;
    }

protected:
    using RecordingLifecycle<Interface, Kind>::mRecord;
};

// A recording module of the voice section.
template <class Interface, ModuleKind Kind> class Recording : public RecordingPorts<Interface, Kind>
{
public:
    void SetVoiceCount(int count) override { mRecord->mVoiceCount = count; }
    void SetVoiceState(int voice, int state) override
    {
        mRecord->mVoiceState[std::clamp(voice, 0, kEngineMaxVoices - 1)] = state;
        ++mRecord->mVoiceStateCalls;
    }

protected:
    using RecordingLifecycle<Interface, Kind>::mRecord;
};

template <ModuleKind Kind> class RecordingModule final : public Recording<IVoiceModule, Kind>
{
};

class RecordingEnvelope final : public Recording<IEnvelopeModule, ModuleKind::Envelope>
{
public:
    void SetParameters(const EnvelopeSettings& settings) override
    {
        mRecord->mSettings = settings;
        mRecord->mEvents.push_back(-1);
    }
    void StopVoice(int) override { ++mRecord->mStopVoiceCalls; }
    void RetriggerVoice(int voice) override { ++mRecord->mRetriggers[std::clamp(voice, 0, 31)]; }
    int GetStage(int) const override { return gEnvelopeStage; }
};

class RecordingOscillator final : public Recording<IOscillatorModule, ModuleKind::Oscillator>
{
public:
    void SetVoiceControl(int voice, float frequency, float, int, int) override
    {
        mRecord->mFrequency[std::clamp(voice, 0, 31)] = frequency;
    }
    void SetLowRange(int low) override { mRecord->mLowRange = low; }
    void SetSawInvert(float invert) override { mRecord->mSawInvert = invert; }
};

class RecordingFilter final : public Recording<IFilterModule, ModuleKind::Filter>
{
public:
    void SetVoiceControl(int voice, float cutoff, float, float, int, float) override
    {
        mRecord->mCutoff[std::clamp(voice, 0, 31)] = cutoff;
    }
};

class RecordingLfo final : public Recording<ILfoModule, ModuleKind::Lfo>
{
public:
    void RestartVibratoDelay(int voice) override { ++mRecord->mVibratoRestarts[std::clamp(voice, 0, 31)]; }
};

class RecordingSequencer final : public Recording<ISequencerModule, ModuleKind::Sequencer>
{
public:
    void Stop() override { ++mRecord->mStopCalls; }
    int GetCurrentStep() const override { return gSequencerStep; }
    bool IsSixteenStepMode() const override { return gSequencerSixteen; }
    int TakeTickFlag() override
    {
        const int tick = gSequencerTick;
        gSequencerTick = 0;
        return tick;
    }
};

class RecordingTracking final : public Recording<ITrackingModule, ModuleKind::Tracking>
{
public:
    void SetCurve(const float* points) override
    {
        mRecord->mCurve = points;
        ++mRecord->mCurveCalls;
    }
    float GetPosition() const override { return 0.25f * static_cast<float>(mRecord->mInstance - 1); }
    int IsActive() const override { return (mRecord->mInstance - 1) % 2; }
};

class RecordingDelay final : public RecordingLifecycle<IDelayModule, ModuleKind::Delay>
{
public:
    void ProcessMono(const float*, float*, float*) override { ++mRecord->mEffectCalls; }
    void ProcessStereo(float*, float*) override { ++mRecord->mEffectCalls; }
};

class RecordingChorus final : public RecordingLifecycle<IChorusModule, ModuleKind::Chorus>
{
public:
    void ProcessInto(float*, float*, float*) override { ++mRecord->mEffectCalls; }
};

class RecordingReverb final : public RecordingPorts<IReverbModule, ModuleKind::Reverb>
{
public:
    void ProcessInput(const float*) override { ++mRecord->mEffectCalls; }
};

using RecordingAmplifier = RecordingModule<ModuleKind::Amplifier>;
using RecordingVoltageProcessor = RecordingModule<ModuleKind::VoltageProcessor>;
using RecordingNoise = RecordingModule<ModuleKind::Noise>;
using RecordingFollower = RecordingModule<ModuleKind::EnvelopeFollower>;
using RecordingRing = RecordingModule<ModuleKind::RingModulator>;
using RecordingSampleHold = RecordingModule<ModuleKind::SampleHold>;
using RecordingSwitch = RecordingModule<ModuleKind::ElectronicSwitch>;

} // namespace

TARVEX_REGISTER_MODULE(ModuleKind::Oscillator, RecordingOscillator)
TARVEX_REGISTER_MODULE(ModuleKind::Filter, RecordingFilter)
TARVEX_REGISTER_MODULE(ModuleKind::Envelope, RecordingEnvelope)
TARVEX_REGISTER_MODULE(ModuleKind::Amplifier, RecordingAmplifier)
TARVEX_REGISTER_MODULE(ModuleKind::VoltageProcessor, RecordingVoltageProcessor)
TARVEX_REGISTER_MODULE(ModuleKind::Noise, RecordingNoise)
TARVEX_REGISTER_MODULE(ModuleKind::Lfo, RecordingLfo)
TARVEX_REGISTER_MODULE(ModuleKind::EnvelopeFollower, RecordingFollower)
TARVEX_REGISTER_MODULE(ModuleKind::RingModulator, RecordingRing)
TARVEX_REGISTER_MODULE(ModuleKind::SampleHold, RecordingSampleHold)
TARVEX_REGISTER_MODULE(ModuleKind::ElectronicSwitch, RecordingSwitch)
TARVEX_REGISTER_MODULE(ModuleKind::Tracking, RecordingTracking)
TARVEX_REGISTER_MODULE(ModuleKind::Delay, RecordingDelay)
TARVEX_REGISTER_MODULE(ModuleKind::Chorus, RecordingChorus)
TARVEX_REGISTER_MODULE(ModuleKind::Reverb, RecordingReverb)
TARVEX_REGISTER_MODULE(ModuleKind::Sequencer, RecordingSequencer)

} // namespace Quenmar::Processor::Test
