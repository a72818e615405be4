#include "Preset/PresetData.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetLog.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kPreset = "preset";
const std::string kHardwareMappedPrefix = "__HW_Mapped__";
constexpr std::int32_t kHardwareSlot2Offset = 20;

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

std::string SlotPrefixOf(unsigned slot)
{
    return "_Slot" + std::to_string(slot) + "_";
}

std::int32_t ReadLittleEndianInt(const std::string& bytes)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
    {
        value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    }
    std::int32_t result;
    std::memcpy(&result, &value, sizeof(result));
    return result;
}

std::string WriteLittleEndianInt(std::int32_t value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    std::string bytes(4, '\0');
    for (std::size_t i = 0; i < 4; ++i)
    {
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    return bytes;
}

void SetPartFields(PresetDataId& host, unsigned slot, const PresetDataId& part)
{
    if (slot == 1)
    {
        host.mInstrumentPart1 = part.mInstrumentId;
        host.mInstrumentPart1VariationIdx = part.mVariationIdx;
        host.mInstVersionPart1 = part.mInstrumentVersion;
    }
    else if (slot == 2)
    {
        host.mInstrumentPart2 = part.mInstrumentId;
        host.mInstrumentPart2VariationIdx = part.mVariationIdx;
        host.mInstVersionPart2 = part.mInstrumentVersion;
    }
}

template <class Map> void EraseWithPrefix(Map& entries, const std::string& prefix)
{
    for (auto entry = entries.begin(); entry != entries.end();)
        entry = StartsWith(entry->first, prefix) ? entries.erase(entry) : std::next(entry);
}

template <class Map> Map MoveEntries(const Map& entries, const std::string& from, const std::string& to)
{
    Map moved;
    for (const auto& [name, value] : entries)
    {
        if (StartsWith(name, from))
        {
            moved[to + name.substr(from.size())] = value;
        }
    }
    return moved;
}
} // namespace

bool PresetData::UpdatePartFields()
{
    if (!IsHostInstrument(mId.mInstrumentId))
    {
        return false;
    }
    mId.mInstrumentPart1 = GetInstrumentOfChild(1);
    mId.mInstrumentPart1VariationIdx = GetVariationIdxOfChild(1);
    mId.mInstVersionPart1 = GetInstrumentVersionOfChild(1);
    mId.mInstrumentPart2 = GetInstrumentOfChild(2);
    mId.mInstrumentPart2VariationIdx = GetVariationIdxOfChild(2);
    mId.mInstVersionPart2 = GetInstrumentVersionOfChild(2);
    return true;
}

bool PresetData::ConvertPresetToCorvaneSlot(unsigned slot, std::int32_t mode)
{
    if (slot == 0)
    {
        PresetLog::Log(kPreset, LogLevel::Info, "Cannot load a preset on slot 0 ", mId.ToDebugString());
        return false;
    }
    if (slot > 2)
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error,
                           "Cannot convert on slot bigger than 2 (corvane slots nb)", mId.ToDebugString());
        return false;
    }
    const PresetDataId single = mId;
    std::vector<PresetDataId> singleChildren = mChildren;
    mChildren.clear();
    mChildGroups.clear();
    mChildren.resize(2);
    mChildGroups.resize(2);
    mChildren[slot - 1] = single;
    mChildGroups[slot - 1] = std::move(singleChildren);

    if (slot == 1)
    {
        mId.mInstrumentPart1 = single.mInstrumentId;
        mId.mInstrumentPart1VariationIdx = single.mVariationIdx;
        mId.mInstVersionPart1 = single.mInstrumentVersion;
    }
    else
    {
        mId.mInstrumentPart2 = single.mInstrumentId;
        mId.mInstrumentPart2VariationIdx = single.mVariationIdx;
        mId.mInstVersionPart2 = single.mInstrumentVersion;
    }
    mId.mInstrumentId = kMultiHostInstrumentId;
    mId.mMode = mode;
    // This build carries no version text of the host product: its catalogue
    // generation stands in for it.
    PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "VERSION_STRING not defined !");
    mId.mInstrumentVersion =
        std::to_string(InstrumentTables::GetDefault().GetVersionNumber(kMultiHostInstrumentId));

    const std::string prefix = SlotPrefixOf(slot);
    std::map<std::string, float> params;
    for (const auto& [name, value] : mParams)
    {
        params[prefix + name] = value;
    }
    mParams = std::move(params);

    std::map<std::string, std::string> data;
    for (const auto& [key, value] : mData)
    {
        if (slot == 2 && StartsWith(key, kHardwareMappedPrefix))
        {
            if (value.size() >= 4)
            {
                data[prefix + key] = WriteLittleEndianInt(ReadLittleEndianInt(value) + kHardwareSlot2Offset);
            }
            continue;
        }
        data[prefix + key] = value;
    }
    mData = std::move(data);
    return true;
}

bool PresetData::ConvertPresetChildXToChildY(int x, int y)
{
    if (x == y)
    {
        PresetLog::Log(kPreset, LogLevel::Info, "Do not convert when src and dest are identical");
        return false;
    }
    const auto instrument = static_cast<unsigned>(mId.mInstrumentId);
    if (GetSlotParamPrefix(0, instrument).first.empty())
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "Cannot convert slot when no instrument specified - ",
                           mId.ToDebugString());
        return false;
    }
    const std::string from = GetSlotParamPrefix(x + 1, instrument).first;
    const std::string to = GetSlotParamPrefix(y + 1, instrument).first;
    mParams = MoveEntries(mParams, from, to);
    mData = MoveEntries(mData, from, to);
    return true;
}

bool PresetData::ConvertCorvaneSlotToPluginSingle(unsigned slot, bool keepNameAndPack)
{
    if (slot == 0)
    {
        PresetLog::Log(kPreset, LogLevel::Info, "Cannot convert slot 0 (Not supported) - ",
                       mId.ToDebugString());
        return false;
    }
    if (!IsHostInstrument(mId.mInstrumentId))
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "Can convert ONLY corvane - ", mId.ToDebugString());
        return false;
    }
    if (mId.mMode == 0 && slot != 1)
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "Cannot convert slot ", slot,
                           " as the current slot is a Single - ", mId.ToDebugString());
        return false;
    }
    if (slot > mChildren.size())
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "Trying to extract slot ", slot,
                           " to single when preset only has ", mChildren.size(), " children - ",
                           mId.ToDebugString());
        return false;
    }
    const bool keep = keepNameAndPack && !mId.IsTwoPartMulti();
    const std::string name = keep ? mId.mName : std::string();
    const std::string pack = keep ? mId.mPack : std::string();
    const PresetDataId part = mChildren[slot - 1];
    std::vector<PresetDataId> children =
        slot - 1 < mChildGroups.size() ? mChildGroups[slot - 1] : std::vector<PresetDataId>();
    mId = part;
    mChildren = std::move(children);
    mChildGroups.resize(mChildren.size());
    if (!name.empty())
        mId.mName = name;
    if (!pack.empty())
        mId.mPack = pack;
    const std::string prefix = SlotPrefixOf(slot);
    mParams = MoveEntries(mParams, prefix, "");
    mData = MoveEntries(mData, prefix, "");
    if (slot == 2)
    {
        for (auto& [key, value] : mData)
        {
            if (StartsWith(key, kHardwareMappedPrefix) && value.size() >= 4)
            {
                const std::int32_t mapped = ReadLittleEndianInt(value);
                if (mapped != -1)
                    value = WriteLittleEndianInt(mapped - kHardwareSlot2Offset);
            }
        }
    }
    return true;
}

bool PresetData::ReplaceCorvaneSlotWithPluginSingle(const PresetData& source, unsigned slot)
{
    if (slot == 0)
    {
        PresetLog::Log(kPreset, LogLevel::Info, "Cannot load a preset on slot 0 ", mId.ToDebugString());
        return false;
    }
    const char* refusal = nullptr;
    if (slot > 2)
        refusal = "Cannot convert on slot bigger than 2 (corvane slots nb)";
    else if (mId.mInstrumentId != kMultiHostInstrumentId)
        refusal = "Cannot replace a slot in a preset that is not an corvane preset.";
    else if (source.mId.mInstrumentId == kMultiHostInstrumentId)
        refusal = "Must replace an corvane slot with a single instrument preset data source.";
    else if (mId.mMode != PresetDataId::eMode_Multi)
        refusal = "Corvane presets must have eMode_Multi.";
    if (refusal != nullptr)
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error, refusal, mId.ToDebugString());
        return false;
    }
    if (mChildren.size() < 2)
        mChildren.resize(2);
    if (mChildGroups.size() < 2)
        mChildGroups.resize(2);
    mChildren[slot - 1] = source.mId;
    mChildGroups[slot - 1] = source.mChildren;
    SetPartFields(mId, slot, source.mId);
    PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "VERSION_STRING not defined !");
    mId.mInstrumentVersion =
        std::to_string(InstrumentTables::GetDefault().GetVersionNumber(kMultiHostInstrumentId));
    const std::string prefix = SlotPrefixOf(slot);
    EraseWithPrefix(mParams, prefix);
    EraseWithPrefix(mData, prefix);
    for (const auto& [name, value] : source.mParams)
        mParams[prefix + name] = value;
    for (const auto& [key, value] : source.mData)
        mData[prefix + key] = value;
    return true;
}

bool PresetData::RemoveSlot(unsigned slot)
{
    const char* refusal = nullptr;
    if (slot == 0)
        refusal = "This preset is a Single - cannot remove slot - ";
    else if (!IsHostInstrument(mId.mInstrumentId))
        refusal = "Can remove slot ONLY on corvane - ";
    if (refusal != nullptr)
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error, refusal, mId.ToDebugString());
        return false;
    }
    if (slot > mChildren.size())
    {
        PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "Trying to remove slot ", slot, " when preset only has ",
                           mChildren.size(), " children - ", mId.ToDebugString());
        return false;
    }
    PresetDataId empty;
    empty.mVariationIdx = -1;
    SetPartFields(mId, slot, empty);
    mChildren[slot - 1] = PresetDataId();
    if (slot - 1 < mChildGroups.size())
        mChildGroups[slot - 1].clear();
    const std::string prefix = SlotPrefixOf(slot);
    EraseWithPrefix(mParams, prefix);
    EraseWithPrefix(mData, prefix);
    return true;
}

bool PresetData::ConvertFxSelectors()
{
    if (mChildren.empty() || mId.mInstrumentId != kMultiHostInstrumentId)
        return false;
    constexpr float kTwelfth = 0.083333336f;
    const std::int32_t part = mChildren.front().mInstrumentId;
    const auto among = [part](std::initializer_list<std::int32_t> ids)
    { return std::find(ids.begin(), ids.end(), part) != ids.end(); };
    float first = 5.0f / 12.0f;
    int second = 7;
    if (part == 0)
    {
        first = 0.0f;
        second = 0;
    }
    else if (among({9, 12, 23, 88}))
    {
        first = 0.5f;
        second = 4;
    }
    else if (among({11, 14, 18, 38, 57, 87, 98, 103}))
    {
        first = 1.0f / 3.0f;
    }
    else if (among({13, 27, 36}))
    {
        second = 4;
    }
    else if (among({17, 59}))
    {
        second = 6;
    }
    mParams["FX1_SELECTOR"] = first;
    mParams["FX2_SELECTOR"] = static_cast<float>(second) * kTwelfth;
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
