#pragma once

#include "math/mapping/IPotardMapping.h"

namespace Quenmar::MappingTools
{

/// What the power curves share: one exponent, reported as the order, and no second parameter.
class PowerCurvePotardMapping : public IPotardMapping
{
public:
    float GetOrder() const override { return mExponent; }
    float GetCenter() const override { return 0.0f; }
    bool IsAbsoluteOutput() const override { return false; }

protected:
    explicit PowerCurvePotardMapping(float exponent) : mExponent(exponent) {}

    float mExponent;
};

/// position^p.
class PolynomialPotardMapping final : public PowerCurvePotardMapping
{
public:
    explicit PolynomialPotardMapping(float exponent) : PowerCurvePotardMapping(exponent) {}

    float Map(float position) const override;
    float Unmap(float value) const override;
    void MapBlock(float* values, uint32_t count) const override;
};

/// 1 - (1 - position)^p: the power curve mirrored about the diagonal.
class InvPolynomialPotardMapping final : public PowerCurvePotardMapping
{
public:
    explicit InvPolynomialPotardMapping(float exponent) : PowerCurvePotardMapping(exponent) {}

    float Map(float position) const override;
    float Unmap(float value) const override;
    void MapBlock(float* values, uint32_t count) const override;
};

/// A power curve on each side of the middle, point-symmetric about (0.5, 0.5).
class BipolarPolynomialPotardMapping final : public PowerCurvePotardMapping
{
public:
    explicit BipolarPolynomialPotardMapping(float exponent) : PowerCurvePotardMapping(exponent) {}

    float Map(float position) const override;
    float Unmap(float value) const override;
    void MapBlock(float* values, uint32_t count) const override;
};

/// A power curve below the centre c and an inverted power curve above it; Map(c) = c.
class BipolarVariableCenterInvPowPotardMapping final : public PowerCurvePotardMapping
{
public:
    BipolarVariableCenterInvPowPotardMapping(float exponent, float center)
        : PowerCurvePotardMapping(exponent), mCenter(center)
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
