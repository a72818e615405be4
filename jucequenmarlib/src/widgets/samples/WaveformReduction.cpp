#include "widgets/samples/WaveformReduction.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

float Negated(float value)
{
    return std::clamp(-value, -1.0f, 1.0f);
}

} // namespace

void WaveformDrawing::Clear()
{
    mPoints.clear();
    mColumnMax.clear();
    mColumnMin.clear();
}

void WaveformDrawing::Reduce(const std::vector<float>& samples, double frameCount, int width,
                             const Window& window)
{
    Clear();
    const double span = window.high - window.low;
    const double first = span * window.start + window.low;
    const double visible = (span * window.end + window.low - first) * frameCount;
    // A view narrower than two pixels has no column to fill.
    if (width < 2 || samples.empty() || frameCount <= 0.0)
        return;
    const double frames = std::min(frameCount, static_cast<double>(samples.size()));
    if (visible > width)
        ReduceToColumns(samples, frames, width, visible, first);
    else if (visible > 1.0)
        ReduceToPoints(samples, frames, width, visible, first);
    else
    {
        mPointsMode = true;
        mPoints = {{0.0f, 0.0f}, {static_cast<float>(width), 0.0f}};
    }
}

void WaveformDrawing::ReduceToColumns(const std::vector<float>& samples, double frames, int width,
                                      double visible, double first)
{
    mPointsMode = false;
    const auto columns = static_cast<std::size_t>(width - 1);
    mColumnMax.assign(columns, 0.0f);
    mColumnMin.assign(columns, 0.0f);
    const double perColumn = visible / width;
    const auto last = static_cast<long long>(frames) - 1;
    for (std::size_t u = 0; u < columns; ++u)
    {
        const double offset = frames * first;
        long long a =
            std::max(0LL, static_cast<long long>(static_cast<double>(u) * perColumn + offset - 1.0));
        const long long b =
            std::min(last, static_cast<long long>(static_cast<double>(u + 1) * perColumn + offset));
        a = std::min(a, last);
        if (b < a)
            break;
        const auto begin = samples.begin() + a;
        const auto end = a == b ? begin + 1 : samples.begin() + b;
        const auto [low, high] = std::minmax_element(begin, end);
        mColumnMax[u] = Negated(*high);
        mColumnMin[u] = Negated(*low);
    }
}

void WaveformDrawing::ReduceToPoints(const std::vector<float>& samples, double frames, int width,
                                     double visible, double first)
{
    mPointsMode = true;
    mPoints.reserve(static_cast<std::size_t>(std::ceil(visible)));
    const double perFrame = width / visible;
    const double whole = std::floor(visible);
    const auto count = static_cast<std::size_t>(frames);
    std::size_t index = static_cast<std::size_t>(first * frames);
    for (std::size_t j = 0; index < count && (mPoints.empty() || mPoints.back().x < width); ++j, ++index)
        mPoints.push_back({static_cast<float>((whole - visible + static_cast<double>(j)) * perFrame),
                           Negated(samples[index])});
    if (!mPoints.empty() && mPoints.back().x < width)
        mPoints.back().x = static_cast<float>(width + 1);
}

} // namespace Quenmar::JuceQuenmarLib
