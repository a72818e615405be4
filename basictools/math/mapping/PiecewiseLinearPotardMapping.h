#pragma once

#include "math/mapping/IPotardMapping.h"

namespace Quenmar::MappingTools
{

/// Two straight pieces meeting at (0.75, v).
class PiecewiseLinearPotardMapping final : public IPotardMapping
{
public:
    explicit PiecewiseLinearPotardMapping(float valueAtThreeQuarters)
        : mValueAtThreeQuarters(valueAtThreeQuarters)
    {
    }

    float Map(float position) const override;
    /// Clamped to [0, 1].
    float Unmap(float value) const override;
    float GetOrder() const override { return mValueAtThreeQuarters; }
    float GetCenter() const override { return 0.0f; }
    void MapBlock(float* values, uint32_t count) const override;
    bool IsAbsoluteOutput() const override { return false; }

private:
    float mValueAtThreeQuarters;
};

} // namespace Quenmar::MappingTools
