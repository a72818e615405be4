#include "wrapperlib/src/VST3/ProcessBlockSlicer.h"

#include <optional>

namespace Quenmar::WrapperLib
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
/// Walks the `total` items of a host list in order, `offsetOf(i)` reading
/// item i (none when it cannot be read), and hands the offset of each item
/// the part holds to `onHeld`, until that answers true; true when it did, the
/// item it took then read last. Events and parameter points are walked alike.
template <class OffsetOf, class OnHeld>
bool WalkHeld(int32 total, const BlockPart& part, OffsetOf offsetOf, OnHeld onHeld)
{
    for (int32 i = 0; i < total; ++i)
    {
        const std::optional<int32> offset = offsetOf(i);
        if (offset && part.Holds(*offset) && onHeld(*offset))
            return true;
    }
    return false;
}

/// How many items of the list the part holds.
template <class OffsetOf> int32 CountHeld(int32 total, const BlockPart& part, OffsetOf offsetOf)
{
    int32 count = 0;
    WalkHeld(total, part, offsetOf, [&](int32) { return ++count, false; });
    return count;
}

std::optional<int32> EventOffset(IEventList& events, int32 index, Event& e)
{
    if (events.getEvent(index, e) != kResultOk)
        return std::nullopt;
    return e.sampleOffset;
}

std::optional<int32> PointOffset(IParamValueQueue& queue, int32 index, ParamValue& value)
{
    int32 offset = 0;
    if (queue.getPoint(index, offset, value) != kResultOk)
        return std::nullopt;
    return offset;
}
} // namespace

// ---- Events ----------------------------------------------------------------------------

void SubBlockEventList::Set(IEventList* events, const BlockPart& part)
{
    mEvents = events;
    mPart = part;
}

int32 PLUGIN_API SubBlockEventList::getEventCount()
{
    if (mEvents == nullptr)
        return 0;
    Event e{};
    return CountHeld(mEvents->getEventCount(), mPart, [&](int32 i) { return EventOffset(*mEvents, i, e); });
}

tresult PLUGIN_API SubBlockEventList::getEvent(int32 index, Event& e)
{
    if (mEvents == nullptr || index < 0)
        return kInvalidArgument;
    int32 seen = 0;
    if (!WalkHeld(
            mEvents->getEventCount(), mPart, [&](int32 i) { return EventOffset(*mEvents, i, e); },
            [&](int32) { return seen++ == index; }))
        return kInvalidArgument;
    e.sampleOffset -= mPart.mStart;
    return kResultOk;
}

tresult PLUGIN_API SubBlockEventList::addEvent(Event&)
{
    return kResultFalse;
}

// ---- Parameter changes -------------------------------------------------------------------

void SubBlockValueQueue::Set(IParamValueQueue* queue, const BlockPart& part)
{
    mQueue = queue;
    mPart = part;
}

ParamID PLUGIN_API SubBlockValueQueue::getParameterId()
{
    return mQueue != nullptr ? mQueue->getParameterId() : kNoParamId;
}

int32 PLUGIN_API SubBlockValueQueue::getPointCount()
{
    if (mQueue == nullptr)
        return 0;
    ParamValue value = 0.0;
    return CountHeld(mQueue->getPointCount(), mPart, [&](int32 i) { return PointOffset(*mQueue, i, value); });
}

tresult PLUGIN_API SubBlockValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (mQueue == nullptr || index < 0)
        return kInvalidArgument;
    ParamValue point = 0.0;
    int32 seen = 0;
    auto take = [&](int32 offset)
    {
        if (seen++ != index)
            return false;
        sampleOffset = offset - mPart.mStart;
        value = point;
        return true;
    };
    return WalkHeld(
               mQueue->getPointCount(), mPart, [&](int32 i) { return PointOffset(*mQueue, i, point); }, take)
               ? kResultOk
               : kInvalidArgument;
}

tresult PLUGIN_API SubBlockValueQueue::addPoint(int32, ParamValue, int32&)
{
    return kResultFalse;
}

void SubBlockParameterChanges::Reserve(size_t capacity)
{
    if (mQueues.size() < capacity)
        mQueues.resize(capacity);
}

void SubBlockParameterChanges::Set(IParameterChanges* changes, const BlockPart& part)
{
    mChanges = changes;
    mCount = 0;
    if (changes == nullptr)
        return;
    const int32 total = changes->getParameterCount();
    for (int32 i = 0; i < total && static_cast<size_t>(mCount) < mQueues.size(); ++i)
    {
        IParamValueQueue* queue = changes->getParameterData(i);
        if (queue == nullptr)
            continue;
        mQueues[static_cast<size_t>(mCount)].Set(queue, part);
        if (mQueues[static_cast<size_t>(mCount)].getPointCount() > 0)
            ++mCount;
    }
}

int32 PLUGIN_API SubBlockParameterChanges::getParameterCount()
{
    return mCount;
}

IParamValueQueue* PLUGIN_API SubBlockParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || index >= mCount)
        return nullptr;
    return &mQueues[static_cast<size_t>(index)];
}

IParamValueQueue* PLUGIN_API SubBlockParameterChanges::addParameterData(const ParamID&, int32&)
{
    return nullptr;
}

// ---- Slicer --------------------------------------------------------------------------------

bool ProcessBlockSlicer::CanSlice(const ProcessData& data) const
{
    if (data.numInputs > static_cast<int32>(kMaxBuses) || data.numOutputs > static_cast<int32>(kMaxBuses))
        return false;
    for (int32 i = 0; i < data.numInputs; ++i)
        if (data.inputs[i].numChannels > static_cast<int32>(kMaxChannels))
            return false;
    for (int32 i = 0; i < data.numOutputs; ++i)
        if (data.outputs[i].numChannels > static_cast<int32>(kMaxChannels))
            return false;
    return data.symbolicSampleSize == kSample32;
}

ProcessData& ProcessBlockSlicer::MakePart(const ProcessData& data, int32_t start, int32_t length)
{
    mPart = data;
    mPart.numSamples = length;
    auto move = [start](const AudioBusBuffers* source, int32 count,
                        std::array<AudioBusBuffers, kMaxBuses>& buses,
                        std::array<std::array<float*, kMaxChannels>, kMaxBuses>& pointers)
    {
        for (int32 bus = 0; bus < count; ++bus)
        {
            const AudioBusBuffers& from = source[bus];
            AudioBusBuffers& to = buses[static_cast<size_t>(bus)];
            to = from;
            for (int32 channel = 0; channel < from.numChannels; ++channel)
            {
                float* samples = from.channelBuffers32 != nullptr ? from.channelBuffers32[channel] : nullptr;
                pointers[static_cast<size_t>(bus)][static_cast<size_t>(channel)] =
                    samples != nullptr ? samples + start : nullptr;
            }
            to.channelBuffers32 = pointers[static_cast<size_t>(bus)].data();
        }
    };
    move(data.inputs, data.numInputs, mInputs, mInputPointers);
    move(data.outputs, data.numOutputs, mOutputs, mOutputPointers);
    mPart.inputs = data.numInputs > 0 ? mInputs.data() : nullptr;
    mPart.outputs = data.numOutputs > 0 ? mOutputs.data() : nullptr;

    const BlockPart part{start, length, data.numSamples};
    mEvents.Set(data.inputEvents, part);
    mPart.inputEvents = data.inputEvents != nullptr ? &mEvents : nullptr;
    mChanges.Set(data.inputParameterChanges, part);
    mPart.inputParameterChanges = data.inputParameterChanges != nullptr ? &mChanges : nullptr;

    if (data.processContext != nullptr)
    {
        mContext = *data.processContext;
        mContext.projectTimeSamples += start;
        mPart.processContext = &mContext;
    }
    return mPart;
}

} // namespace Quenmar::WrapperLib
