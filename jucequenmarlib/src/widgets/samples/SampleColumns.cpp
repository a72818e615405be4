#include "widgets/samples/SampleColumns.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "widgets/samplememory/SampleFileLoader.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr float kEmptyMinimum = std::numeric_limits<float>::max();
constexpr float kEmptyMaximum = -std::numeric_limits<float>::max();

float FrameAt(const std::vector<float>& frames, long long index)
{
    return index < 0 || index >= static_cast<long long>(frames.size())
               ? 0.0f
               : frames[static_cast<std::size_t>(index)];
}

/// The fifth-order curve through the four frames around position f.
float Interpolated(const std::vector<float>& frames, float position)
{
    const auto i = static_cast<long long>(std::floor(position));
    const float f = position - static_cast<float>(i);
    const float p = FrameAt(frames, i - 1);
    const float q = FrameAt(frames, i);
    const float r = FrameAt(frames, i + 1);
    const float s = FrameAt(frames, i + 2);
    const float c1 = (r - p) / 2.0f;
    const float c2 = (p + r) / 2.0f - q;
    const float c3 = 4.5f * (r - q) - 1.5f * (s - p);
    const float c4 = 2.5f * (s - p) - 7.5f * (r - q);
    const float c5 = 3.0f * (r - q) + p - s;
    return q + f * (c1 + f * (c2 + f * (c3 + f * (c4 + f * c5))));
}

void ReduceChannel(const std::vector<float>& frames, std::size_t count, int columns, float perColumn,
                   double zoomStart, std::vector<SampleColumn>& out)
{
    out.assign(static_cast<std::size_t>(columns), SampleColumn{});
    const auto n = static_cast<float>(count);
    float position = n * static_cast<float>(zoomStart);
    auto index = static_cast<std::size_t>(std::max(position, 0.0f));
    for (int j = 0; j < columns; ++j)
    {
        const float next = position + perColumn;
        SampleColumn& column = out[static_cast<std::size_t>(j)];
        column.x = static_cast<float>(j);
        if (perColumn >= 1.0f)
        {
            const std::size_t end = std::min(count, static_cast<std::size_t>(std::max(next, 0.0f)));
            column.minimum = kEmptyMinimum;
            column.maximum = kEmptyMaximum;
            for (std::size_t t = index; t < end && t < frames.size(); ++t)
            {
                column.minimum = std::min(column.minimum, frames[t]);
                column.maximum = std::max(column.maximum, frames[t]);
            }
        }
        else
            column.minimum = column.maximum = Interpolated(frames, position);
        index = std::min(count, static_cast<std::size_t>(std::max(next, 0.0f)));
        position = next;
    }
}

} // namespace

void ReduceSampleToColumns(const SampleSlotData* sample, int columns, double zoomStart, double zoomEnd,
                           std::vector<SampleColumn>& first, std::vector<SampleColumn>& second)
{
    first.clear();
    second.clear();
    if (sample == nullptr || sample->mChannels <= 0)
        return;
    const auto frames = static_cast<double>(sample->mFrames);
    const double visible = (zoomEnd - zoomStart) * frames;
    int n = columns;
    float perColumn = 1.0f;
    if (visible <= 0.0)
        n = 0;
    else if (n >= 1)
        perColumn = static_cast<float>(visible) / static_cast<float>(n);
    const auto count = static_cast<std::size_t>(sample->mFrames);
    ReduceChannel(sample->mFirst, count, std::max(n, 0), perColumn, zoomStart, first);
    if (sample->mChannels == 2)
        ReduceChannel(sample->mSecond, count, std::max(n, 0), perColumn, zoomStart, second);
}

} // namespace Quenmar::JuceQuenmarLib
