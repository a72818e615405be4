#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/DefaultMacroNames.h"
#include "Preset/PresetData.h"
#include "Preset/PresetLog.h"
#include "stlutils/AsciiCase.h"

namespace Quenmar::JuceQuenmarLib
{

// The macro and mapping system keeps its state in the preset's two maps under
// fixed keys, once per part of a host preset under the part's prefix. These
// operations only remove, name and tidy those entries.

namespace
{
constexpr int kMacroCount = 4;
constexpr int kMappingsPerMacro = 36;
constexpr int kEnvelopePoints = 32;
constexpr int kHardwareMappings = 20;
static_assert(kDefaultMacroNames.size() == kMacroCount);
const std::string kReservedStateMarker = "__STATE__RESERVED__";

std::string PartPrefix(const PresetData& preset)
{
    const unsigned part = preset.GetPartInstrument().second;
    return GetSlotParamPrefix(static_cast<std::int32_t>(part),
                              static_cast<unsigned>(preset.mId.mInstrumentId))
        .first;
}
} // namespace

bool PresetData::RemoveKeys(const std::vector<std::string>& params, const std::vector<std::string>& data)
{
    bool removed = false;
    for (const std::string& name : params)
        removed = mParams.erase(name) != 0 || removed;
    for (const std::string& key : data)
        removed = mData.erase(key) != 0 || removed;
    return removed;
}

bool PresetData::RemoveMacrosParameters(int slot, std::optional<std::uint64_t> macroIndex)
{
    const std::string prefix =
        slot == 0 ? std::string() : GetSlotParamPrefix(slot, static_cast<unsigned>(mId.mInstrumentId)).first;
    if (macroIndex && *macroIndex >= kMacroCount)
    {
        PRESET_LOG_LOCATED("preset", LogLevel::Error, "Cannot remove macro at index ", *macroIndex);
        return false;
    }
    std::vector<std::string> params;
    std::vector<std::string> data;
    const int firstMacro = macroIndex ? static_cast<int>(*macroIndex) + 1 : 1;
    const int lastMacro = macroIndex ? firstMacro : kMacroCount;
    for (int n = firstMacro; n <= lastMacro; ++n)
    {
        const std::string macro = prefix + "Macro" + std::to_string(n);
        params.push_back(prefix + "__Macro" + std::to_string(n));
        data.push_back(prefix + "__Macro" + std::to_string(n) + "_Name");
        for (int i = 1; i <= kMappingsPerMacro; ++i)
        {
            const std::string index = std::to_string(i);
            data.push_back(macro + "_Mapped" + index);
            for (const char* suffix : {"_Amount", "_MinValue", "_MaxValue", "_BaseValue", "_TotalValue"})
                params.push_back(macro + suffix + index);
            params.push_back(macro + "_Env" + index + "_LastActivePointIndex");
            for (int j = 1; j <= kEnvelopePoints; ++j)
            {
                params.push_back(macro + "_Env" + index + "_PointX" + std::to_string(j));
                params.push_back(macro + "_Env" + index + "_PointY" + std::to_string(j));
            }
        }
    }
    if (!macroIndex)
    {
        for (int k = 0; k < kHardwareMappings; ++k)
        {
            data.push_back(prefix + "__HW_Mapped__" + std::to_string(k));
            data.push_back(prefix + "__Mapped__" + std::to_string(k));
        }
    }
    return RemoveKeys(params, data);
}

bool PresetData::SetDefaultMacroNames(std::optional<std::uint64_t> macroIndex)
{
    const std::string prefix = PartPrefix(*this);
    for (int n = 1; n <= kMacroCount; ++n)
        if (!macroIndex || *macroIndex + 1 == static_cast<std::uint64_t>(n))
            mData[prefix + "__Macro" + std::to_string(n) + "_Name"] =
                kDefaultMacroNames[static_cast<std::size_t>(n - 1)];
    return true;
}

bool PresetData::NormalizeMacroNames()
{
    const std::string prefix = PartPrefix(*this);
    for (int n = 1; n <= kMacroCount; ++n)
    {
        const auto entry = mData.find(prefix + "__Macro" + std::to_string(n) + "_Name");
        if (entry == mData.end())
            continue;
        std::string name = stlutils::ToLowerAscii(entry->second);
        if (name == "fx")
            name = "FX";
        else if (!name.empty())
            name[0] = stlutils::ToUpperAscii(name[0]);
        entry->second = name;
    }
    return true;
}

bool PresetData::RemoveMacroMappedKeys()
{
    std::vector<std::string> data;
    for (int n = 1; n <= kMacroCount; ++n)
        for (int i = 1; i <= kMappingsPerMacro; ++i)
            data.push_back("Macro" + std::to_string(n) + "_Mapped" + std::to_string(i));
    return RemoveKeys({}, data);
}

bool PresetData::RemoveReservedStateKeys()
{
    std::vector<std::string> keys;
    for (const auto& entry : mData)
        if (entry.first.find(kReservedStateMarker) != std::string::npos)
            keys.push_back(entry.first);
    return RemoveKeys({}, keys);
}

} // namespace Quenmar::JuceQuenmarLib
