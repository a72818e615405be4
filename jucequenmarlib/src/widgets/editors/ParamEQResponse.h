#pragma once

#include <array>
#include <vector>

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

/// The parameter tables the equaliser views share: band frequencies in Hz,
/// gain amplitudes and peak widths, one entry per step of the value.
constexpr std::array<float, 11> kBandFrequencies = {20.0f,     130.105f,   319.81f,   661.677f,
                                                    1204.197f, 2018.0f,    3242.058f, 5129.896f,
                                                    8095.801f, 12761.026f, 20000.0f};
constexpr std::array<float, 19> kGainSteps = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f,
                                              2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f};
constexpr std::array<float, 6> kWidthSteps = {1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 20.0f};
constexpr float kLowestBandFrequency = 20.0f;
/// The table's span in Hz: a band range maps the table onto its own limits.
constexpr float kFrequencySpan = 19980.0f;

/// Hz of a frequency value (table of one entry per tenth), within the range when set.
float BandFrequency(float value, FrequencyRange range);
/// The frequency value at Hz f, the range (when set) mapped back first.
float FrequencyValue(float f, FrequencyRange range);
/// The index of the largest table frequency at or below Hz f, -1 for none.
int LargestStepAtOrBelow(float f);
/// Linear amplitude of a gain value (0.5 is 1, 0 dB) and its dB.
float GainAmplitude(float value);
float GainDb(float value);
/// Quality factor of a width value.
float WidthQuality(float value);

int FreqToX(float f, int width);
float XFreq(float x, int width);

Coefficients Section(BandType type, float frequency, float gainDb, float quality);
/// The boost section of a band from its pre-warped tan(pi f / fs) and, for a
/// peak, its bandwidth term 1 / (Q * scale); a cut is read as its inverse.
Coefficients WarpedSection(BandType type, double warped, double gainDb, double bandwidth);
/// The section's magnitude in dB at Hz f: 0 for 0 dB gain, cut as the inverse of the boost.
double MagnitudeDb(const Coefficients& c, bool cut, double f);

/// Pixel row of a level in dB on a view `height` pixels tall.
float LevelY(float db, int height);

/// The centred moving average of a response's rows, its window narrowed
/// towards the ends so that the first and last rows stay as they are.
std::vector<float> Smoothed(const std::vector<float>& rows, int radius);

} // namespace ParamEQResponse

} // namespace Quenmar::JuceQuenmarLib
