#include "wrapperlib/src/QuenmarProcessor/PrePlugInHandler.h"

namespace Quenmar::WrapperLib
{

bool PrePlugInHandler::InitWithOffset(bool legacy)
{
    if (!mProcessor)
        return false;
    const bool result = Init(mIdOffset, legacy);
    mPresetLoadingParamId = GetPreProcessorParamId("PresetLoading");
    return result;
}

bool PrePlugInHandler::Initialize(bool legacy)
{
    return InitWithOffset(legacy);
}

bool PrePlugInHandler::ProcessPreProcessor(QuenmarProcessData& data)
{
    return Process(data);
}

bool PrePlugInHandler::SetParameter(const ParamDescriptor& descriptor, float value)
{
    uint32_t engineId;
    if (descriptor.mProcessorParamId >= 0 && static_cast<uint32_t>(descriptor.mProcessorParamId) >= mIdOffset)
        engineId = static_cast<uint32_t>(descriptor.mProcessorParamId) - mIdOffset;
    else if (descriptor.mPreProcessorParamId && *descriptor.mPreProcessorParamId >= mIdOffset)
        engineId = *descriptor.mPreProcessorParamId - mIdOffset;
    else
        return false;
    if (!mProcessor)
        return false;
    return mProcessor->SetParameter(static_cast<int32_t>(engineId), value);
}

bool PrePlugInHandler::GetParameter(uint32_t id, float& value)
{
    if (id < mIdOffset || !mProcessor)
        return false;
    return mProcessor->GetParameter(static_cast<int32_t>(id - mIdOffset), &value);
}

bool PrePlugInHandler::SetParameterData(uint32_t id, const void* data, uint32_t& size)
{
    if (id < mIdOffset || !mProcessor)
        return false;
    return mProcessor->SetParameterData(static_cast<int32_t>(id - mIdOffset), data, &size);
}

bool PrePlugInHandler::GetParameterData(uint32_t id, void* data, uint32_t& size)
{
    if (id < mIdOffset || !mProcessor)
        return false;
    return mProcessor->GetParameterData(static_cast<int32_t>(id - mIdOffset), data, &size);
}

bool PrePlugInHandler::IsPreProcessorParam(uint32_t id) const
{
    return id >= mIdOffset;
}

bool PrePlugInHandler::SendParameterPacket(const ParameterPacket& packet)
{
    if (packet.mId >= mIdOffset && mProcessor)
        mProcessor->SetParameter(static_cast<int32_t>(packet.mId - mIdOffset), packet.mValue);
    return IsTransitionTrigger(packet.mId);
}

std::optional<uint32_t> PrePlugInHandler::GetPreProcessorParamId(const std::string& name) const
{
    return GetParamIdByName(name);
}

int32_t PrePlugInHandler::GetProcessorValueNb(uint32_t id) const
{
    return GetProcessorValueNbOfThis(id);
}

} // namespace Quenmar::WrapperLib
