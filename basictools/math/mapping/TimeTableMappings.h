#pragma once

#include "math/mapping/IPotardMapping.h"

namespace Quenmar::MappingTools
{

/// The envelope-time curve: a fixed 21-point table interpolated linearly.
class EnveloppeTimeMapping final : public IPotardMapping
{
public:
    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetOrder() const override { return 0.0f; }
    float GetCenter() const override { return 0.0f; }
    void MapBlock(float* values, uint32_t count) const override;
    bool IsAbsoluteOutput() const override { return false; }
};

/// The mixer-time curve: a fixed 10-point table interpolated linearly.
class MixerTimeMapping final : public IPotardMapping
{
public:
    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetOrder() const override { return 0.0f; }
    float GetCenter() const override { return 0.0f; }
    void MapBlock(float* values, uint32_t count) const override;
    bool IsAbsoluteOutput() const override { return false; }
};

} // namespace Quenmar::MappingTools
