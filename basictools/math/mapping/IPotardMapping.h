#pragma once

#include <cstdint>

namespace Quenmar::MappingTools
{

/// A knob (potard) mapping: turns a normalized position in [0, 1] into the value it stands for along a
/// named curve, and back. Mappings are immutable value objects: every operation is free of locks and
/// allocation and may run on the audio thread.
class IPotardMapping
{
public:
    virtual ~IPotardMapping() = default;

    virtual float Map(float position) const = 0;
    virtual float Unmap(float value) const = 0;
    /// The first shape parameter (0 where the curve has none).
    virtual float GetOrder() const = 0;
    /// The second shape parameter (0 where the curve has none).
    virtual float GetCenter() const = 0;
    /// Replaces each of the count values by Map(value). Every value is mapped.
    virtual void MapBlock(float* values, uint32_t count) const = 0;
    /// True when Map gives the final value (no scaling into a range) and Unmap takes it.
    virtual bool IsAbsoluteOutput() const = 0;

protected:
    IPotardMapping() = default;
    IPotardMapping(const IPotardMapping&) = default;
    IPotardMapping& operator=(const IPotardMapping&) = default;
};

/// 0 when stepCount < 1; otherwise trunc(stepCount * position) clamped to [0, stepCount - 1].
int NormalizedToIndex(float position, int stepCount);

/// 0 when stepCount - 1 is 0; otherwise index / (stepCount - 1), not clamped.
float IndexToNormalized(int index, int stepCount);

} // namespace Quenmar::MappingTools
