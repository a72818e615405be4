#pragma once

#include "math/mapping/IPotardMapping.h"

namespace Quenmar::MappingTools
{

/// A value that runs along its reciprocal, from the maximum b at position 0 to the minimum a at
/// position 1, reported as the fraction of [a, b]. a and b have one sign and a < b (the factory checks).
class InversePotardMapping final : public IPotardMapping
{
public:
    InversePotardMapping(float minimum, float maximum)
        : mMinimum(minimum), mInverseMaximum(1.0f / maximum), mMaximum(maximum),
          mInverseMinimum(1.0f / minimum)
    {
    }

    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetOrder() const override { return mMinimum; }
    float GetCenter() const override { return mMaximum; }
    void MapBlock(float* values, uint32_t count) const override;
    bool IsAbsoluteOutput() const override { return false; }

private:
    float mMinimum;
    float mInverseMaximum;
    float mMaximum;
    float mInverseMinimum;
};

} // namespace Quenmar::MappingTools
