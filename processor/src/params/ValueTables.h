#pragma once
// Point tables that turn knob positions 0..1 into engine values, and the
// tempo divisions of the synchronised modules. Also used by the display texts,
// so texts and sound always agree.

#include <cstdint>

namespace Quenmar::Processor
{

enum class ValueTable
{
    Amount,
    Bipolar,
    FineTune,
    Width,
    LowFrequency,
    Cutoff,
    NotchRatio,
    Resonance,
    LadderResonance,
    Attack,
    DecayRelease,
    SmoothingTime,
    DelayTime,
    Rate,
    Pan,
    DryWet,
    NoiseColour,
    SequencerWidth,
    Volume,
};

/// v ≥ 1: the last point; v < 0 (or not a number): the first; otherwise linear
/// interpolation between the two points around v × n, in float.
float Map(ValueTable table, float v);

/// The knob position whose amount mapping gives y.
float InverseMap(float y);

/// Sixteenths of the knob: −8 .. −2, then 1 .. 9 (no −1 and no 0).
int32_t TempoDivision(float v);

} // namespace Quenmar::Processor
