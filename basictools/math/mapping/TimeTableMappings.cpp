#include "math/mapping/TimeTableMappings.h"

namespace Quenmar::MappingTools
{

namespace
{

constexpr int kEnvelopePoints = 21;
constexpr float kEnvelopeTable[kEnvelopePoints] = {
    0.0f,        0.00027507564f, 0.0010502888f, 0.0021755984f, 0.0035509765f, 0.005501513f, 0.008077221f,
    0.01192828f, 0.017554827f,   0.025682062f,  0.037835404f,  0.049538624f,  0.07797144f,  0.09225037f,
    0.1501913f,  0.19727924f,    0.29808196f,   0.37982947f,   0.5333717f,    0.6857886f,   1.0f};

constexpr int kMixerPoints = 10;
constexpr float kMixerTable[kMixerPoints] = {0.0f,         0.0014065391f, 0.0041949414f, 0.008587291f,
                                             0.019222703f, 0.03842073f,   0.09179519f,   0.28584823f,
                                             0.55262184f,  1.0f};

/// Linear interpolation in a table of N points spread evenly over positions 0
/// to 1, for a position in [0, 1).
template <int N> float InterpolateTable(const float (&table)[N], float position)
{
    const float t = static_cast<float>(N - 1) * position;
    int i = static_cast<int>(t); // t is not negative: truncation is floor
    if (i > N - 2)
    {
        i = N - 2;
    }
    const float f = t - static_cast<float>(i);
    return (1.0f - f) * table[i] + f * table[i + 1];
}

/// The position of a value in [0, 1) of the table; step is the position
/// between two points.
template <int N> float LocateInTable(const float (&table)[N], float value, float step)
{
    int i = 0;
    while (i < N - 2 && table[i + 1] < value)
    {
        ++i;
    }
    const float low = table[i];
    return (static_cast<float>(i) + (value - low) / (table[i + 1] - low)) * step;
}

} // namespace

float EnveloppeTimeMapping::Map(float position) const
{
    if (position >= 1.0f)
    {
        return 1.0f;
    }
    if (!(position > 0.0f))
    {
        return 0.0f;
    }
    return InterpolateTable(kEnvelopeTable, position);
}

float EnveloppeTimeMapping::Unmap(float value) const
{
    if (value >= 1.0f)
    {
        return 1.0f;
    }
    if (!(value > 0.0f))
    {
        return 0.0f;
    }
    return LocateInTable(kEnvelopeTable, value, 0.05f);
}

void EnveloppeTimeMapping::MapBlock(float* values, uint32_t count) const
{
    for (uint32_t i = 0; i < count; ++i)
    {
        values[i] = Map(values[i]);
    }
}

float MixerTimeMapping::Map(float position) const
{
    if (position >= 1.0f)
    {
        return 1.0f;
    }
    if (!(position >= 0.0f))
    {
        return 0.0f;
    }
    return InterpolateTable(kMixerTable, position);
}

float MixerTimeMapping::Unmap(float value) const
{
    if (value >= 1.0f)
    {
        return 1.0f;
    }
    if (!(value >= 0.0f))
    {
        return 0.0f;
    }
    return LocateInTable(kMixerTable, value, 0.11111111f);
}

void MixerTimeMapping::MapBlock(float* values, uint32_t count) const
{
    for (uint32_t i = 0; i < count; ++i)
    {
        values[i] = Map(values[i]);
    }
}

} // namespace Quenmar::MappingTools
