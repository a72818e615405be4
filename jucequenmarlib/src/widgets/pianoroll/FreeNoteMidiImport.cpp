#include "widgets/pianoroll/FreeNoteMidiImport.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kMessagePrefix = "An error occured when trying to open the file ";
constexpr int kNoteOnStatus = 0x90;
constexpr int kStatusMask = 0xF0;
constexpr int kChannelMask = 0x0F;

int TotalEvents(const juce::MidiFile& file)
{
    int total = 0;
    for (int t = 0; t < file.getNumTracks(); ++t)
        total += file.getTrack(t)->getNumEvents();
    return total;
}

/// Reads the stream as a MIDI file within the size and event caps.
FreeNoteMidiImport::Error ReadMidiFile(juce::FileInputStream& stream, juce::MidiFile& file)
{
    if (stream.getTotalLength() > FreeNoteMidiImport::kMaxFileBytes)
        return FreeNoteMidiImport::Error::kInvalid;
    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock(bytes, static_cast<ssize_t>(FreeNoteMidiImport::kMaxFileBytes + 1));
    if (static_cast<std::int64_t>(bytes.getSize()) > FreeNoteMidiImport::kMaxFileBytes)
        return FreeNoteMidiImport::Error::kInvalid;
    juce::MemoryInputStream memory(bytes, false);
    if (!file.readFrom(memory, true))
        return FreeNoteMidiImport::Error::kInvalid;
    // Negative divisions count SMPTE frames, 0 counts nothing: no quarter notes.
    if (file.getTimeFormat() <= 0 || TotalEvents(file) > FreeNoteMidiImport::kMaxEvents)
        return FreeNoteMidiImport::Error::kInvalid;
    return FreeNoteMidiImport::Error::kNone;
}

} // namespace

template <std::size_t N>
FreeNoteMidiImport::Error FreeNoteMidiImport::Read(const std::string& utf8Path, std::uint32_t maxSteps,
                                                   FreeNoteList<N>& notes)
{
    notes.count = 0;
    const juce::String path = juce::String::fromUTF8(utf8Path.c_str());
    if (path.isEmpty() || !juce::File::isAbsolutePath(path))
        return Error::kMissing;
    const juce::File file(path);
    if (!file.existsAsFile())
        return Error::kMissing;
    juce::FileInputStream stream(file);
    if (!stream.openedOk())
        return Error::kCannotOpen;
    juce::MidiFile midi;
    if (const Error error = ReadMidiFile(stream, midi); error != Error::kNone)
        return error;

    const double ticksPerStep = midi.getTimeFormat();
    for (int t = 0; t < midi.getNumTracks(); ++t)
    {
        const juce::MidiMessageSequence& track = *midi.getTrack(t);
        for (int e = 0; e < track.getNumEvents() && !notes.IsFull(); ++e)
        {
            const auto* event = track.getEventPointer(e);
            const juce::MidiMessage& message = event->message;
            const int status = message.getRawData()[0];
            if ((status & kStatusMask) != kNoteOnStatus || message.getVelocity() == 0 ||
                event->noteOffObject == nullptr)
                continue;
            const double start = message.getTimeStamp() / ticksPerStep;
            const double end = event->noteOffObject->message.getTimeStamp() / ticksPerStep;
            if (end >= static_cast<double>(maxSteps))
                continue;
            const auto pitch = static_cast<std::uint8_t>(message.getNoteNumber());
            notes[notes.count++] = FreeNote{static_cast<float>(start),
                                            static_cast<float>(end - start),
                                            pitch,
                                            message.getVelocity(),
                                            static_cast<std::uint8_t>((status & kChannelMask) + 1),
                                            0,
                                            pitch};
        }
    }
    return Error::kNone;
}

std::string FreeNoteMidiImport::Message(const std::string& utf8Path, Error error)
{
    const char* ending = ". The file is not a valid MIDI file.";
    if (error == Error::kMissing)
        ending = ". The file may be missing.";
    else if (error == Error::kCannotOpen)
        ending = ". The file may be corrupted.";
    return kMessagePrefix + utf8Path + ending;
}

template FreeNoteMidiImport::Error FreeNoteMidiImport::Read<1024>(const std::string&, std::uint32_t,
                                                                  FreeNoteList<1024>&);

} // namespace Quenmar::JuceQuenmarLib
