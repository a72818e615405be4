#include "math/mapping/PolynomialPotardMapping.h"

#include "math/mapping/SimdMath.h"

#include <cmath>

namespace Quenmar::MappingTools
{

float PolynomialPotardMapping::Map(float position) const
{
    return std::pow(position, mExponent);
}

float PolynomialPotardMapping::Unmap(float value) const
{
    return std::pow(value, 1.0f / mExponent);
}

void PolynomialPotardMapping::MapBlock(float* values, uint32_t count) const
{
    const __m128 p = _mm_set1_ps(mExponent);
    Simd::MapLanes(values, count, [p](__m128 x) { return Simd::Pow(x, p); });
}

float InvPolynomialPotardMapping::Map(float position) const
{
    return 1.0f - std::pow(1.0f - position, mExponent);
}

float InvPolynomialPotardMapping::Unmap(float value) const
{
    return 1.0f - std::pow(1.0f - value, 1.0f / mExponent);
}

void InvPolynomialPotardMapping::MapBlock(float* values, uint32_t count) const
{
    const __m128 p = _mm_set1_ps(mExponent);
    Simd::MapLanes(values, count,
                   [p](__m128 x)
                   {
                       const __m128 one = _mm_set1_ps(1.0f);
                       return _mm_sub_ps(one, Simd::Pow(_mm_sub_ps(one, x), p));
                   });
}

namespace
{

float BipolarPower(float x, float exponent)
{
    const float u = 2.0f * x - 1.0f;
    return (std::copysign(std::pow(std::fabs(u), exponent), u) + 1.0f) * 0.5f;
}

} // namespace

float BipolarPolynomialPotardMapping::Map(float position) const
{
    return BipolarPower(position, mExponent);
}

float BipolarPolynomialPotardMapping::Unmap(float value) const
{
    return BipolarPower(value, 1.0f / mExponent);
}

void BipolarPolynomialPotardMapping::MapBlock(float* values, uint32_t count) const
{
    for (uint32_t i = 0; i < count; ++i)
    {
        values[i] = Map(values[i]);
    }
}

float BipolarVariableCenterInvPowPotardMapping::Curve(float x, float exponent) const
{
    const float c = mCenter;
    if (x > c)
    {
        return c + (1.0f - c) * (1.0f - std::pow(1.0f - (x - c) / (1.0f - c), exponent));
    }
    return c * std::pow(x / c, exponent);
}

float BipolarVariableCenterInvPowPotardMapping::Map(float position) const
{
    return Curve(position, mExponent);
}

float BipolarVariableCenterInvPowPotardMapping::Unmap(float value) const
{
    return Curve(value, 1.0f / mExponent);
}

void BipolarVariableCenterInvPowPotardMapping::MapBlock(float* values, uint32_t count) const
{
    const __m128 p = _mm_set1_ps(mExponent);
    const __m128 c = _mm_set1_ps(mCenter);
    Simd::MapLanes(values, count,
                   [p, c](__m128 x)
                   {
                       const __m128 one = _mm_set1_ps(1.0f);
                       const __m128 oneMinusC = _mm_sub_ps(one, c);
                       const __m128 below = _mm_cmple_ps(x, c);
                       const __m128 qBelow = _mm_div_ps(x, c);
                       const __m128 qAbove = _mm_sub_ps(one, _mm_div_ps(_mm_sub_ps(x, c), oneMinusC));
                       const __m128 q = _mm_or_ps(_mm_and_ps(below, qBelow), _mm_andnot_ps(below, qAbove));
                       const __m128 w = _mm_sub_ps(one, Simd::Pow(q, p));
                       const __m128 resultBelow = _mm_mul_ps(_mm_sub_ps(one, w), c);
                       const __m128 resultAbove = _mm_add_ps(_mm_mul_ps(oneMinusC, w), c);
                       return _mm_or_ps(_mm_and_ps(below, resultBelow), _mm_andnot_ps(below, resultAbove));
                   });
}

} // namespace Quenmar::MappingTools
