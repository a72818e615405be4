#pragma once

#include <vector>

namespace Quenmar::JuceQuenmarLib
{

struct SampleSlotData;

/// One pixel column of a sample held in memory: its index and the extremes
/// of the frames it covers (or the interpolated value when zoomed in below
/// one frame per column).
struct SampleColumn
{
    float x = 0.0f;
    float minimum = 0.0f;
    float maximum = 0.0f;
};

/// Reduces each channel of the sample to `columns` columns over the zoom
/// window [zoomStart, zoomEnd]; the second vector stays empty for mono.
void ReduceSampleToColumns(const SampleSlotData* sample, int columns, double zoomStart, double zoomEnd,
                           std::vector<SampleColumn>& first, std::vector<SampleColumn>& second);

} // namespace Quenmar::JuceQuenmarLib
