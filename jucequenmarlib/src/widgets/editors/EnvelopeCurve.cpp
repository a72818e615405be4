#include "widgets/editors/EnvelopeCurve.h"

#include <algorithm>
#include <cmath>

#include "math/CurveValue.h"

namespace Quenmar::JuceQuenmarLib::EnvelopeCurve
{

float Value(float x0, float y0, float x1, float y1, float x, float curvature)
{
    // The instrument's one curve law: it keeps steep curvatures finite to the segment's end.
    return ComputeCurveValue(x0, y0, x1, y1, x, curvature);
}

float CurvatureFromCurve(float curve, float maxTension)
{
    return maxTension * (2.0f * curve - 1.0f);
}

float CurveFromCurvature(float curvature, float maxTension)
{
    const float span = 2.0f * maxTension;
    return span == 0.0f ? 0.0f : (maxTension + curvature) / span;
}

float Bend(float curvature, float delta, float maxTension)
{
    const float bent = curvature >= 0.0f ? (curvature + 1.0f) * std::exp(-delta) - 1.0f
                                         : -((1.0f - curvature) * std::exp(delta) - 1.0f);
    return std::clamp(bent, -maxTension, maxTension);
}

} // namespace Quenmar::JuceQuenmarLib::EnvelopeCurve
