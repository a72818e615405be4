// PlugInsManager: binding an instrument's parameters to an engine instance,
// the slot set-up with its initial values, and the engine output lists.

#include "wrapperlib/src/QuenmarProcessor/PlugInsManager.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/HostLog/HostLog.h"
#include "wrapperlib/src/QuenmarProcessor/PrePlugInHandler.h"

#include <algorithm>
#include <thread>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr uint32_t kReservedInternalTail = 63;
constexpr uint32_t kReservedVstBeforeMidiHelpers = 94;
constexpr uint32_t kOutputDataCapacity = 1024;
} // namespace

bool PlugInsManager::BindSlotParameters(SlotEntry& entry, const EngineSlotData& slotData)
{
    AssertNotAudioThread();
    if (!entry.mBindingPending)
        return true;
    entry.mBindingPending = false;
    InstrumentParamDesc* description = GetInstrumentParamDesc(slotData.mInstrumentId);
    if (description == nullptr)
        return true;
    bool result = true;
    const uint32_t slotBase = slotData.mSlot * kParamIdsPerSlot;
    const uint32_t internalCount = static_cast<uint32_t>(description->GetInternalParamDescriptors().size());
    for (uint32_t i = 0; i < internalCount; ++i)
    {
        const uint32_t index = i | kInternalParamBit;
        ParamDescriptor* descriptor = description->FindMutableDescriptor(index);
        if (descriptor != nullptr)
            result = InitBindingParamId(entry, slotBase + index, slotData.mSlot, index, *descriptor,
                                        *description, slotData) &&
                     result;
    }
    const uint32_t vstCount = static_cast<uint32_t>(description->GetVstParamDescriptors().size());
    for (uint32_t i = 0; i < vstCount; ++i)
    {
        ParamDescriptor* descriptor = description->FindMutableDescriptor(i);
        if (descriptor != nullptr)
            result = InitBindingParamId(entry, slotBase + i, slotData.mSlot, i, *descriptor, *description,
                                        slotData) &&
                     result;
    }
    return result;
}

bool PlugInsManager::MarkUnbound(ParamDescriptor& descriptor, InstrumentParamDesc& description,
                                 uint32_t descriptorIndex, PlugInHandler& handler)
{
    const bool shared = descriptor.mTransmission == Transmission::Shared;
    if (!shared || (descriptor.mPreProcessorParamId && descriptor.mProcessorParamId != -1))
    {
        bool reserved;
        if (IsInternalParamId(descriptorIndex))
        {
            const uint32_t count = static_cast<uint32_t>(description.GetInternalParamDescriptors().size());
            reserved = GetParamPosition(descriptorIndex) + kReservedInternalTail >= count;
        }
        else
        {
            // The reserved block ends 94 places before the first MIDI-controller
            // helper the description recorded (the whole list while it has none).
            uint32_t limit = static_cast<uint32_t>(description.GetVstParamDescriptors().size());
            if (description.HasFirstMIDICCHelperVstIndex())
            {
                const uint32_t first = description.GetFirstMIDICCHelperVstIndex();
                limit = first >= kReservedVstBeforeMidiHelpers ? first - kReservedVstBeforeMidiHelpers : 0;
            }
            reserved = descriptorIndex >= limit;
        }
        if (reserved)
        {
            description.SetShouldBeSentToEngine(descriptorIndex);
            return true;
        }
        HostLog::Log("parameters", LogLevel::Error, "param `", descriptor.mProcessorParamName,
                     "` not found in the engine `", handler.GetName(), "`. Meaning VST not recognized");
        return false;
    }
    HostLog::Log("parameters", LogLevel::Error, "param `", descriptor.mProcessorParamName, "` with flag `",
                 "SharedByPreAndProcessor", "` not found in the engine `", handler.GetName(),
                 "`. PreProcessorParamId is: `",
                 descriptor.mPreProcessorParamId ? std::to_string(*descriptor.mPreProcessorParamId)
                                                 : std::string("nullop"),
                 "`. ProcessorParamId is: `", descriptor.mProcessorParamId, "`");
    return false;
}

bool PlugInsManager::InitBindingParamId(SlotEntry& entry, ParamId id, uint32_t slot, uint32_t descriptorIndex,
                                        ParamDescriptor& descriptor, InstrumentParamDesc& description,
                                        const EngineSlotData& slotData)
{
    if (slot >= GetSlotCount())
    {
        HostLog::Log("parameters", LogLevel::Error, "InitBindingParamId: slot id out of range: ", slot);
        return false;
    }
    if (entry.IsEmpty() || descriptor.mProcessorIndex != entry.mProcessorId || !descriptor.IsTransmitted())
        return true;
    PlugInHandler& handler = *entry.mHandler;
    if (descriptor.mProcessorParamName.empty())
    {
        HostLog::Log("parameters", LogLevel::Error, "the parameter ", descriptor.mName,
                     " did not provide processor_paramname informations and can't be connected");
        return true;
    }
    if (descriptor.mProcessorParamName == "PresetLoading")
    {
        description.SetShouldBeSentToEngine(descriptorIndex);
        return true;
    }

    std::optional<uint32_t> processorId;
    std::optional<uint32_t> preProcessorId;
    if (descriptor.mTransmission == Transmission::PreProcessor)
    {
        if (!mPreProcessorHandler)
        {
            HostLog::Log("internal", LogLevel::Error, "could not set bindinginfo of the descriptor ");
            return false;
        }
        processorId = mPreProcessorHandler->GetPreProcessorParamId(descriptor.mProcessorParamName);
    }
    else
    {
        processorId = handler.GetParamIdByName(descriptor.mProcessorParamName);
        if (descriptor.mTransmission == Transmission::Shared && mPreProcessorHandler)
        {
            preProcessorId = mPreProcessorHandler->GetPreProcessorParamId(descriptor.mProcessorParamName);
            if (preProcessorId && processorId)
                mPreProcessorHandler->SetSharedParamLink(*preProcessorId, *processorId);
        }
    }
    if (!processorId || (descriptor.mTransmission == Transmission::Shared && !preProcessorId))
    {
        if (descriptor.mTransmission == Transmission::Shared)
        {
            // The ids found so far let the message name what is missing.
            if (processorId)
                descriptor.mProcessorParamId = static_cast<int32_t>(*processorId);
            if (preProcessorId)
                descriptor.mPreProcessorParamId = preProcessorId;
        }
        return MarkUnbound(descriptor, description, descriptorIndex, handler);
    }
    if (!description.SetDescriptorPlugInsBinding(descriptorIndex, preProcessorId,
                                                 static_cast<int32_t>(*processorId)))
    {
        HostLog::Log("internal", LogLevel::Error, "could not set bindinginfo of the descriptor ");
        return false;
    }
    if (descriptor.mSendToPreproDuringTransition)
        handler.AddTransitionParam(preProcessorId ? *preProcessorId : *processorId);
    if (descriptor.mTriggerTransition)
    {
        handler.AddTransitionTrigger(*processorId);
        if (preProcessorId)
            handler.AddTransitionTrigger(*preProcessorId);
    }

    if (!descriptor.mDefaultValue.IsFloat())
    {
        if (descriptor.HasFlag(ParamFlags::kIgnoreOnLoad))
            return true;
        if (descriptor.mTransmission == Transmission::PreProcessor)
            return true;
        ParamValue value = descriptor.mDefaultValue;
        if (mOwner != nullptr)
            mOwner->GetParamValue(id, value);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        value.GetData(bytes, length);
        uint32_t size = static_cast<uint32_t>(length);
        bool ok = handler.SetParameterData(*processorId, bytes, size);
        if (ok && descriptor.mTransmission == Transmission::Shared && preProcessorId)
        {
            size = static_cast<uint32_t>(length);
            ok = handler.SetParameterData(*preProcessorId, bytes, size);
        }
        if (!ok)
        {
            HostLog::Log("parameters", LogLevel::Warning, "set parameter data failed for param ",
                         descriptor.mName, " param id ", id);
            return false;
        }
        return true;
    }

    if (descriptor.HasFlag(ParamFlags::kIgnoreOnLoad))
        return true;
    float value = descriptor.GetDefaultFloat();
    if (mOwner != nullptr)
    {
        ParamValue current;
        if (!mOwner->GetParamValue(id, current) || !current.IsFloat())
            return false;
        value = current.GetFloat();
    }
    PlugInHandler* packetHandler = &handler;
    if (descriptor.mTransmission == Transmission::PreProcessor && mPreProcessorHandler)
        packetHandler = mPreProcessorHandler.get();
    ParameterPacket packet;
    const bool built = packetHandler->CreateParameterPacket(descriptor, value, packet);
    if (built && handler.SetParameter(descriptor, packet.mValue))
        return true;
    HostLog::Log("parameters", LogLevel::Warning, "set parameter failed for param ", descriptor.mName,
                 " param id ", id);
    return false;
}

bool PlugInsManager::SetUpSlotInstance(SlotEntry& entry, bool presetVariant, const EngineSlotData& slotData,
                                       const SetUpHook& hook)
{
    AssertNotAudioThread();
    if (entry.IsEmpty())
        return true;
    PlugInHandler& handler = *entry.mHandler;
    InstrumentParamDesc* description = GetInstrumentParamDesc(slotData.mInstrumentId);

    // The preset-loading parameter frames the initial values.
    std::optional<ParamDescriptor> loadingDescriptor;
    if (mOwner != nullptr && slotData.mSlot < kMaxSlots)
    {
        const int table = mOwner->GetLoadingState() == 1 ? 1 : 0;
        const int32_t loadingId = mOwner->GetPresetLoadingParamId(table, slotData.mSlot);
        if (loadingId != -1)
        {
            const ParamDescriptor& found = mOwner->GetParamDescProxy().GetDescriptor(
                static_cast<ParamId>(loadingId), slotData.mInstrumentId);
            const std::optional<uint32_t> mainId = handler.GetParamIdByName(found.mProcessorParamName);
            const std::optional<uint32_t> preId = handler.GetPreProcessorParamId(found.mProcessorParamName);
            if (mainId || preId)
            {
                loadingDescriptor = found;
                loadingDescriptor->mProcessorParamId =
                    mainId ? static_cast<int32_t>(*mainId) : static_cast<int32_t>(*preId);
                loadingDescriptor->mPreProcessorParamId = preId;
                handler.SetParameter(*loadingDescriptor, 1.0f);
            }
        }
    }

    // All sounds off, pulsed.
    bool result = true;
    if (description != nullptr)
    {
        if (const std::optional<uint32_t> index = description->GetParamIdFromName("VST3_CtrlAllSoundsOff"))
        {
            ParamDescriptor* descriptor = description->FindMutableDescriptor(*index);
            if (descriptor != nullptr)
            {
                const std::optional<uint32_t> engineId =
                    handler.GetParamIdByName(descriptor->mProcessorParamName);
                if (engineId)
                {
                    if (descriptor->mProcessorParamId == -1 || !descriptor->mPreProcessorParamId)
                    {
                        const std::optional<uint32_t> preId =
                            handler.GetPreProcessorParamId(descriptor->mProcessorParamName);
                        result = description->SetDescriptorPlugInsBinding(*index, preId,
                                                                          static_cast<int32_t>(*engineId)) &&
                                 result;
                    }
                    handler.SetParameter(*descriptor, 1.0f);
                    handler.SetParameter(*descriptor, 0.0f);
                }
            }
        }
    }

    const bool bound = BindSlotParameters(entry, slotData);
    result = bound && result;
    if (slotData.mSlot < kMaxSlots && mOutputListsFront[slotData.mSlot].mProcessorId != entry.mProcessorId)
        BuildOutputParamLists(slotData, entry.mProcessorId, handler);
    SendInitialValues(slotData, handler, presetVariant, hook);
    if (loadingDescriptor)
        handler.SetParameter(*loadingDescriptor, 0.0f);
    handler.Reset();
    if (bound)
        HostLog::Log("parameters", LogLevel::Notice, "[XML] Binding between vst3 and engine parameters OK");
    else
        HostLog::Log("parameters", LogLevel::Error,
                     "[XML] Binding between vst3 and engine parameters FAILED for slot ", slotData.mSlot);

    if (handler.IsInitialized())
    {
        // One warm-up call of the legacy entry with silent buffers of one engine block.
        const Processor::Info_V6& info = handler.GetInfo();
        const uint32_t frames = static_cast<uint32_t>(std::max(1, info.mBlockSize));
        const int32_t counts[3] = {info.mAudioInputNumber, info.mAudioOutputNumber, info.mAuxOutputNumber};
        for (int k = 0; k < 3; ++k)
        {
            mWarmUpBuffers[k].assign(static_cast<size_t>(std::max(0, counts[k])),
                                     std::vector<float>(frames, 0.0f));
            mWarmUpPointers[k].clear();
            for (auto& buffer : mWarmUpBuffers[k])
                mWarmUpPointers[k].push_back(buffer.data());
        }
        QuenmarProcessData warmUp;
        warmUp.mInputs = mWarmUpPointers[0].empty() ? nullptr : mWarmUpPointers[0].data();
        warmUp.mInputCount = static_cast<uint32_t>(mWarmUpPointers[0].size());
        warmUp.mOutputs = mWarmUpPointers[1].empty() ? nullptr : mWarmUpPointers[1].data();
        warmUp.mOutputCount = static_cast<uint32_t>(mWarmUpPointers[1].size());
        warmUp.mFeedbackStreams = mWarmUpPointers[2].empty() ? nullptr : mWarmUpPointers[2].data();
        warmUp.mFeedbackStreamCount = static_cast<uint32_t>(mWarmUpPointers[2].size());
        warmUp.mFrameCount = frames;
        warmUp.mTiming.mOffline = 1;
        warmUp.mTiming.mSampleRate = mSampleRate;
        warmUp.mTiming.mTempo = 120.0f;
        warmUp.mTiming.mPlaying = false;
        handler.ProcessLegacy(warmUp);
    }
    return result;
}

void PlugInsManager::LockAllOutputLists(int32_t value)
{
    for (auto& lock : mOutputListLocks)
    {
        int32_t expected = kLockFree;
        while (!lock.compare_exchange_weak(expected, value))
        {
            expected = kLockFree;
            std::this_thread::yield();
        }
    }
}

void PlugInsManager::UnlockAllOutputLists()
{
    for (auto& lock : mOutputListLocks)
        lock.exchange(kLockFree);
}

void PlugInsManager::BuildOutputParamLists(const EngineSlotData& slotData, int32_t processorId,
                                           PlugInHandler& handler)
{
    if (slotData.mSlot >= kMaxSlots)
        return;
    LockAllOutputLists(kLockAudio);
    OutputParamListSet& back = mOutputListsBack[slotData.mSlot];
    OutputParamListSet& front = mOutputListsFront[slotData.mSlot];
    for (auto* set : {&back, &front})
    {
        set->mLists[0].clear();
        set->mLists[1].clear();
        set->mProcessorId = processorId;
    }
    if (const InstrumentParamDesc* description = GetInstrumentParamDesc(slotData.mInstrumentId))
    {
        for (const auto& [index, descriptor] : description->GetEngineListenerParams())
        {
            // Engine id 0 is a parameter like any other.
            if (descriptor->mProcessorParamName.empty() || descriptor->mProcessorParamId < 0)
                continue;
            OutputParamElement element;
            element.mId = slotData.mSlot * kParamIdsPerSlot + index;
            element.mEngineId = static_cast<uint32_t>(descriptor->mProcessorParamId);
            element.mIsData = !descriptor->mDefaultValue.IsFloat();
            ParamValue current = descriptor->mDefaultValue;
            if (mOwner != nullptr)
                mOwner->GetParamValue(element.mId, current);
            if (element.mIsData)
            {
                const uint8_t* bytes = nullptr;
                size_t length = 0;
                current.GetData(bytes, length);
                element.mData.assign(std::max<size_t>(length, kOutputDataCapacity), 0);
                std::copy(bytes, bytes + length, element.mData.begin());
                element.mDataSize = static_cast<uint32_t>(length);
            }
            else
            {
                element.mValue = current.GetFloat();
            }
            const bool preProcessorParam = descriptor->mTransmission == Transmission::PreProcessor;
            element.mValueCount = preProcessorParam && mPreProcessorHandler
                                      ? mPreProcessorHandler->GetProcessorValueNbOfThis(element.mEngineId)
                                      : handler.GetProcessorValueNbOfThis(element.mEngineId);
            const bool always = (descriptor->mFlags & 0x7u) == 0;
            back.mLists[always ? 0 : 1].push_back(std::move(element));
        }
    }
    front.mLists = back.mLists;
    UnlockAllOutputLists();
}

bool PlugInsManager::SendInitialValues(const EngineSlotData& slotData, PlugInHandler& handler,
                                       bool presetVariant, const SetUpHook& hook)
{
    hook(0);
    const InstrumentParamDesc* description = GetInstrumentParamDesc(slotData.mInstrumentId);
    if (description == nullptr)
        return true;
    const auto sendList = [&](InstrumentParamDesc::ValueClass valueClass) -> const auto&
    {
        return presetVariant ? description->GetTransmittedPresetParams(valueClass)
                             : description->GetTransmittedStateParams(valueClass);
    };
    struct FloatValue
    {
        const ParamDescriptor* mDescriptor;
        ParamId mId;
        float mValue;
    };
    struct DataValue
    {
        const ParamDescriptor* mDescriptor;
        ParamId mId;
        ParamValue mValue;
    };
    std::vector<FloatValue> floats;
    std::vector<DataValue> data;
    const uint32_t slotBase = slotData.mSlot * kParamIdsPerSlot;
    // The send lists hold positions; internal parameters carry the internal bit in their ids.
    auto collectFloat = [&](uint32_t index, const ParamDescriptor* descriptor, bool internal)
    {
        const ParamId id = slotBase + (internal ? (index | kInternalParamBit) : index);
        if (descriptor->HasFlag(ParamFlags::kOptimizeLoad) && GetTransitionKind() == 0 && mOwner != nullptr &&
            !mOwner->HasChangedSinceNotify(id))
            return;
        ParamValue value = descriptor->mDefaultValue;
        if (mOwner != nullptr)
            mOwner->GetParamValue(id, value);
        float engineValue = value.IsFloat() ? value.GetFloat() : 0.0f;
        if (descriptor->mIsDiscrete || descriptor->mEngineFlipped)
        {
            float scaled = engineValue;
            if (PlugInHandler::ScaleParamValueToIProcessor(
                    *descriptor, engineValue,
                    handler.GetProcessorValueNbOfThis(static_cast<uint32_t>(descriptor->mProcessorParamId)),
                    scaled))
                engineValue = scaled;
        }
        floats.push_back(FloatValue{descriptor, id, engineValue});
    };
    for (const auto& [index, descriptor] : sendList(InstrumentParamDesc::kInternalFloatValues))
        collectFloat(index, descriptor, true);
    for (const auto& [index, descriptor] : sendList(InstrumentParamDesc::kInternalDataValues))
    {
        const ParamId id = slotBase + (index | kInternalParamBit);
        ParamValue value = descriptor->mDefaultValue;
        if (mOwner != nullptr)
            mOwner->GetParamValue(id, value);
        data.push_back(DataValue{descriptor, id, value});
    }
    for (const auto& [index, descriptor] : sendList(InstrumentParamDesc::kVstValues))
        collectFloat(index, descriptor, false);
    if (mOwner != nullptr)
    {
        const SlotControllerValues controller = mOwner->GetSlotControllerValues(slotData.mSlot);
        for (uint32_t i = 0; i < controller.mCount && i < controller.mValues.size(); ++i)
        {
            const auto [id, raw] = controller.mValues[i];
            const ParamDescriptor& descriptor =
                mOwner->GetParamDescProxy().GetDescriptor(id, slotData.mInstrumentId);
            if (!descriptor.IsTransmitted() || descriptor.mName.empty())
                continue;
            float engineValue = raw;
            if (descriptor.mIsDiscrete || descriptor.mEngineFlipped)
            {
                float scaled = raw;
                if (PlugInHandler::ScaleParamValueToIProcessor(
                        descriptor, raw,
                        handler.GetProcessorValueNbOfThis(
                            static_cast<uint32_t>(descriptor.mProcessorParamId)),
                        scaled))
                    engineValue = scaled;
            }
            floats.push_back(FloatValue{&descriptor, id, engineValue});
        }
    }
    hook(1);
    bool result = true;
    for (const DataValue& value : data)
    {
        if (value.mDescriptor->mProcessorParamId < 0)
            continue;
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        value.mValue.GetData(bytes, length);
        uint32_t size = static_cast<uint32_t>(length);
        if (!handler.SetParameterData(static_cast<uint32_t>(value.mDescriptor->mProcessorParamId), bytes,
                                      size))
        {
            HostLog::Log("parameters", LogLevel::Warning, "set parameter data failed for param ",
                         value.mDescriptor->mName, " param id ", value.mId);
            result = false;
        }
    }
    for (const FloatValue& value : floats)
    {
        if (value.mDescriptor->mProcessorParamId < 0 && !value.mDescriptor->mPreProcessorParamId)
            continue;
        if (!handler.SetParameter(*value.mDescriptor, value.mValue))
        {
            HostLog::Log("parameters", LogLevel::Warning, "set parameter failed for param ",
                         value.mDescriptor->mName, " param id ", value.mId);
            result = false;
        }
    }
    hook(2);
    return result;
}

bool PlugInsManager::ReadEngineOutputs(uint32_t slot)
{
    AssertAudioThread();
    if (slot >= mCurrent.size() || mCurrent[slot].IsEmpty())
        return false;
    int32_t expected = kLockFree;
    if (!mOutputListLocks[slot].compare_exchange_strong(expected, kLockAudio))
        return false;
    PlugInHandler& handler = *mCurrent[slot].mHandler;
    OutputParamListSet& back = mOutputListsBack[slot];
    const bool full = mOwner != nullptr && mOwner->WantsFullOutputs(slot);
    for (int list = 0; list < (full ? 2 : 1); ++list)
    {
        for (OutputParamElement& element : back.mLists[static_cast<size_t>(list)])
        {
            if (element.mIsData)
            {
                uint32_t size = static_cast<uint32_t>(element.mData.size());
                if (handler.GetParameterData(element.mEngineId, element.mData.data(), size))
                    element.mDataSize = std::min(size, static_cast<uint32_t>(element.mData.size()));
            }
            else
            {
                float value = 0.0f;
                if (handler.GetParameter(element.mEngineId, value))
                    element.mValue = value;
            }
        }
    }
    mOutputsUpdated.exchange(1);
    mOutputListLocks[slot].exchange(kLockFree);
    return true;
}

void PlugInsManager::DrainOutputs(const std::function<void(const OutputParamElement&)>& apply)
{
    AssertMessageThread();
    for (uint32_t slot = 0; slot < GetSlotCount(); ++slot)
        if (PlugInHandler* handler = GetCurrentHandler(slot))
            handler->ReportPendingMeasures();
    if (mOutputsUpdated.load() == 0)
        return;
    LockAllOutputLists(kLockOther);
    bool updated = false;
    if (mOutputsUpdated.exchange(0) != 0)
    {
        std::swap(mOutputListsBack, mOutputListsFront);
        updated = true;
    }
    UnlockAllOutputLists();
    if (!updated || !apply)
        return;
    for (const OutputParamListSet& set : mOutputListsFront)
        for (const auto& list : set.mLists)
            for (const OutputParamElement& element : list)
                apply(element);
}

} // namespace Quenmar::WrapperLib
