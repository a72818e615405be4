#pragma once

// A stereo sine encoded as MP3 by lame, for the tests of the demo-song stream.

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace Quenmar::WrapperLib::Testing
{

/// The MP3 bytes of a stereo sine (amplitude 0.5) of hz at rate for seconds; empty when lame fails.
/// stem names the scratch files (a WAV and the MP3), removed before it returns.
inline std::string MakeMp3Tone(const std::string& stem, double hz, double rate, double seconds)
{
    const std::string wav = stem + ".wav";
    const std::string mp3 = stem + ".mp3";
    {
        juce::WavAudioFormat format;
        auto file = std::make_unique<juce::FileOutputStream>(juce::File(wav));
        file->setPosition(0);
        file->truncate();
        std::unique_ptr<juce::AudioFormatWriter> writer(
            format.createWriterFor(file.release(), rate, 2, 16, {}, 0));
        juce::AudioBuffer<float> tone(2, static_cast<int>(rate * seconds));
        for (int i = 0; i < tone.getNumSamples(); ++i)
        {
            const float v = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * hz * i / rate));
            tone.setSample(0, i, v);
            tone.setSample(1, i, v);
        }
        writer->writeFromAudioSampleBuffer(tone, 0, tone.getNumSamples());
    }
    const std::string command = "lame --quiet -b 192 '" + wav + "' '" + mp3 + "'";
    std::string bytes;
    if (std::system(command.c_str()) == 0)
    {
        std::ifstream in(mp3, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::remove(wav.c_str());
    std::remove(mp3.c_str());
    return bytes;
}

} // namespace Quenmar::WrapperLib::Testing
