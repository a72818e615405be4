#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"

#include "wrapperlib/src/HostLog/HostLog.h"

#include <algorithm>

namespace Quenmar::WrapperLib
{

bool OutputMidiManager::AddMidiNoteOnAudioMidiOutputQueue(uint8_t note, uint8_t velocity, bool on,
                                                          uint32_t slot, uint32_t channel)
{
    AssertAudioThread();
    if (IsEnabled() && GetMode() == kChannelPerSlot)
        channel = slot - 1;
    MidiMessage message;
    message.mStatus = static_cast<uint8_t>((on ? 0x90 : 0x80) | (channel & 0x0F));
    message.mData1 = note;
    message.mData2 = velocity;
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
    message.mData1 = 123;
    message.mData2 = 0;
    if (!mNoteQueue.push(message))
    {
        HostLog::Log("parameters", LogLevel::Error, "No more space available in the parameter outputqueue");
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
    AssertMessageThread();
    const ControllerDefinition& definition = FindController(name);
    // The machine's devices are asked for only when the controller has a port to open.
    return SetCurrentController(definition,
                                OpensOutput(definition) ? OutputDevices() : std::vector<std::string>(), {},
                                {}) != 0;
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

    mCurrentControllerName = definition.mName;
    mMode.store(definition.mMidiForwardMode);
    mInputDeviceName.clear();
    mOutputDeviceName.clear();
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

int32_t OutputMidiManager::SetMidiOutput(const ControllerDefinition&, const std::string& inputName,
                                         const std::string& outputName, int32_t deviceIndex)
{
    if (deviceIndex < 0)
    {
        if (mFrontEnd.mConnectedControllerType)
            mFrontEnd.mConnectedControllerType(0);
        return 2;
    }
    mInputDeviceName = inputName;
    mOutputDeviceName = outputName;
    // The ports of the maker's controllers are not reached by this product:
    // a device that is there still cannot be opened.
    HostLog::Log("midi", LogLevel::Error, "OutputMidiManager::SetMidiOutput ", outputName,
                 " Failed to open device");
    return 0;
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
