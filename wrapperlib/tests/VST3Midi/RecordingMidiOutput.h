#pragma once

// A MIDI output port factory for tests: a fixed number of devices whose ports
// record every message sent on them (with the device it went to) in one
// shared journal, and whose opening and closing are counted.

#include "wrapperlib/src/Midi/MidiOutputPort.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib::Testing
{

struct MidiJournal
{
    struct Entry
    {
        int32_t mDevice;
        std::vector<uint8_t> mBytes;
    };

    std::vector<Entry> Entries() const
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mEntries;
    }
    size_t Count() const
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mEntries.size();
    }
    void Add(int32_t device, const juce::MidiMessage& message)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mEntries.push_back({device, std::vector<uint8_t>(message.getRawData(),
                                                         message.getRawData() + message.getRawDataSize())});
    }
    void Clear()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mEntries.clear();
    }

    int mOpened = 0;
    int mClosed = 0;

private:
    mutable std::mutex mMutex;
    std::vector<Entry> mEntries;
};

class RecordingMidiOutputPort : public IMidiOutputPort
{
public:
    RecordingMidiOutputPort(int32_t device, std::shared_ptr<MidiJournal> journal)
        : mDevice(device), mJournal(std::move(journal))
    {
        ++mJournal->mOpened;
    }
    ~RecordingMidiOutputPort() override { ++mJournal->mClosed; }

    bool LockPort() override { return true; }
    bool UnlockPort() override { return true; }
    bool SendMidiMessage(const juce::MidiMessage& message) override
    {
        mJournal->Add(mDevice, message);
        return true;
    }
    bool SendMidiBuffer(const juce::MidiBuffer& buffer) override
    {
        for (const juce::MidiMessageMetadata event : buffer)
            mJournal->Add(mDevice, event.getMessage());
        return true;
    }
    bool SendSoftDisconnect() override { return true; }
    bool CanSpeak() override { return true; }
    int32_t GetLockState() override { return 0; }

private:
    int32_t mDevice;
    std::shared_ptr<MidiJournal> mJournal;
};

class RecordingMidiOutputPortFactory : public IMidiOutputPortFactory
{
public:
    RecordingMidiOutputPortFactory(int32_t deviceCount, std::shared_ptr<MidiJournal> journal)
        : mDeviceCount(deviceCount), mJournal(std::move(journal))
    {
    }

    std::unique_ptr<IMidiOutputPort> OpenPortByIdentifier(const std::string&) override { return nullptr; }
    std::unique_ptr<IMidiOutputPort> OpenPortByIndex(int32_t index) override
    {
        if (index < 0 || index >= mDeviceCount)
            return nullptr;
        return std::make_unique<RecordingMidiOutputPort>(index, mJournal);
    }
    std::string GetOpenFailureMessage(const std::string& name) override
    {
        return "Couldn't open port " + name + ".";
    }

private:
    int32_t mDeviceCount;
    std::shared_ptr<MidiJournal> mJournal;
};

} // namespace Quenmar::WrapperLib::Testing
