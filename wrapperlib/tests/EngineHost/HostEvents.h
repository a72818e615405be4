#pragma once

// Minimal host-side VST3 objects for driving the engine host in tests and the
// benchmark: parameter changes with their value queues, an event list, and a
// ProcessData with one stereo output bus and an optional input bus. Fixed
// capacities, so filling them never allocates after construction.

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Quenmar::Testing
{

#define TESTING_NO_COM                                                                                       \
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** object) override              \
    {                                                                                                        \
        *object = nullptr;                                                                                   \
        return Steinberg::kNoInterface;                                                                      \
    }                                                                                                        \
    Steinberg::uint32 PLUGIN_API addRef() override                                                           \
    {                                                                                                        \
        return 1;                                                                                            \
    }                                                                                                        \
    Steinberg::uint32 PLUGIN_API release() override                                                          \
    {                                                                                                        \
        return 1;                                                                                            \
    }

class TestParamValueQueue : public Steinberg::Vst::IParamValueQueue
{
public:
    TESTING_NO_COM
    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return mCount; }
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) override
    {
        if (index < 0 || index >= mCount)
            return Steinberg::kResultFalse;
        sampleOffset = mPoints[static_cast<size_t>(index)].first;
        value = mPoints[static_cast<size_t>(index)].second;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override
    {
        if (mCount >= static_cast<Steinberg::int32>(mPoints.size()))
            return Steinberg::kResultFalse;
        mPoints[static_cast<size_t>(mCount)] = {sampleOffset, value};
        index = mCount++;
        return Steinberg::kResultOk;
    }

    Steinberg::Vst::ParamID mId = 0;
    Steinberg::int32 mCount = 0;
    std::array<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>, 64> mPoints{};
};

class TestParameterChanges : public Steinberg::Vst::IParameterChanges
{
public:
    TESTING_NO_COM
    Steinberg::int32 PLUGIN_API getParameterCount() override { return mCount; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override
    {
        return index >= 0 && index < mCount ? &mQueues[static_cast<size_t>(index)] : nullptr;
    }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override
    {
        for (Steinberg::int32 i = 0; i < mCount; ++i)
        {
            if (mQueues[static_cast<size_t>(i)].mId == id)
            {
                index = i;
                return &mQueues[static_cast<size_t>(i)];
            }
        }
        if (mCount >= static_cast<Steinberg::int32>(mQueues.size()))
            return nullptr;
        TestParamValueQueue& queue = mQueues[static_cast<size_t>(mCount)];
        queue.mId = id;
        queue.mCount = 0;
        index = mCount++;
        return &queue;
    }
    /// Adds one point to the parameter's queue.
    void Add(Steinberg::Vst::ParamID id, Steinberg::int32 offset, double value)
    {
        Steinberg::int32 index = 0;
        if (auto* queue = addParameterData(id, index))
            queue->addPoint(offset, value, index);
    }
    void Clear() { mCount = 0; }

    Steinberg::int32 mCount = 0;
    std::array<TestParamValueQueue, 64> mQueues{};
};

class TestEventList : public Steinberg::Vst::IEventList
{
public:
    TESTING_NO_COM
    Steinberg::int32 PLUGIN_API getEventCount() override { return mCount; }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& event) override
    {
        if (index < 0 || index >= mCount)
            return Steinberg::kResultFalse;
        event = mEvents[static_cast<size_t>(index)];
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& event) override
    {
        if (mCount >= static_cast<Steinberg::int32>(mEvents.size()))
            return Steinberg::kResultFalse;
        mEvents[static_cast<size_t>(mCount++)] = event;
        return Steinberg::kResultOk;
    }
    void NoteOn(int32_t offset, int16_t pitch, float velocity, int16_t channel = 0)
    {
        Steinberg::Vst::Event event{};
        event.type = Steinberg::Vst::Event::kNoteOnEvent;
        event.sampleOffset = offset;
        event.noteOn.pitch = pitch;
        event.noteOn.velocity = velocity;
        event.noteOn.channel = channel;
        addEvent(event);
    }
    void NoteOff(int32_t offset, int16_t pitch, int16_t channel = 0)
    {
        Steinberg::Vst::Event event{};
        event.type = Steinberg::Vst::Event::kNoteOffEvent;
        event.sampleOffset = offset;
        event.noteOff.pitch = pitch;
        event.noteOff.channel = channel;
        addEvent(event);
    }
    void Clear() { mCount = 0; }

    Steinberg::int32 mCount = 0;
    std::array<Steinberg::Vst::Event, 2048> mEvents{};
};

#undef TESTING_NO_COM

/// A host block: stereo output bus, optional stereo input bus, context,
/// parameter changes and events.
struct HostProcess
{
    explicit HostProcess(bool withInput = false, float sampleRate = 44100.0f)
        : mLeft(4096, 0.0f), mRight(4096, 0.0f), mInLeft(4096, 0.0f), mInRight(4096, 0.0f)
    {
        mOutputChannels[0] = mLeft.data();
        mOutputChannels[1] = mRight.data();
        mOutputBus.numChannels = 2;
        mOutputBus.channelBuffers32 = mOutputChannels;
        mInputChannels[0] = mInLeft.data();
        mInputChannels[1] = mInRight.data();
        mInputBus.numChannels = 2;
        mInputBus.channelBuffers32 = mInputChannels;
        mData.numOutputs = 1;
        mData.outputs = &mOutputBus;
        mData.numInputs = withInput ? 1 : 0;
        mData.inputs = withInput ? &mInputBus : nullptr;
        mData.inputParameterChanges = &mChanges;
        mData.inputEvents = &mEvents;
        mData.outputEvents = &mOutputEvents;
        mData.processContext = &mContext;
        mContext.sampleRate = sampleRate;
        mContext.tempo = 120.0;
        mContext.state = Steinberg::Vst::ProcessContext::kTempoValid;
    }
    /// Starts a block: frames set, outputs cleared, changes and events emptied.
    Steinberg::Vst::ProcessData& Begin(int32_t frames)
    {
        mData.numSamples = frames;
        const size_t used = std::min(mLeft.size(), static_cast<size_t>(std::max(0, frames)));
        std::fill(mLeft.begin(), mLeft.begin() + used, 0.0f);
        std::fill(mRight.begin(), mRight.begin() + used, 0.0f);
        mChanges.Clear();
        mEvents.Clear();
        mOutputEvents.Clear();
        return mData;
    }

    std::vector<float> mLeft, mRight, mInLeft, mInRight;
    float* mOutputChannels[2];
    float* mInputChannels[2];
    Steinberg::Vst::AudioBusBuffers mOutputBus{};
    Steinberg::Vst::AudioBusBuffers mInputBus{};
    TestParameterChanges mChanges;
    TestEventList mEvents;
    TestEventList mOutputEvents;
    Steinberg::Vst::ProcessContext mContext{};
    Steinberg::Vst::ProcessData mData;
};

} // namespace Quenmar::Testing
