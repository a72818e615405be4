#pragma once

#include "wrapperlib/src/Vst3Hosting/HolderOwnedInterface.h"

#include "pluginterfaces/vst/ivstevents.h"

#include <vector>

namespace Quenmar::Vst2
{

/// The events of one block in a list made ahead: adding allocates nothing,
/// and a full list drops the event. Owned by the wrapper.
class EventList : public HolderOwnedInterface<Steinberg::Vst::IEventList>
{
public:
    static constexpr Steinberg::int32 kDefaultCapacity = 2048;

    explicit EventList(Steinberg::int32 capacity = kDefaultCapacity);
    virtual ~EventList() = default;

    void Clear() { mCount = 0; }
    Steinberg::Vst::Event* GetEventByIndex(Steinberg::int32 index);

    Steinberg::int32 PLUGIN_API getEventCount() override { return mCount; }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override;
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override;

private:
    std::vector<Steinberg::Vst::Event> mEvents;
    Steinberg::int32 mCount = 0;
};

} // namespace Quenmar::Vst2
