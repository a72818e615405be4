#pragma once

#include <cstddef>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// What a waveform view draws of its samples at one width: one point per
/// frame when zoomed in, else the negated maximum and minimum of each pixel
/// column (negated so that positive samples lie above the centre line of a
/// top-down view), all clamped to [-1, 1].
struct WaveformDrawing
{
    struct Point
    {
        float x = 0.0f;
        float y = 0.0f;
    };

    /// The shown part of the samples: the zoom window (start, end) inside the view range (low, high).
    struct Window
    {
        double low = 0.0;
        double high = 1.0;
        double start = 0.0;
        double end = 1.0;
    };

    bool mPointsMode = false;
    std::vector<Point> mPoints;
    std::vector<float> mColumnMax;
    std::vector<float> mColumnMin;

    void Clear();
    bool IsEmpty() const { return mPoints.empty() && mColumnMax.empty(); }
    /// Recomputes the drawing of `samples` (one value per frame) at `width` pixels.
    void Reduce(const std::vector<float>& samples, double frameCount, int width, const Window& window);

private:
    void ReduceToColumns(const std::vector<float>& samples, double frames, int width, double visible,
                         double first);
    void ReduceToPoints(const std::vector<float>& samples, double frames, int width, double visible,
                        double first);
};

} // namespace Quenmar::JuceQuenmarLib
