#pragma once

#include "Preset/PresetData.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quenmar::JuceQuenmarLib::LegacyConversion
{

/// The entries of one pass of the parameter conversion: the preset's own
/// (empty prefix) or those of one part of a host preset (its slot prefix).
class LegacyParamAccess
{
public:
    LegacyParamAccess(PresetData& preset, std::string prefix) : mPreset(preset), mPrefix(std::move(prefix)) {}

    /// Read with insertion: a missing parameter is created with 0.
    float& Get(const std::string& name) { return mPreset.mParams[mPrefix + name]; }
    /// Look-up: null when missing; nothing is created.
    float* Find(const std::string& name)
    {
        const auto found = mPreset.mParams.find(mPrefix + name);
        return found == mPreset.mParams.end() ? nullptr : &found->second;
    }
    void Set(const std::string& name, float value) { mPreset.mParams[mPrefix + name] = value; }

    const std::string& GetPrefix() const { return mPrefix; }
    PresetData& GetPreset() { return mPreset; }

private:
    PresetData& mPreset;
    std::string mPrefix;
};

/// The four-byte little-endian number at the start of a mapping entry;
/// none for a value shorter than four bytes.
std::optional<std::uint32_t> ReadMappingNumber(const std::string& bytes);
/// Replaces the first four bytes (the rest of the value stays).
void WriteMappingNumber(std::string& bytes, std::uint32_t number);

inline constexpr std::uint32_t kUnassignedMapping = 0xFFFFFFFFu;
inline constexpr std::uint32_t kMappedIndexFlag = 0x80000000u;

/// The old-mapping rebase: "__Mapped__" entries (under the prefix) whose
/// index lies in [first, last] become index - first, flagged.
void RebaseMappedIndices(PresetData& preset, const std::string& prefix, std::uint32_t first,
                         std::uint32_t last);
/// Mappings of the macro pointing at indices[j] move to base + (indices[j] - indices[0]).
void RetargetMacroMappings(PresetData& preset, const std::string& prefix, const std::string& macroName,
                           const std::vector<std::uint32_t>& indices, std::uint32_t base);
/// Mapping indices at or above thresholds[j] grow by increments[j], in order.
void ShiftMacroMappings(PresetData& preset, const std::string& prefix, const std::string& macroName,
                        const std::vector<std::uint32_t>& thresholds,
                        const std::vector<std::uint32_t>& increments);

/// The factory fixes of instrument `instrumentId` (no-op for instruments without one).
void ApplyFactoryFixes(LegacyParamAccess& access, std::int32_t instrumentId, const std::string& mainPack);

} // namespace Quenmar::JuceQuenmarLib::LegacyConversion
