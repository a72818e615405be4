#include "wrapperlib/src/Vst3Hosting/HostProcessData.h"

namespace Quenmar::Vst2
{

using namespace Steinberg;

HostProcessData::HostProcessData()
{
    processMode = Vst::kRealtime;
    symbolicSampleSize = Vst::kSample32;
    numSamples = 0;
    numInputs = 0;
    numOutputs = 0;
    inputs = nullptr;
    outputs = nullptr;
    inputParameterChanges = nullptr;
    outputParameterChanges = nullptr;
    inputEvents = nullptr;
    outputEvents = nullptr;
    processContext = nullptr;
}

HostProcessData::~HostProcessData() = default;

void HostProcessData::MakeBuses(Vst::IComponent& component, Vst::BusDirection direction,
                                std::vector<Vst::AudioBusBuffers>& buses,
                                std::vector<std::vector<void*>>& channels)
{
    const int32 count = component.getBusCount(Vst::kAudio, direction);
    buses.assign(static_cast<size_t>(count > 0 ? count : 0), Vst::AudioBusBuffers{});
    channels.assign(buses.size(), {});
    for (int32 i = 0; i < count; ++i)
    {
        Vst::BusInfo info{};
        const int32 channelCount =
            component.getBusInfo(Vst::kAudio, direction, i, info) == kResultTrue ? info.channelCount : 0;
        channels[static_cast<size_t>(i)].assign(static_cast<size_t>(channelCount > 0 ? channelCount : 0),
                                                nullptr);
        Vst::AudioBusBuffers& bus = buses[static_cast<size_t>(i)];
        bus.numChannels = static_cast<int32>(channels[static_cast<size_t>(i)].size());
        bus.silenceFlags = 0;
        void** pointers = channels[static_cast<size_t>(i)].data();
        if (symbolicSampleSize == Vst::kSample64)
            bus.channelBuffers64 = reinterpret_cast<Vst::Sample64**>(pointers);
        else
            bus.channelBuffers32 = reinterpret_cast<Vst::Sample32**>(pointers);
    }
}

bool HostProcessData::Prepare(Vst::IComponent& component, int32 sampleSize)
{
    symbolicSampleSize = sampleSize;
    MakeBuses(component, Vst::kInput, mInputBuses, mInputChannels);
    MakeBuses(component, Vst::kOutput, mOutputBuses, mOutputChannels);
    numInputs = static_cast<int32>(mInputBuses.size());
    numOutputs = static_cast<int32>(mOutputBuses.size());
    inputs = mInputBuses.empty() ? nullptr : mInputBuses.data();
    outputs = mOutputBuses.empty() ? nullptr : mOutputBuses.data();
    return true;
}

void HostProcessData::Unprepare()
{
    mInputBuses.clear();
    mOutputBuses.clear();
    mInputChannels.clear();
    mOutputChannels.clear();
    numInputs = numOutputs = 0;
    inputs = outputs = nullptr;
}

void HostProcessData::SetChannel(bool input, int32 bus, int32 channel, void* buffer)
{
    auto& channels = input ? mInputChannels : mOutputChannels;
    if (bus < 0 || bus >= static_cast<int32>(channels.size()))
        return;
    auto& list = channels[static_cast<size_t>(bus)];
    if (channel < 0 || channel >= static_cast<int32>(list.size()))
        return;
    list[static_cast<size_t>(channel)] = buffer;
}

} // namespace Quenmar::Vst2
