#pragma once

#include <array>

namespace Quenmar::JuceQuenmarLib
{

/// The arithmetic of the parametric EQ view: band values (normalized) to
/// frequency, gain and width, the log frequency axis, and the magnitude
/// response of each band's second-order section. Pure functions, any thread.
namespace ParamEQResponse
{

enum class BandType
{
    LowShelf,
    Peak,
    HighShelf
};

/// A frequency range in Hz; minimum >= 0 and below maximum to count.
struct FrequencyRange
{
    float minimum = 0.0f;
    float maximum = 0.0f;
    bool IsSet() const { return minimum >= 0.0f && minimum < maximum; }
};

/// Normalized section coefficients: b0, b1, b2, a1, a2 (a0 = 1).
using Coefficients = std::array<double, 5>;

constexpr int kLowestAxisFrequency = 12;
constexpr int kHighestAxisFrequency = 20000;
/// The axis ratio in whole numbers, as the grid and the axis count it.
constexpr int kAxisRatio = kHighestAxisFrequency / kLowestAxisFrequency;
constexpr float kLevelRange = 30.0f;

/// Hz of a frequency value (table of one entry per tenth), within the range when set.
float BandFrequency(float value, FrequencyRange range);
/// The frequency value at Hz f, the range (when set) mapped back first.
float FrequencyValue(float f, FrequencyRange range);
/// Linear amplitude of a gain value (0.5 is 1, 0 dB) and its dB.
float GainAmplitude(float value);
float GainDb(float value);
/// Quality factor of a width value.
float WidthQuality(float value);

int FreqToX(float f, int width);
float XFreq(float x, int width);

Coefficients Section(BandType type, float frequency, float gainDb, float quality);
/// The section's magnitude in dB at Hz f: 0 for 0 dB gain, cut as the inverse of the boost.
double MagnitudeDb(const Coefficients& c, bool cut, double f);

/// Pixel row of a level in dB on a view `height` pixels tall.
float LevelY(float db, int height);

} // namespace ParamEQResponse

} // namespace Quenmar::JuceQuenmarLib
