#include "wrapperlib/src/Vst3Hosting/EventList.h"

namespace Quenmar::Vst2
{

using namespace Steinberg;

EventList::EventList(int32 capacity) : mEvents(static_cast<size_t>(capacity < 0 ? 0 : capacity)) {}

Vst::Event* EventList::GetEventByIndex(int32 index)
{
    if (index < 0 || index >= mCount)
        return nullptr;
    return &mEvents[static_cast<size_t>(index)];
}

tresult PLUGIN_API EventList::getEvent(int32 index, Vst::Event& e)
{
    if (index < 0 || index >= mCount)
        return kResultFalse;
    e = mEvents[static_cast<size_t>(index)];
    return kResultTrue;
}

tresult PLUGIN_API EventList::addEvent(Vst::Event& e)
{
    if (mCount >= static_cast<int32>(mEvents.size()))
        return kResultFalse;
    mEvents[static_cast<size_t>(mCount++)] = e;
    return kResultTrue;
}

} // namespace Quenmar::Vst2
