#pragma once
// Bounds that keep every signal and setting of the engine finite. A patch can
// close feedback loops (outputs copied back into inputs, effects fed by
// themselves) and a host or a state chunk can hand any float: each stage that
// could grow without bound limits what it stores, and settings that reach an
// integer conversion or a table are brought inside their range first, with
// not-a-number mapped to a safe value. Inside the limits every helper returns
// its argument unchanged, so ordinary material renders bit for bit as before.

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Quenmar::Processor
{

/// The largest magnitude a signal keeps where it is stored or fed back: about
/// 100 dB above full scale, far beyond anything a patch plays, yet small enough
/// that the products of a few such signals still stay finite.
constexpr float kSignalLimit = 1.0e5f;

/// x inside [low, high] with not-a-number as 0, in a form that vectorises
/// (equal to std::clamp for every other value).
inline float ClampSignal(float x, float low, float high)
{
    float y = x < low ? low : x;
    y = high < y ? high : y;
    return y == y ? y : 0.0f;
}

inline double ClampSignal(double x, double low, double high)
{
    double y = x < low ? low : x;
    y = high < y ? high : y;
    return y == y ? y : 0.0;
}

/// A signal value held inside ±kSignalLimit; not-a-number becomes 0.
inline float LimitSignal(float x)
{
    return ClampSignal(x, -kSignalLimit, kSignalLimit);
}

inline double LimitSignal(double x)
{
    constexpr double limit = kSignalLimit;
    return ClampSignal(x, -limit, limit);
}

/// x inside [low, high]; not-a-number gives fallback (std::clamp would pass it on).
inline double ClampFinite(double x, double low, double high, double fallback)
{
    if (x >= low && x <= high)
        return x;
    if (std::isnan(x))
        return fallback;
    return x < low ? low : high;
}

inline float ClampFinite(float x, float low, float high, float fallback)
{
    if (x >= low && x <= high)
        return x;
    if (std::isnan(x))
        return fallback;
    return x < low ? low : high;
}

/// floor(x) as a 64-bit integer, range-checked: beyond ±2^62 it is held
/// there and not-a-number gives 0 (a plain conversion is undefined for both).
inline int64_t FloorToInt64(double x)
{
    constexpr double limit = 4611686018427387904.0; // 2^62
    const double f = std::floor(x);
    if (f >= -limit && f <= limit)
        return static_cast<int64_t>(f);
    if (std::isnan(f))
        return 0;
    return f < 0.0 ? -static_cast<int64_t>(limit) : static_cast<int64_t>(limit);
}

/// floor(x) as an int, held inside [low, high]; not-a-number gives low.
inline int FloorToInt(double x, int low, int high)
{
    const double f = std::floor(x);
    if (f >= low && f <= high)
        return static_cast<int>(f);
    return f > high ? high : low;
}

/// Whether every one of count samples is finite. Reads the exponent bits, so
/// it vectorises and costs a few cycles per block.
inline bool AllFinite(const float* data, int count)
{
    uint32_t bad = 0;
    for (int i = 0; i < count; ++i)
    {
        uint32_t bits;
        std::memcpy(&bits, data + i, sizeof bits);
        bad |= static_cast<uint32_t>((bits & 0x7F800000u) == 0x7F800000u);
    }
    return bad == 0;
}

} // namespace Quenmar::Processor
