#pragma once
// Helpers of the module tests: an engine context with real function tables,
// test signal sources that modules can be patched to, and measurements
// (frequency by zero crossings, single-bin magnitude, RMS).

#include "engine/EngineContext.h"
#include "engine/IModule.h"
#include "modules/ModuleKit.h"
#include "tables/FunctionTables.h"

#include <cmath>
#include <functional>
#include <type_traits>
#include <vector>

namespace Quenmar::Processor::Test
{

constexpr double kPi = 3.141592653589793;

// Function tables shared by all tests of a binary (built once).
inline const FunctionTables& Tables()
{
    static const FunctionTables* tables = []
    {
        auto* t = new FunctionTables();
        t->Build();
        return t;
    }();
    return *tables;
}

inline EngineContext Context(int instance = 1, float rate = 44100.0f)
{
    EngineContext context;
    context.mTables = &Tables();
    context.mInstance = instance;
    context.mSampleRate = rate;
    return context;
}

// Builds a module, sets the rate and (for a module of the voice section)
// the voice count as the engine would.
template <class Module> void Prepare(Module& module, float rate = 44100.0f, int voices = 1, int instance = 1)
{
    module.Construct(Context(instance));
    module.SetSampleRate(rate);
    if constexpr (std::is_base_of_v<IVoiceModule, Module>)
        module.SetVoiceCount(voices);
}

// A test signal source: per-voice ports over lead-in + block buffers, filled
// block by block from a function of the absolute sample index.
class TestSource
{
public:
    explicit TestSource(bool controlRate = false, bool shared = false)
    {
        mOutputs.Allocate(kEngineLeadIn, kEngineBlockLength, controlRate ? 1 : 0, shared ? 1 : 0);
    }
    SignalPort* Port(int voice = 0) { return &mOutputs.Port(voice); }
    float* Block(int voice = 0) { return mOutputs.Block(voice); }

    // Writes the next block of every listed voice from f(voice, sample index).
    void Next(const std::function<float(int, long)>& f, int voices = 1)
    {
        for (int v = 0; v < voices; ++v)
        {
            mOutputs.MoveLeadIn(v);
            float* block = mOutputs.Block(v);
            for (int i = 0; i < kEngineBlockLength; ++i)
                block[i] = f(v, mPosition + i);
        }
        mPosition += kEngineBlockLength;
    }
    void Constant(float value, int voices = 1)
    {
        Next([value](int, long) { return value; }, voices);
    }
    long Position() const { return mPosition; }

private:
    VoiceOutputs mOutputs;
    long mPosition = 0;
};

// Patches one source port into an input of a module for all 32 voices.
inline void Patch(IModulePorts& module, int input, SignalPort* port)
{
    for (int v = 0; v < kEngineMaxVoices; ++v)
        module.SetInputPort(input, v, port);
}
inline void PatchPerVoice(IModulePorts& module, int input, TestSource& source)
{
    for (int v = 0; v < kEngineMaxVoices; ++v)
        module.SetInputPort(input, v, source.Port(v));
}
// Takes an output of a module for all voices (as a patched consumer would).
inline const SignalPort* Take(IModulePorts& module, int output)
{
    const SignalPort* first = nullptr;
    for (int v = 0; v < kEngineMaxVoices; ++v)
    {
        const SignalPort* port = module.AcquireOutput(output, v);
        if (v == 0)
            first = port;
    }
    return first;
}

inline void Append(std::vector<float>& out, const float* block, int count = kEngineBlockLength)
{
    out.insert(out.end(), block, block + count);
}

// Frequency from the mean period between rising zero crossings (linear
// interpolation), skipping the first `skip` samples.
inline double MeasureFrequency(const std::vector<float>& x, double rate, size_t skip = 0)
{
    double mean = 0.0;
    for (size_t i = skip; i < x.size(); ++i)
        mean += x[i];
    mean /= static_cast<double>(x.size() - skip);
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = skip + 1; i < x.size(); ++i)
    {
        const double a = x[i - 1] - mean;
        const double b = x[i] - mean;
        if (a < 0.0 && b >= 0.0)
        {
            const double t = (i - 1) + a / (a - b);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0.0;
    return rate * (crossings - 1) / (last - first);
}

// Magnitude of one frequency (Goertzel-style correlation with a Hann window),
// normalised so a sine of amplitude A gives A.
inline double Magnitude(const std::vector<float>& x, double frequency, double rate, size_t skip = 0)
{
    double re = 0.0, im = 0.0, wsum = 0.0;
    const size_t n = x.size() - skip;
    for (size_t i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos(2.0 * kPi * i / (n - 1));
        const double phase = 2.0 * kPi * frequency * static_cast<double>(i) / rate;
        re += w * x[skip + i] * std::cos(phase);
        im += w * x[skip + i] * std::sin(phase);
        wsum += w;
    }
    return 2.0 * std::sqrt(re * re + im * im) / wsum;
}

// A naive (aliasing) sawtooth from -0.5 to 0.5 starting at the given phase:
// what an oscillator without band limiting would give, for comparison.
inline std::vector<float> NaiveSaw(double frequency, double rate, size_t count, double startPhase = 0.0)
{
    std::vector<float> out(count);
    double phase = startPhase;
    for (size_t i = 0; i < count; ++i)
    {
        out[i] = static_cast<float>(phase - 0.5);
        phase += frequency / rate;
        if (phase >= 1.0)
            phase -= 1.0;
    }
    return out;
}

inline double Rms(const std::vector<float>& x, size_t skip = 0)
{
    double sum = 0.0;
    for (size_t i = skip; i < x.size(); ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(x.size() - skip));
}

// RMS around the mean (the level of what changes).
inline double AcRms(const std::vector<float>& x, size_t skip = 0)
{
    double mean = 0.0;
    for (size_t i = skip; i < x.size(); ++i)
        mean += x[i];
    mean /= static_cast<double>(x.size() - skip);
    double sum = 0.0;
    for (size_t i = skip; i < x.size(); ++i)
        sum += (x[i] - mean) * (x[i] - mean);
    return std::sqrt(sum / static_cast<double>(x.size() - skip));
}

inline double Peak(const std::vector<float>& x, size_t skip = 0)
{
    double peak = 0.0;
    for (size_t i = skip; i < x.size(); ++i)
        peak = std::max(peak, std::fabs(static_cast<double>(x[i])));
    return peak;
}

inline double Db(double ratio)
{
    return 20.0 * std::log10(ratio);
}

} // namespace Quenmar::Processor::Test
