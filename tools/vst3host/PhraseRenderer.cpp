#include "PhraseRenderer.h"

#include "HostError.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::Vst3Host
{

namespace
{

struct TimedMessage
{
    juce::int64 mFrame;
    juce::MidiMessage mMessage;
};

std::vector<TimedMessage> Schedule(const std::vector<NoteEvent>& notes,
                                   const std::vector<ControllerEvent>& controllers, double sampleRate)
{
    auto frameOf = [sampleRate](double seconds)
    { return static_cast<juce::int64>(std::llround(seconds * sampleRate)); };
    std::vector<TimedMessage> messages;
    // First in the list: the stable sort keeps them ahead of notes on the same frame.
    for (const ControllerEvent& event : controllers)
        messages.push_back({frameOf(event.mTime), juce::MidiMessage::controllerEvent(
                                                      event.mChannel, event.mController, event.mValue)});
    for (const NoteEvent& note : notes)
    {
        messages.push_back(
            {frameOf(note.mStart),
             juce::MidiMessage::noteOn(1, note.mPitch, static_cast<juce::uint8>(note.mVelocity))});
        messages.push_back({frameOf(note.mStart + note.mLength), juce::MidiMessage::noteOff(1, note.mPitch)});
    }
    // A note-off and a repeated note-on on the same frame: the off goes first.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const TimedMessage& a, const TimedMessage& b)
                     {
                         if (a.mFrame != b.mFrame)
                             return a.mFrame < b.mFrame;
                         return a.mMessage.isNoteOff() && !b.mMessage.isNoteOff();
                     });
    return messages;
}

} // namespace

juce::AudioBuffer<float> RenderPhrase(juce::AudioPluginInstance& plugin, const std::vector<NoteEvent>& notes,
                                      double sampleRate, int blockSize, double tail,
                                      const std::vector<ControllerEvent>& controllers)
{
    plugin.setNonRealtime(true);
    plugin.prepareToPlay(sampleRate, blockSize);
    juce::AudioBuffer<float> result =
        PlayPreparedPhrase(plugin, notes, sampleRate, blockSize, tail, controllers);
    plugin.releaseResources();
    return result;
}

juce::AudioBuffer<float> PlayPreparedPhrase(juce::AudioPluginInstance& plugin,
                                            const std::vector<NoteEvent>& notes, double sampleRate,
                                            int blockSize, double tail,
                                            const std::vector<ControllerEvent>& controllers)
{
    const int outputs = plugin.getTotalNumOutputChannels();
    if (outputs < 1)
        throw HostError(kExitRender, "the plug-in has no audio output");

    const auto totalFrames = static_cast<int>(std::ceil(PhraseLength(notes, tail) * sampleRate));
    const std::vector<TimedMessage> messages = Schedule(notes, controllers, sampleRate);

    juce::AudioBuffer<float> result(2, totalFrames);
    result.clear();
    juce::AudioBuffer<float> block(std::max(outputs, plugin.getTotalNumInputChannels()), blockSize);
    juce::MidiBuffer midi;

    std::size_t next = 0;
    for (int start = 0; start < totalFrames; start += blockSize)
    {
        const int frames = std::min(blockSize, totalFrames - start);
        block.setSize(block.getNumChannels(), frames, false, false, true);
        block.clear();
        midi.clear();
        for (; next < messages.size() && messages[next].mFrame < start + frames; ++next)
            midi.addEvent(messages[next].mMessage,
                          static_cast<int>(std::max<juce::int64>(0, messages[next].mFrame - start)));

        plugin.processBlock(block, midi);

        for (int channel = 0; channel < 2; ++channel)
            result.copyFrom(channel, start, block, std::min(channel, outputs - 1), 0, frames);
    }
    return result;
}

} // namespace Quenmar::Vst3Host
