#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

#include "wrapperlib/src/Params/ParamsLog.h"

#include <fstream>
#include <stdexcept>

namespace Quenmar::WrapperLib
{

InstrumentParamDescArray::~InstrumentParamDescArray()
{
    Node* node = mHead.exchange(nullptr);
    while (node != nullptr)
    {
        Node* next = node->mNext;
        delete node;
        node = next;
    }
}

InstrumentParamDesc& InstrumentParamDescArray::AddInstrument(uint32_t instrumentId)
{
    std::lock_guard<std::mutex> lock(mAddMutex);
    if (InstrumentParamDesc* existing = FindOrNull(instrumentId))
        return *existing;
    Node* node = new Node{instrumentId, {}, mHead.load(std::memory_order_relaxed)};
    mHead.store(node, std::memory_order_release);
    return node->mDesc;
}

InstrumentParamDesc* InstrumentParamDescArray::FindOrNull(uint32_t instrumentId) const
{
    for (Node* node = mHead.load(std::memory_order_acquire); node != nullptr; node = node->mNext)
        if (node->mId == instrumentId)
            return &node->mDesc;
    return nullptr;
}

InstrumentParamDesc& InstrumentParamDescArray::Find(uint32_t instrumentId) const
{
    InstrumentParamDesc* desc = FindOrNull(instrumentId);
    if (desc == nullptr)
        throw std::out_of_range("unknown instrument id " + std::to_string(instrumentId));
    return *desc;
}

namespace
{
std::function<std::string(uint32_t)>& NameResolver()
{
    static std::function<std::string(uint32_t)> sResolver;
    return sResolver;
}

InstrumentParamDesc* Lookup(uint32_t instrumentId)
{
    return InstrumentParamDescArray::GetInstance().FindOrNull(instrumentId);
}
} // namespace

void SetInstrumentNameResolver(std::function<std::string(uint32_t)> resolver)
{
    NameResolver() = std::move(resolver);
}

std::string GetInstrumentNameForLog(uint32_t instrumentId)
{
    if (NameResolver())
        return NameResolver()(instrumentId);
    return std::to_string(instrumentId);
}

void AddInstrument(uint32_t instrumentId)
{
    InstrumentParamDescArray::GetInstance().AddInstrument(instrumentId);
}

bool Contains(uint32_t instrumentId)
{
    return Lookup(instrumentId) != nullptr;
}

InstrumentParamDesc* GetInstrumentParamDesc(uint32_t instrumentId)
{
    return instrumentId == 0 ? nullptr : Lookup(instrumentId);
}

size_t GetVstParamDescriptorCount(uint32_t instrumentId)
{
    const InstrumentParamDesc* desc = GetInstrumentParamDesc(instrumentId);
    return desc == nullptr ? 0 : desc->GetVstParamDescriptors().size();
}

size_t GetInternalParamDescriptorCount(uint32_t instrumentId)
{
    const InstrumentParamDesc* desc = GetInstrumentParamDesc(instrumentId);
    return desc == nullptr ? 0 : desc->GetInternalParamDescriptors().size();
}

int64_t GetFirstMIDICCHelperIndexOfInstrument(uint32_t instrumentId)
{
    const InstrumentParamDesc* desc = Lookup(instrumentId);
    return desc == nullptr ? -1 : static_cast<int64_t>(desc->GetFirstMIDICCHelperVstIndex());
}

bool IsParamIndexOutOfRange(uint32_t instrumentId, uint32_t position, bool isVst)
{
    const InstrumentParamDesc* desc = Lookup(instrumentId);
    if (desc == nullptr)
        return true;
    const size_t size =
        isVst ? desc->GetVstParamDescriptors().size() : desc->GetInternalParamDescriptors().size();
    if (position < size)
        return false;
    ParamsLog::Log("parameters", ParamsLog::kError,
                   std::string(isVst ? "InstrumentParamDescProxy: out of range vst param index "
                                     : "InstrumentParamDescProxy: out of range internal param index ") +
                       ParamsLog::Detail("inSlotParamIdx", std::to_string(position)) +
                       ParamsLog::Detail("inInstrumentId", GetInstrumentNameForLog(instrumentId)));
    return true;
}

std::optional<uint32_t> GetParamIdFromName(uint32_t instrumentId, const std::string& name)
{
    const InstrumentParamDesc* desc = Lookup(instrumentId);
    if (desc == nullptr)
        return std::nullopt;
    return desc->GetParamIdFromName(name);
}

std::optional<ParamId> GetSlotParamIdFromName(uint32_t instrumentId, uint32_t slot, const std::string& name)
{
    const auto index = GetParamIdFromName(instrumentId, name);
    if (!index)
        return std::nullopt;
    return MakeParamId(slot, *index);
}

std::optional<ParamId> GetParamIdFromSlotPrefixedName(uint32_t instrumentId, const std::string& name)
{
    const auto [slot, plainName] = ParseSlotParamName(name);
    return GetSlotParamIdFromName(instrumentId, slot, plainName);
}

bool GetParamIdFromProcessorParamId(uint32_t instrumentId, uint32_t slot, int32_t processorParamId,
                                    ParamId& outId)
{
    const InstrumentParamDesc* desc = Lookup(instrumentId);
    if (desc == nullptr)
        return false;
    const auto& bindings = desc->GetProcessorParamBindings();
    auto it = bindings.find(processorParamId);
    if (it == bindings.end())
        return false;
    const uint32_t index = it->second;
    if (IsInternalParamId(index))
    {
        const uint32_t position = GetParamPosition(index);
        if (IsParamIndexOutOfRange(instrumentId, position, false))
        {
            outId = kInvalidParamId;
            return false;
        }
        outId = (position + slot * kParamIdsPerSlot) | kInternalParamBit;
        return true;
    }
    if (IsParamIndexOutOfRange(instrumentId, index, true))
    {
        outId = kInvalidParamId;
        return false;
    }
    outId = index + slot * kParamIdsPerSlot;
    return true;
}

std::optional<uint32_t> GetMidiControllerParam(uint32_t instrumentId, uint32_t controller, uint32_t channel)
{
    const InstrumentParamDesc* desc = Lookup(instrumentId);
    if (desc == nullptr)
        return std::nullopt;
    const auto& table = desc->GetMidiControllerParams();
    auto it = table.find(controller);
    if (it == table.end() || it->second.empty())
        return std::nullopt;
    const auto& entries = it->second;
    size_t entry = 0;
    if (channel != 17 && channel + 1 < entries.size())
        entry = channel + 1;
    return entries[entry];
}

int GetChannelControllerParam(uint32_t instrumentId, int channel, uint32_t controller, uint32_t& outIndex)
{
    const InstrumentParamDesc* desc = Lookup(instrumentId);
    if (desc == nullptr)
        return 1;
    const auto& table = desc->GetChannelControllerParams();
    auto it = table.find({channel, controller});
    if (it == table.end())
        return 1;
    outIndex = it->second;
    return 0;
}

std::string DumpParams(const InstrumentParamDesc& desc)
{
    std::string text = "<rootnode>\n<vst>\n";
    auto line = [&text](const ParamDescriptor& d)
    { text += "<param name=\"" + d.mName + "\" display_name=\"" + d.mDisplayName + "\"/>\n"; };
    for (const auto& d : desc.GetVstParamDescriptors())
        if (d.mVstFlags != VstFlags::kMidiCCHelper)
            line(d);
    text += "</vst>\n<internal>\n";
    for (const auto& d : desc.GetInternalParamDescriptors())
        line(d);
    text += "</internal>\n</rootnode>\n\n";
    return text;
}

bool DumpParamsToFile(const std::string& path, uint32_t instrumentId)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    const InstrumentParamDesc* desc = Lookup(instrumentId);
    if (desc == nullptr)
    {
        static const InstrumentParamDesc sEmpty;
        file << DumpParams(sEmpty);
    }
    else
    {
        file << DumpParams(*desc);
    }
    return static_cast<bool>(file);
}

} // namespace Quenmar::WrapperLib
