#include "widgets/pianov1/DeprecatedParamEQResponse.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
using ParamEQResponse::kBandFrequencies;
using ParamEQResponse::kFrequencySpan;
using ParamEQResponse::kLowestBandFrequency;
constexpr double kPi = 3.14159265358979323846;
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

} // namespace

DeprecatedParamEQResponse::DeprecatedParamEQResponse(int minimumFrequency, int maximumFrequency)
    : mMinimum(std::max(1, minimumFrequency)), mMaximum(maximumFrequency),
      // A maximum not above the minimum leaves no axis: the ratio is kept at 2 so the axis stays finite.
      mRatio(std::max(2, maximumFrequency / std::max(1, minimumFrequency))),
      mLow(ParamEQResponse::LargestStepAtOrBelow(static_cast<float>(mMinimum))),
      mHigh(ParamEQResponse::LargestStepAtOrBelow(static_cast<float>(mMaximum)))
{
}

float DeprecatedParamEQResponse::GainTable(float value)
{
    return Stepped(ParamEQResponse::kGainSteps, value);
}

float DeprecatedParamEQResponse::QTable(float value)
{
    return Stepped(ParamEQResponse::kWidthSteps, value);
}

float DeprecatedParamEQResponse::ValueToFrequency(float value) const
{
    if (value >= 1.0f)
        return static_cast<float>(mMaximum);
    const int first = std::clamp(mLow + 1, 0, static_cast<int>(kBandFrequencies.size()) - 1);
    if (value < 0.0f)
        return kBandFrequencies[static_cast<std::size_t>(first)];
    const float t = static_cast<float>(mHigh - mLow - 1) * value;
    const int k = static_cast<int>(t);
    const int a = std::clamp(first + k, 0, static_cast<int>(kBandFrequencies.size()) - 1);
    const int b = std::clamp(first + k + 1, 0, static_cast<int>(kBandFrequencies.size()) - 1);
    const float fraction = t - static_cast<float>(k);
    return kBandFrequencies[static_cast<std::size_t>(a)] +
           (kBandFrequencies[static_cast<std::size_t>(b)] - kBandFrequencies[static_cast<std::size_t>(a)]) *
               fraction;
}

float DeprecatedParamEQResponse::BandFrequency(const Band& band) const
{
    const float f = ValueToFrequency(band.frequencyValue);
    if (band.minimum < 0 || band.minimum >= band.maximum)
        return f;
    const float l = std::clamp((f - kLowestBandFrequency) / kFrequencySpan, 0.0f, 1.0f);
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
        f = kLowestBandFrequency + l * kFrequencySpan;
    }
    for (int h = mHigh; h >= mLow + 1 && h >= 0; --h)
    {
        if (f < kBandFrequencies[static_cast<std::size_t>(h)])
            continue;
        if (h == mHigh)
            return 1.0f;
        const float low = kBandFrequencies[static_cast<std::size_t>(h)];
        const float high = kBandFrequencies[static_cast<std::size_t>(h + 1)];
        return ((f - low) / (high - low) + static_cast<float>(h - mLow - 1)) /
               static_cast<float>(mHigh - mLow - 1);
    }
    return 0.0f;
}

DeprecatedParamEQResponse::Coefficients
DeprecatedParamEQResponse::ComputeBandCoefficients(int bandIndex, const Band& band) const
{
    using ParamEQResponse::BandType;
    const double k = std::tan(kPi * BandFrequency(band) / kSampleRate);
    const double g = 20.0 * std::log10(static_cast<double>(GainTable(band.gainValue)));
    const double scale = std::pow(2.0, 1.0 - std::log10(static_cast<double>(mRatio)) / kDecades);
    const double bandwidth = 1.0 / (static_cast<double>(QTable(band.qValue)) * scale);
    const BandType type = bandIndex == 0
                              ? BandType::LowShelf
                              : (bandIndex == kBandCount - 1 ? BandType::HighShelf : BandType::Peak);
    return ParamEQResponse::WarpedSection(type, k, g, bandwidth);
}

void DeprecatedParamEQResponse::SetBands(const std::array<Band, kBandCount>& bands)
{
    mBands = bands;
    for (int b = 0; b < kBandCount; ++b)
    {
        const auto i = static_cast<std::size_t>(b);
        mCoefficients[i] = ComputeBandCoefficients(b, mBands[i]);
        mCuts[i] = GainTable(mBands[i].gainValue) < 1.0f;
    }
}

double DeprecatedParamEQResponse::GainAt(double frequency) const
{
    double total = 0.0;
    for (std::size_t b = 0; b < mBands.size(); ++b)
        if (mBands[b].on != 0)
            total += ParamEQResponse::MagnitudeDb(mCoefficients[b], mCuts[b], frequency);
    return total;
}

} // namespace Quenmar::JuceQuenmarLib
