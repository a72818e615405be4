#pragma once

#include "math/mapping/IPotardMapping.h"

namespace Quenmar::MappingTools
{

/// (e^(k x) - 1) s with s = 1 / (e^k - 1), so that 0 and 1 map onto themselves.
class ExponentialPotardMapping : public IPotardMapping
{
public:
    /// Steepness k; the scale is derived from it.
    explicit ExponentialPotardMapping(float steepness);
    /// Steepness and scale given as they are (for curves whose constants are fixed).
    ExponentialPotardMapping(float steepness, float scale) : mSteepness(steepness), mScale(scale) {}

    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetOrder() const override { return mSteepness; }
    float GetCenter() const override { return 0.0f; }
    void MapBlock(float* values, uint32_t count) const override;
    bool IsAbsoluteOutput() const override { return false; }

    float GetScale() const { return mScale; }

protected:
    float mSteepness;
    float mScale;
};

/// The exponential curve on each side of the middle, point-symmetric about (0.5, 0.5).
class BipolarExpPotardMapping final : public ExponentialPotardMapping
{
public:
    explicit BipolarExpPotardMapping(float steepness) : ExponentialPotardMapping(steepness) {}

    float Map(float position) const override;
    float Unmap(float value) const override;
    void MapBlock(float* values, uint32_t count) const override;
};

} // namespace Quenmar::MappingTools
