#pragma once

#include "basictools/math/mapping/IPotardMapping.h"

namespace Quenmar::MappingTools
{

/// position^p.
class PolynomialPotardMapping : public IPotardMapping
{
public:
    explicit PolynomialPotardMapping(float exponent) : mExponent(exponent) {}

    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetOrder() const override { return mExponent; }
    float GetCenter() const override { return 0.0f; }
    void MapBlock(float* values, uint32_t count) const override;
    bool IsAbsoluteOutput() const override { return false; }

protected:
    float mExponent;
};

/// 1 - (1 - position)^p: the power curve mirrored about the diagonal.
class InvPolynomialPotardMapping : public IPotardMapping
{
public:
    explicit InvPolynomialPotardMapping(float exponent) : mExponent(exponent) {}

    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetOrder() const override { return mExponent; }
    float GetCenter() const override { return 0.0f; }
    void MapBlock(float* values, uint32_t count) const override;
    bool IsAbsoluteOutput() const override { return false; }

protected:
    float mExponent;
};

/// A power curve on each side of the middle, point-symmetric about (0.5, 0.5).
class BipolarPolynomialPotardMapping final : public IPotardMapping
{
public:
    explicit BipolarPolynomialPotardMapping(float exponent) : mExponent(exponent) {}

    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetOrder() const override { return mExponent; }
    float GetCenter() const override { return 0.0f; }
    void MapBlock(float* values, uint32_t count) const override;
    bool IsAbsoluteOutput() const override { return false; }

private:
    float mExponent;
};

/// A power curve below the centre c and an inverted power curve above it; Map(c) = c.
class BipolarVariableCenterInvPowPotardMapping final : public InvPolynomialPotardMapping
{
public:
    BipolarVariableCenterInvPowPotardMapping(float exponent, float center)
        : InvPolynomialPotardMapping(exponent), mCenter(center)
    {
    }

    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetCenter() const override { return mCenter; }
    void MapBlock(float* values, uint32_t count) const override;

private:
    float Curve(float x, float exponent) const;

    float mCenter;
};

} // namespace Quenmar::MappingTools
