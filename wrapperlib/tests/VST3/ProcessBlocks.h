#pragma once

// Host-side pieces of one process call for the front end's tests: event
// lists, parameter changes and a block's buffers.

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <array>
#include <utility>
#include <vector>

namespace Quenmar::WrapperLib::Testing
{

using namespace Steinberg;

class Events : public Vst::IEventList
{
public:
    void AddNoteOn(int32 offset, int16 pitch)
    {
        Vst::Event e{};
        e.type = Vst::Event::kNoteOnEvent;
        e.sampleOffset = offset;
        e.noteOn.pitch = pitch;
        e.noteOn.velocity = 1.0f;
        mEvents.push_back(e);
    }
    int32 PLUGIN_API getEventCount() override
    {
        ++mCountQueries;
        return static_cast<int32>(mEvents.size());
    }
    tresult PLUGIN_API getEvent(int32 index, Vst::Event& e) override
    {
        if (index < 0 || static_cast<size_t>(index) >= mEvents.size())
            return kInvalidArgument;
        e = mEvents[static_cast<size_t>(index)];
        return kResultOk;
    }
    tresult PLUGIN_API addEvent(Vst::Event& e) override
    {
        mEvents.push_back(e);
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    std::vector<Vst::Event> mEvents;
    int mCountQueries = 0; // getEventCount calls: a host may lock its list for each
};

class Queue : public Vst::IParamValueQueue
{
public:
    Queue(Vst::ParamID id, std::vector<std::pair<int32, double>> points) : mId(id), mPoints(std::move(points))
    {
    }
    Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
    int32 PLUGIN_API getPointCount() override { return static_cast<int32>(mPoints.size()); }
    tresult PLUGIN_API getPoint(int32 index, int32& offset, Vst::ParamValue& value) override
    {
        offset = mPoints[static_cast<size_t>(index)].first;
        value = mPoints[static_cast<size_t>(index)].second;
        return kResultOk;
    }
    tresult PLUGIN_API addPoint(int32, Vst::ParamValue, int32&) override { return kResultFalse; }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    Vst::ParamID mId;
    std::vector<std::pair<int32, double>> mPoints;
};

class Changes : public Vst::IParameterChanges
{
public:
    int32 PLUGIN_API getParameterCount() override { return static_cast<int32>(mQueues.size()); }
    Vst::IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
    {
        return &mQueues[static_cast<size_t>(index)];
    }
    Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID&, int32&) override
    {
        return nullptr;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    std::vector<Queue> mQueues;
};

/// One block's buffers and process record (stereo out, optional stereo in).
struct Block
{
    Block(int32 frames, bool withInput) : left(static_cast<size_t>(frames), -7.0f), right(left)
    {
        outputPointers = {left.data(), right.data()};
        output.numChannels = 2;
        output.channelBuffers32 = outputPointers.data();
        data.numSamples = frames;
        data.symbolicSampleSize = Vst::kSample32;
        data.numOutputs = 1;
        data.outputs = &output;
        if (withInput)
        {
            inLeft.assign(static_cast<size_t>(frames), 0.5f);
            inRight = inLeft;
            inputPointers = {inLeft.data(), inRight.data()};
            input.numChannels = 2;
            input.channelBuffers32 = inputPointers.data();
            data.numInputs = 1;
            data.inputs = &input;
        }
        data.inputEvents = &events;
        data.inputParameterChanges = &changes;
    }

    std::vector<float> left, right, inLeft, inRight;
    std::array<float*, 2> outputPointers{};
    std::array<float*, 2> inputPointers{};
    Vst::AudioBusBuffers output{};
    Vst::AudioBusBuffers input{};
    Events events;
    Changes changes;
    Vst::ProcessData data;
};

} // namespace Quenmar::WrapperLib::Testing
