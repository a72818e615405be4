#include "math/mapping/SemiToneToFreqMapping.h"

#include <cmath>

namespace Quenmar::MappingTools
{

float SemiToneToFreqMapping::Map(float position) const
{
    return std::exp2(position * mSpan * mOneTwelfth) * mBaseFrequency;
}

float SemiToneToFreqMapping::Unmap(float value) const
{
    return mInverseSpan * 12.0f * std::log2(value * mInverseBaseFrequency);
}

void SemiToneToFreqMapping::MapBlock(float* values, uint32_t count) const
{
    for (uint32_t i = 0; i < count; ++i)
    {
        values[i] = Map(values[i]);
    }
}

} // namespace Quenmar::MappingTools
