#include "math/mapping/RangedPotardMapping.h"

#include "math/mapping/PotardMappingUtils.h"

#include <algorithm>

namespace Quenmar::MappingTools
{

namespace
{

float ClampUnit(float x)
{
    if (!(x >= 0.0f))
    {
        return 0.0f;
    }
    return x > 1.0f ? 1.0f : x;
}

} // namespace

RangedPotardMapping::RangedPotardMapping()
{
    UpdateActiveMapping();
}

RangedPotardMapping::RangedPotardMapping(float minimum, float maximum, uint32_t type, float order)
    : mMapping(MakePotardMapping(type, order, 0.5f)), mMinimum(minimum), mMaximum(maximum)
{
    if (type == kMappingLinearDefault)
    {
        mMinimum = 0.0f;
        mMaximum = 1.0f;
    }
    UpdateActiveMapping();
}

RangedPotardMapping::RangedPotardMapping(const RangedPotardMapping& other)
{
    CopyFrom(other);
}

RangedPotardMapping::RangedPotardMapping(RangedPotardMapping&& other) noexcept
{
    CopyFrom(other);
    other.mMapping.Assign(PotardMappingVariant());
    other.UpdateActiveMapping();
}

RangedPotardMapping& RangedPotardMapping::operator=(const RangedPotardMapping& other)
{
    if (this != &other)
    {
        CopyFrom(other);
    }
    return *this;
}

RangedPotardMapping& RangedPotardMapping::operator=(RangedPotardMapping&& other) noexcept
{
    if (this != &other)
    {
        CopyFrom(other);
        other.mMapping.Assign(PotardMappingVariant());
        other.UpdateActiveMapping();
    }
    return *this;
}

void RangedPotardMapping::CopyFrom(const RangedPotardMapping& other)
{
    mMapping.Assign(other.mMapping);
    mMinimum = other.mMinimum;
    mMaximum = other.mMaximum;
    mPrecision = other.mPrecision;
    mFineTunePrecision = other.mFineTunePrecision;
    mReverse = other.mReverse;
    UpdateActiveMapping();
}

void RangedPotardMapping::UpdateActiveMapping()
{
    mActiveMapping = &mMapping.Get();
    mAbsolute = mActiveMapping->IsAbsoluteOutput();
}

void RangedPotardMapping::SetMapping(const PotardMappingVariant& mapping)
{
    mMapping.Assign(mapping);
    UpdateActiveMapping();
}

void RangedPotardMapping::SetRange(float minimum, float maximum)
{
    mMinimum = minimum;
    mMaximum = maximum;
}

void RangedPotardMapping::SetPrecisions(int32_t precision, int32_t fineTunePrecision)
{
    mPrecision = precision;
    mFineTunePrecision = fineTunePrecision;
}

float RangedPotardMapping::NormalizedToValue(float position) const
{
    float x = mReverse ? 1.0f - position : position;
    x = ClampUnit(x);
    if (mAbsolute)
    {
        return mActiveMapping->Map(x);
    }
    return mActiveMapping->Map(x) * (mMaximum - mMinimum) + mMinimum;
}

float RangedPotardMapping::ValueToNormalized(float value) const
{
    float normalized = value;
    if (!mAbsolute)
    {
        const float low = std::min(mMinimum, mMaximum);
        const float high = std::max(mMinimum, mMaximum);
        const float clamped = std::clamp(value, low, high);
        const float span = mMaximum - mMinimum;
        normalized = span == 0.0f ? 0.0f : (clamped - mMinimum) / span;
    }
    float y = mActiveMapping->Unmap(normalized);
    if (mReverse)
    {
        y = 1.0f - y;
    }
    return ClampUnit(y);
}

} // namespace Quenmar::MappingTools
