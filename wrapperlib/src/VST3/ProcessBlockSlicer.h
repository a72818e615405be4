#pragma once

#include "wrapperlib/src/Vst3Hosting/HolderOwnedInterface.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Quenmar::WrapperLib
{

/// Frames [mStart, mStart + mLength) of a host block of mTotal frames, and the
/// offsets the part takes: its own; for the first part also those dated before
/// the block (they arrived late and act at once), for the last part those past
/// the block's end. So every event and point of the block reaches one part.
struct BlockPart
{
    int32_t mStart = 0;
    int32_t mLength = 0;
    int32_t mTotal = 0;

    bool Holds(int32_t offset) const
    {
        return (offset >= mStart || mStart == 0) && (offset < mStart + mLength || mStart + mLength >= mTotal);
    }
};

/// The events of a host block that fall into one part of it, with their
/// offsets made relative to the part's start. A view: nothing is copied.
class SubBlockEventList : public Vst2::HolderOwnedInterface<Steinberg::Vst::IEventList>
{
public:
    void Set(Steinberg::Vst::IEventList* events, const BlockPart& part);

    Steinberg::int32 PLUGIN_API getEventCount() override;
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override;
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override;

private:
    Steinberg::Vst::IEventList* mEvents = nullptr;
    BlockPart mPart;
};

/// One parameter's points that fall into a part of a host block.
class SubBlockValueQueue : public Vst2::HolderOwnedInterface<Steinberg::Vst::IParamValueQueue>
{
public:
    void Set(Steinberg::Vst::IParamValueQueue* queue, const BlockPart& part);

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override;
    Steinberg::int32 PLUGIN_API getPointCount() override;
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) override;
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override;

private:
    Steinberg::Vst::IParamValueQueue* mQueue = nullptr;
    BlockPart mPart;
};

/// The parameter changes of a host block that fall into one part of it.
class SubBlockParameterChanges : public Vst2::HolderOwnedInterface<Steinberg::Vst::IParameterChanges>
{
public:
    /// Room for the queues of `capacity` parameters (message thread, before processing).
    void Reserve(size_t capacity);
    /// Audio thread: parameters beyond the reserved room are left out.
    void Set(Steinberg::Vst::IParameterChanges* changes, const BlockPart& part);

    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override;

private:
    Steinberg::Vst::IParameterChanges* mChanges = nullptr;
    int32_t mCount = 0;
    std::vector<SubBlockValueQueue> mQueues;
};

/// Cuts a host block longer than the engine host accepts into parts: the same
/// process record with its audio pointers moved to the part, its events and
/// parameter changes restricted to the part. Nothing is allocated per block.
/// Audio thread, apart from Reserve.
class ProcessBlockSlicer
{
public:
    static constexpr size_t kMaxBuses = 8;
    static constexpr size_t kMaxChannels = 8;

    void Reserve(size_t parameterCount) { mChanges.Reserve(parameterCount); }
    /// False when the block has more buses or channels than the slicer holds.
    bool CanSlice(const Steinberg::Vst::ProcessData& data) const;
    /// The record of frames [start, start + length) of `data`.
    Steinberg::Vst::ProcessData& MakePart(const Steinberg::Vst::ProcessData& data, int32_t start,
                                          int32_t length);

private:
    Steinberg::Vst::ProcessData mPart;
    std::array<Steinberg::Vst::AudioBusBuffers, kMaxBuses> mInputs;
    std::array<Steinberg::Vst::AudioBusBuffers, kMaxBuses> mOutputs;
    std::array<std::array<float*, kMaxChannels>, kMaxBuses> mInputPointers{};
    std::array<std::array<float*, kMaxChannels>, kMaxBuses> mOutputPointers{};
    SubBlockEventList mEvents;
    SubBlockParameterChanges mChanges;
    Steinberg::Vst::ProcessContext mContext;
};

} // namespace Quenmar::WrapperLib
