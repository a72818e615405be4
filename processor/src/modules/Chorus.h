#pragma once
// Stereo chorus of the effects section: the mono mix feeds two delay taps
// whose delay is a base delay scaled exponentially by one shared sine, plus
// opposite slow offsets that spread the image. Adds into left/right.
// Audio thread: Process never allocates.

#include "engine/IModule.h"
#include "modules/DelayLine.h"

#include <vector>

namespace Quenmar::Processor
{

struct ChorusSettings
{
    float mRateHz = 0.015f;
    float mDepth = 0.0f;
    float mWet = 0.0f;
};

class Chorus final : public IChorusModule
{
public:
    static constexpr int kTableSize = 8192;
    static constexpr double kCapacityMs = 1000.0;

    // Build time (allocates lines and tables).
    void Construct(const EngineContext& context) override;
    // Rate change (re-creates the lines).
    void SetSampleRate(float sampleRate) override;
    void Reset() override;
    void HandleEvent(int code, const EngineEvent& event) override;
    void SettleSmoothing() override;
    // Adds the two wet lines to left/right; input is the mono mix.
    void ProcessInto(float* input, float* left, float* right) override
    {
        Process(input, left, right, mBlockLength);
    }

    void Apply(const ChorusSettings& settings);
    void Process(float* input, float* left, float* right, int count);

    double CurrentBaseDelay() const { return mBaseCurrent; }
    // Delay of line 1 and 2 in ms as used for the next read.
    double LineDelayMs(int line) const
    {
        return mTimeFactor * mBaseCurrent + (line == 0 ? mOffset1 : mOffset2);
    }

private:
    struct SineOscillator
    {
        double mPhase = 0.0;
        double mRate = 0.015;
        double mIncrement = 0.0;
    };
    // Keeps the phase inside [0, size) so the lookup never leaves the table.
    static void WrapPhase(SineOscillator& osc);
    double Lookup(const SineOscillator& osc) const;
    template <bool Settled> void ProcessSamples(float* input, float* left, float* right, int count);
    // The sample loop of a block that is not at rest.
    void RunSamples(float* input, float* left, float* right, int count);
    // A silent line and a silent input: the levels and both sines move as
    // ProcessSamples moves them, the line stays silent and the taps add 0.
    bool RestWhileSilent(float* input, float* left, float* right, int count);
    void UpdateModulation();
    void UpdateIncrements();

    // Both taps read one line: two lines fed the same samples would always
    // hold the same.
    DelayLine mLine;
    int mBlockLength = 44;
    // Shared with every chorus, read-only (set by Construct).
    const float* mSine = nullptr;
    const float* mExp = nullptr;
    double mSampleRate = 44100.0;
    double mCoefficient = 0.0;
    double mWetTarget = 1.0;
    double mWetCurrent = 1.0;
    double mBaseTarget = 5.0;
    double mBaseCurrent = 5.0;
    double mDepthTarget = 0.5;
    double mDepthCurrent = 0.5;
    SineOscillator mMain;
    SineOscillator mSpread;
    double mSpreadDepth = 0.1;
    double mOffset1 = 0.0;
    double mOffset2 = 0.0;
    double mTimeFactor = 0.0;
};

} // namespace Quenmar::Processor
