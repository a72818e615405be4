#pragma once
// The processor template between the interface levels and the engine's own
// processor: it fills the information records, keeps the records older hosts
// read, the tooltip block and the output events, and gives the bodies of the
// operations the last interface levels share.
//
// Threads: as the interface (one call at a time, from the host's thread).

#include "processor/ProcessorInterface.h"

#include <cstring>
#include <type_traits>

namespace Quenmar::Processor
{

/// StreamCount: the feedback streams ProcessBlock writes for the host's displays.
/// Only the current record announces them: the hosts of the older levels call
/// the processing entry that has no streams.
template <int InputCount, int OutputCount, int BlockSize, int StreamCount = 0>
class ILegacyProcessor : public IProcessor_V9
{
public:
    static constexpr int kTooltipCapacity = 256;
    static constexpr int kOutputEventCapacity = 128;

    explicit ILegacyProcessor(Info_V5* record) : IProcessor_V9(record), mInfoV1(3), mInfoV2(4), mInfoV3(5)
    {
        FillRecord(*record, StreamCount);
        FillRecord(mInfoV1, 0);
        FillRecord(mInfoV2, 0);
        FillRecord(mInfoV3, 0);
        record->mFlagV3 = false;
        record->mCountV4 = 0;
        mInfoV3.mFlagV3 = false;
        std::memset(mOutputEvents, 0, sizeof(mOutputEvents));
    }

    bool Initialize(IProcessorHandler* handler) override
    {
        const int32_t count = GetParameterCount();
        mInfoRecord->mParameterNumber = count;
        mInfoV1.mParameterNumber = count;
        mInfoV2.mParameterNumber = count;
        mInfoV3.mParameterNumber = count;
        mHandler = handler;
        return Reset();
    }

    bool GetParameterInfo(uint32_t index, uint32_t* id, char* name) override = 0;

    bool Reset() override
    {
        AllNotesOff();
        LoadDefaultPatch();
        return true;
    }

    bool GetOutputEvents(OutputEvent** list, int32_t* count) override
    {
        if (mOutputEventCount == 0)
            return false;
        *list = mOutputEvents;
        *count = mOutputEventCount;
        mOutputEventCount = 0;
        return true;
    }

    int32_t GetBlockSize(float) override { return mInfoV1.mBlockSize; }
    bool ProcessBlockV6(HostProcessData*) override { return false; }

    bool ProcessBlock(HostProcessData* data) override
    {
        Process(data->mInputs, data->mOutputs, static_cast<int32_t>(data->mFrameCount), &data->mTimingV3);
        return true;
    }

    virtual void UpdateTooltip(int32_t id)
    {
        const char* text = ValueToText(id);
        if (text == nullptr || text[0] == '\0')
            return;
        mOutputDataFlag = true;
        std::memset(mTooltipText, 0, sizeof(mTooltipText));
        std::strncpy(mTooltipText, text, kTooltipCapacity - 1);
    }
    virtual void Process(float** inputs, float** outputs, int32_t frames, const TimingInfo* timing) = 0;
    virtual void AllNotesOff() = 0;
    virtual void LoadDefaultPatch() = 0;
    virtual void GetPatchRecord(void** record, size_t* size) = 0;
    virtual void ReapplyAllParameters() = 0;
    virtual void NoteOn(int32_t note, int32_t velocity, int32_t channel, int32_t source) = 0;
    virtual void PolyPressure(int32_t note, int32_t pressure, int32_t channel, int32_t source) {}
    virtual void ReservedOperationA() {}
    virtual void ReservedOperationB() {}
    virtual const char* ValueToText(int32_t id) = 0;

    /// The records kept for hosts of the older interface levels.
    const Info& GetInfoLevel1() const { return mInfoV1; }
    const Info_V2& GetInfoLevel2() const { return mInfoV2; }
    const Info_V3& GetInfoLevel3() const { return mInfoV3; }

protected:
    template <class Record> static void FillRecord(Record& record, int streams)
    {
        record.mAudioOutputNumber = OutputCount;
        record.mAudioInputNumber = InputCount;
        record.mAuxOutputNumber = streams;
        record.mBlockSize = BlockSize;
        if constexpr (std::is_base_of_v<Info_V2, Record>)
            record.mAuxInputNumber = 2;
    }

    Info mInfoV1;
    Info_V2 mInfoV2;
    Info_V3 mInfoV3;
    IProcessorHandler* mHandler = nullptr;
    char mTooltipText[kTooltipCapacity] = {};
    bool mOutputDataFlag = false;
    OutputEvent mOutputEvents[kOutputEventCapacity];
    int32_t mOutputEventCount = 0;
};

} // namespace Quenmar::Processor
