#pragma once

namespace Quenmar::JuceQuenmarLib
{

/// The share of the pointer's movement a dragged envelope point follows, from
/// a drag precision (a divisor): -1 follows the pointer, -5 moves a fifth as
/// far, a positive precision moves against it. A precision of 0 (what a
/// description's text that is no number reads as) would divide by zero and
/// write NaN to the parameters: it follows the pointer, as the default does.
inline float DragShare(int precision)
{
    constexpr int kFollowPointer = -1;
    return 1.0f / static_cast<float>(precision != 0 ? precision : kFollowPointer);
}

} // namespace Quenmar::JuceQuenmarLib
