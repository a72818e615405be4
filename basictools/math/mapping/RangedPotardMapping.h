#pragma once

#include "math/mapping/PotardMappingVariant.h"

#include <cstdint>

namespace Quenmar::MappingTools
{

/// A mapping together with the output range of a parameter or widget: converts between a normalized
/// position and a value in [minimum, maximum] (the minimum may be the larger). It also carries two
/// precision numbers and a reverse flag for the widgets that read them. A value: copies and moves
/// recompute the active mapping, which points into the object's own variant.
class RangedPotardMapping
{
public:
    RangedPotardMapping();
    /// The mapping of MakePotardMapping(type, order, 0.5); type 0 forces the range 0 to 1.
    RangedPotardMapping(float minimum, float maximum, uint32_t type, float order);
    RangedPotardMapping(const RangedPotardMapping& other);
    /// The source is left with the linear mapping (its range, precisions and flags stay).
    RangedPotardMapping(RangedPotardMapping&& other) noexcept;
    RangedPotardMapping& operator=(const RangedPotardMapping& other);
    RangedPotardMapping& operator=(RangedPotardMapping&& other) noexcept;
    ~RangedPotardMapping() = default;

    /// Points the active mapping at the variant's mapping and caches IsAbsoluteOutput.
    void UpdateActiveMapping();

    /// Position (clamped to [0, 1], NaN as 0) to value.
    float NormalizedToValue(float position) const;
    /// Value to position, clamped to [0, 1] (NaN as 0).
    float ValueToNormalized(float value) const;

    const PotardMappingVariant& GetMapping() const { return mMapping; }
    void SetMapping(const PotardMappingVariant& mapping);
    const IPotardMapping& GetActiveMapping() const { return *mActiveMapping; }

    float GetMinimum() const { return mMinimum; }
    float GetMaximum() const { return mMaximum; }
    void SetRange(float minimum, float maximum);
    int32_t GetPrecision() const { return mPrecision; }
    int32_t GetFineTunePrecision() const { return mFineTunePrecision; }
    void SetPrecisions(int32_t precision, int32_t fineTunePrecision);
    bool IsAbsolute() const { return mAbsolute; }
    bool IsReverse() const { return mReverse; }
    void SetReverse(bool reverse) { mReverse = reverse; }

private:
    void CopyFrom(const RangedPotardMapping& other);

    const IPotardMapping* mActiveMapping = nullptr;
    PotardMappingVariant mMapping;
    float mMinimum = 0.0f;
    float mMaximum = 1.0f;
    int32_t mPrecision = -1;
    int32_t mFineTunePrecision = -1;
    bool mAbsolute = false;
    bool mReverse = false;
};

} // namespace Quenmar::MappingTools
