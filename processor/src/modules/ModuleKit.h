#pragma once
// Small helpers shared by the DSP modules: voice-state constants, the lead-in
// shift, denormal flushing, port reading, per-voice run states, input ports
// and output buffers, and the acquire and release of a single output.
// Everything here is header-only and allocation-free except VoiceOutputs::Allocate
// (build time only).

#include "engine/EngineConstants.h"
#include "engine/EngineEvent.h"
#include "engine/SignalPort.h"
#include "tables/FunctionTables.h"
#include "tables/WideKernel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace Quenmar::Processor
{

constexpr int kModuleMaxVoices = kEngineMaxVoices;
constexpr int kVoiceRunning = kRunStateRunning;
constexpr int kVoiceStopped = kRunStateStopped;

// Values of magnitude below the limit are replaced by 0 inside recursions.
inline double FlushTiny(double value, double limit)
{
    return (value > -limit && value < limit) ? 0.0 : value;
}
inline float FlushTinyF(float value, float limit)
{
    return (value > -limit && value < limit) ? 0.0f : value;
}

// Whether every one of count samples flushes to 0 at the effects' limit
// (1e-37; not-a-number does not): one pass without a branch per sample.
inline bool AllFlushToZero(const float* x, int count)
{
    int loud = 0;
    for (int i = 0; i < count; ++i)
        loud |= std::fabs(x[i]) < 1e-37f ? 0 : 1;
    return loud == 0;
}

// std::fill of count floats; at the engine's block length, known here, the
// stores need no loop nor sample-by-sample remainder.
inline void FillSamples(float* x, int count, float value)
{
    if (count == kEngineBlockLength)
        std::fill(x, x + kEngineBlockLength, value);
    else
        std::fill(x, x + count, value);
}

// x[i] = float(x[i] + zero) for a zero of either sign: adding a zero is exact
// in float as in double, so the float sum gives the same bits (a -0 sample
// turns +0 unless the zero is -0) and runs in the widest vectors.
inline void AddZero(float* x, int count, double zero)
{
    const float z = static_cast<float>(zero);
    for (int i = 0; i < count; ++i)
        x[i] = x[i] + z;
}

// Whether two floats are the same bit for bit (a settled recursion repeats
// its value exactly; unlike ==, -0 differs from 0 and a NaN equals itself).
inline bool SameBits(float a, float b)
{
    uint32_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

inline bool SameBits(double a, double b)
{
    uint64_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// The port a patched input of voice v reads: voice 0's port when that one is
// shared, else the voice's own. Null when the input is not patched.
inline const SignalPort* InputPort(SignalPort* const* ports, int voice)
{
    const SignalPort* first = ports[0];
    if (first != nullptr && first->mShared != 0)
        return first;
    return ports[voice];
}

// Data of a patched input for voice v, or null (unpatched or without data).
inline const float* InputData(SignalPort* const* ports, int voice)
{
    const SignalPort* port = InputPort(ports, voice);
    return port != nullptr ? port->mData : nullptr;
}

// Whether voice is one of a module's voice slots (0..31), whatever the
// active count.
inline bool IsModuleVoice(int voice)
{
    return voice >= 0 && voice < kModuleMaxVoices;
}

// Whether port `index` of a module's `count` outputs (or inputs) exists for
// voice `voice`.
inline bool IsVoicePort(int index, int count, int voice)
{
    return index >= 0 && index < count && IsModuleVoice(voice);
}

// Each voice's run state as the render loop hands it over (kVoiceRunning,
// kVoiceStopped), for a voice module that keeps nothing else with it.
class VoiceRunStates
{
public:
    // SetVoiceState: a voice out of range is ignored.
    void Set(int voice, int state)
    {
        if (IsModuleVoice(voice))
            mStates[voice] = state;
    }
    int& operator[](int voice) { return mStates[voice]; }
    int operator[](int voice) const { return mStates[voice]; }

private:
    int mStates[kModuleMaxVoices]{};
};

// The ports patched into a voice module's inputs: one slot per input and
// voice, null where that voice's input is not patched.
template <int Inputs> class VoiceInputs
{
public:
    // Patching: the port (null: none) into input `input` of voice `voice`;
    // false, and nothing stored, for an input or voice out of range.
    bool Set(int input, int voice, SignalPort* port)
    {
        if (input < 0 || input >= Inputs || !IsModuleVoice(voice))
            return false;
        mPorts[input][voice] = port;
        return true;
    }
    void Clear()
    {
        for (auto& slots : mPorts)
            std::fill(std::begin(slots), std::end(slots), nullptr);
    }
    // Every voice's slot of one input, as InputPort and InputData read them.
    SignalPort* const* operator[](int input) const { return mPorts[input]; }
    // The port voice v reads when its own slot of the input is patched
    // (InputPort: voice 0's when that one is shared), else null.
    const SignalPort* Read(int input, int voice) const
    {
        return mPorts[input][voice] != nullptr ? InputPort(mPorts[input], voice) : nullptr;
    }
    // The data of that port, or null (not patched or without data).
    const float* ReadData(int input, int voice) const
    {
        const SignalPort* port = Read(input, voice);
        return port != nullptr ? port->mData : nullptr;
    }

private:
    SignalPort* mPorts[Inputs][kModuleMaxVoices]{};
};

// Per-voice output buffers of one module output: 32 buffers of
// lead-in + block floats with their ports, allocated once at build.
class VoiceOutputs
{
public:
    void Allocate(int leadIn, int blockLength, int controlRate, int shared, int count = kModuleMaxVoices)
    {
        mLeadIn = leadIn;
        mBlockLength = blockLength;
        mStride = leadIn + blockLength;
        mCount = count;
        mStorage.assign(static_cast<size_t>(mStride) * static_cast<size_t>(count), 0.0f);
        ForgetHeld();
        for (int v = 0; v < kModuleMaxVoices; ++v)
        {
            SignalPort& port = mPorts[v];
            port = SignalPort{};
            if (v >= count)
                continue;
            port.mControlRate = controlRate;
            port.mShared = shared;
            port.mData = mStorage.data() + static_cast<size_t>(v) * mStride + leadIn;
            port.mLeadIn = leadIn;
            port.mBlockLength = blockLength;
        }
    }

    SignalPort& Port(int voice) { return mPorts[voice]; }
    const SignalPort& Port(int voice) const { return mPorts[voice]; }
    float* Block(int voice) { return mPorts[voice].mData; }
    const float* Block(int voice) const { return mPorts[voice].mData; }

    void MoveLeadIn(int voice)
    {
        mHeldBlocks[voice] = 0;
        Quenmar::Processor::MoveLeadIn(Block(voice), mLeadIn, mBlockLength);
    }
    void Fill(int voice, float value)
    {
        mHeldBlocks[voice] = 0;
        FillSamples(Block(voice), mBlockLength, value);
    }
    // MoveLeadIn and Fill with one value, block after block: once the whole
    // buffer, lead-in included, holds the value (the lead-in is no longer than
    // a block), the next such call has nothing to change and returns at once.
    // A voice's buffer also written through Block() may be filled this way
    // only if every such write moves the lead-in first (which restarts the count).
    void HoldOrFill(int voice, float value)
    {
        if (!SameBits(mHeldValue[voice], value))
        {
            mHeldValue[voice] = value;
            mHeldBlocks[voice] = 0;
        }
        else if (mHeldBlocks[voice] >= 2)
            return;
        const int blocks = mHeldBlocks[voice];
        MoveLeadIn(voice);
        Fill(voice, value);
        mHeldBlocks[voice] = blocks + 1;
    }
    // Zeroes the whole buffer, lead-in included.
    void Zero(int voice)
    {
        mHeldBlocks[voice] = 0;
        if (voice < mCount)
            std::fill(Block(voice) - mLeadIn, Block(voice) + mBlockLength, 0.0f);
    }
    void ZeroAll()
    {
        ForgetHeld();
        std::fill(mStorage.begin(), mStorage.end(), 0.0f);
    }
    int LeadIn() const { return mLeadIn; }
    int BlockLength() const { return mBlockLength; }

private:
    void ForgetHeld() { std::fill(std::begin(mHeldBlocks), std::end(mHeldBlocks), 0); }

    std::vector<float> mStorage;
    SignalPort mPorts[kModuleMaxVoices]{};
    // HoldOrFill: the value each voice's buffer was last filled with and in
    // how many blocks in a row.
    float mHeldValue[kModuleMaxVoices]{};
    int mHeldBlocks[kModuleMaxVoices]{};
    int mLeadIn = 0;
    int mBlockLength = 0;
    int mStride = 0;
    int mCount = 0;
};

// A voice whose block is not computed: its buffer is zeroed once, in the
// first such block after one that was (dirty: the buffer may hold sound).
// True when it is zeroed now, for the module to clear its own state too.
inline bool ZeroOnce(VoiceOutputs& outputs, bool& dirty, int voice)
{
    if (!dirty)
        return false;
    dirty = false;
    outputs.Zero(voice);
    return true;
}

// In-use bookkeeping of a module's outputs, driven by the patching code:
// every acquired output port counts one consumer; the module computes while
// it has consumers and zeroes its outputs once after the last one goes.
struct ModuleUse
{
    int mConsumers = 0;
    bool mInUse = false;
    bool mClearPending = false;

    void Acquire()
    {
        ++mConsumers;
        mInUse = true;
        mClearPending = true;
    }
    void Release()
    {
        if (mConsumers > 0)
        {
            --mConsumers;
            if (mConsumers == 0)
                mInUse = false;
        }
    }
    // True once when the module has stopped and its outputs must be zeroed.
    bool TakeClear()
    {
        if (mInUse || !mClearPending)
            return false;
        mClearPending = false;
        return true;
    }
};

// AcquireOutput and ReleaseOutput of a module with one output (0) and a
// port per voice: a consumer of it is counted in use; another output, or a
// voice out of range, gets null and counts nothing.
inline SignalPort* AcquireSingleOutput(VoiceOutputs& outputs, ModuleUse& use, int output, int voice)
{
    if (!IsVoicePort(output, 1, voice))
        return nullptr;
    use.Acquire();
    return &outputs.Port(voice);
}
inline void ReleaseSingleOutput(ModuleUse& use, int output, int voice)
{
    if (IsVoicePort(output, 1, voice))
        use.Release();
}

// A setting that reached the module as not-a-number or infinite (a host may
// send any float) becomes the fallback, so no state is poisoned for good.
inline double FiniteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// The clock an event sets (free rate in Hz, tempo sync, tempo, division)
// into the settings of a module that runs at a rate or with the tempo.
template <class Settings> void ReadClock(const EngineEvent& event, Settings& settings)
{
    settings.mRateHz = event.mRate;
    settings.mTempoSync = event.mTempoSync != 0;
    settings.mTempo = event.mTempo;
    settings.mDivision = event.mDivision;
}

// The rate a module works at: the one it was given, or 44100 Hz in place of
// a rate that is not positive (not-a-number included).
inline double ModuleRate(double sampleRate)
{
    return sampleRate > 0.0 ? sampleRate : 44100.0;
}

inline int ClampVoiceCount(int n)
{
    return std::clamp(n, 0, kModuleMaxVoices);
}

// 1 - exp(-1 / (timeConstant * unitsPerSecondScale)) with a guard for zero.
inline double OnePoleCoefficient(double samplesPerTimeConstant)
{
    if (!(samplesPerTimeConstant > 0.0))
        return 1.0;
    return 1.0 - std::exp(-1.0 / samplesPerTimeConstant);
}

// tan(angle) for angle in [0, pi/2) read from the shared tangent table
// (point i = tan((pi/2) i / 8192)) with linear interpolation; the index is
// kept inside the table.
inline double TangentLookup(const float* table, double angle)
{
    double u = angle * (FunctionTables::kTangentPoints / 1.5707963267948966);
    if (!(u > 0.0))
        return 0.0;
    const double last = FunctionTables::kTangentPoints - 1;
    if (u >= last)
        return table[FunctionTables::kTangentPoints - 1];
    const int i = static_cast<int>(u);
    const double f = u - i;
    return (1.0 - f) * table[i] + f * table[i + 1];
}

// Sine table lookup with the phase kept inside [0, 8192).
inline float SineAt(const float* table, double phase)
{
    constexpr int points = FunctionTables::kSinePoints;
    if (phase < 0.0 || phase >= points)
    {
        phase = std::fmod(phase, static_cast<double>(points));
        if (phase < 0.0)
            phase += points;
    }
    int i = static_cast<int>(phase);
    if (i > points - 1)
        i = points - 1;
    const double f = phase - i;
    return static_cast<float>((1.0 - f) * table[i] + f * table[i + 1]);
}

} // namespace Quenmar::Processor
