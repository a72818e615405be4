#pragma once
// Coefficient maths of the filter: the two-pole prototypes discretised by the
// bilinear transform, and the base coefficients of the four-pole ladder with
// global feedback. Pure functions, double precision.

#include "engine/FilterType.h"

namespace Quenmar::Processor
{

struct BiquadCoefficients
{
    double mB0 = 1.0, mB1 = 0.0, mB2 = 0.0, mA1 = 0.0, mA2 = 0.0;
};

// Two-pole coefficients for a prewarped tangent t = tan(pi * fc / rate).
inline BiquadCoefficients TwoPoleCoefficients(int type, double tangent, double sampleRate, double q,
                                              double notchRatio)
{
    const double pi = 3.141592653589793;
    const double fw = tangent * sampleRate / pi;
    const double w = 2.0 * pi * fw;
    const double h = 0.5 / sampleRate;
    const double h2 = h * h;
    // Prototype polynomials A s^2 + B s + C for numerator and denominator.
    double na = 0.0, nb = 0.0, nc = 0.0, da = 0.0, db = 0.0, dc = 0.0;
    switch (type)
    {
    case kFilterHighPass:
        na = 1.0 / (w * w);
        da = 1.0 / (w * w);
        db = 1.0 / (q * w);
        dc = 1.0;
        break;
    case kFilterBandPass:
        nb = w / q;
        da = 1.0;
        db = w / q;
        dc = w * w;
        break;
    case kFilterNotch:
        na = 1.0;
        nc = (notchRatio * w) * (notchRatio * w);
        da = 1.0;
        db = notchRatio * w / q;
        dc = w * w;
        break;
    default: // low-pass
        nc = 1.0;
        da = 1.0 / (w * w);
        db = 1.0 / (q * w);
        dc = 1.0;
        break;
    }
    const double a0 = da + db * h + dc * h2;
    const double a1 = 2.0 * (dc * h2 - da);
    const double a2 = da - db * h + dc * h2;
    BiquadCoefficients c;
    c.mB0 = (na + nb * h + nc * h2) / a0;
    c.mB1 = 2.0 * (nc * h2 - na) / a0;
    c.mB2 = (na - nb * h + nc * h2) / a0;
    c.mA1 = a1 / a0;
    c.mA2 = a2 / a0;
    return c;
}

struct LadderCoefficients
{
    double mQ[5] = {0, 0, 0, 0, 0};
    double mD[5] = {1, 0, 0, 0, 0};
};

// Base coefficients of H(s) = 1 / ((1 + s/wc)^4 + k) after the bilinear
// transform with prewarping; w = 2 tan(pi fc / rate).
inline LadderCoefficients LadderBase(double w)
{
    LadderCoefficients c;
    const double w2 = w * w;
    const double w3 = w2 * w;
    const double w4 = w2 * w2;
    c.mQ[0] = w4;
    c.mQ[1] = 4.0 * w4;
    c.mQ[2] = 6.0 * w4;
    c.mQ[3] = 4.0 * w4;
    c.mQ[4] = w4;
    const double p = 2.0 + w;
    const double m = 2.0 - w;
    c.mD[0] = p * p * p * p;
    c.mD[1] = 4.0 * w4 + 16.0 * w3 - 64.0 * w - 64.0;
    c.mD[2] = 6.0 * w4 - 48.0 * w2 + 96.0;
    c.mD[3] = 4.0 * w4 - 16.0 * w3 + 64.0 * w - 64.0;
    c.mD[4] = m * m * m * m;
    return c;
}

} // namespace Quenmar::Processor
