#include "wrapperlib/src/VST3/MidiDeviceNames.h"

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
} // namespace

std::vector<std::string> MidiOutputDeviceNames()
{
    std::error_code error;
    if (!std::filesystem::exists(kSequencerDevice, error))
        return {};
    std::vector<std::string> names;
    const QuietAlsaMessages quiet;
    for (const juce::MidiDeviceInfo& device : juce::MidiOutput::getAvailableDevices())
        names.push_back(device.name.toStdString());
    return names;
}

} // namespace Quenmar::WrapperLib
