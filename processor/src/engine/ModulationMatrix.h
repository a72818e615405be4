#pragma once
// The modulation matrix: one amount per pair of a modulation source and a
// destination setting. An amount is a knob position, 0.5 meaning none; below
// it the source pulls the destination down, above it up. Each pair's depth
// glides to its amount block by block, so turning an amount never clicks.
//
// The matrix only keeps and smooths the depths and sums what the sources give
// a destination; SynthEngine reads the sources and applies the sums.
//
// Threads: everything runs on the processor's calling thread and never
// allocates, locks or logs.

namespace Quenmar::Processor
{

/// The sources, in the order of the amount parameters.
enum ModulationSource : int
{
    kModSourceLfo = 0,
    kModSourceEnvelope1,
    kModSourceEnvelope2,
    kModSourceSampleHold,
    kModSourceVelocity,
    kModSourceModWheel,
    kModulationSourceCount
};

/// The destinations, in the order of the amount parameters.
enum ModulationDestination : int
{
    kModDestOsc1Pitch = 0,
    kModDestOsc2Pitch,
    kModDestOsc3Pitch,
    kModDestOsc1Width,
    kModDestFilterCutoff,
    kModDestFilterResonance,
    kModulationDestinationCount
};

constexpr int kModulationPairCount = kModulationSourceCount * kModulationDestinationCount;

/// The amount position that modulates nothing.
constexpr float kModulationNeutral = 0.5f;

class ModulationMatrix
{
public:
    ModulationMatrix() { Clear(); }

    /// Every amount neutral and every depth at rest.
    void Clear();
    /// A pair's amount (0..1; a value outside is limited, one that is not a number is neutral).
    void SetAmount(int source, int destination, float amount);
    float GetAmount(int source, int destination) const;
    /// The one-pole step each block takes towards the amounts (0..1, 1 = jump).
    void SetSmoothing(float coefficient) { mCoefficient = coefficient; }
    /// Every depth jumps to its amount.
    void Settle();
    /// One block's glide of every depth.
    void Advance();

    /// Whether any pair modulates now or is about to.
    bool IsActive() const;
    /// Whether a source drives any destination now or is about to.
    bool UsesSource(int source) const;
    /// The current depth of a pair, -1..1.
    float GetDepth(int source, int destination) const;
    /// The sum over the sources of depth × source value for one destination.
    float Sum(int destination, const float* sourceValues) const;

private:
    static bool IsPair(int source, int destination);

    float mTarget[kModulationDestinationCount][kModulationSourceCount];
    float mDepth[kModulationDestinationCount][kModulationSourceCount];
    float mCoefficient = 1.0f;
};

} // namespace Quenmar::Processor
