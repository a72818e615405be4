#include "math/mapping/ExponentialPotardMapping.h"

#include "math/mapping/SimdMath.h"

#include <cmath>

namespace Quenmar::MappingTools
{

ExponentialPotardMapping::ExponentialPotardMapping(float steepness)
    : mSteepness(steepness), mScale(1.0f / (std::exp(steepness) - 1.0f))
{
}

float ExponentialPotardMapping::Map(float position) const
{
    return (std::exp(mSteepness * position) - 1.0f) * mScale;
}

float ExponentialPotardMapping::Unmap(float value) const
{
    return std::log(value / mScale + 1.0f) / mSteepness;
}

void ExponentialPotardMapping::MapBlock(float* values, uint32_t count) const
{
    const __m128 k = _mm_set1_ps(mSteepness);
    const __m128 s = _mm_set1_ps(mScale);
    Simd::MapLanes(values, count,
                   [k, s](__m128 x)
                   { return _mm_mul_ps(_mm_sub_ps(Simd::Exp(_mm_mul_ps(k, x)), _mm_set1_ps(1.0f)), s); });
}

float BipolarExpPotardMapping::Map(float position) const
{
    if (position > 0.5f)
    {
        const float u = 2.0f * position - 1.0f;
        return 0.5f * ((std::exp(mSteepness * u) - 1.0f) * mScale + 1.0f);
    }
    return 0.5f * (1.0f - (std::exp(mSteepness * (1.0f - 2.0f * position)) - 1.0f) * mScale);
}

float BipolarExpPotardMapping::Unmap(float value) const
{
    const float inverseScale = 1.0f / mScale;
    const float inverseSteepness = 1.0f / mSteepness;
    if (value > 0.5f)
    {
        return 0.5f * (std::log((2.0f * value - 1.0f) * inverseScale + 1.0f) * inverseSteepness + 1.0f);
    }
    return 0.5f * (1.0f - std::log((1.0f - 2.0f * value) * inverseScale + 1.0f) * inverseSteepness);
}

void BipolarExpPotardMapping::MapBlock(float* values, uint32_t count) const
{
    const __m128 k = _mm_set1_ps(mSteepness);
    const __m128 s = _mm_set1_ps(mScale);
    Simd::MapLanes(values, count,
                   [k, s](__m128 x)
                   {
                       const __m128 one = _mm_set1_ps(1.0f);
                       const __m128 half = _mm_set1_ps(0.5f);
                       const __m128 u = _mm_sub_ps(_mm_add_ps(x, x), one);
                       const __m128 absU = _mm_andnot_ps(_mm_set1_ps(-0.0f), u);
                       const __m128 d = _mm_mul_ps(_mm_sub_ps(Simd::Exp(_mm_mul_ps(k, absU)), one), s);
                       const __m128 lower = _mm_cmple_ps(x, half);
                       const __m128 resultLower = _mm_mul_ps(_mm_sub_ps(one, d), half);
                       const __m128 resultUpper = _mm_add_ps(_mm_mul_ps(d, half), half);
                       return _mm_or_ps(_mm_and_ps(lower, resultLower), _mm_andnot_ps(lower, resultUpper));
                   });
}

} // namespace Quenmar::MappingTools
