#pragma once

#include "math/mapping/IPotardMapping.h"

namespace Quenmar::MappingTools
{

/// A frequency in hertz: the base frequency f at position 0, shifted up by n - 1 semitones at
/// position 1 (n = step count). The output is absolute.
class SemiToneToFreqMapping final : public IPotardMapping
{
public:
    SemiToneToFreqMapping(float baseFrequency, float stepCount)
        : mBaseFrequency(baseFrequency), mSpan(stepCount - 1.0f), mOneTwelfth(0.083333336f),
          mInverseBaseFrequency(1.0f / baseFrequency), mInverseSpan(1.0f / (stepCount - 1.0f))
    {
    }

    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetOrder() const override { return mBaseFrequency; }
    /// The step count n (the span plus 1).
    float GetCenter() const override { return mSpan + 1.0f; }
    void MapBlock(float* values, uint32_t count) const override;
    bool IsAbsoluteOutput() const override { return true; }

private:
    float mBaseFrequency;
    float mSpan;
    float mOneTwelfth;
    float mInverseBaseFrequency;
    float mInverseSpan;
};

} // namespace Quenmar::MappingTools
