// PlugInHandler: parameter packets and the scaling of values between the
// plug-in's normalized values and the engine's (discrete positions, flipped mappings).

#include "wrapperlib/src/QuenmarProcessor/PlugInHandler.h"

#include "wrapperlib/src/HostLog/HostLog.h"

#include <algorithm>

namespace Quenmar::WrapperLib
{

namespace
{
// The slice of n equal slices of 0..1 a value falls in, held within 0..n-1.
// The value is held within 0..1 before the product is converted: a value
// that is not a number, or one beyond 0..1, would overflow the conversion.
int32_t SliceOf(int32_t count, float value)
{
    if (count <= 0 || !(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return count - 1;
    return std::min(static_cast<int32_t>(static_cast<float>(count) * value), count - 1);
}
} // namespace

bool PlugInHandler::CreateParameterPacket(const ParamDescriptor& descriptor, float value,
                                          ParameterPacket& packet) const
{
    packet.mId = static_cast<uint32_t>(descriptor.mProcessorParamId);
    packet.mSampleOffset = 0;
    if (!mInitialized)
    {
        HostLog::Log("internal", LogLevel::Error, " The Pluginhandler is not initialized ", QUENMAR_HERE);
        return false;
    }
    const ParamInfoMap& map = GetParamInfoMap(static_cast<int>(descriptor.mTransmission));
    const auto found = map.find(packet.mId);
    if (found == map.end())
    {
        HostLog::Log("internal", LogLevel::Error, QUENMAR_HERE, "processor param id ",
                     descriptor.mProcessorParamId, " (", descriptor.mName,
                     ") not found on audio engine (map size is ", map.size(), ") '", mName, "'");
        return false;
    }
    if (found->second.mName[0] == '\0')
    {
        HostLog::Log("process", LogLevel::Error, QUENMAR_HERE, "error paramid unknown");
        return false;
    }
    float scaled = value;
    if (!ScaleParamValueToIProcessor(descriptor, value, found->second.mValueCount, scaled))
    {
        HostLog::Log("parameters", LogLevel::Error, QUENMAR_HERE, "couldnot map");
        scaled = value;
    }
    packet.mValue = scaled;
    return true;
}

bool PlugInHandler::ScaleParamValueToIProcessor(const ParamDescriptor& descriptor, float value,
                                                int32_t valueCount, float& out)
{
    out = value;
    if (!descriptor.mIsDiscrete)
    {
        if (descriptor.mEngineFlipped != 0)
            out = 1.0f - value;
        return true;
    }
    const ItemList& items = descriptor.GetItemList();
    const int32_t itemCount = static_cast<int32_t>(items.Size());
    int32_t processorValue = SliceOf(itemCount, value);
    if (!items.mAutomaticValues)
    {
        if (processorValue >= static_cast<int32_t>(items.mProcessorValues.size()))
        {
            HostLog::Log("parameters", LogLevel::Error, "wrong value to map",
                         "\n[LOG] ## desc_value_mapped = ", processorValue,
                         "\n[LOG] ## processor_values_size = ", items.mProcessorValues.size());
            return false;
        }
        processorValue = items.mProcessorValues[static_cast<size_t>(processorValue)];
    }
    const int32_t count = valueCount == 0 ? itemCount : valueCount;
    if (processorValue < count)
    {
        out = count - 1 == 0 ? 0.0f : static_cast<float>(processorValue) / static_cast<float>(count - 1);
        return true;
    }
    HostLog::Log(
        "parameters", LogLevel::Error, LocatedPrefix{__FILE__, __LINE__, "ScaleParamValueToIProcessor"},
        "wrong value to map", "\n[LOG] ## desc.mName = ", descriptor.mName,
        "\n[LOG] ## desc_value_mapped = ", processorValue, "\n[LOG] ## inProcessorValueNb = ", count);
    out = value;
    return false;
}

float PlugInHandler::ScaleIProcessorValueToParam(const ParamDescriptor& descriptor, float value,
                                                 int32_t valueCount)
{
    if (!descriptor.mIsDiscrete)
        return descriptor.mEngineFlipped != 0 ? 1.0f - value : value;
    const ItemList& items = descriptor.GetItemList();
    const int32_t itemCount = static_cast<int32_t>(items.Size());
    const int32_t count = valueCount == 0 ? itemCount : valueCount;
    const int32_t processorValue = SliceOf(count, value);
    if (items.mAutomaticValues)
    {
        // Counted values: the position is the engine's value.
        if (processorValue < itemCount)
            return itemCount - 1 == 0
                       ? 0.0f
                       : static_cast<float>(processorValue) / static_cast<float>(itemCount - 1);
    }
    else
    {
        const auto it =
            std::find(items.mProcessorValues.begin(), items.mProcessorValues.end(), processorValue);
        if (it != items.mProcessorValues.end())
        {
            const auto position = static_cast<float>(it - items.mProcessorValues.begin());
            return itemCount - 1 == 0 ? 0.0f : position / static_cast<float>(itemCount - 1);
        }
    }
    HostLog::Log(
        "parameters", LogLevel::Error, LocatedPrefix{__FILE__, __LINE__, "ScaleIProcessorValueToParam"},
        "wrong value to map", "\n[LOG] ## inDesc.mName = ", descriptor.mName,
        "\n[LOG] ## processor_values_size = ", items.mProcessorValues.size(),
        "\n[LOG] ## processor_int = ", processorValue, "\n[LOG] ## inProcessorValueNb = ", valueCount);
    return 0.0f;
}

} // namespace Quenmar::WrapperLib
