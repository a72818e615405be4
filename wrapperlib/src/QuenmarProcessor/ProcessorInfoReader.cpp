#include "wrapperlib/src/QuenmarProcessor/ProcessorInfoReader.h"

namespace Quenmar
{

using namespace Processor;

namespace
{
// The field groups, copied one by one: the records from Info_V5 on are
// polymorphic, so their layout is not the plain one of the older levels.
void CopyInfoFields(const Info& source, Info_V6& destination)
{
    destination.mParameterNumber = source.mParameterNumber;
    destination.mAudioOutputNumber = source.mAudioOutputNumber;
    destination.mAudioInputNumber = source.mAudioInputNumber;
    destination.mAuxOutputNumber = source.mAuxOutputNumber;
    destination.mBlockSize = source.mBlockSize;
    destination.mInterfaceVersion = source.mInterfaceVersion;
}

void CopyThreeFields(const Info& source, Info_V6& destination)
{
    destination.mParameterNumber = source.mParameterNumber;
    destination.mAudioOutputNumber = source.mAudioOutputNumber;
    destination.mAudioInputNumber = source.mAudioInputNumber;
}

void CopyUpToV4(const Info_V4& source, Info_V6& destination)
{
    CopyInfoFields(source, destination);
    destination.mAuxInputNumber = source.mAuxInputNumber;
    destination.mFlagV3 = source.mFlagV3;
    destination.mCountV4 = source.mCountV4;
}
} // namespace

void ResetProcessorInfo(Info_V6& record)
{
    record.mParameterNumber = 0;
    record.mAudioOutputNumber = 0;
    record.mAudioInputNumber = 0;
    record.mAuxOutputNumber = 0;
    record.mBlockSize = 0;
    record.mInterfaceVersion = 0;
    record.mAuxInputNumber = 0;
    record.mFlagV3 = false;
    record.mCountV4 = 0;
    record.mSampleRateLow = 44100.0f;
    record.mSampleRateHigh = 384000.0f;
}

void ReadProcessorInfo(IProcessor& processor, int32_t level, Info_V6*& destination)
{
    switch (level)
    {
    case 9:
    {
        // The level promises the level-9 interface: its record carries the sample rates.
        const Info_V6* source = static_cast<IProcessor_V9&>(processor).GetInfoV6();
        ResetProcessorInfo(*destination);
        CopyUpToV4(*source, *destination);
        destination->mSampleRateLow = source->mSampleRateLow;
        destination->mSampleRateHigh = source->mSampleRateHigh;
        return;
    }
    case 6:
    case 7:
    case 8:
    {
        const Info_V5* source = static_cast<IProcessor_V6&>(processor).GetInfoV5();
        ResetProcessorInfo(*destination);
        CopyUpToV4(*source, *destination);
        return;
    }
    default:
        ReadLegacyProcessorInfo(processor, level, destination);
        return;
    }
}

void ReadLegacyProcessorInfo(IProcessor& processor, int32_t level, Info_V6*& destination)
{
    const Info* source = processor.GetInfo();
    ResetProcessorInfo(*destination);
    switch (level)
    {
    case 5:
    {
        // The record behind the pointer has the level-3 layout.
        const auto* record = static_cast<const Info_V3*>(source);
        CopyInfoFields(*record, *destination);
        destination->mAuxInputNumber = record->mAuxInputNumber;
        destination->mFlagV3 = record->mFlagV3;
        return;
    }
    case 4:
    {
        const auto* record = static_cast<const Info_V2*>(source);
        CopyInfoFields(*record, *destination);
        destination->mAuxInputNumber = record->mAuxInputNumber;
        return;
    }
    case 2:
    case 3:
        CopyInfoFields(*source, *destination);
        return;
    default:
        CopyThreeFields(*source, *destination);
        return;
    }
}

} // namespace Quenmar
