#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <juce_graphics/juce_graphics.h>

#include "graphics/ScaledAlpha.h"

/// The drawing rules the grids of the envelope, function, step and tracer
/// widgets share: which vertical lines of a grid stand out, and a colour
/// faded by a factor.
namespace Quenmar::JuceQuenmarLib::GridEmphasis
{

/// The factor of the lines between the emphasised ones, and of the rows.
constexpr float kFaint = 0.35f;
/// The other quarter lines of a 32-column grid.
constexpr float kHalf = 0.675f;

/// The alpha factor of vertical line `line` (0 .. columns) of a grid of
/// `columns` columns: under 12 columns every line is whole; 12: every third;
/// 16: every fourth; 32: every eighth, the other fourths half; any other
/// count: every eighth. The other lines are faint.
inline float ColumnFactor(std::uint64_t line, std::uint64_t columns)
{
    if (columns < 12)
        return 1.0f;
    if (columns == 12)
        return line % 3 == 0 ? 1.0f : kFaint;
    if (columns == 16)
        return line % 4 == 0 ? 1.0f : kFaint;
    if (line % 8 == 0)
        return 1.0f;
    return columns == 32 && line % 4 == 0 ? kHalf : kFaint;
}

/// A colour faded by a factor.
using JuceQuenmarLib::ScaleAlpha;

} // namespace Quenmar::JuceQuenmarLib::GridEmphasis
