#pragma once
// The patches the engine's speed is measured with, shared by the benchmark
// and the test that pins what they render: a speed-up must leave every
// sample of them as it was.
//
// "default" is the default patch playing one held note on its single
// voice; "typical" is a polyphonic patch of three oscillators into the ladder
// filter, both envelopes at work, chorus, delay and reverb on, with 32 held
// voices; "idle" is the typical patch with no note played; "worst" is a polyphonic patch with 32 held voices,
// the ladder filter modulated at audio rate, the high-quality ring modulator, the sequencer running, and
// chorus, delay and reverb on; "everything" adds every other module on top of the worst case.

#include "params/ParameterIds.h"
#include "processor/TarvexProcessor.h"

#include <cstdint>
#include <cstring>

namespace Quenmar::Processor::BenchPatches
{

// The value of a patch-cable parameter that selects source `source`.
inline float Source(int source)
{
    return (static_cast<float>(source) + 2.0f) / 64.0f;
}

inline void DefaultPatch(TarvexProcessor& p)
{
    p.NoteOn(60, 100, 0, 0);
}

// Three oscillators (1's square, 2's saw, 3's square) into the ladder filter,
// ENV1 on the cutoff and ENV2 on the amplifier, chorus, delay and both reverb
// returns on: the patch most sounds are made of.
inline void TypicalPatch(TarvexProcessor& p)
{
    p.SetParameter(MONO_UNI_POLY, 0.0f); // polyphonic
    p.SetParameter(NBR_VOICES, 1.0f);    // 32 voices
    p.SetParameter(CHOIX_TRIGG_ENVELOPPES, 1.0f);
    p.SetParameter(SUSTAIN_ENVELOPPE1, 0.8f);
    p.SetParameter(TYPE_FILTER, 1.0f);
    p.SetParameter(RESONANCE_FILTER, 0.5f);
    p.SetParameter(AMOUNT_AUDIO2_FILTER, 1.0f);
    p.SetParameter(AMOUNT_AUDIO3_FILTER, 0.6f);
    p.SetParameter(AMOUNT_AUDIO4_FILTER, 0.6f);
    p.SetParameter(AMOUNT_FM2_FILTER, 0.3f); // ENV1
    p.SetParameter(TRAPPE_EFFETS, 1.0f);
    p.SetParameter(DRY_WET_CHORUS, 0.5f);
    p.SetParameter(DRY_WET_DELAY, 0.5f);
    p.SetParameter(AMOUNT_LEFT_REVERB, 0.5f);
    p.SetParameter(AMOUNT_RIGHT_REVERB, 0.5f);
}

inline void TypicalCase(TarvexProcessor& p)
{
    TypicalPatch(p);
    for (int n = 0; n < 32; ++n)
        p.NoteOn(40 + n, 100, 0, 0);
}

// Polyphonic with 32 held voices, the ladder filter
// swept at audio rate by oscillator 2's sine (its third FM input's normalled
// source) and fed by the high-quality ring modulator (oscillator 1's saw times
// oscillator 2's sine) and oscillator 1's square, the sequencer running and
// playing oscillator 1, chorus, delay and both reverb returns on.
inline void WorstCase(TarvexProcessor& p)
{
    p.SetParameter(MONO_UNI_POLY, 0.0f); // polyphonic
    p.SetParameter(NBR_VOICES, 1.0f);    // 32 voices
    p.SetParameter(CHOIX_TRIGG_ENVELOPPES, 1.0f);
    p.SetParameter(SUSTAIN_ENVELOPPE1, 0.8f);
    p.SetParameter(TYPE_FILTER, 1.0f);
    p.SetParameter(RESONANCE_FILTER, 0.8f);
    p.SetParameter(AMOUNT_FM3_FILTER, 0.5f);
    p.SetParameter(AMOUNT_AUDIO1_FILTER, 0.6f);
    p.SetParameter(AMOUNT_AUDIO1_RINGMOD, 1.0f);
    p.SetParameter(AMOUNT_AUDIO2_RINGMOD, 1.0f);
    p.SetParameter(SELECT_HQ_RINGMOD, 1.0f);
    p.SetParameter(SKIP_RESET_SEQUENCEUR, 0.5f);
    p.SetParameter(IN_FM3_OSC1, Source(50)); // sequencer pitch A
    p.SetParameter(AMOUNT_FM3_OSC1, 0.5f);
    p.SetParameter(ON_OFF_SEQUENCEUR, 1.0f);
    p.SetParameter(TRAPPE_EFFETS, 1.0f);
    p.SetParameter(DRY_WET_CHORUS, 0.5f);
    p.SetParameter(DRY_WET_DELAY, 0.5f);
    p.SetParameter(AMOUNT_LEFT_REVERB, 0.5f);
    p.SetParameter(AMOUNT_RIGHT_REVERB, 0.5f);
    for (int n = 0; n < 32; ++n)
        p.NoteOn(40 + n, 100, 0, 0);
}

// The worst case with every other module at work too: all five filter inputs
// (oscillator 3 and the noise join), oscillator 1 hard-synced with
// sample-and-hold FM, oscillator 2's width swept by the noise, the sequencer
// on oscillator 3, and a lagged voltage-processor section on the filter.
inline void EverythingCase(TarvexProcessor& p)
{
    WorstCase(p);
    for (int32_t id = AMOUNT_AUDIO1_FILTER; id <= AMOUNT_AUDIO5_FILTER; ++id)
        p.SetParameter(id, 0.6f);
    p.SetParameter(LEVEL_NOISE, 0.5f);
    p.SetParameter(CUTOFFF_NOISE, 0.5f);
    p.SetParameter(AMOUNT_PWM_OSC2, 0.3f);
    p.SetParameter(AMOUNT_FM2_OSC1, 0.2f);
    p.SetParameter(LEVEL_SAMPLE_HOLD, 1.0f);
    p.SetParameter(SYNCHRO_OSC1, 1.0f);
    p.SetParameter(IN_FM4_OSC3, Source(50));
    p.SetParameter(AMOUNT_FM4_OSC3, 1.0f);
    p.SetParameter(IN_1_VOLTAGE_PROCESSOR, Source(43));
    p.SetParameter(LAG_1_2_VOLTAGE_PROCESSOR, 0.3f);
    p.SetParameter(IN_FM1_FILTER, Source(31));
    p.SetParameter(AMOUNT_FM1_FILTER, 0.3f);
}

// FNV-1a over the bits of a block of samples.
inline uint64_t HashSamples(uint64_t hash, const float* samples, int count)
{
    for (int i = 0; i < count; ++i)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &samples[i], sizeof bits);
        for (int b = 0; b < 4; ++b)
        {
            hash ^= (bits >> (8 * b)) & 0xffu;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

constexpr uint64_t kHashStart = 14695981039346656037ull;

} // namespace Quenmar::Processor::BenchPatches
