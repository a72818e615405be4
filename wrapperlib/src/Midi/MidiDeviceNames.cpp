#include "wrapperlib/src/Midi/MidiDeviceNames.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <cstdarg>

// ALSA's header declares its thread-local handler outside its C linkage block.
extern "C"
{
#include <alsa/error.h>
}

#include <filesystem>
#include <system_error>

namespace Quenmar::WrapperLib
{

namespace
{
/// Where ALSA's MIDI sequencer lives: without it there are no MIDI devices to list.
constexpr const char* kSequencerDevice = "/dev/snd/seq";

void DropAlsaMessage(const char*, int, const char*, int, const char*, va_list) {}

/// Sends ALSA's messages of this thread nowhere while it lives. ALSA calls a thread's own handler
/// only while the process keeps its default one, so a host that installed a handler still gets
/// the messages.
class QuietAlsaMessages
{
public:
    QuietAlsaMessages() : mPrevious(snd_lib_error_set_local(&DropAlsaMessage)) {}
    ~QuietAlsaMessages() { snd_lib_error_set_local(mPrevious); }
    QuietAlsaMessages(const QuietAlsaMessages&) = delete;
    QuietAlsaMessages& operator=(const QuietAlsaMessages&) = delete;

private:
    snd_local_error_handler_t mPrevious;
};

bool HasSequencer()
{
    std::error_code error;
    return std::filesystem::exists(kSequencerDevice, error);
}
} // namespace

std::vector<std::string> MidiOutputDeviceNames()
{
    if (!HasSequencer())
        return {};
    std::vector<std::string> names;
    const QuietAlsaMessages quiet;
    for (const juce::MidiDeviceInfo& device : juce::MidiOutput::getAvailableDevices())
        names.push_back(device.name.toStdString());
    return names;
}

std::unique_ptr<juce::MidiOutput> OpenMidiOutputDevice(int32_t index)
{
    if (index < 0 || !HasSequencer())
        return nullptr;
    const QuietAlsaMessages quiet;
    const juce::Array<juce::MidiDeviceInfo> devices = juce::MidiOutput::getAvailableDevices();
    if (index >= devices.size())
        return nullptr;
    return juce::MidiOutput::openDevice(devices[index].identifier);
}

std::unique_ptr<juce::MidiOutput> OpenMidiOutputDevice(const std::string& identifier)
{
    if (!HasSequencer())
        return nullptr;
    const QuietAlsaMessages quiet;
    return juce::MidiOutput::openDevice(juce::String(identifier));
}

} // namespace Quenmar::WrapperLib
