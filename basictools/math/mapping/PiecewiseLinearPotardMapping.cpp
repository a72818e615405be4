#include "math/mapping/PiecewiseLinearPotardMapping.h"

#include <cmath>

namespace Quenmar::MappingTools
{

float PiecewiseLinearPotardMapping::Map(float position) const
{
    const float v = mValueAtThreeQuarters;
    if (position >= 0.75f)
    {
        return (position - 0.75f) * 4.0f * (1.0f - v) + v;
    }
    return position * 1.3333334f * v;
}

float PiecewiseLinearPotardMapping::Unmap(float value) const
{
    const float v = mValueAtThreeQuarters;
    const float position = value >= v ? (value - v) / (1.0f - v) * 0.25f + 0.75f : value / v * 0.75f;
    return std::fmin(std::fmax(position, 0.0f), 1.0f);
}

void PiecewiseLinearPotardMapping::MapBlock(float* values, uint32_t count) const
{
    for (uint32_t i = 0; i < count; ++i)
    {
        values[i] = Map(values[i]);
    }
}

} // namespace Quenmar::MappingTools
