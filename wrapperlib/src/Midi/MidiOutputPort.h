#pragma once

// The port every MIDI and system-exclusive message of the plug-in leaves
// through, and the factory that opens one. The output MIDI manager owns one
// port at a time and replaces it when the current controller changes.
//
// The JUCE pair sits on the operating system's MIDI outputs (ALSA's sequencer
// here). A machine without a sequencer has no device: opening answers "no
// port" quietly, without asking the system (which would print its complaints
// on the host's error output).
//
// Ports and factories hold no lock: the manager serialises every send.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <memory>
#include <string>

namespace juce
{
class MidiOutput;
}

namespace Quenmar::WrapperLib
{

class IMidiOutputPort
{
public:
    virtual ~IMidiOutputPort() = default;

    /// Takes the shared port's lock for this instance; true when taken.
    virtual bool LockPort() = 0;
    virtual bool UnlockPort() = 0;
    /// Sends one short or system-exclusive message at once; true when sent.
    virtual bool SendMidiMessage(const juce::MidiMessage& message) = 0;
    /// Sends every event of the buffer in order, at once.
    virtual bool SendMidiBuffer(const juce::MidiBuffer& buffer) = 0;
    /// Tells the shared port that this instance stops speaking.
    virtual bool SendSoftDisconnect() = 0;
    /// Whether this instance may speak on the shared port.
    virtual bool CanSpeak() = 0;
    /// The shared port's lock state (1: the caller may try LockPort).
    virtual int32_t GetLockState() = 0;
};

class IMidiOutputPortFactory
{
public:
    virtual ~IMidiOutputPortFactory() = default;

    /// Null when the device cannot be opened (logged, never thrown).
    virtual std::unique_ptr<IMidiOutputPort> OpenPortByIdentifier(const std::string& identifier) = 0;
    /// The device at that position of the machine's output device list; null as above.
    virtual std::unique_ptr<IMidiOutputPort> OpenPortByIndex(int32_t index) = 0;
    /// What the user is told when the named port cannot be opened.
    virtual std::string GetOpenFailureMessage(const std::string& portName) = 0;
};

/// One JUCE MIDI output device, which may be absent (every send then fails).
class JuceMidiOutputPort : public IMidiOutputPort
{
public:
    explicit JuceMidiOutputPort(std::unique_ptr<juce::MidiOutput> device);
    ~JuceMidiOutputPort() override;

    bool LockPort() override { return HasDevice(); }
    bool UnlockPort() override { return HasDevice(); }
    bool SendMidiMessage(const juce::MidiMessage& message) override;
    bool SendMidiBuffer(const juce::MidiBuffer& buffer) override;
    bool SendSoftDisconnect() override { return HasDevice(); }
    bool CanSpeak() override { return HasDevice(); }
    int32_t GetLockState() override { return 0; }

private:
    bool HasDevice() const { return mDevice != nullptr; }

    std::unique_ptr<juce::MidiOutput> mDevice;
};

class JuceMidiOutputPortFactory : public IMidiOutputPortFactory
{
public:
    std::unique_ptr<IMidiOutputPort> OpenPortByIdentifier(const std::string& identifier) override;
    std::unique_ptr<IMidiOutputPort> OpenPortByIndex(int32_t index) override;
    std::string GetOpenFailureMessage(const std::string& portName) override;
};

} // namespace Quenmar::WrapperLib
