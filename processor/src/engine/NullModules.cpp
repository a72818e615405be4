#include "engine/NullModules.h"

#include "engine/ModuleRegistry.h"

#include <algorithm>

namespace Quenmar::Processor
{

namespace
{

constexpr int kMaxNullOutputs = 10;

// Every null module: nothing to build, no rate, no events.
template <class Interface> class NullLifecycle : public Interface
{
public:
    void Construct(const EngineContext&) override {}
    void SetSampleRate(float) override {}
    void HandleEvent(int, const EngineEvent&) override {}
};

// A null module with outputs: zeroed ports that consumers may take.
template <class Interface> class NullPorts : public NullLifecycle<Interface>
{
public:
    explicit NullPorts(int outputs) : mOutputCount(std::min(outputs, kMaxNullOutputs)) {}

    void Construct(const EngineContext& context) override
    {
        const size_t stride = static_cast<size_t>(context.mBufferLength);
        const size_t size = stride * kEngineMaxVoices * std::max(mOutputCount, 1);
        // Built once; a restore of the engine constructs again and only zeroes.
        if (!mStorage || size != mStorageSize)
            mStorage.reset(new float[size]);
        mStorageSize = size;
        std::fill(mStorage.get(), mStorage.get() + size, 0.0f);
        for (int o = 0; o < mOutputCount; ++o)
            for (int v = 0; v < kEngineMaxVoices; ++v)
            {
                SignalPort& port = mPorts[o][v];
                port.mData = mStorage.get() + (static_cast<size_t>(o) * kEngineMaxVoices + v) * stride +
                             context.mLeadIn;
                port.mLeadIn = context.mLeadIn;
                port.mBlockLength = context.mBlockLength;
            }
    }
    bool IsInUse() const override { return false; }
    void Process() override {}
    SignalPort* AcquireOutput(int output, int voice) override
    {
        if (output < 0 || output >= mOutputCount || voice < 0 || voice >= kEngineMaxVoices)
            return nullptr;
        return &mPorts[output][voice];
    }
    void ReleaseOutput(int, int) override {}

private:
    int mOutputCount;
    std::unique_ptr<float[]> mStorage;
    size_t mStorageSize = 0;
    SignalPort mPorts[kMaxNullOutputs][kEngineMaxVoices];
};

// A null module of the voice section.
template <class Interface> class NullModuleBase : public NullPorts<Interface>
{
public:
    using NullPorts<Interface>::NullPorts;
    void SetVoiceCount(int) override {}
    void SetVoiceState(int, int) override {}
};

class NullPlain final : public NullModuleBase<IVoiceModule>
{
public:
    using NullModuleBase::NullModuleBase;
};

class NullEnvelope final : public NullModuleBase<IEnvelopeModule>
{
public:
    using NullModuleBase::NullModuleBase;
    void SetParameters(const EnvelopeSettings&) override {}
    void StopVoice(int) override {}
    void RetriggerVoice(int) override {}
    int GetStage(int) const override { return kStageIdle; }
};

class NullOscillator final : public NullModuleBase<IOscillatorModule>
{
public:
    using NullModuleBase::NullModuleBase;
    void SetVoiceControl(int, float, float, int, int) override {}
    void SetLowRange(int) override {}
    void SetSawInvert(float) override {}
};

class NullFilter final : public NullModuleBase<IFilterModule>
{
public:
    using NullModuleBase::NullModuleBase;
    void SetVoiceControl(int, float, float, float, int, float) override {}
};

class NullLfo final : public NullModuleBase<ILfoModule>
{
public:
    using NullModuleBase::NullModuleBase;
    void RestartVibratoDelay(int) override {}
};

class NullSequencer final : public NullModuleBase<ISequencerModule>
{
public:
    using NullModuleBase::NullModuleBase;
    void Stop() override {}
    int GetCurrentStep() const override { return 0; }
    bool IsSixteenStepMode() const override { return true; }
    int TakeTickFlag() override { return 0; }
};

class NullTracking final : public NullModuleBase<ITrackingModule>
{
public:
    using NullModuleBase::NullModuleBase;
    void SetCurve(const float*) override {}
    float GetPosition() const override { return 0.0f; }
    int IsActive() const override { return 0; }
};

class NullDelay final : public NullLifecycle<IDelayModule>
{
public:
    void ProcessMono(const float*, float*, float*) override {}
    void ProcessStereo(float*, float*) override {}
};

class NullChorus final : public NullLifecycle<IChorusModule>
{
public:
    void ProcessInto(float*, float*, float*) override {}
};

class NullReverb final : public NullPorts<IReverbModule>
{
public:
    using NullPorts::NullPorts;
    void ProcessInput(const float*) override {}
};

} // namespace

std::unique_ptr<IModule> CreateNullModule(int kindIndex, int outputs)
{
    switch (static_cast<ModuleKind>(kindIndex))
    {
    case ModuleKind::Envelope:
        return std::make_unique<NullEnvelope>(outputs);
    case ModuleKind::Oscillator:
        return std::make_unique<NullOscillator>(outputs);
    case ModuleKind::Filter:
        return std::make_unique<NullFilter>(outputs);
    case ModuleKind::Lfo:
        return std::make_unique<NullLfo>(outputs);
    case ModuleKind::Sequencer:
        return std::make_unique<NullSequencer>(outputs);
    case ModuleKind::Tracking:
        return std::make_unique<NullTracking>(outputs);
    case ModuleKind::Delay:
        return std::make_unique<NullDelay>();
    case ModuleKind::Chorus:
        return std::make_unique<NullChorus>();
    case ModuleKind::Reverb:
        return std::make_unique<NullReverb>(outputs);
    default:
        return std::make_unique<NullPlain>(outputs);
    }
}

} // namespace Quenmar::Processor
