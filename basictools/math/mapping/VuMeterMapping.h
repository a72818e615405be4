#pragma once

#include "math/mapping/IPotardMapping.h"

namespace Quenmar::MappingTools
{

/// The meter's PPM law: a linear amplitude to a display position, linear in
/// decibels by pieces (0 dB gives 1, -20 dB 0.5, -70 dB and below 0; above
/// 0 dB it keeps rising). Single precision throughout.
float PpmLaw(float amplitude);

/// The meter scale: Unmap turns a level into a needle position along a piecewise logarithmic scale.
/// Map is not its inverse: it gives 1 for the position 1 and 0 for every other position.
class VuMeterMapping final : public IPotardMapping
{
public:
    float Map(float position) const override { return position == 1.0f ? 1.0f : 0.0f; }
    float Unmap(float value) const override;
    float GetOrder() const override { return 0.0f; }
    float GetCenter() const override { return 0.0f; }
    void MapBlock(float* values, uint32_t count) const override;
    bool IsAbsoluteOutput() const override { return false; }
};

} // namespace Quenmar::MappingTools
