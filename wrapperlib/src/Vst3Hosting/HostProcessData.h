#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"

#include <vector>

namespace Quenmar::Vst2
{

/// The process record handed to the module each block, with one AudioBusBuffers
/// per audio bus of the component. It owns no samples: the channel pointer
/// arrays are made by Prepare and pointed at the host's buffers before each block.
class HostProcessData : public Steinberg::Vst::ProcessData
{
public:
    HostProcessData();
    ~HostProcessData();
    HostProcessData(const HostProcessData&) = delete;
    HostProcessData& operator=(const HostProcessData&) = delete;

    /// Rebuilds the bus records for the component's audio buses and the sample size.
    bool Prepare(Steinberg::Vst::IComponent& component, Steinberg::int32 symbolicSampleSize);
    void Unprepare();

    /// Channel pointer slot of a bus (32- or 64-bit, by the prepared sample size).
    void SetChannel(bool input, Steinberg::int32 bus, Steinberg::int32 channel, void* buffer);

private:
    void MakeBuses(Steinberg::Vst::IComponent& component, Steinberg::Vst::BusDirection direction,
                   std::vector<Steinberg::Vst::AudioBusBuffers>& buses,
                   std::vector<std::vector<void*>>& channels);

    std::vector<Steinberg::Vst::AudioBusBuffers> mInputBuses;
    std::vector<Steinberg::Vst::AudioBusBuffers> mOutputBuses;
    std::vector<std::vector<void*>> mInputChannels;
    std::vector<std::vector<void*>> mOutputChannels;
};

} // namespace Quenmar::Vst2
