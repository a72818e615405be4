#include "wrapperlib/src/VST3/SoftClipper.h"

#include <cmath>

#include <immintrin.h>

namespace Quenmar::WrapperLib::SoftClipper
{

float ClipSample(float x)
{
    const float magnitude = std::fabs(x);
    if (magnitude <= kKneeStart)
        return x;
    // The last guard before the host: not-a-number becomes silence (infinities
    // are held at the ceiling below like any other large value).
    if (std::isnan(x))
        return 0.0f;
    const float sign = x < 0.0f ? -1.0f : 1.0f;
    if (magnitude >= kKneeEnd)
        return sign * kCeiling;
    return (1.8548568f - 0.17016234f * magnitude) * x - sign * 1.0736517f;
}

namespace
{
// Whether every sample lies in the straight part, where the clipper changes
// nothing: four samples to a compare, the few left over one at a time. A
// sample that is not a number compares false and fails the test.
bool AllBelowKnee(const float* samples, int32_t count)
{
    const __m128 magnitudeMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 knee = _mm_set1_ps(kKneeStart);
    __m128 inside = _mm_castsi128_ps(_mm_set1_epi32(-1));
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
        inside = _mm_and_ps(inside, _mm_cmple_ps(_mm_and_ps(_mm_loadu_ps(samples + i), magnitudeMask), knee));
    constexpr int kAllFourInside = 0xF;
    if (_mm_movemask_ps(inside) != kAllFourInside)
        return false;
    for (; i < count; ++i)
        if (!(std::fabs(samples[i]) <= kKneeStart))
            return false;
    return true;
}
} // namespace

void ClipBlock(float* samples, int32_t count)
{
    if (samples == nullptr || AllBelowKnee(samples, count))
        return;
    for (int32_t i = 0; i < count; ++i)
        samples[i] = ClipSample(samples[i]);
}

} // namespace Quenmar::WrapperLib::SoftClipper
