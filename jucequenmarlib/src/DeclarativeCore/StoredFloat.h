#pragma once

#include <cmath>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// A float taken from a stored data block (a preset, the plug-in state, the
/// engine), kept a number: NaN becomes `ifNaN`, an infinity the end of
/// [low, high] it points to. Finite values stay as stored, so a block of
/// numbers reads as it always did while a damaged one cannot carry NaN on
/// to the drawing, the casts to pixels or the next write.
inline float FiniteStoredFloat(float value, float low, float high, float ifNaN)
{
    if (std::isnan(value))
        return ifNaN;
    if (std::isinf(value))
        return value > 0.0f ? high : low;
    return value;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
