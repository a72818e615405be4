#include "widgets/pianov1/DeprecatedParamEQResponse.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr std::array<float, 11> kFrequencies = {20.0f,      130.105f,   319.81f,    661.677f,
                                                1204.197f,  2018.0f,    3242.0581f, 5129.896f,
                                                8095.8008f, 12761.026f, 20000.0f};
constexpr std::array<float, 19> kGains = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f,
                                          2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f};
constexpr std::array<float, 6> kQs = {1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 20.0f};
constexpr float kLowestTableFrequency = 20.0f;
constexpr float kTableSpan = 19980.0f;
constexpr double kPi = 3.14159265358979323846;
/// The shelves' fixed Q term.
const double kSqrt2 = std::sqrt(2.0);
/// The peak width is scaled for the span of three decades.
constexpr double kDecades = 3.0;

template <std::size_t N> float Stepped(const std::array<float, N>& table, float value)
{
    if (value >= 1.0f)
        return table.back();
    if (value < 0.0f)
        return table.front();
    return table[static_cast<std::size_t>(value * static_cast<float>(N - 1))];
}

int LargestAtOrBelow(float frequency)
{
    int index = -1;
    for (std::size_t i = 0; i < kFrequencies.size(); ++i)
        if (kFrequencies[i] <= frequency)
            index = static_cast<int>(i);
    return index;
}

DeprecatedParamEQResponse::Coefficients Divided(double a0, double a1, double a2, double b1, double b2,
                                                double d)
{
    return {a0 / d, a1 / d, a2 / d, b1 / d, b2 / d};
}
} // namespace

DeprecatedParamEQResponse::DeprecatedParamEQResponse(int minimumFrequency, int maximumFrequency)
    : mMinimum(std::max(1, minimumFrequency)), mMaximum(maximumFrequency),
      // A maximum not above the minimum leaves no axis: the ratio is kept at 2 so the axis stays finite.
      mRatio(std::max(2, maximumFrequency / std::max(1, minimumFrequency))),
      mLow(LargestAtOrBelow(static_cast<float>(mMinimum))),
      mHigh(LargestAtOrBelow(static_cast<float>(mMaximum)))
{
}

float DeprecatedParamEQResponse::GainTable(float value)
{
    return Stepped(kGains, value);
}

float DeprecatedParamEQResponse::QTable(float value)
{
    return Stepped(kQs, value);
}

float DeprecatedParamEQResponse::ValueToFrequency(float value) const
{
    if (value >= 1.0f)
        return static_cast<float>(mMaximum);
    const int first = std::clamp(mLow + 1, 0, static_cast<int>(kFrequencies.size()) - 1);
    if (value < 0.0f)
        return kFrequencies[static_cast<std::size_t>(first)];
    const float t = static_cast<float>(mHigh - mLow - 1) * value;
    const int k = static_cast<int>(t);
    const int a = std::clamp(first + k, 0, static_cast<int>(kFrequencies.size()) - 1);
    const int b = std::clamp(first + k + 1, 0, static_cast<int>(kFrequencies.size()) - 1);
    const float fraction = t - static_cast<float>(k);
    return kFrequencies[static_cast<std::size_t>(a)] +
           (kFrequencies[static_cast<std::size_t>(b)] - kFrequencies[static_cast<std::size_t>(a)]) * fraction;
}

float DeprecatedParamEQResponse::BandFrequency(const Band& band) const
{
    const float f = ValueToFrequency(band.frequencyValue);
    if (band.minimum < 0 || band.minimum >= band.maximum)
        return f;
    const float l = std::clamp((f - kLowestTableFrequency) / kTableSpan, 0.0f, 1.0f);
    return (1.0f - l) * static_cast<float>(band.minimum) + l * static_cast<float>(band.maximum);
}

float DeprecatedParamEQResponse::FrequencyToBandValue(double frequency, const Band& band) const
{
    auto f = static_cast<float>(frequency);
    if (band.minimum >= 0 && band.minimum < band.maximum)
    {
        const float l = std::clamp((f - static_cast<float>(band.minimum)) /
                                       static_cast<float>(band.maximum - band.minimum),
                                   0.0f, 1.0f);
        f = kLowestTableFrequency + l * kTableSpan;
    }
    for (int h = mHigh; h >= mLow + 1 && h >= 0; --h)
    {
        if (f < kFrequencies[static_cast<std::size_t>(h)])
            continue;
        if (h == mHigh)
            return 1.0f;
        const float low = kFrequencies[static_cast<std::size_t>(h)];
        const float high = kFrequencies[static_cast<std::size_t>(h + 1)];
        return ((f - low) / (high - low) + static_cast<float>(h - mLow - 1)) /
               static_cast<float>(mHigh - mLow - 1);
    }
    return 0.0f;
}

DeprecatedParamEQResponse::Coefficients DeprecatedParamEQResponse::ComputeCoefficients(int bandIndex,
                                                                                       const Band& band) const
{
    const double f = BandFrequency(band);
    const double k = std::tan(kPi * f / kSampleRate);
    const double kk = k * k;
    const double g = 20.0 * std::log10(static_cast<double>(GainTable(band.gainValue)));
    const double v = std::pow(10.0, std::abs(g) / 20.0);
    const double s2v = std::sqrt(2.0 * v);
    switch (bandIndex)
    {
    case 0:
        if (g > 0.0)
            return Divided(1 + kSqrt2 * k + kk, 2 * (kk - 1), 1 - kSqrt2 * k + kk, 2 * (v * kk - 1),
                           1 - s2v * k + v * kk, 1 + s2v * k + v * kk);
        return Divided(1 + s2v * k + v * kk, 2 * (v * kk - 1), 1 - s2v * k + v * kk, 2 * (kk - 1),
                       1 - kSqrt2 * k + kk, 1 + kSqrt2 * k + kk);
    case 1:
    case 2:
    {
        const double r = std::log10(static_cast<double>(mRatio)) / kDecades;
        const double c = 1.0 / (static_cast<double>(QTable(band.qValue)) * std::pow(2.0, 1.0 - r));
        if (g > 0.0)
            return Divided(1 + c * k + kk, 2 * (kk - 1), 1 - c * k + kk, 2 * (kk - 1), 1 - v * c * k + kk,
                           1 + v * c * k + kk);
        return Divided(1 + v * c * k + kk, 2 * (kk - 1), 1 - v * c * k + kk, 2 * (kk - 1), 1 - c * k + kk,
                       1 + c * k + kk);
    }
    default:
        if (g >= 0.0)
            return Divided(1 + kSqrt2 * k + kk, 2 * (kk - 1), 1 - kSqrt2 * k + kk, 2 * (kk - v),
                           v - s2v * k + kk, v + s2v * k + kk);
        return Divided(v + s2v * k + kk, 2 * (kk - v), v - s2v * k + kk, 2 * (kk - 1), 1 - kSqrt2 * k + kk,
                       1 + kSqrt2 * k + kk);
    }
}

void DeprecatedParamEQResponse::SetBands(const std::array<Band, kBandCount>& bands)
{
    mBands = bands;
    for (int b = 0; b < kBandCount; ++b)
        mCoefficients[static_cast<std::size_t>(b)] =
            ComputeCoefficients(b, mBands[static_cast<std::size_t>(b)]);
}

double DeprecatedParamEQResponse::GainAt(double frequency) const
{
    const double w = 2.0 * kPi * frequency / kSampleRate;
    const std::complex<double> z1 = std::polar(1.0, w);
    const std::complex<double> z2 = std::polar(1.0, 2.0 * w);
    double product = 1.0;
    for (std::size_t b = 0; b < mBands.size(); ++b)
    {
        if (mBands[b].on == 0)
            continue;
        const Coefficients& c = mCoefficients[b];
        product *= std::abs(c.a0 * z2 + c.a1 * z1 + c.a2) / std::abs(z2 + c.b1 * z1 + c.b2);
    }
    return -20.0 * std::log10(product);
}

} // namespace Quenmar::JuceQuenmarLib
