#pragma once

#include "math/mapping/IPotardMapping.h"

namespace Quenmar::MappingTools
{

/// A frequency ratio from 1/H (position 0) through 1 (position 0.5) to H (position 1); the output
/// is absolute.
class HarmonicMapping final : public IPotardMapping
{
public:
    explicit HarmonicMapping(float largestRatio) : mLargestRatio(largestRatio) {}

    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetOrder() const override { return mLargestRatio; }
    float GetCenter() const override { return 0.0f; }
    void MapBlock(float* values, uint32_t count) const override;
    bool IsAbsoluteOutput() const override { return true; }

private:
    float mLargestRatio;
};

} // namespace Quenmar::MappingTools
