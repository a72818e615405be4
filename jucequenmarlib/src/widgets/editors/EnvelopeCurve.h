#pragma once

namespace Quenmar::JuceQuenmarLib::EnvelopeCurve
{

/// Below this magnitude a curvature draws a straight segment.
constexpr float kStraightCurvature = 0.0001f;
/// Vertical drag pixels per unit of log-curvature, coarse and fine.
constexpr float kDragPixels = 50.0f;
constexpr float kFineDragPixels = 500.0f;

/// The height at x of the exponential segment from (x0, y0) to (x1, y1)
/// (ComputeCurveValue): curvature 0 is straight, a negative one rises early,
/// a positive one late. Halfway when the ends share their x.
float Value(float x0, float y0, float x1, float y1, float x, float curvature);

/// A segment's normalised curve (0..1, 0.5 straight) as a curvature in
/// -maxTension..maxTension, and back (0 when maxTension is 0).
float CurvatureFromCurve(float curve, float maxTension);
float CurveFromCurvature(float curvature, float maxTension);

/// The curvature after a drag step of delta: it moves in log(1 + |c|), so a
/// given drag bends small curvatures finely and large ones quickly, and the
/// sign passes smoothly through 0. Clamped to -maxTension..maxTension.
float Bend(float curvature, float delta, float maxTension);

} // namespace Quenmar::JuceQuenmarLib::EnvelopeCurve
