#include "Preset/PresetData.h"
#include "Preset/PresetLog.h"

#include <cstring>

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
    const std::int32_t id = mId.mInstrumentId;
    if (id != 1 && id != 50 && id != 60)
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
    mId.mInstrumentId = 60;
    mId.mMode = mode;
    // This build carries no version text of the host product: its catalogue
    // generation stands in for it.
    PRESET_LOG_LOCATED(kPreset, LogLevel::Error, "VERSION_STRING not defined !");
    mId.mInstrumentVersion = std::to_string(InstrumentTables::GetDefault().GetVersionNumber(60));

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

} // namespace Quenmar::JuceQuenmarLib
