#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Quenmar::Vst3Host
{

namespace
{
constexpr double kPi = 3.14159265358979323846;
/// The offset that makes a full-scale 1 kHz sine in one channel read -3.01 LUFS.
constexpr double kLoudnessOffset = -0.691;
constexpr double kAbsoluteGate = -70.0;
constexpr double kRelativeGate = -10.0;
constexpr double kBlockSeconds = 0.4;
constexpr int kBlockSteps = 4; // a new block every quarter block

/// One biquad section, direct form I in double precision.
struct Biquad
{
    double mB0, mB1, mB2, mA1, mA2;
    double mX1 = 0.0, mX2 = 0.0, mY1 = 0.0, mY2 = 0.0;

    double Step(double x)
    {
        const double y = mB0 * x + mB1 * mX1 + mB2 * mX2 - mA1 * mY1 - mA2 * mY2;
        mX2 = mX1;
        mX1 = x;
        mY2 = mY1;
        mY1 = y;
        return y;
    }
};

// The two stages of the K-weighting curve, from their analogue prototypes
// (a +4 dB shelf above about 1.7 kHz and a high pass at about 38 Hz) through
// the bilinear transform, so that any sample rate gets the same curve.
Biquad ShelfStage(double sampleRate)
{
    constexpr double kFrequency = 1681.974450955533;
    constexpr double kGainDb = 3.999843853973347;
    constexpr double kQ = 0.7071752369554196;
    const double k = std::tan(kPi * kFrequency / sampleRate);
    const double vh = std::pow(10.0, kGainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / kQ + k * k;
    return {(vh + vb * k / kQ + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / kQ + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / kQ + k * k) / a0};
}

Biquad HighPassStage(double sampleRate)
{
    constexpr double kFrequency = 38.13547087602444;
    constexpr double kQ = 0.5003270373238773;
    const double k = std::tan(kPi * kFrequency / sampleRate);
    const double a0 = 1.0 + k / kQ + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / kQ + k * k) / a0};
}

double ToLoudness(double meanSquare)
{
    return meanSquare > 0.0 ? kLoudnessOffset + 10.0 * std::log10(meanSquare) : kSilentLoudness;
}

/// The K-weighted squares of the channels, summed per frame.
std::vector<double> WeightedPower(const juce::AudioBuffer<float>& audio, double sampleRate)
{
    const int frames = audio.getNumSamples();
    std::vector<double> power(static_cast<size_t>(frames), 0.0);
    for (int channel = 0; channel < std::min(2, audio.getNumChannels()); ++channel)
    {
        Biquad shelf = ShelfStage(sampleRate);
        Biquad highPass = HighPassStage(sampleRate);
        const float* x = audio.getReadPointer(channel);
        for (int i = 0; i < frames; ++i)
        {
            const double y = highPass.Step(shelf.Step(x[i]));
            power[static_cast<size_t>(i)] += y * y;
        }
    }
    return power;
}
} // namespace

double IntegratedLoudness(const juce::AudioBuffer<float>& audio, double sampleRate)
{
    const std::vector<double> power = WeightedPower(audio, sampleRate);
    const auto block = static_cast<size_t>(std::lround(kBlockSeconds * sampleRate));
    const size_t step = block / kBlockSteps;
    if (block == 0 || power.size() < block)
        return kSilentLoudness;
    // Running sums give each overlapping block's mean square.
    std::vector<double> prefix(power.size() + 1, 0.0);
    for (size_t i = 0; i < power.size(); ++i)
        prefix[i + 1] = prefix[i] + power[i];
    std::vector<double> blocks;
    for (size_t start = 0; start + block <= power.size(); start += step)
        blocks.push_back((prefix[start + block] - prefix[start]) / static_cast<double>(block));

    const auto gatedMean = [&blocks](double gate)
    {
        double sum = 0.0;
        size_t count = 0;
        for (const double z : blocks)
            if (ToLoudness(z) > gate)
            {
                sum += z;
                ++count;
            }
        return count > 0 ? sum / static_cast<double>(count) : 0.0;
    };
    const double absoluteMean = gatedMean(kAbsoluteGate);
    if (absoluteMean <= 0.0)
        return kSilentLoudness;
    return ToLoudness(gatedMean(ToLoudness(absoluteMean) + kRelativeGate));
}

} // namespace Quenmar::Vst3Host
