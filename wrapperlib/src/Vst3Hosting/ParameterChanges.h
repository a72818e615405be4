#pragma once

#include "wrapperlib/src/Vst3Hosting/HolderOwnedInterface.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <cstdint>
#include <vector>

namespace Quenmar::Vst2
{

/// The points of one parameter within one block, made ahead with a fixed
/// room: adding allocates nothing. Points stay in sample-offset order; a
/// point at an offset already present replaces that point's value; a full
/// queue drops the point.
class ParameterValueQueue : public HolderOwnedInterface<Steinberg::Vst::IParamValueQueue>
{
public:
    static constexpr int32_t kPointRoom = 5;

    ParameterValueQueue();
    virtual ~ParameterValueQueue() = default;

    void SetParamID(Steinberg::Vst::ParamID id) { mId = id; }
    void Clear() { mCount = 0; }

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return mCount; }
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) override;
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override;

private:
    struct Point
    {
        Steinberg::int32 mOffset = 0;
        Steinberg::Vst::ParamValue mValue = 0.0;
    };
    Steinberg::Vst::ParamID mId = 0;
    std::vector<Point> mPoints;
    Steinberg::int32 mCount = 0;
};

/// The parameter changes of one block: one queue per parameter id, in order
/// of first appearance, drawn from queues made ahead (SetMaxParameters).
/// Owned by the wrapper (its reference count is not used).
class ParameterChanges : public HolderOwnedInterface<Steinberg::Vst::IParameterChanges>
{
public:
    virtual ~ParameterChanges() = default;

    /// Makes room for that many parameter queues (not on the audio thread).
    void SetMaxParameters(Steinberg::int32 count);
    void ClearQueue() { mUsed = 0; }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return mUsed; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override;

private:
    std::vector<ParameterValueQueue> mQueues;
    Steinberg::int32 mUsed = 0;
};

} // namespace Quenmar::Vst2
