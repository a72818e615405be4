#pragma once

#include <cstddef>
#include <vector>

namespace Quenmar::Vst3Host
{

/// How much a memory figure read after each cycle grows per cycle, told apart
/// from one-off steps: the mean of the increments from one cycle to the next
/// after the warm-up cycles, with the largest fifth and the smallest fifth of
/// them left out. A leak adds to every cycle's increment and stays in that
/// mean; an allocator's step (an arena growing its top by a few hundred kB)
/// or a cache that doubles its table lands in one increment and is left out,
/// where a straight line fitted through the figures reads it as growth spread
/// over every cycle. 0 with fewer than two figures after the warm-up.
double GrowthPerCycle(const std::vector<double>& afterEachCycle, std::size_t warmUpCycles);

} // namespace Quenmar::Vst3Host
