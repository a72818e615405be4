#pragma once

#include <cstdint>

namespace Quenmar::WrapperLib::SoftClipper
{

/// The output clipper: unchanged up to +8 dB (2.5118864 in magnitude), held
/// at +12 dB (3.9810717) from 5.4502573 up, with a quadratic knee between
/// that meets both straight parts with equal value and slope. Not-a-number
/// gives 0 and infinities the ceiling, so the host never gets either.
inline constexpr float kKneeStart = 2.5118864f;
inline constexpr float kKneeEnd = 5.4502573f;
inline constexpr float kCeiling = 3.9810717f;

/// Audio thread; no allocation.
float ClipSample(float x);
void ClipBlock(float* samples, int32_t count);

} // namespace Quenmar::WrapperLib::SoftClipper
