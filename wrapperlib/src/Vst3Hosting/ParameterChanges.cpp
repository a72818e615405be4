#include "wrapperlib/src/Vst3Hosting/ParameterChanges.h"

#include <cstring>

namespace Quenmar::Vst2
{

using namespace Steinberg;

ParameterValueQueue::ParameterValueQueue() : mPoints(kPointRoom) {}

tresult PLUGIN_API ParameterValueQueue::getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    if (index < 0 || index >= mCount)
        return kResultFalse;
    sampleOffset = mPoints[static_cast<size_t>(index)].mOffset;
    value = mPoints[static_cast<size_t>(index)].mValue;
    return kResultTrue;
}

tresult PLUGIN_API ParameterValueQueue::addPoint(int32 sampleOffset, Vst::ParamValue value, int32& index)
{
    int32 at = 0;
    while (at < mCount && mPoints[static_cast<size_t>(at)].mOffset < sampleOffset)
        ++at;
    if (at < mCount && mPoints[static_cast<size_t>(at)].mOffset == sampleOffset)
    {
        mPoints[static_cast<size_t>(at)].mValue = value;
        index = at;
        return kResultTrue;
    }
    if (mCount >= static_cast<int32>(mPoints.size()))
        return kResultFalse;
    for (int32 i = mCount; i > at; --i)
        mPoints[static_cast<size_t>(i)] = mPoints[static_cast<size_t>(i - 1)];
    mPoints[static_cast<size_t>(at)] = Point{sampleOffset, value};
    ++mCount;
    index = at;
    return kResultTrue;
}

void ParameterChanges::SetMaxParameters(int32 count)
{
    mQueues.resize(static_cast<size_t>(count < 0 ? 0 : count));
    mUsed = 0;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || index >= mUsed)
        return nullptr;
    return &mQueues[static_cast<size_t>(index)];
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const Vst::ParamID& id, int32& index)
{
    for (int32 i = 0; i < mUsed; ++i)
    {
        if (mQueues[static_cast<size_t>(i)].getParameterId() == id)
        {
            index = i;
            return &mQueues[static_cast<size_t>(i)];
        }
    }
    if (mUsed >= static_cast<int32>(mQueues.size()))
        return nullptr;
    ParameterValueQueue& queue = mQueues[static_cast<size_t>(mUsed)];
    queue.SetParamID(id);
    queue.Clear();
    index = mUsed++;
    return &queue;
}

} // namespace Quenmar::Vst2
