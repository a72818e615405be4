#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <ostream>
#include <string>

namespace Quenmar::Vst3Host
{

/// One seed of the stress run: a fresh plug-in, played by an audio thread
/// while an automation thread and a state thread work on it, for a given time.
class StressSession
{
public:
    StressSession(juce::AudioPluginFormat& format, const juce::PluginDescription& description, unsigned seed,
                  double seconds, double sampleRate);

    /// Runs the seed and prints a line of counts, or the fault's report, to
    /// `out`. Not on the message thread, which must dispatch meanwhile. When
    /// a thread does not stop in time it prints what each one was doing and
    /// aborts the process (a hang). Throws HostError when the plug-in cannot
    /// be created. Returns false on a fault.
    bool Run(std::ostream& out);

private:
    juce::AudioPluginFormat& mFormat;
    const juce::PluginDescription& mDescription;
    unsigned mSeed;
    double mSeconds;
    double mSampleRate;
};

} // namespace Quenmar::Vst3Host
