// The modulation matrix inside the engine: which module outputs it holds,
// and how its sums move the oscillators' pitch and width and the filter's
// cutoff and resonance, per voice, once a block.

#include "engine/EngineSlots.h"
#include "engine/SynthEngine.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::Processor
{

namespace
{
/// The module outputs the matrix reads, by their patch source numbers.
constexpr int kSourceEnvelope1 = 16;
constexpr int kSourceEnvelope2 = 17;
constexpr int kSourceSampleHoldOut = 29;
constexpr int kSourceLfoSine = 39;
/// The patch source each matrix source reads, in ModulationSource order:
/// the LFO's sine, the two envelopes, the sample-and-hold output, the key
/// velocity and the modulation wheel.
constexpr int kMatrixSourceIds[kModulationSourceCount] = {kSourceLfoSine,   kSourceEnvelope1,
                                                          kSourceEnvelope2, kSourceSampleHoldOut,
                                                          kSourceVelocity,  kSourceModWheel};

/// How far a full-depth, full-scale source moves each destination.
constexpr float kPitchOctaves = 2.0f;
constexpr float kCutoffOctaves = 5.0f;
constexpr float kWidthSpan = 0.5f;
constexpr float kResonanceSpan = 20.0f;
constexpr float kMaxWidth = 0.99f;
/// A sum is limited to this, so that stacked sources cannot push a pitch or
/// cutoff factor out of a sensible range.
constexpr float kMaxSum = 2.0f;

float LimitedSum(const ModulationMatrix& matrix, int destination, const float* values)
{
    return std::clamp(matrix.Sum(destination, values), -kMaxSum, kMaxSum);
}
} // namespace

void SynthEngine::SetModulationAmount(int source, int destination, float amount)
{
    if (!mReady)
        return;
    mModulation.SetAmount(source, destination, amount);
    if (mModulation.UsesSource(source) && !mModSourceHeld[source])
        HoldModulationSource(source);
}

void SynthEngine::HoldModulationSource(int source)
{
    for (int v = 0; v < kEngineMaxVoices; ++v)
        mModPorts[source][v] = AcquireSource(kMatrixSourceIds[source], v);
    mModSourceHeld[source] = true;
}

void SynthEngine::ReleaseIdleModulationSources()
{
    for (int s = 0; s < kModulationSourceCount; ++s)
    {
        if (!mModSourceHeld[s] || mModulation.UsesSource(s))
            continue;
        for (int v = 0; v < kEngineMaxVoices; ++v)
        {
            ReleaseSource(kMatrixSourceIds[s], v);
            mModPorts[s][v] = nullptr;
        }
        mModSourceHeld[s] = false;
    }
}

void SynthEngine::ForgetModulationSources()
{
    // The modules were built again: what the matrix held is gone with them.
    mModulation.Clear();
    for (int s = 0; s < kModulationSourceCount; ++s)
    {
        mModSourceHeld[s] = false;
        for (int v = 0; v < kEngineMaxVoices; ++v)
            mModPorts[s][v] = nullptr;
    }
    mModulationActive = false;
}

void SynthEngine::ReadModulationSources(int voice, float* values) const
{
    for (int s = 0; s < kModulationSourceCount; ++s)
    {
        float value = 0.0f;
        // A signal that serves every voice lives in voice 0's port.
        const SignalPort* shared = mModPorts[s][0];
        const SignalPort* port = shared != nullptr && shared->mShared != 0 ? shared : mModPorts[s][voice];
        if (port != nullptr && port->mData != nullptr && port->mBlockLength > 0)
        {
            // The newest sample: a source that runs later in the block gives the previous block's end.
            const float sample = port->mData[port->mControlRate != 0 ? 0 : port->mBlockLength - 1];
            value = std::isfinite(sample) ? sample : 0.0f;
        }
        values[s] = value;
    }
}

void SynthEngine::SetModulatedVoiceControl(int voice)
{
    float values[kModulationSourceCount];
    ReadModulationSources(voice, values);
    if (mFilterInUse)
    {
        const float cutoff =
            mTuneRatio * mFilterCutoff * mDetune[voice] *
            std::exp2(kCutoffOctaves * LimitedSum(mModulation, kModDestFilterCutoff, values));
        const float resonance =
            std::max(0.0f, mFilterResonance +
                               kResonanceSpan * LimitedSum(mModulation, kModDestFilterResonance, values));
        mFilter->SetVoiceControl(voice, cutoff, resonance, mFilterNotch, mFilterType, mFilterExtra);
    }
    for (int k = 0; k < 3; ++k)
    {
        if (!mOscInUse[k])
            continue;
        const float pitch = std::exp2(kPitchOctaves * LimitedSum(mModulation, kModDestOsc1Pitch + k, values));
        float width = mOscWidth[k];
        if (k == 0)
            width = std::clamp(width + kWidthSpan * LimitedSum(mModulation, kModDestOsc1Width, values), 0.0f,
                               kMaxWidth);
        mOscillators[k]->SetVoiceControl(voice, mDetune[voice] * mOscFrequency[k] * mTuneRatio * pitch, width,
                                         mOscSync[k], mOscLow[k] == 1 ? 1 : 0);
    }
}

} // namespace Quenmar::Processor
