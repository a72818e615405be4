#include "math/mapping/InversePotardMapping.h"

namespace Quenmar::MappingTools
{

float InversePotardMapping::Map(float position) const
{
    const float reciprocal = (mInverseMinimum - mInverseMaximum) * position + mInverseMaximum;
    return (1.0f / reciprocal - mMinimum) / (mMaximum - mMinimum);
}

float InversePotardMapping::Unmap(float value) const
{
    const float actual = (mMaximum - mMinimum) * value + mMinimum;
    return (1.0f / actual - mInverseMaximum) / (mInverseMinimum - mInverseMaximum);
}

void InversePotardMapping::MapBlock(float* values, uint32_t count) const
{
    for (uint32_t i = 0; i < count; ++i)
    {
        values[i] = Map(values[i]);
    }
}

} // namespace Quenmar::MappingTools
