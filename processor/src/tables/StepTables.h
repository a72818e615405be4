#pragma once
// Band-limited unit steps that the oscillators add at every discontinuity of
// their sawtooth and square. Three tables, chosen by the sample rate alone;
// each is a band-limited step sampled at `mFactor` points (ticks) per sample.
// Point i stands for the time (i - centre) / factor samples from the edge.
// Each table is generated once per library, on its first use, from its
// properties and is read-only afterwards.
//
// Threads: SelectStepTable may run on any thread but the audio thread, like
// every rate change (the first call for a table generates it under a static
// initialiser, which allocates); InsertStep is allocation-free.

namespace Quenmar::Processor
{

struct StepTable
{
    const float* mTable = nullptr;
    int mFactor = 0;         ///< oversampling factor: points per sample
    float mInvFactor = 0.0f; ///< 1 / factor
    int mLength = 0;         ///< points
    int mCentre = 0;         ///< length / 2
    int mZeroCrossings = 0;  ///< length / factor (integer division): the oscillator's lookahead
    int mEdgeDelay = 0;      ///< zero crossings / 2 / 2: samples an edge is applied after it occurs
    /// The same points by phase: point r + q * factor at mPhases[r * mPhaseLength + q]. An edge
    /// reads one phase, every factor-th point: here they lie side by side instead of a
    /// cache line apart.
    const float* mPhases = nullptr;
    int mPhaseLength = 0; ///< points per phase: length / factor, rounded up
};

/// rate ≤ 44100 → 512 points per sample; rate > 48000 → 2048; otherwise 1024.
const StepTable& SelectStepTable(float sampleRate);

/// The three tables in that order (0: 512, 1: 1024, 2: 2048 points per sample).
const StepTable& GetStepTable(int index);

/// Adds jump × the band-limited step to a ring of samples around writePos.
/// tickOffset: ticks from the edge's instant to sample writePos (positive);
/// centreOffset: the centre index, or the centre index minus the pulse's high
/// part in ticks when tickOffset counts from the start of the cycle.
/// Backward part (before writePos) adds the step; forward part (writePos on)
/// adds the step minus the jump, since the naive waveform already jumps there.
void InsertStep(float* ring, int ringMask, int writePos, float jump, int tickOffset, int centreOffset,
                const StepTable& table);

/// The same, forming the products in double precision (the sawtooth's form).
void InsertStepDouble(float* ring, int ringMask, int writePos, double jump, int tickOffset, int centreOffset,
                      const StepTable& table);

} // namespace Quenmar::Processor
