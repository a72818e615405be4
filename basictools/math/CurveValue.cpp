#include "math/CurveValue.h"

#include <algorithm>
#include <cmath>

namespace Quenmar
{

float ComputeCurveValue(float x0, float y0, float x1, float y1, float x, float bend)
{
    if (x0 == x1 || std::isnan(x0) || std::isnan(x1))
        return (y0 + y1) / 2.0f;
    if (bend == 0.0f || std::isnan(bend))
        return (y1 - y0) / (x1 - x0) * (x - x0) + y0;
    if (bend >= kCurveStepBend)
        return y0;
    if (bend <= -kCurveStepBend)
        return y1;

    // start + (end - start) * (e^(g t) - 1) / (e^g - 1) with g = -|bend|,
    // taken from the end the bend leans towards.
    const float g = -std::fabs(bend);
    float start = y0;
    float end = y1;
    float t = (x - x0) / (x1 - x0);
    if (bend > 0.0f)
    {
        start = y1;
        end = y0;
        t = (x1 - x) / (x1 - x0);
    }
    float result = start + (end - start) * std::expm1(g * t) / std::expm1(g);
    if (std::isnan(result))
        result = end;
    return std::clamp(result, std::min(start, end), std::max(start, end));
}

} // namespace Quenmar
