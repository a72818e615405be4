#pragma once

#include <cstdint>
#include <emmintrin.h>

namespace Quenmar::MappingTools::Simd
{

// Four-lane single-precision exp, log and pow built from the Cephes polynomial approximations, so
// that the block forms of the mappings never call into the C library.

/// exp of each lane; lanes are clamped to [-88.37626, 88.37626] first.
inline __m128 Exp(__m128 v)
{
    const __m128 one = _mm_set1_ps(1.0f);
    v = _mm_min_ps(v, _mm_set1_ps(88.37626f));
    v = _mm_max_ps(v, _mm_set1_ps(-88.37626f));

    // n = floor(v * log2(e) + 0.5): truncate, then step down where truncation rounded up.
    __m128 fx = _mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(1.442695f)), _mm_set1_ps(0.5f));
    const __m128 truncated = _mm_cvtepi32_ps(_mm_cvttps_epi32(fx));
    const __m128 roundedUp = _mm_and_ps(_mm_cmpgt_ps(truncated, fx), one);
    fx = _mm_sub_ps(truncated, roundedUp);

    // r = v - n * ln 2, with ln 2 split in two parts for precision.
    v = _mm_sub_ps(v, _mm_mul_ps(fx, _mm_set1_ps(0.6933594f)));
    v = _mm_sub_ps(v, _mm_mul_ps(fx, _mm_set1_ps(-0.00021219444f)));
    const __m128 r2 = _mm_mul_ps(v, v);

    __m128 y = _mm_set1_ps(0.00019875691f);
    y = _mm_add_ps(_mm_mul_ps(y, v), _mm_set1_ps(0.0013981999f));
    y = _mm_add_ps(_mm_mul_ps(y, v), _mm_set1_ps(0.008333452f));
    y = _mm_add_ps(_mm_mul_ps(y, v), _mm_set1_ps(0.041665796f));
    y = _mm_add_ps(_mm_mul_ps(y, v), _mm_set1_ps(0.16666666f));
    y = _mm_add_ps(_mm_mul_ps(y, v), _mm_set1_ps(0.5f));
    y = _mm_add_ps(_mm_add_ps(_mm_mul_ps(y, r2), v), one);

    // 2^n built directly in the exponent field.
    __m128i exponent = _mm_add_epi32(_mm_cvttps_epi32(fx), _mm_set1_epi32(0x7f));
    exponent = _mm_slli_epi32(exponent, 23);
    return _mm_mul_ps(y, _mm_castsi128_ps(exponent));
}

/// Natural logarithm of each lane; a lane <= 0 gives NaN.
inline __m128 Log(__m128 x)
{
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 invalid = _mm_cmple_ps(x, _mm_setzero_ps());

    // Denormals are raised to the smallest normal number.
    x = _mm_max_ps(x, _mm_castsi128_ps(_mm_set1_epi32(0x00800000)));

    // x = m * 2^e with m in [0.5, 1).
    __m128i bits = _mm_srli_epi32(_mm_castps_si128(x), 23);
    bits = _mm_sub_epi32(bits, _mm_set1_epi32(0x7f));
    __m128 e = _mm_add_ps(_mm_cvtepi32_ps(bits), one);
    x = _mm_and_ps(x, _mm_castsi128_ps(_mm_set1_epi32(~0x7f800000)));
    x = _mm_or_ps(x, _mm_set1_ps(0.5f));

    // Below sqrt(1/2) use 2m and e - 1, so that t = m - 1 stays small.
    const __m128 small = _mm_cmplt_ps(x, _mm_set1_ps(0.70710677f));
    const __m128 extra = _mm_and_ps(x, small);
    x = _mm_sub_ps(x, one);
    e = _mm_sub_ps(e, _mm_and_ps(one, small));
    x = _mm_add_ps(x, extra);

    const __m128 t2 = _mm_mul_ps(x, x);
    __m128 y = _mm_set1_ps(0.070376836f);
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(-0.1151461f));
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(0.116769984f));
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(-0.12420141f));
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(0.14249323f));
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(-0.16668057f));
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(0.20000714f));
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(-0.24999994f));
    y = _mm_add_ps(_mm_mul_ps(y, x), _mm_set1_ps(0.3333333f));
    y = _mm_mul_ps(_mm_mul_ps(y, x), t2);

    y = _mm_add_ps(y, _mm_mul_ps(e, _mm_set1_ps(-0.00021219444f)));
    y = _mm_sub_ps(y, _mm_mul_ps(t2, _mm_set1_ps(0.5f)));
    x = _mm_add_ps(x, y);
    x = _mm_add_ps(x, _mm_mul_ps(e, _mm_set1_ps(0.6933594f)));
    return _mm_or_ps(x, invalid); // all bits set is a NaN
}

/// base^exponent as exp(exponent * log(base)); a base lane of exactly 0 gives 0.
inline __m128 Pow(__m128 base, __m128 exponent)
{
    const __m128 zero = _mm_cmpeq_ps(base, _mm_setzero_ps());
    const __m128 result = Exp(_mm_mul_ps(exponent, Log(base)));
    return _mm_andnot_ps(zero, result);
}

/// Runs a four-lane function over a whole block in place. The count mod 4 values at the end go
/// through the same lanes (padded with zeros), so every value is mapped the same way.
template <class LaneFunction> inline void MapLanes(float* values, uint32_t count, LaneFunction lanes)
{
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        _mm_storeu_ps(values + i, lanes(_mm_loadu_ps(values + i)));
    }
    if (i < count)
    {
        alignas(16) float tail[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        const uint32_t rest = count - i;
        for (uint32_t k = 0; k < rest; ++k)
        {
            tail[k] = values[i + k];
        }
        _mm_store_ps(tail, lanes(_mm_load_ps(tail)));
        for (uint32_t k = 0; k < rest; ++k)
        {
            values[i + k] = tail[k];
        }
    }
}

} // namespace Quenmar::MappingTools::Simd
