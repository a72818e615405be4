#include "basictools/math/mapping/TimeTableMappings.h"

#include <cmath>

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
    const float t = 20.0f * position;
    int i = static_cast<int>(std::floor(t));
    if (i > kEnvelopePoints - 2)
    {
        i = kEnvelopePoints - 2;
    }
    const float f = t - static_cast<float>(i);
    return (1.0f - f) * kEnvelopeTable[i] + f * kEnvelopeTable[i + 1];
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
    int i = 0;
    while (i < kEnvelopePoints - 2 && !(value <= kEnvelopeTable[i + 1]))
    {
        ++i;
    }
    const float low = kEnvelopeTable[i];
    return (static_cast<float>(i) + (value - low) / (kEnvelopeTable[i + 1] - low)) * 0.05f;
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
    const float t = 9.0f * position;
    int i = static_cast<int>(t);
    if (i > kMixerPoints - 2)
    {
        i = kMixerPoints - 2;
    }
    const float f = t - static_cast<float>(i);
    return (1.0f - f) * kMixerTable[i] + f * kMixerTable[i + 1];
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
    int i = 0;
    while (i < kMixerPoints - 2 && kMixerTable[i + 1] < value)
    {
        ++i;
    }
    const float low = kMixerTable[i];
    return (static_cast<float>(i) + (value - low) / (kMixerTable[i + 1] - low)) * 0.11111111f;
}

void MixerTimeMapping::MapBlock(float* values, uint32_t count) const
{
    for (uint32_t i = 0; i < count; ++i)
    {
        values[i] = Map(values[i]);
    }
}

} // namespace Quenmar::MappingTools
