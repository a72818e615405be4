#pragma once
// The versioned processor interface between the sound engine library and its
// host. One declaration serves both sides: the engine implements it, the
// engine host calls it through the virtual tables, so the order of the virtual
// operations and the layout of every record below are binding.
//
// Threads: the host calls one processor's operations from one thread at a
// time (processing calls on its audio thread); calls never overlap. Every
// operation answers without throwing.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Quenmar::Processor
{

// ---------------------------------------------------------------- records

/// Information record, level 2..5 hosts copy the fields of their layout.
struct Info
{
    explicit Info(int32_t interfaceVersion = 0) : mInterfaceVersion(interfaceVersion) {}

    int32_t mParameterNumber = 0;
    int32_t mAudioOutputNumber = 0;
    int32_t mAudioInputNumber = 0;
    int32_t mAuxOutputNumber = 0;
    int32_t mBlockSize = 0;
    int32_t mInterfaceVersion = 0;
};

struct Info_V2 : Info
{
    explicit Info_V2(int32_t interfaceVersion = 0) : Info(interfaceVersion) {}
    int32_t mAuxInputNumber = 0;
};

struct Info_V3 : Info_V2
{
    explicit Info_V3(int32_t interfaceVersion = 0) : Info_V2(interfaceVersion) {}
    bool mFlagV3 = false;
};

struct Info_V4 : Info_V3
{
    explicit Info_V4(int32_t interfaceVersion = 0) : Info_V3(interfaceVersion) {}
    int32_t mCountV4 = 0;
};

/// From this level on the record is deleted through its virtual destructor:
/// copy its fields one by one, never with memcpy.
struct Info_V5 : Info_V4
{
    explicit Info_V5(int32_t interfaceVersion = 0) : Info_V4(interfaceVersion) {}
    virtual ~Info_V5() = default;
};

struct Info_V6 : Info_V5
{
    explicit Info_V6(int32_t interfaceVersion = 0) : Info_V5(interfaceVersion) {}
    float mSampleRateLow = 44100.0f;
    float mSampleRateHigh = 384000.0f;
};

static_assert(offsetof(Info, mParameterNumber) == 0);
static_assert(offsetof(Info, mAudioOutputNumber) == 4);
static_assert(offsetof(Info, mAudioInputNumber) == 8);
static_assert(offsetof(Info, mAuxOutputNumber) == 12);
static_assert(offsetof(Info, mBlockSize) == 16);
static_assert(offsetof(Info, mInterfaceVersion) == 20);
static_assert(sizeof(Info) == 24);
static_assert(sizeof(Info_V2) == 28);
static_assert(sizeof(Info_V3) == 32);
static_assert(sizeof(Info_V4) == 36);
static_assert(sizeof(Info_V5) == 48);
static_assert(sizeof(Info_V6) == 56);

/// The host's timing record; this engine reads only the tempo.
struct TimingInfo
{
    int32_t mOffline = 0;
    float mSampleRate = 44100.0f;
    /// Beats per minute.
    float mTempo = 120.0f;
    bool mPlaying = false;
    uint8_t mReserved[3] = {0, 0, 0};
};
static_assert(sizeof(TimingInfo) == 16);
static_assert(offsetof(TimingInfo, mTempo) == 8);

/// A parameter value crossing the interface (input packets and output changes).
struct ParameterPacket
{
    uint32_t mId = 0xFFFFFFFFu;
    uint32_t mSampleOffset = 0;
    float mValue = 0.0f;
};
static_assert(sizeof(ParameterPacket) == 12);

/// A data parameter block.
struct DataPacket
{
    int32_t mId = -1;
    uint32_t mReserved = 0;
    uint64_t mSize = 0;
    void* mData = nullptr;
};
static_assert(sizeof(DataPacket) == 24);

/// A MIDI event between host and engine: status, data 1, data 2, 0; then the
/// sample offset, the length (3) and 0. The first four bytes, read as a
/// little-endian word, are the packed short message.
struct EngineMidiEvent
{
    uint8_t mStatus = 0;
    uint8_t mData1 = 0;
    uint8_t mData2 = 0;
    uint8_t mZero = 0;
    int32_t mSampleOffset = 0;
    int32_t mLength = 3;
    int32_t mReserved = 0;
};
static_assert(sizeof(EngineMidiEvent) == 16);

struct SlotMidiOutputQueue
{
    std::atomic<uint32_t> mCount{0};
    EngineMidiEvent* mEvents = nullptr;
};

/// The block record the host fills before each ProcessBlock call.
struct HostProcessData
{
    TimingInfo mTiming;
    float** mOutputs = nullptr;
    float** mInputs = nullptr;
    uint32_t mInputCount = 0;
    uint32_t mOutputCount = 0;
    uint32_t mFrameCount = 0;
    uint32_t mMidiEventCount = 0;
    EngineMidiEvent* mMidiEvents = nullptr;
    uint32_t mParameterPacketCount = 0;
    ParameterPacket* mParameterPackets = nullptr;
    uint32_t mDataPacketCount = 0;
    DataPacket* mDataPackets = nullptr;
    uint32_t mOutputChangeCount = 0;
    ParameterPacket* mOutputChanges = nullptr;
    uint32_t mOutputDataCount = 0;
    DataPacket* mOutputData = nullptr;
    uint32_t mOutputMidiCount = 0;
    EngineMidiEvent* mOutputMidi = nullptr;
    float** mFeedbackStreams = nullptr;
    uint32_t mFeedbackStreamCount = 0;
    /// The timing record read by engines of interface version 3 and later.
    TimingInfo mTimingV3;
    float mSongPosition = 0.0f;
    float** mAuxInputs = nullptr;
    uint32_t mAuxInputCount = 0;
    SlotMidiOutputQueue** mSlotMidiOutputs = nullptr;
    uint32_t mSlotMidiOutputCount = 0;
    uint32_t mTransportJumpSample = 0;
    float mTransportJumpPosition = 0.0f;
};
static_assert(offsetof(HostProcessData, mTiming) == 0);
static_assert(offsetof(HostProcessData, mOutputs) == 16);
static_assert(offsetof(HostProcessData, mInputs) == 24);
static_assert(offsetof(HostProcessData, mInputCount) == 32);
static_assert(offsetof(HostProcessData, mOutputCount) == 36);
static_assert(offsetof(HostProcessData, mFrameCount) == 40);
static_assert(offsetof(HostProcessData, mMidiEventCount) == 44);
static_assert(offsetof(HostProcessData, mMidiEvents) == 48);
static_assert(offsetof(HostProcessData, mParameterPacketCount) == 56);
static_assert(offsetof(HostProcessData, mParameterPackets) == 64);
static_assert(offsetof(HostProcessData, mDataPacketCount) == 72);
static_assert(offsetof(HostProcessData, mDataPackets) == 80);
static_assert(offsetof(HostProcessData, mOutputChangeCount) == 88);
static_assert(offsetof(HostProcessData, mOutputChanges) == 96);
static_assert(offsetof(HostProcessData, mOutputDataCount) == 104);
static_assert(offsetof(HostProcessData, mOutputData) == 112);
static_assert(offsetof(HostProcessData, mOutputMidiCount) == 120);
static_assert(offsetof(HostProcessData, mOutputMidi) == 128);
static_assert(offsetof(HostProcessData, mFeedbackStreams) == 136);
static_assert(offsetof(HostProcessData, mFeedbackStreamCount) == 144);
static_assert(offsetof(HostProcessData, mTimingV3) == 148);
static_assert(offsetof(HostProcessData, mSongPosition) == 164);
static_assert(offsetof(HostProcessData, mAuxInputs) == 168);
static_assert(offsetof(HostProcessData, mAuxInputCount) == 176);
static_assert(offsetof(HostProcessData, mSlotMidiOutputs) == 184);
static_assert(offsetof(HostProcessData, mSlotMidiOutputCount) == 192);
static_assert(offsetof(HostProcessData, mTransportJumpSample) == 196);
static_assert(offsetof(HostProcessData, mTransportJumpPosition) == 200);
static_assert(sizeof(HostProcessData) == 208);

/// An output parameter change: id, a field this engine leaves 0, value.
struct OutputParameterChange
{
    int32_t mId = -1;
    int32_t mReserved = 0;
    float mValue = 0.0f;
};
static_assert(sizeof(OutputParameterChange) == 12);

/// An output data block: id, size in bytes, the bytes (valid until the next call).
struct OutputDataBlock
{
    int32_t mId = -1;
    int64_t mSize = 0;
    const void* mData = nullptr;
};
static_assert(sizeof(OutputDataBlock) == 24);
static_assert(offsetof(OutputDataBlock, mSize) == 8);

/// An output event (MIDI); this engine never queues one.
using OutputEvent = EngineMidiEvent;

// ------------------------------------------------------------- interfaces

/// The host's callbacks, handed to Initialize.
class IProcessorHandler
{
public:
    /// type 1: warning, 2: error, other: notice.
    virtual void Log(const char* text, int32_t type) = 0;
    virtual void DumpData(const void* data, size_t size) = 0;
    virtual ~IProcessorHandler() = default;
};

class IProcessor
{
public:
    virtual Info* GetInfo() = 0;
    virtual bool ProcessBlockV1(HostProcessData* data) = 0;
    virtual bool SetSampleRate(const float* rate) = 0;
    virtual bool Initialize(IProcessorHandler* handler) = 0;
    virtual bool Terminate() = 0;
    virtual bool SetState(const void* data, size_t size) { return true; }
    virtual bool GetState(void* data, size_t* size) { return true; }
    virtual bool GetParameter(int32_t id, float* value) = 0;
    virtual bool SetParameter(int32_t id, float value) = 0;
    virtual bool GetParameterData(int32_t id, void* data, uint32_t* size) { return false; }
    virtual bool SetParameterData(int32_t id, const void* data, uint32_t* size) { return false; }
    /// The name buffer holds at least 30 characters (hosts give 256).
    virtual bool GetParameterName(uint32_t index, char* name) = 0;
    virtual bool GetParameterInfo(uint32_t index, uint32_t* id, char* name)
    {
        if (!GetParameterName(index, name))
            return false;
        *id = index;
        return true;
    }
    virtual ~IProcessor() = default;
};

class IProcessor_V2 : public IProcessor
{
public:
    virtual int32_t GetInfoVersion() = 0;
    virtual int32_t GetParameterCount() = 0;
    virtual bool ProcessBlockV2(HostProcessData* data) { return false; }
    /// The word holds the status byte lowest, then the two data bytes.
    virtual bool HandleShortMidi(const uint32_t* word) { return true; }
    virtual bool Reset() { return true; }
};

class IProcessor_V3 : public IProcessor_V2
{
public:
    virtual bool TerminateProcessing() { return true; }
    virtual bool ReservedQuery() { return false; }
    virtual bool BeginParameterChanges() { return true; }
    virtual bool EndParameterChanges() { return true; }
    virtual bool GetOutputParameterChanges(OutputParameterChange** list, int32_t* count)
    {
        *list = nullptr;
        *count = 0;
        return true;
    }
    virtual bool GetOutputData(OutputDataBlock** list, int32_t* count)
    {
        *list = nullptr;
        *count = 0;
        return true;
    }
    virtual bool GetOutputEvents(OutputEvent** list, int32_t* count)
    {
        *list = nullptr;
        *count = 0;
        return true;
    }
    virtual int32_t GetBlockSize(float rate) = 0;
    virtual bool ProcessBlockV3(HostProcessData* data) { return false; }
};

class IProcessor_V4 : public IProcessor_V3
{
public:
    virtual bool ProcessBlockV4(HostProcessData* data) { return false; }
    virtual int32_t GetLatency() { return GetInfo()->mBlockSize + GetExtraLatency(); }
    virtual int32_t GetExtraLatency() { return 0; }
};

class IProcessor_V5 : public IProcessor_V4
{
};

/// Owns the heap information record it is given (deleted with the processor).
class IProcessor_V6 : public IProcessor_V5
{
public:
    explicit IProcessor_V6(Info_V5* record) : mInfoRecord(record) {}
    IProcessor_V6(const IProcessor_V6&) = delete;
    IProcessor_V6& operator=(const IProcessor_V6&) = delete;
    ~IProcessor_V6() override { delete mInfoRecord; }

    Info* GetInfo() override { return mInfoRecord; }
    bool ProcessBlockV1(HostProcessData* data) override { return false; }
    bool Initialize(IProcessorHandler* handler) override
    {
        mInfoRecord->mParameterNumber = GetParameterCount();
        return true;
    }
    bool Terminate() override { return TerminateProcessing(); }
    int32_t GetInfoVersion() override { return mInfoRecord->mInterfaceVersion; }
    virtual bool ProcessBlockV6(HostProcessData* data) = 0;
    virtual void OnEnterCache() {}
    virtual void OnExitCache() {}
    virtual Info_V5* GetInfoV5() { return mInfoRecord; }

protected:
    Info_V5* mInfoRecord;
};

class IProcessor_V7 : public IProcessor_V6
{
public:
    using IProcessor_V6::IProcessor_V6;
    virtual bool IsLoadingInBackground() { return false; }
    virtual void OnBackgroundLoading() {}
};

class IProcessor_V8 : public IProcessor_V7
{
public:
    using IProcessor_V7::IProcessor_V7;
    virtual bool ProcessBlock(HostProcessData* data) = 0;
};

class IProcessor_V9 : public IProcessor_V8
{
public:
    using IProcessor_V8::IProcessor_V8;
    /// The heap record object itself, with the two sample rates.
    virtual Info_V6* GetInfoV6() { return static_cast<Info_V6*>(mInfoRecord); }
};

/// The library's factory. The host reads the three texts (NUL-terminated, 256 characters each).
class IProcessorFactory
{
public:
    virtual int32_t GetVersion() = 0;
    /// A new processor owned by the caller, destroyed through its virtual destructor.
    virtual IProcessor* CreateProcessor() = 0;
    virtual ~IProcessorFactory() = default;

    char mVersion[256] = {};
    char mVendor[256] = {};
    char mName[256] = {};
};

/// Signature of the library's exported entry point "GetProcessorFactory".
using GetProcessorFactoryFunction = IProcessorFactory* (*)();

} // namespace Quenmar::Processor
