#include "wrapperlib/src/QuenmarProcessor/MultiPlugInHandler.h"

#include "wrapperlib/src/HostLog/HostLog.h"
#include "wrapperlib/src/QuenmarProcessor/PrePlugInHandler.h"

#include <cstring>

namespace Quenmar::WrapperLib
{

MultiPlugInHandler::~MultiPlugInHandler() = default;

void MultiPlugInHandler::SizePendingTables()
{
    if (mPreHandler == nullptr)
        return;
    mPendingBase = mPreHandler->GetIdOffset() != 0 ? mPreHandler->GetIdOffset() : mMainCount;
    const size_t count = mPreHandler->GetParamInfoMap(0).size();
    if (count > mPendingValues.size())
    {
        mPendingValues.resize(count, 0.0f);
        mPendingValueSet.resize(count, 0);
        mPendingData.resize(count);
        mPendingDataSet.resize(count, 0);
    }
}

int64_t MultiPlugInHandler::PendingIndex(uint32_t id) const
{
    if (id < mPendingBase)
        return -1;
    const uint64_t index = id - mPendingBase;
    return index < mPendingValues.size() ? static_cast<int64_t>(index) : -1;
}

void MultiPlugInHandler::StorePendingValue(uint32_t id, float value)
{
    const int64_t index = PendingIndex(id);
    if (index < 0)
        return;
    mPendingValues[static_cast<size_t>(index)] = value;
    mPendingValueSet[static_cast<size_t>(index)] = 1;
}

void MultiPlugInHandler::DropPendingValue(uint32_t id)
{
    const int64_t index = PendingIndex(id);
    if (index >= 0)
        mPendingValueSet[static_cast<size_t>(index)] = 0;
}

bool MultiPlugInHandler::StorePendingData(uint32_t id, const void* data, uint32_t size)
{
    const int64_t index = PendingIndex(id);
    if (index < 0)
        return false;
    // The caller's block is released after its audio block: keep a copy.
    std::vector<uint8_t>& bytes = mPendingData[static_cast<size_t>(index)];
    bytes.resize(size);
    if (size > 0 && data != nullptr)
        std::memcpy(bytes.data(), data, size);
    mPendingDataSet[static_cast<size_t>(index)] = 1;
    return true;
}

void MultiPlugInHandler::DropPendingData(uint32_t id)
{
    const int64_t index = PendingIndex(id);
    if (index >= 0)
        mPendingDataSet[static_cast<size_t>(index)] = 0;
}

bool MultiPlugInHandler::HasPendingValue(uint32_t id) const
{
    const int64_t index = PendingIndex(id);
    return index >= 0 && mPendingValueSet[static_cast<size_t>(index)] != 0;
}

bool MultiPlugInHandler::HasPendingData(uint32_t id) const
{
    const int64_t index = PendingIndex(id);
    return index >= 0 && mPendingDataSet[static_cast<size_t>(index)] != 0;
}

bool MultiPlugInHandler::SetOnPreProcessor(uint32_t id, float value)
{
    Processor::IProcessor* processor = mPreHandler->GetProcessor();
    if (processor == nullptr || id < mPreHandler->GetIdOffset())
        return false;
    return processor->SetParameter(static_cast<int32_t>(id - mPreHandler->GetIdOffset()), value);
}

void MultiPlugInHandler::Reset()
{
    PlugInHandler::Reset();
    if (Driving())
        mPreHandler->Reset();
}

bool MultiPlugInHandler::Initialize(bool legacy)
{
    bool result;
    if (!mProcessor)
    {
        HostLog::Log("process", LogLevel::Error, "Processor has not been initialized");
        result = false;
    }
    else
    {
        result = Init(0, legacy);
    }
    mMainCount = static_cast<uint32_t>(mParamInfoById.size());
    if (Driving())
    {
        mPreHandler->SetIdOffset(mMainCount);
        result = mPreHandler->InitWithOffset(legacy) && result;
    }
    SizePendingTables();
    return result;
}

const ParamInfoMap& MultiPlugInHandler::GetParamInfoMap(int which) const
{
    if (which == 1)
        return mPreHandler != nullptr ? mPreHandler->GetParamInfoMap(0) : mEmptyParamInfoMap;
    return mParamInfoById;
}

bool MultiPlugInHandler::ProcessPreProcessor(QuenmarProcessData& data)
{
    return Driving() ? mPreHandler->Process(data) : false;
}

bool MultiPlugInHandler::SetUpProcessing(float* sampleRate)
{
    if (Driving())
        mPreHandler->SetUpProcessing(sampleRate);
    return PlugInHandler::SetUpProcessing(sampleRate);
}

bool MultiPlugInHandler::SetHostBlockSize(std::optional<uint32_t> size)
{
    if (Driving())
        mPreHandler->SetHostBlockSize(size);
    return PlugInHandler::SetHostBlockSize(size);
}

bool MultiPlugInHandler::Terminate()
{
    const bool own = PlugInHandler::Terminate();
    if (!own || !Driving())
        return false;
    return mPreHandler->Terminate();
}

bool MultiPlugInHandler::SetParameter(const ParamDescriptor& descriptor, float value)
{
    const Transmission transmission = descriptor.mTransmission;
    bool mainResult = true;
    if (transmission != Transmission::PreProcessor)
    {
        mainResult =
            mInitialized && mProcessor && mProcessor->SetParameter(descriptor.mProcessorParamId, value);
        if (transmission != Transmission::Shared)
            return mainResult;
    }
    const uint32_t pendingId = descriptor.mPreProcessorParamId
                                   ? *descriptor.mPreProcessorParamId
                                   : static_cast<uint32_t>(descriptor.mProcessorParamId);
    if (!Driving())
    {
        if (mPreHandler == nullptr || !descriptor.mSendToPreproDuringTransition)
        {
            StorePendingValue(pendingId, value);
            return mainResult;
        }
        DropPendingValue(pendingId);
    }
    uint32_t preId;
    if (descriptor.mProcessorParamId >= 0 &&
        static_cast<uint32_t>(descriptor.mProcessorParamId) >= mPreHandler->GetIdOffset())
        preId = static_cast<uint32_t>(descriptor.mProcessorParamId);
    else if (descriptor.mPreProcessorParamId)
        preId = *descriptor.mPreProcessorParamId;
    else
        return false;
    return SetOnPreProcessor(preId, value) && mainResult;
}

bool MultiPlugInHandler::GetParameter(uint32_t id, float& value)
{
    if (id < mMainCount)
        return PlugInHandler::GetParameter(id, value);
    if (mPreHandler == nullptr)
        return false;
    return mPreHandler->GetParameter(id, value);
}

bool MultiPlugInHandler::SetParameterData(uint32_t id, const void* data, uint32_t& size)
{
    if (id < mMainCount)
        return PlugInHandler::SetParameterData(id, data, size);
    if (!Driving())
    {
        if (mPreHandler == nullptr || mTransitionParams.count(id) == 0)
            return StorePendingData(id, data, size) || mPreHandler == nullptr;
        DropPendingData(id);
    }
    return mPreHandler->SetParameterData(id, data, size);
}

bool MultiPlugInHandler::GetParameterData(uint32_t id, void* data, uint32_t& size)
{
    if (id < mMainCount)
        return PlugInHandler::GetParameterData(id, data, size);
    if (mPreHandler == nullptr)
        return false;
    return mPreHandler->GetParameterData(id, data, size);
}

bool MultiPlugInHandler::IsPreProcessorParam(uint32_t id) const
{
    return id >= mMainCount;
}

bool MultiPlugInHandler::SendParameterPacket(const ParameterPacket& packet)
{
    const uint32_t id = packet.mId;
    if (id < mMainCount)
    {
        if (!mInitialized || !mProcessor)
            return false;
        mProcessor->SetParameter(static_cast<int32_t>(id), packet.mValue);
        return mTransitionTriggers.count(id) != 0;
    }
    if (!Driving())
    {
        if (mPreHandler == nullptr || mTransitionParams.count(id) == 0)
        {
            StorePendingValue(id, packet.mValue);
            return false;
        }
        DropPendingValue(id);
    }
    if (id < mPreHandler->GetIdOffset())
        return mPreHandler->IsTransitionTrigger(id);
    SetOnPreProcessor(id, packet.mValue);
    return mPreHandler->IsTransitionTrigger(id);
}

std::optional<uint32_t> MultiPlugInHandler::GetPreProcessorParamId(const std::string& name) const
{
    if (Driving())
        return mPreHandler->GetPreProcessorParamId(name);
    return std::nullopt;
}

void MultiPlugInHandler::SetSharedParamLink(uint32_t preProcessorId, uint32_t mainId)
{
    if (Driving())
        mPreHandler->SetSharedParamLink(preProcessorId, mainId);
    else
        PlugInHandler::SetSharedParamLink(preProcessorId, mainId);
}

int32_t MultiPlugInHandler::GetProcessorValueNb(uint32_t id) const
{
    return mPreHandler != nullptr ? mPreHandler->GetProcessorValueNbOfThis(id) : 0;
}

void MultiPlugInHandler::SetPreHandler(PrePlugInHandler* handler)
{
    mPreHandler = handler;
    SizePendingTables();
}

void MultiPlugInHandler::SetPreProcessorActive(bool active)
{
    if (!active || mPreHandler == nullptr)
    {
        mPreActive = false;
        return;
    }
    mPreActive = true;
    SizePendingTables();
    Processor::IProcessor* processor = mPreHandler->GetProcessor();
    const std::optional<uint32_t> presetLoading = mPreHandler->GetPresetLoadingParamId();
    const uint32_t offset = mPreHandler->GetIdOffset();
    if (processor != nullptr && presetLoading)
        processor->SetParameter(static_cast<int32_t>(*presetLoading - offset), 1.0f);
    for (size_t i = 0; i < mPendingValues.size(); ++i)
    {
        if (mPendingValueSet[i] == 0)
            continue;
        mPendingValueSet[i] = 0;
        const uint32_t id = mPendingBase + static_cast<uint32_t>(i);
        if (processor != nullptr && id >= offset)
            processor->SetParameter(static_cast<int32_t>(id - offset), mPendingValues[i]);
    }
    for (size_t i = 0; i < mPendingData.size(); ++i)
    {
        if (mPendingDataSet[i] == 0)
            continue;
        mPendingDataSet[i] = 0;
        const uint32_t id = mPendingBase + static_cast<uint32_t>(i);
        uint32_t size = static_cast<uint32_t>(mPendingData[i].size());
        if (processor != nullptr && id >= offset)
            processor->SetParameterData(static_cast<int32_t>(id - offset), mPendingData[i].data(), &size);
    }
    if (processor != nullptr && presetLoading)
        processor->SetParameter(static_cast<int32_t>(*presetLoading - offset), 0.0f);
}

void MultiPlugInHandler::AddTransitionParam(uint32_t id)
{
    mTransitionParams.insert(id);
}

void MultiPlugInHandler::AddTransitionTrigger(uint32_t id)
{
    if (id < mMainCount)
        PlugInHandler::AddTransitionTrigger(id);
    else if (mPreHandler != nullptr)
        mPreHandler->AddTransitionTrigger(id);
}

const std::unordered_map<uint32_t, uint32_t>& MultiPlugInHandler::GetSharedParamLinks() const
{
    if (Driving())
        return mPreHandler->GetSharedParamLinks();
    return PlugInHandler::GetSharedParamLinks();
}

} // namespace Quenmar::WrapperLib
