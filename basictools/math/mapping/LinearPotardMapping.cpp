#include "math/mapping/LinearPotardMapping.h"

#include "math/mapping/SimdMath.h"

namespace Quenmar::MappingTools
{

void ReversePotardMapping::MapBlock(float* values, uint32_t count) const
{
    Simd::MapLanes(values, count, [](__m128 x) { return _mm_sub_ps(_mm_set1_ps(1.0f), x); });
}

} // namespace Quenmar::MappingTools
