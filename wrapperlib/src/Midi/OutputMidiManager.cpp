#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "wrapperlib/src/QuenmarProcessor/HostLog.h"

#include <chrono>

namespace Quenmar::WrapperLib
{

bool OutputMidiManager::AddMidiNoteOnAudioMidiOutputQueue(uint8_t note, uint8_t velocity, bool on, uint32_t slot,
                                                         uint32_t channel)
{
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
    if (!mParameterQueue.push(record))
    {
        HostLog::Log("parameters", LogLevel::Error, "No more space available in the parameter outputqueue");
        return false;
    }
    return true;
}

bool OutputMidiManager::SendAllNotesOffOnAudioMidiOutputQueue(uint32_t channel)
{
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

void OutputMidiManager::Wake()
{
    mWake.store(true);
    {
        std::lock_guard<std::mutex> lock(mWakeMutex);
    }
    mWakeCondition.notify_one();
}

bool OutputMidiManager::WaitForWake(int milliseconds)
{
    std::unique_lock<std::mutex> lock(mWakeMutex);
    const bool woken = mWakeCondition.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                               [this] { return mWake.load(); });
    mWake.store(false);
    return woken;
}

} // namespace Quenmar::WrapperLib
