#include "math/mapping/HarmonicMapping.h"

#include "math/mapping/SimdMath.h"

namespace Quenmar::MappingTools
{

float HarmonicMapping::Map(float position) const
{
    const float h = mLargestRatio;
    if (position < 0.5f)
    {
        return 1.0f / (2.0f * position * (1.0f - h) + h);
    }
    if (position == 0.5f)
    {
        return 1.0f;
    }
    return (2.0f * position - 1.0f) * (h - 1.0f) + 1.0f;
}

float HarmonicMapping::Unmap(float value) const
{
    const float h = mLargestRatio;
    if (value < 1.0f)
    {
        return (0.5f / (1.0f - h)) * (1.0f / value - h);
    }
    if (value == 1.0f)
    {
        return 0.5f;
    }
    return (0.5f / (h - 1.0f)) * (value - 1.0f) + 0.5f;
}

void HarmonicMapping::MapBlock(float* values, uint32_t count) const
{
    const __m128 h = _mm_set1_ps(mLargestRatio);
    Simd::MapLanes(values, count,
                   [h](__m128 x)
                   {
                       const __m128 one = _mm_set1_ps(1.0f);
                       const __m128 twoX = _mm_add_ps(x, x);
                       const __m128 lower = _mm_cmplt_ps(x, _mm_set1_ps(0.5f));
                       const __m128 below =
                           _mm_div_ps(one, _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, h), twoX), h));
                       const __m128 above =
                           _mm_add_ps(_mm_mul_ps(_mm_sub_ps(twoX, one), _mm_sub_ps(h, one)), one);
                       return _mm_or_ps(_mm_and_ps(lower, below), _mm_andnot_ps(lower, above));
                   });
}

} // namespace Quenmar::MappingTools
