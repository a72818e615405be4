#include "wrapperlib/src/Params/InstrumentParamDesc.h"

#include "error/CException.h"
#include "math/mapping/TablePotardMapping.h"
#include "wrapperlib/src/Params/ParamsLog.h"
#include "log/LogHelpers.h"
#include "stlutils/PathUtils.h"

#include <sstream>

namespace Quenmar::WrapperLib
{

InstrumentParamDesc::InstrumentParamDesc() = default;
InstrumentParamDesc::~InstrumentParamDesc() = default;

const ItemList& ParamDescriptor::GetItemList() const
{
    static const ItemList sEmpty;
    return mItemList != nullptr ? *mItemList : sEmpty;
}

ItemList& ParamDescriptor::CreateItemList(InstrumentParamDesc& owner)
{
    ItemList& list = owner.AddItemList();
    mItemList = &list;
    return list;
}

const ParamDescriptor& InstrumentParamDesc::GetDescriptor(uint32_t index) const
{
    const uint32_t position = GetParamPosition(index);
    if (IsInternalParamId(index))
    {
        if (position < mInternalParamDescriptors.size())
            return mInternalParamDescriptors[position];
        PARAMS_LOG_AT("internal", ParamsLog::kError,
                      "out of range internal param idx " +
                          ParamsLog::Detail("param_idx", std::to_string(position)) +
                          ParamsLog::Detail("mInternalParamDescriptors.size()",
                                            std::to_string(mInternalParamDescriptors.size())));
        return mDefaultDescriptor;
    }
    if (position < mVstParamDescriptors.size())
        return mVstParamDescriptors[position];
    PARAMS_LOG_AT(
        "internal", ParamsLog::kError,
        "out of range vst param id " + ParamsLog::Detail("inId", std::to_string(index)) +
            ParamsLog::Detail("mVstParamDescriptors.size()", std::to_string(mVstParamDescriptors.size())));
    return mDefaultDescriptor;
}

ParamDescriptor* InstrumentParamDesc::FindMutableDescriptor(uint32_t index)
{
    const uint32_t position = GetParamPosition(index);
    auto& list = IsInternalParamId(index) ? mInternalParamDescriptors : mVstParamDescriptors;
    return position < list.size() ? &list[position] : nullptr;
}

const ParamDescriptor& InstrumentParamDesc::GetDescriptorForQuenmarMandatoryParameter(uint32_t index) const
{
    const uint32_t position = GetParamPosition(index);
    const auto& list = IsInternalParamId(index) ? mInternalParamDescriptors : mVstParamDescriptors;
    if (position >= list.size())
        QUENMAR_THROW("GetDescriptorForQuenmarMandatoryParameter");
    return list[position];
}

void InstrumentParamDesc::AddParamName(const std::string& name, uint32_t index)
{
    if (!mParamIndexByName.emplace(name, index).second)
        QUENMAR_THROW(name + ": duplicate parameter name.");
}

std::optional<uint32_t> InstrumentParamDesc::GetParamIdFromName(const std::string& name) const
{
    auto it = mParamIndexByName.find(name);
    if (it == mParamIndexByName.end())
        return std::nullopt;
    return it->second;
}

void InstrumentParamDesc::Reserve(size_t vstCount, size_t internalCount)
{
    mParamIndexByName.reserve(mParamIndexByName.size() + vstCount + internalCount);
}

void InstrumentParamDesc::AddDescriptor(const ParamDescriptor& descriptor, uint32_t index)
{
    AddParamName(descriptor.mName, index);
    const bool internal = IsInternalParamId(index);
    auto& list = internal ? mInternalParamDescriptors : mVstParamDescriptors;
    list.push_back(descriptor);
    const ParamDescriptor* stored = &list.back();

    if (stored->mMappingFlags != 0)
        mMappingRoleParams.emplace_back(index, stored);
    if (stored->HasFlag(ParamFlags::kSavedInPrefFile))
        mPrefFileParams.emplace_back(index, stored);
    // A stream parameter's value is the address of a live stream in this
    // process: a state or preset written by another process would restore a
    // dangling pointer. Streams are bound by id at run time, so the value
    // joins no saved list and carries over loads like an unsaved value.
    const bool stream = stored->mHasStream != 0;
    if (stream)
        mUnsavedParams.push_back(index);
    else if (!stored->HasFlag(ParamFlags::kSavedInPreset))
    {
        if (stored->HasFlag(ParamFlags::kSavedInState))
            mStateOnlyParams.push_back(index);
        else if (!stored->HasFlag(ParamFlags::kResetOnLoad))
            mUnsavedParams.push_back(index);
    }
    if (stored->HasFlag(ParamFlags::kOptimizeLoad))
        mOptimizedLoadParams.push_back(index);
    if (!stored->mVersionedMappings.empty())
        mVersionedMappingParams.push_back(stored);

    if (stored->IsTransmitted())
    {
        if (stored->mEngineListener != 0)
            mEngineListenerParams.emplace_back(index, stored);
        const ValueClass valueClass = !internal                         ? kVstValues
                                      : stored->mDefaultValue.IsFloat() ? kInternalFloatValues
                                                                        : kInternalDataValues;
        const bool samplePath = stored->HasFlag(ParamFlags::kAudioSamplePath);
        if (!stream && (samplePath || !stored->HasFlag(ParamFlags::kIgnoreOnLoad)))
        {
            const uint32_t position = GetParamPosition(index);
            if (samplePath || stored->HasFlag(ParamFlags::kSavedInState))
                mTransmittedStateParams[valueClass].emplace_back(position, stored);
            if (samplePath || stored->HasFlag(ParamFlags::kSavedInPreset))
                mTransmittedPresetParams[valueClass].emplace_back(position, stored);
        }
    }
    if (stream)
        mStreamParams.insert(index);
}

ItemList& InstrumentParamDesc::AddItemList()
{
    mItemLists.push_back(std::make_unique<ItemList>());
    return *mItemLists.back();
}

void InstrumentParamDesc::RegisterMidiControllerParam(const std::string& name, uint32_t controller)
{
    const auto index = GetParamIdFromName(name);
    if (!index)
        return;

    auto hideFromHost = [this](uint32_t descriptorIndex)
    {
        if (IsInternalParamId(descriptorIndex) || descriptorIndex >= mVstParamDescriptors.size())
            return;
        ParamDescriptor& descriptor = mVstParamDescriptors[descriptorIndex];
        descriptor.mVstFlags = 0;
        descriptor.SetFlag(ParamFlags::kMidiAssignable, false);
        descriptor.mIsMidiChannelParam = 1;
    };

    auto& entries = mMidiControllerParams[controller];
    entries.emplace_back(*index);
    for (int channel = 1; channel <= 16; ++channel)
    {
        const std::string channelName = "Channel" + std::to_string(channel) + "_" + name;
        const auto channelIndex = GetParamIdFromName(channelName);
        if (!channelIndex)
        {
            if (channel >= 2)
                ParamsLog::Log("parameters", ParamsLog::kError,
                               "A MIDI channel VST3 param is missing: " + channelName);
            break;
        }
        entries.emplace_back(*channelIndex);
        hideFromHost(*channelIndex);
    }
    hideFromHost(*index);
}

void InstrumentParamDesc::RegisterChannelControllerParam(const std::string& name, int channel,
                                                         uint32_t controller)
{
    const auto index = GetParamIdFromName(name);
    if (index)
        mChannelControllerParams[{channel, controller}] = *index;
}

uint32_t InstrumentParamDesc::GetFirstMIDICCHelperVstIndex() const
{
    if (mFirstMIDIHelper == ~0u)
    {
        // The soft check's report, followed by its message and where it was raised.
        std::ostringstream report;
        report << "Condition failed  => mFirstMIDIHelper != static_cast<uint32_t>(~0)\nin file : "
               << StripDirectoryFromPath(__FILE__) << ":" << __LINE__
               << "\nFirst midi helper index is not initialized " << QUENMAR_HERE;
        ParamsLog::Log("internal", ParamsLog::kError, report.str());
    }
    return mFirstMIDIHelper;
}

bool InstrumentParamDesc::SetDescriptorPlugInsBinding(uint32_t index,
                                                      std::optional<uint32_t> preProcessorParamId,
                                                      int32_t processorParamId)
{
    ParamDescriptor* descriptor = FindMutableDescriptor(index);
    if (descriptor == nullptr)
    {
        if (IsInternalParamId(index))
            PARAMS_LOG_AT("parameters", ParamsLog::kError,
                          "out of range internal param index " +
                              ParamsLog::Detail("param_index", std::to_string(index)));
        else
            PARAMS_LOG_AT("parameters", ParamsLog::kError,
                          "out of range vst param index " +
                              ParamsLog::Detail("inParamId", std::to_string(index)));
        return false;
    }
    descriptor->mProcessorParamId = processorParamId;
    if (preProcessorParamId)
        descriptor->mPreProcessorParamId = preProcessorParamId;
    mProcessorParamBindings[processorParamId] = index;
    if (preProcessorParamId)
        mProcessorParamBindings[static_cast<int32_t>(*preProcessorParamId)] = index;
    return true;
}

bool InstrumentParamDesc::SetShouldBeSentToEngine(uint32_t index)
{
    ParamDescriptor* descriptor = FindMutableDescriptor(index);
    if (descriptor == nullptr)
    {
        GetDescriptor(index); // logs the out-of-range message
        return false;
    }
    descriptor->mTransmission = Transmission::NotTransmitted;
    return true;
}

void InstrumentParamDesc::AddCustomMapping(const std::string& name,
                                           std::unique_ptr<MappingTools::TablePotardMapping> mapping)
{
    if (mCustomMappings.count(name) != 0)
        QUENMAR_THROW("Custom mapping '" + name + "' already defined");
    mCustomMappings.emplace(name, std::move(mapping));
}

const MappingTools::TablePotardMapping* InstrumentParamDesc::FindCustomMapping(const std::string& name) const
{
    auto it = mCustomMappings.find(name);
    return it == mCustomMappings.end() ? nullptr : it->second.get();
}

} // namespace Quenmar::WrapperLib
