#include "wrapperlib/src/VST3/SoftClipper.h"

#include <cmath>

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

void ClipBlock(float* samples, int32_t count)
{
    if (samples == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        samples[i] = ClipSample(samples[i]);
}

} // namespace Quenmar::WrapperLib::SoftClipper
