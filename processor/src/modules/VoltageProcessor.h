#pragma once
// Voltage processors: eight channels in four sections (1-2, 3-4, 5-6, 7).
// A section crossfades its two inputs, can invert, can be amplitude
// modulated (raising one input's gain while lowering the other's), can slew
// its output and can be linked into the section below.
// Audio thread: Process and the setters never allocate.

#include "engine/IModule.h"
#include "modules/ModuleKit.h"

namespace Quenmar::Processor
{

class VoltageProcessor final : public IVoiceModule
{
public:
    static constexpr int kChannels = 8;
    static constexpr int kSections = 4;

    void Construct(const EngineContext& context) override;
    void SetSampleRate(float sampleRate) override;
    void SetVoiceCount(int count) override;
    void SetVoiceState(int voice, int state) override { mRunState.Set(voice, state); }
    bool IsInUse() const override { return true; }
    void Process() override;
    void Reset() override;
    void HandleEvent(int code, const EngineEvent& event) override;
    // Section outputs 0..3 (channels 0, 2, 4, 6).
    SignalPort* AcquireOutput(int output, int voice) override;
    void ReleaseOutput(int output, int voice) override;
    // Inputs 0..7: channel inputs; 8..11: modulation of the four sections
    // (both channels of sections 0..2, channel 6 of section 3).
    void SetInputPort(int input, int voice, SignalPort* port) override;
    void ClearInputPort(int input, int voice) override { SetInputPort(input, voice, nullptr); }
    void SettleSmoothing() override;

    void SetLevel(int channel, float value, bool invert, bool decibels); // event 9
    void SetModulationAmount(int channel, float amount);                 // event 16
    void SetLink(int channel, bool linked);                              // event 17
    void SetLag(int channel, float lagMs);                               // event 67

    const float* Output(int section, int voice) const { return mBuffers[2 * section].Block(voice); }
    const SignalPort& OutputPort(int section, int voice) const { return mBuffers[2 * section].Port(voice); }
    bool IsProcessed(int channel) const;

private:
    struct Channel
    {
        float mLevel = 1.0f;
        float mSign = 1.0f;
        float mAmountTarget = 1.0f;
        double mAmount = 1.0;
        float mLagMs = 0.0f;
        double mLagCoefficient = 1.0;
        bool mLinked = false;
        int mConsumers = 0;
        bool mDirty = true;
    };
    void ComputeSignal(int c, int v, const float* x, float* y);
    // The lag of channel c for up to kLagLanes running voices side by side;
    // lanes past count repeat the last voice.
    static constexpr int kLagLanes = 8;
    void RunLag(int c, const int* voices, int count);
    static void LagLanes(float* const* y, double* state, double coefficient, int n);
    double LagCoefficient(float lagMs) const;
    void SetModulationInput(int section, int voice, SignalPort* port);

    VoiceOutputs mBuffers[kChannels];
    Channel mChannels[kChannels];
    VoiceInputs<kChannels> mIn;
    VoiceInputs<kChannels> mMod;
    VoiceRunStates mRunState;
    double mGain[kChannels][kModuleMaxVoices]{};
    double mLagState[kChannels][kModuleMaxVoices]{};
    bool mIdle = false; // nothing patched and the idle state written once
    int mVoiceCount = 0;
    int mBlockLength = 44;
    double mSampleRate = 44100.0;
    double mRateKHz = 44.1;
    double mGainSmoothing = 0.0;
    double mAmountSmoothing = 0.0;
};

} // namespace Quenmar::Processor
