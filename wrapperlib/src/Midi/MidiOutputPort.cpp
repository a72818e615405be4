#include "wrapperlib/src/Midi/MidiOutputPort.h"

#include "wrapperlib/src/Midi/MidiDeviceNames.h"

#include "log/CLog.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <stdexcept>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kMidi = "midi";

/// The device as a port; the reason it is missing goes to the log, never to the caller.
template <typename Open> std::unique_ptr<IMidiOutputPort> OpenLogged(Open&& open)
{
    try
    {
        std::unique_ptr<juce::MidiOutput> device = open();
        if (device == nullptr)
            throw std::runtime_error("Couldn't open port");
        return std::make_unique<JuceMidiOutputPort>(std::move(device));
    }
    catch (const std::exception& e)
    {
        CLog::GetInstance().Log(kMidi, LogLevel::Error, e.what());
    }
    return nullptr;
}
} // namespace

JuceMidiOutputPort::JuceMidiOutputPort(std::unique_ptr<juce::MidiOutput> device) : mDevice(std::move(device))
{
}

JuceMidiOutputPort::~JuceMidiOutputPort() = default;

bool JuceMidiOutputPort::SendMidiMessage(const juce::MidiMessage& message)
{
    if (!HasDevice())
        return false;
    mDevice->sendMessageNow(message);
    return true;
}

bool JuceMidiOutputPort::SendMidiBuffer(const juce::MidiBuffer& buffer)
{
    if (!HasDevice())
        return false;
    for (const juce::MidiMessageMetadata event : buffer)
        mDevice->sendMessageNow(event.getMessage());
    return true;
}

std::unique_ptr<IMidiOutputPort>
JuceMidiOutputPortFactory::OpenPortByIdentifier(const std::string& identifier)
{
    return OpenLogged([&identifier] { return OpenMidiOutputDevice(identifier); });
}

std::unique_ptr<IMidiOutputPort> JuceMidiOutputPortFactory::OpenPortByIndex(int32_t index)
{
    return OpenLogged([index] { return OpenMidiOutputDevice(index); });
}

std::string JuceMidiOutputPortFactory::GetOpenFailureMessage(const std::string& portName)
{
    return "Couldn't open port " + portName + ".";
}

} // namespace Quenmar::WrapperLib
