#include "Preset/Legacy/LegacyParamAccess.h"

namespace Quenmar::JuceQuenmarLib::LegacyConversion
{

namespace
{
constexpr std::size_t kNumberBytes = 4;
constexpr int kMappingsPerMacro = 36;
const std::string kMappedPrefix = "__Mapped__";

std::string MappedKey(const std::string& prefix, const std::string& macroName, int index)
{
    return prefix + macroName + "_Mapped" + std::to_string(index);
}

/// Calls visit(bytes, number) for each assigned mapping a macro stores.
template <class Visit>
void ForEachMacroMapping(PresetData& preset, const std::string& prefix, const std::string& macroName,
                         Visit visit)
{
    for (int i = 1; i <= kMappingsPerMacro; ++i)
    {
        const auto entry = preset.mData.find(MappedKey(prefix, macroName, i));
        if (entry == preset.mData.end())
            continue;
        const std::optional<std::uint32_t> stored = ReadMappingNumber(entry->second);
        if (stored && *stored != kUnassignedMapping)
            visit(entry->second, *stored);
    }
}
} // namespace

std::optional<std::uint32_t> ReadMappingNumber(const std::string& bytes)
{
    if (bytes.size() < kNumberBytes)
        return std::nullopt;
    std::uint32_t number = 0;
    for (std::size_t i = 0; i < kNumberBytes; ++i)
        number |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return number;
}

void WriteMappingNumber(std::string& bytes, std::uint32_t number)
{
    if (bytes.size() < kNumberBytes)
        bytes.resize(kNumberBytes);
    for (std::size_t i = 0; i < kNumberBytes; ++i)
        bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFFu);
}

void RebaseMappedIndices(PresetData& preset, const std::string& prefix, std::uint32_t first,
                         std::uint32_t last)
{
    const std::string keyStart = prefix + kMappedPrefix;
    for (auto entry = preset.mData.lower_bound(keyStart);
         entry != preset.mData.end() && entry->first.compare(0, keyStart.size(), keyStart) == 0; ++entry)
    {
        const std::optional<std::uint32_t> index = ReadMappingNumber(entry->second);
        if (index && *index != kUnassignedMapping && *index >= first && *index <= last)
            WriteMappingNumber(entry->second, (*index - first) + kMappedIndexFlag);
    }
}

void RetargetMacroMappings(PresetData& preset, const std::string& prefix, const std::string& macroName,
                           const std::vector<std::uint32_t>& indices, std::uint32_t base)
{
    if (indices.empty())
        return;
    ForEachMacroMapping(preset, prefix, macroName,
                        [&](std::string& bytes, std::uint32_t stored)
                        {
                            for (std::uint32_t index : indices)
                            {
                                if (stored == kMappedIndexFlag + index)
                                {
                                    WriteMappingNumber(bytes,
                                                       kMappedIndexFlag + base + (index - indices.front()));
                                    break;
                                }
                            }
                        });
}

void ShiftMacroMappings(PresetData& preset, const std::string& prefix, const std::string& macroName,
                        const std::vector<std::uint32_t>& thresholds,
                        const std::vector<std::uint32_t>& increments)
{
    ForEachMacroMapping(preset, prefix, macroName,
                        [&](std::string& bytes, std::uint32_t stored)
                        {
                            std::uint32_t shifted = stored;
                            for (std::size_t j = 0; j < thresholds.size() && j < increments.size(); ++j)
                                if (shifted >= thresholds[j])
                                    shifted += increments[j];
                            if (shifted != stored && shifted != kUnassignedMapping)
                                WriteMappingNumber(bytes, shifted);
                        });
}

} // namespace Quenmar::JuceQuenmarLib::LegacyConversion
