#pragma once

#include "math/mapping/IPotardMapping.h"

namespace Quenmar::MappingTools
{

/// The identity: the value is the position.
class LinearPotardMapping final : public IPotardMapping
{
public:
    float Map(float position) const override { return position; }
    float Unmap(float value) const override { return value; }
    float GetOrder() const override { return 0.0f; }
    float GetCenter() const override { return 0.0f; }
    void MapBlock(float* values, uint32_t count) const override {}
    bool IsAbsoluteOutput() const override { return false; }
};

/// The position run backwards: 1 - position.
class ReversePotardMapping final : public IPotardMapping
{
public:
    float Map(float position) const override { return 1.0f - position; }
    float Unmap(float value) const override { return 1.0f - value; }
    float GetOrder() const override { return 0.0f; }
    float GetCenter() const override { return 0.0f; }
    void MapBlock(float* values, uint32_t count) const override;
    bool IsAbsoluteOutput() const override { return false; }
};

} // namespace Quenmar::MappingTools
