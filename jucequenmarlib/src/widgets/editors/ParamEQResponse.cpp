#include "widgets/editors/ParamEQResponse.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace Quenmar::JuceQuenmarLib::ParamEQResponse
{

namespace
{
/// Just below pi / 44100: the view's bilinear pre-warp.
constexpr double kWarp = 7.123792734561627e-05;
constexpr double kSampleRate = 44100.0;
/// 2^(1 - log10(1666) / 3): the quality scale of the peaking bands.
constexpr double kQualityScale = 0.9500717226224008;
constexpr double kTwoPi = 6.283185307179586;

/// Piecewise-linear lookup of a table at value x (0..1 over the table).
template <std::size_t N> float Interpolate(const std::array<float, N>& table, float value)
{
    if (value >= 1.0f)
        return table[N - 1];
    if (value < 0.0f)
        return table[0];
    const float position = value * static_cast<float>(N - 1);
    const auto i = static_cast<std::size_t>(position);
    const float fraction = position - static_cast<float>(i);
    return table[i] + (table[std::min(i + 1, N - 1)] - table[i]) * fraction;
}

Coefficients Normalised(double b0, double b1, double b2, double a0, double a1, double a2)
{
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}
} // namespace

float BandFrequency(float value, FrequencyRange range)
{
    const float f = Interpolate(kBandFrequencies, value);
    if (!range.IsSet())
        return f;
    return range.minimum + (range.maximum - range.minimum) *
                               std::clamp((f - kLowestBandFrequency) / kFrequencySpan, 0.0f, 1.0f);
}

float FrequencyValue(float f, FrequencyRange range)
{
    if (range.IsSet())
        f = kLowestBandFrequency +
            kFrequencySpan * std::clamp((f - range.minimum) / (range.maximum - range.minimum), 0.0f, 1.0f);
    const int last = LargestStepAtOrBelow(f);
    if (last < 0)
        return 0.0f;
    if (last == static_cast<int>(kBandFrequencies.size()) - 1)
        return 1.0f;
    const auto l = static_cast<std::size_t>(last);
    return (static_cast<float>(l) +
            (f - kBandFrequencies[l]) / (kBandFrequencies[l + 1] - kBandFrequencies[l])) /
           10.0f;
}

int LargestStepAtOrBelow(float f)
{
    int last = -1;
    for (std::size_t k = 0; k < kBandFrequencies.size(); ++k)
        if (kBandFrequencies[k] <= f)
            last = static_cast<int>(k);
    return last;
}

float GainAmplitude(float value)
{
    return Interpolate(kGainSteps, value);
}

float GainDb(float value)
{
    return 20.0f * std::log10(GainAmplitude(value));
}

float WidthQuality(float value)
{
    return Interpolate(kWidthSteps, value);
}

int FreqToX(float f, int width)
{
    return static_cast<int>(std::floor(std::log(f / static_cast<float>(kLowestAxisFrequency)) /
                                       std::log(static_cast<float>(kAxisRatio)) *
                                       static_cast<float>(width - 1)));
}

float XFreq(float x, int width)
{
    return static_cast<float>(kLowestAxisFrequency) *
           std::pow(10.0f, std::log10(static_cast<float>(kAxisRatio)) * x / static_cast<float>(width - 1));
}

Coefficients Section(BandType type, float frequency, float gainDb, float quality)
{
    const double k = std::tan(static_cast<double>(frequency) * kWarp);
    return WarpedSection(type, k, static_cast<double>(gainDb),
                         1.0 / (static_cast<double>(quality) * kQualityScale));
}

Coefficients WarpedSection(BandType type, double warped, double gainDb, double bandwidth)
{
    const double k = warped;
    const double v = std::pow(10.0, std::abs(gainDb) / 20.0);
    const double k2 = k * k;
    const double root2v = std::sqrt(2.0 * v) * k;
    const double root2 = std::sqrt(2.0) * k;
    switch (type)
    {
    case BandType::LowShelf:
        return Normalised(1.0 + root2v + v * k2, 2.0 * (v * k2 - 1.0), 1.0 - root2v + v * k2,
                          1.0 + root2 + k2, 2.0 * (k2 - 1.0), 1.0 - root2 + k2);
    case BandType::HighShelf:
        return Normalised(v + root2v + k2, 2.0 * (k2 - v), v - root2v + k2, 1.0 + root2 + k2,
                          2.0 * (k2 - 1.0), 1.0 - root2 + k2);
    case BandType::Peak:
    default:
    {
        const double p = bandwidth;
        return Normalised(1.0 + v * p * k + k2, 2.0 * (k2 - 1.0), 1.0 - v * p * k + k2, 1.0 + p * k + k2,
                          2.0 * (k2 - 1.0), 1.0 - p * k + k2);
    }
    }
}

double MagnitudeDb(const Coefficients& c, bool cut, double f)
{
    const double w = f * kTwoPi / kSampleRate;
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> z2 = std::polar(1.0, -2.0 * w);
    const double magnitude = std::abs(c[0] + c[1] * z1 + c[2] * z2) / std::abs(1.0 + c[3] * z1 + c[4] * z2);
    const double db = 20.0 * std::log10(magnitude);
    return cut ? -db : db;
}

float LevelY(float db, int height)
{
    const auto h = static_cast<float>(height);
    return std::clamp(h - (kLevelRange + db) * (h - 1.0f) / (2.0f * kLevelRange), 1.0f, h);
}

std::vector<float> Smoothed(const std::vector<float>& rows, int radius)
{
    const int n = static_cast<int>(rows.size());
    std::vector<float> smoothed(rows.size());
    for (int i = 0; i < n; ++i)
    {
        const int r = std::min({i, n - 1 - i, radius});
        float sum = 0.0f;
        for (int k = i - r; k <= i + r; ++k)
            sum += rows[static_cast<std::size_t>(k)];
        smoothed[static_cast<std::size_t>(i)] = sum / static_cast<float>(2 * r + 1);
    }
    return smoothed;
}

} // namespace Quenmar::JuceQuenmarLib::ParamEQResponse
