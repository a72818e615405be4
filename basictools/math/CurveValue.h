#pragma once

namespace Quenmar
{

/// A bend at or beyond this magnitude makes the curve a step.
constexpr float kCurveStepBend = 1000.0f;

/// Interpolates between (x0, y0) and (x1, y1) along the instrument's
/// exponential curve law: bend 0 is a straight line, a negative bend rises
/// early, a positive bend late, +-kCurveStepBend and beyond are steps, and
/// ends that share their x give the mean of the ends. The result stays
/// between y0 and y1.
float ComputeCurveValue(float x0, float y0, float x1, float y1, float x, float bend);

} // namespace Quenmar
