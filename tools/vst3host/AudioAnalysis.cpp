#include "AudioAnalysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Quenmar::Vst3Host
{

namespace
{
void Clamp(const juce::AudioBuffer<float>& audio, int& start, int& frames)
{
    start = std::clamp(start, 0, audio.getNumSamples());
    frames = std::clamp(frames, 0, audio.getNumSamples() - start);
}
} // namespace

AudioLevels MeasureLevels(const juce::AudioBuffer<float>& audio, int start, int frames)
{
    AudioLevels levels;
    Clamp(audio, start, frames);
    if (frames == 0 || audio.getNumChannels() == 0)
        return levels;
    levels.mPeak = audio.getMagnitude(0, start, frames);
    levels.mRms = audio.getRMSLevel(0, start, frames);
    return levels;
}

double EstimatePitch(const juce::AudioBuffer<float>& audio, double sampleRate, int start, int frames)
{
    Clamp(audio, start, frames);
    if (audio.getNumChannels() == 0 || frames < 64)
        return 0.0;
    const float* x = audio.getReadPointer(0, start);
    double energy = 0.0;
    for (int i = 0; i < frames; ++i)
        energy += static_cast<double>(x[i]) * x[i];
    if (energy < 1e-9)
        return 0.0;

    const int minLag = std::max(2, static_cast<int>(sampleRate / 5000.0));
    const int maxLag = std::min(frames / 2, static_cast<int>(sampleRate / 20.0));
    std::vector<double> correlation(static_cast<size_t>(maxLag + 2), 0.0);
    for (int lag = minLag; lag <= maxLag + 1; ++lag)
    {
        double sum = 0.0;
        double norm = 0.0;
        for (int i = 0; i + lag < frames; ++i)
        {
            sum += static_cast<double>(x[i]) * x[i + lag];
            norm += static_cast<double>(x[i + lag]) * x[i + lag];
        }
        correlation[static_cast<size_t>(lag)] = norm > 0.0 ? sum / std::sqrt(energy * norm) : 0.0;
    }
    // Past the first dip of the correlation (below 0.2), the highest peak;
    // then the first peak that comes close to it: the period, not a multiple of it.
    int first = minLag;
    while (first <= maxLag && correlation[static_cast<size_t>(first)] > 0.2)
        ++first;
    double best = 0.0;
    for (int lag = first; lag <= maxLag; ++lag)
        best = std::max(best, correlation[static_cast<size_t>(lag)]);
    if (best < 0.5)
        return 0.0;
    for (int lag = std::max(first, minLag + 1); lag <= maxLag; ++lag)
    {
        const double c = correlation[static_cast<size_t>(lag)];
        if (c >= 0.9 * best && c >= correlation[static_cast<size_t>(lag - 1)] &&
            c >= correlation[static_cast<size_t>(lag + 1)])
        {
            // Parabolic interpolation around the peak.
            const double a = correlation[static_cast<size_t>(lag - 1)];
            const double b = c;
            const double d = correlation[static_cast<size_t>(lag + 1)];
            const double denominator = a - 2.0 * b + d;
            const double shift = denominator != 0.0 ? 0.5 * (a - d) / denominator : 0.0;
            return sampleRate / (lag + shift);
        }
    }
    return 0.0;
}

} // namespace Quenmar::Vst3Host
