#include "WavWriter.h"

#include "HostError.h"

#include <memory>

namespace Quenmar::Vst3Host
{

void WriteWav24(const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    const std::string path = file.getFullPathName().toStdString();
    auto fail = [&path](const std::string& why)
    { throw HostError(kExitRender, "cannot write '" + path + "': " + why); };

    if (!file.getParentDirectory().isDirectory())
        fail("its folder does not exist");

    juce::TemporaryFile temporary(file);
    {
        auto stream = std::make_unique<juce::FileOutputStream>(temporary.getFile());
        if (!stream->openedOk())
            fail(stream->getStatus().getErrorMessage().toStdString());

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(
            stream.get(), sampleRate, static_cast<unsigned>(audio.getNumChannels()), 24, {}, 0));
        if (writer == nullptr)
            fail("the WAV writer refused the format");
        stream.release(); // the writer owns the stream now

        if (!writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples()))
            fail("writing the samples failed");
        if (!writer->flush())
            fail("finishing the file failed");
    }
    if (!temporary.overwriteTargetFileWithTemporary())
        fail("cannot move the finished file into place");
}

} // namespace Quenmar::Vst3Host
