#pragma once

#include <array>

#include "widgets/editors/ParamEQResponse.h"

namespace Quenmar::JuceQuenmarLib
{

/// The four-band equaliser's display arithmetic: the value tables of its
/// parameters, the logarithmic frequency axis between the display limits,
/// the bands' second-order shelving and peak filters at 44.1 kHz and the
/// resulting magnitude in dB. Pure functions of the band settings.
class DeprecatedParamEQResponse
{
public:
    static constexpr int kBandCount = 4;
    static constexpr double kSampleRate = 44100.0;
    static constexpr int kGainRange = 40;

    struct Band
    {
        float frequencyValue = 0.5f;
        float gainValue = 0.5f;
        /// Bands 2 and 3 only.
        float qValue = 0.0f;
        int on = 0;
        /// An optional frequency range in Hz; -1 = none.
        int minimum = -1;
        int maximum = -1;
    };

    using Coefficients = ParamEQResponse::Coefficients;

    DeprecatedParamEQResponse(int minimumFrequency, int maximumFrequency);

    int GetMinimumFrequency() const { return mMinimum; }
    int GetMaximumFrequency() const { return mMaximum; }
    /// The maximum over the minimum frequency, in integer division (at least 2).
    int Ratio() const { return mRatio; }

    static float GainTable(float value);
    static float QTable(float value);
    /// The frequency table's value between the display limits.
    float ValueToFrequency(float value) const;
    /// A band's frequency in Hz: inside its range when it has one.
    float BandFrequency(const Band& band) const;
    /// The inverse of the axis for a band, as a parameter value 0..1.
    float FrequencyToBandValue(double frequency, const Band& band) const;

    Coefficients ComputeBandCoefficients(int bandIndex, const Band& band) const;
    void SetBands(const std::array<Band, kBandCount>& bands);
    /// The response in dB at a frequency, over the enabled bands.
    double GainAt(double frequency) const;
    const Coefficients& GetCoefficients(int bandIndex) const { return mCoefficients.at(bandIndex); }

private:
    int mMinimum;
    int mMaximum;
    int mRatio;
    /// Indices of the largest table frequencies at or below the limits (-1 = none).
    int mLow = -1;
    int mHigh = -1;
    std::array<Band, kBandCount> mBands{};
    std::array<Coefficients, kBandCount> mCoefficients{};
    /// Per band: its gain is a cut, read as the inverse of the boost section.
    std::array<bool, kBandCount> mCuts{};
};

} // namespace Quenmar::JuceQuenmarLib
