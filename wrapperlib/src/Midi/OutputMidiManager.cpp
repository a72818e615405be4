#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"

#include "wrapperlib/src/HostLog/HostLog.h"

#include "ThreadName.h"
#include "log/CLog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>

namespace Quenmar::WrapperLib
{

namespace
{
/// How long the idle worker sleeps before it looks at the quit flag again (a wake ends it early).
constexpr int kWorkerIdleMilliseconds = 500;
constexpr uint8_t kDataMask = 0x7F;
constexpr uint8_t kAllNotesOff = 123;
} // namespace

OutputMidiManager::OutputMidiManager(std::unique_ptr<IMidiOutputPortFactory> factory)
    : mPortFactory(factory ? std::move(factory) : std::make_unique<JuceMidiOutputPortFactory>())
{
}

OutputMidiManager::~OutputMidiManager()
{
    stopTimer();
    mQuit.store(true);
    if (mWorker.joinable())
    {
        Wake();
        mWorker.join();
    }
    // The port before the factory that made it.
    ReplacePort(nullptr);
    mPortFactory.reset();
}

void OutputMidiManager::StartWorker()
{
    if (!mWorker.joinable())
        mWorker = std::thread([this] { WaitAndSendQueueDataToOutput(); });
}

void OutputMidiManager::WaitAndSendQueueDataToOutput()
{
    Platform::SetCurrentThreadName("OutputMidiMgr");
    while (!mQuit.load())
    {
        if (!WaitForWake(kWorkerIdleMilliseconds))
            continue;
        try
        {
            DrainParameterRing();
            MIDIForward();
        }
        catch (const std::exception&)
        {
            CLog::GetInstance().Log(
                "message", LogLevel::Error,
                "OutputMidiManager::WaitAndSendQueueDataToOutput working quit unexpectedly");
        }
    }
}

void OutputMidiManager::DrainParameterRing()
{
    // The engine's records would reach the parameter-bound output with the engine's origin, which
    // it never echoes: they are taken off the ring and go nowhere.
    ParameterRecord record;
    while (mParameterQueue.pop(record))
    {
    }
}

void OutputMidiManager::MIDIForward()
{
    MidiMessage entry;
    while (mNoteQueue.pop(entry))
    {
        LockSend();
        if (mPort != nullptr)
        {
            const juce::MidiMessage message(entry.mStatus, entry.mData1, entry.mData2);
            if (CLog::GetInstance().IsEnabled("midi", LogLevel::Debug))
                CLog::GetInstance().Log("midi", LogLevel::Debug, "[MIDIForward] Send ",
                                        message.getDescription().toStdString());
            SendMidiData(*mPort, message);
        }
        else
        {
            CLog::GetInstance().Log("midi", LogLevel::Error,
                                    "Cannot send midi message. Output port seems closed.");
        }
        UnlockSend();
    }
}

bool OutputMidiManager::SendMidiData(IMidiOutputPort& port, const juce::MidiMessage& message)
{
    if (CLog::GetInstance().IsEnabled("midi", LogLevel::Debug))
    {
        std::string bytes;
        const uint8_t* data = message.getRawData();
        for (int i = 0; i < message.getRawDataSize(); ++i)
        {
            char hex[4];
            std::snprintf(hex, sizeof(hex), "%02x ", data[i]);
            bytes += hex;
        }
        CLog::GetInstance().Log("midi", LogLevel::Debug, bytes);
    }
    return port.SendMidiMessage(message);
}

void OutputMidiManager::LockSend()
{
    int32_t expected = 0;
    while (!mSendLock.compare_exchange_weak(expected, 1, std::memory_order_acquire))
    {
        expected = 0;
        std::this_thread::yield();
    }
}

void OutputMidiManager::UnlockSend()
{
    mSendLock.store(0, std::memory_order_release);
}

void OutputMidiManager::ReplacePort(std::unique_ptr<IMidiOutputPort> port)
{
    LockSend();
    std::swap(mPort, port);
    UnlockSend();
    // The old port closes outside the lock: closing a device may take a while, and no sender can
    // reach it any more.
    port.reset();
}

void OutputMidiManager::AddDevice(const std::string& name)
{
    AssertMessageThread();
    if (!name.empty() && !HasDevice(name))
        mDevices.push_back(name);
}

bool OutputMidiManager::HasDevice(const std::string& name) const
{
    return std::find(mDevices.begin(), mDevices.end(), name) != mDevices.end();
}

bool OutputMidiManager::RemoveDevice(const std::string& name)
{
    AssertMessageThread();
    const auto found = std::find(mDevices.begin(), mDevices.end(), name);
    if (found == mDevices.end())
        return false;
    mDevices.erase(found);
    HostLog::Log("midi", LogLevel::Notice, "OutputMidiManager::RemoveDevice ", name);
    const bool portOnDevice =
        name == mCurrentControllerName || name == mInputDeviceName || name == mOutputDeviceName;
    if (portOnDevice && mPort != nullptr)
    {
        // The device is gone: nothing can be sent to it, not even the controller's closing actions.
        mInputDeviceName.clear();
        mOutputDeviceName.clear();
        ReplacePort(nullptr);
    }
    return true;
}

bool OutputMidiManager::AddMidiNoteOnAudioMidiOutputQueue(uint8_t note, uint8_t velocity, bool on,
                                                          uint32_t slot, uint32_t channel)
{
    AssertAudioThread();
    if (IsEnabled() && GetMode() == kChannelPerSlot)
        channel = slot - 1;
    MidiMessage message;
    message.mStatus = static_cast<uint8_t>((on ? 0x90 : 0x80) | (channel & 0x0F));
    message.mData1 = note & kDataMask;
    message.mData2 = velocity & kDataMask;
    if (!mNoteQueue.push(message))
    {
        HostLog::Log("parameters", LogLevel::Error, "No more space available in the midi notes outputqueue");
        return false;
    }
    return true;
}

bool OutputMidiManager::AddParameterPacketOnAudioMidiOutputQueue(const ParameterRecord& record)
{
    AssertAudioThread();
    if (!mParameterQueue.push(record))
    {
        HostLog::Log("parameters", LogLevel::Error, "No more space available in the parameter outputqueue");
        return false;
    }
    return true;
}

bool OutputMidiManager::SendAllNotesOffOnAudioMidiOutputQueue(uint32_t channel)
{
    AssertAudioThread();
    MidiMessage message;
    message.mStatus = static_cast<uint8_t>(0xB0 | (channel & 0x0F));
    message.mData1 = kAllNotesOff;
    message.mData2 = 0;
    if (!mNoteQueue.push(message))
    {
        HostLog::Log("parameters", LogLevel::Error, "No more space available in the midi notes outputqueue");
        return false;
    }
    return true;
}

// ---- The current controller ------------------------------------------------------------------

const ControllerDefinition& OutputMidiManager::FindController(const std::string& name) const
{
    for (const ControllerDefinition& definition : mDefinitions)
        if (definition.mName == name)
            return definition;
    return mEmptyDefinition;
}

std::vector<std::string> OutputMidiManager::OutputDevices() const
{
    return mFrontEnd.mOutputDevices ? mFrontEnd.mOutputDevices() : std::vector<std::string>();
}

bool OutputMidiManager::OpensOutput(const ControllerDefinition& definition)
{
    return definition.mOpenOutput && !definition.mOutputNames.empty();
}

bool OutputMidiManager::SelectControllerByName(const std::string& name)
{
    if (!IsMessageThread())
        return false;
    const ControllerDefinition& definition = FindController(name);
    // The machine's devices are asked for only when the controller has a port to open.
    return SetCurrentController(definition,
                                OpensOutput(definition) ? OutputDevices() : std::vector<std::string>(), {},
                                {}) != 0;
}

bool OutputMidiManager::SelectControllerForInputDevice(const std::string& inputDeviceName)
{
    for (const ControllerDefinition& definition : mDefinitions)
    {
        for (size_t i = 0; i < definition.mInputNames.size() && i < definition.mOutputNames.size(); ++i)
        {
            if (!definition.Matches(inputDeviceName, definition.mInputNames[i]))
                continue;
            const std::vector<std::string> devices = OutputDevices();
            std::string output = definition.mOutputNames[i];
            if (definition.mSubstringMatch)
            {
                const auto found = std::find_if(devices.begin(), devices.end(),
                                                [&](const std::string& device)
                                                { return definition.Matches(device, output); });
                if (found != devices.end())
                    output = *found;
            }
            SetCurrentController(definition, devices, inputDeviceName, output);
            return true;
        }
    }
    return false;
}

std::vector<std::string> OutputMidiManager::FindControllersWithConnectedOutput() const
{
    // Controllers without a port of their own (the generic ones) are recognised by no device:
    // without any other, the machine's devices are not asked for.
    if (std::none_of(mDefinitions.begin(), mDefinitions.end(), &OpensOutput))
        return {};
    const std::vector<std::string> devices = OutputDevices();
    for (const std::string& device : devices)
        HostLog::Log("midi", LogLevel::Notice, "Device found : ", device);
    std::vector<std::string> names;
    for (const ControllerDefinition& definition : mDefinitions)
    {
        if (!OpensOutput(definition))
            continue;
        for (const std::string& output : definition.mOutputNames)
            for (const std::string& device : devices)
                if (definition.Matches(device, output))
                    names.push_back(definition.mName);
    }
    return names;
}

int32_t OutputMidiManager::SetCurrentController(const ControllerDefinition& chosen,
                                                const std::vector<std::string>& outputDevices,
                                                std::string inputName, std::string outputName)
{
    AssertMessageThread();
    // The definition may live in the list that a later load replaces.
    const ControllerDefinition definition = chosen;
    HostLog::Log("midi", LogLevel::Notice, "OutputMidiManager::SetCurrentController ", definition.mName);

    // Choosing the current controller again keeps the devices it opened while they are there.
    if (mPort != nullptr && definition.mName == mCurrentControllerName && inputName.empty() &&
        outputName.empty() &&
        std::find(outputDevices.begin(), outputDevices.end(), mOutputDeviceName) != outputDevices.end())
    {
        inputName = mInputDeviceName;
        outputName = mOutputDeviceName;
    }

    SendCloseActions(FindController(mCurrentControllerName));
    if (mFrontEnd.mControllerLeaving)
        mFrontEnd.mControllerLeaving();
    RunTimerPass();
    stopTimer();
    mPendingValues.clear();
    mLastSentValues.clear();

    mCurrentControllerName = definition.mName;
    mCurrentFlags.store(definition.mFlags);
    mMode.store(definition.mMidiForwardMode);
    mInputDeviceName.clear();
    mOutputDeviceName.clear();
    ReplacePort(nullptr);
    mSetValuesPatchId = definition.mSetValuesPatchId;
    mGlobalPatchId = definition.mGlobalPatchId;

    int32_t result = 2;
    if (definition.mOpenOutput && !definition.mOutputNames.empty())
    {
        int32_t index = -1;
        if (outputName.empty())
        {
            // The last device that matches wins.
            for (size_t d = 0; d < outputDevices.size(); ++d)
            {
                const std::string& device = outputDevices[d];
                HostLog::Log("midi", LogLevel::Notice,
                             "OutputMidiManager::SetCurrentController Device found: ", device);
                for (size_t i = 0; i < definition.mOutputNames.size(); ++i)
                {
                    if (definition.Matches(device, definition.mOutputNames[i]))
                    {
                        outputName = device;
                        index = static_cast<int32_t>(
                            std::find(outputDevices.begin(), outputDevices.end(), device) -
                            outputDevices.begin());
                    }
                    if (i < definition.mInputNames.size() &&
                        definition.Matches(device, definition.mInputNames[i]))
                        inputName = device;
                }
            }
        }
        else
        {
            const auto found = std::find(outputDevices.begin(), outputDevices.end(), outputName);
            index = found == outputDevices.end() ? -1 : static_cast<int32_t>(found - outputDevices.begin());
        }
        mRequestedOutputName = outputName;
        result = SetMidiOutput(definition, inputName, outputName, index);
    }

    if (mFrontEnd.mControllerSelected)
        mFrontEnd.mControllerSelected(definition);
    return result;
}

int32_t OutputMidiManager::SetMidiOutput(const ControllerDefinition& definition, const std::string& inputName,
                                         const std::string& outputName, int32_t deviceIndex)
{
    if (deviceIndex < 0)
    {
        if (mFrontEnd.mConnectedControllerType)
            mFrontEnd.mConnectedControllerType(0);
        return 2;
    }
    if (mPort != nullptr)
        mPort->UnlockPort();
    mInputDeviceName = inputName;
    mOutputDeviceName = outputName;
    ReplacePort(mPortFactory->OpenPortByIndex(deviceIndex));
    if (mPort == nullptr)
    {
        HostLog::Log("midi", LogLevel::Error, "OutputMidiManager::SetMidiOutput ", outputName,
                     " Failed to open device");
        return 0;
    }
    HostLog::Log("midi", LogLevel::Notice, "OutputMidiManager::SetMidiOutput ", outputName, " open device");
    SendInitActions(definition);
    return 1;
}

// ---- The worker's wake-up -----------------------------------------------------------------------

// The flag keeps the semaphore's count at one at most however many blocks
// wake the worker before it looks. A wake that comes after the worker lowered
// the flag posts again; one that comes before it found the flag still raised,
// and its records were queued before it, so the worker, which reads the
// rings after lowering the flag, sees them.
void OutputMidiManager::Wake()
{
    if (!mWake.exchange(true, std::memory_order_acq_rel))
        mWakeSemaphore.Post();
}

bool OutputMidiManager::WaitForWake(int milliseconds)
{
    mWakeSemaphore.WaitFor(milliseconds);
    // The flag decides: one raised just before its post came is a wake too (the
    // late post then ends the next wait at once, which finds the flag down).
    return mWake.exchange(false, std::memory_order_acq_rel);
}

} // namespace Quenmar::WrapperLib
