#include "math/mapping/VuMeterMapping.h"

#include <cmath>

namespace Quenmar::MappingTools
{

namespace
{

struct ScalePiece
{
    float mAbove;
    float mSlope;
    float mOffset;
};

constexpr ScalePiece kScale[] = {
    {0.1f, 0.5f, 1.0f},    {0.031622775f, 0.4f, 0.9f},    {0.01f, 0.3f, 0.75f}, {0.0031622776f, 0.15f, 0.45f},
    {0.001f, 0.05f, 0.2f}, {0.00031622776f, 0.1f, 0.35f},
};

} // namespace

float PpmLaw(float amplitude)
{
    for (const ScalePiece& piece : kScale)
    {
        if (amplitude > piece.mAbove)
        {
            return piece.mSlope * std::log10(amplitude) + piece.mOffset;
        }
    }
    return 0.0f;
}

float VuMeterMapping::Unmap(float value) const
{
    return 1.0f - PpmLaw(std::pow(10.0f, -3.0f * value));
}

void VuMeterMapping::MapBlock(float* values, uint32_t count) const
{
    for (uint32_t i = 0; i < count; ++i)
    {
        values[i] = Map(values[i]);
    }
}

} // namespace Quenmar::MappingTools
