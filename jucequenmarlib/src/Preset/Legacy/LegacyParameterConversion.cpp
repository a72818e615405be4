#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Legacy/LegacyParamAccess.h"
#include "Preset/Legacy/MatrixAmountConversion.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetVersion.h"

#include "math/mapping/IPotardMapping.h"
#include "stlutils/Version.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

// Instruments change over their versions: a parameter is rescaled, an
// implicit modulation route becomes a setting, a macro's target gets a new
// index. One pass repairs the preset (part 0) or one part of a host preset so
// that it sounds as it did in the version that saved it. A part's entries are
// always addressed through its slot prefix: a part pass never touches the
// host's own parameters.

namespace
{
using namespace LegacyConversion;

constexpr std::int32_t kAlgorithmInstrument = 25;
constexpr std::int32_t kCompressorInstrument = 51;
constexpr std::int32_t kCorvaneLegacyHost = 1;
constexpr std::int32_t kMultiMode = 1;
constexpr float kOneThirtyFirst = 0.032258064f;
constexpr int kEffectSelectorSteps = 13;
constexpr int kFullWetSelectorStep = 9;

bool VersionAtMost(const std::string& version, std::string_view threshold)
{
    return VersionLessOrEqual(ParseVersion(version), threshold);
}

void ConvertAlgorithmGrid(LegacyParamAccess& access)
{
    float* algorithm = access.Find("Algorithm");
    if (algorithm == nullptr)
        return;
    const float before = *algorithm;
    if (before * 32.0f == std::trunc(before * 32.0f))
        *algorithm = std::trunc(before * 32.0f) * kOneThirtyFirst;
    if (before * 31.0f == std::trunc(before * 31.0f))
        *algorithm = std::trunc(before * 31.0f) * kOneThirtyFirst;
}

void ConvertCompressorInstrument(LegacyParamAccess& access, const std::string& version)
{
    if (IsVersionLowerOrEqual(version, "0.90.1.B"))
    {
        for (const char* name :
             {"FX1_Compressor_InputGain", "FX2_Compressor_InputGain", "FX3_Compressor_InputGain"})
        {
            float& gain = access.Get(name);
            gain = std::clamp(2.0f * gain - 0.5f, 0.0f, 1.0f);
        }
    }
    if (IsVersionLowerOrEqual(version, "0.90.5.B"))
    {
        float& depth = access.Get("Vibrato_Depth");
        const float n = depth > 0.5f ? (std::exp((2.0f * depth - 1.0f) * -3.5f) - 1.0f) * 342.41077f
                                     : (std::exp((1.0f - 2.0f * depth) * -3.5f) - 1.0f) * -342.41077f;
        depth = std::log(332.07083f - n + 1.0f) * 0.15384616f;
    }
}

void RenameHostMacros(PresetData& preset, const std::string& prefix)
{
    for (const char* macro : {"Macro1", "Macro2", "Macro3", "Macro4"})
    {
        const std::string name = prefix + macro;
        const auto param = preset.mParams.find(name);
        if (param != preset.mParams.end())
        {
            const float value = param->second;
            preset.mParams.erase(param);
            preset.mParams[prefix + "__" + macro] = value;
        }
        const auto data = preset.mData.find(name + "_Name");
        if (data != preset.mData.end())
        {
            std::string text = std::move(data->second);
            preset.mData.erase(data);
            preset.mData[prefix + "__" + macro + "_Name"] = std::move(text);
        }
    }
}

struct MappingRebase
{
    std::int32_t mInstrument;
    const char* mVersion;
    std::uint32_t mFirst;
    std::uint32_t mLast;
};

constexpr MappingRebase kMappingRebases[] = {
    {38, "2.1.1", 369, 386},
    {4, "3.5.1", 1004, 1009},
    {11, "2.5.1", 108, 132},
    {27, "1.5.1", 254, 256},
};

void RebaseOldMappings(PresetData& preset, const std::string& prefix, std::int32_t instrument,
                       const std::string& version)
{
    for (const MappingRebase& row : kMappingRebases)
    {
        if (row.mInstrument == instrument && VersionAtMost(version, row.mVersion))
        {
            RebaseMappedIndices(preset, prefix, row.mFirst, row.mLast);
            return;
        }
    }
}

std::vector<std::uint32_t> IndexRange(std::uint32_t first, std::uint32_t step, std::uint32_t count)
{
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i = 0; i < count; ++i)
        indices.push_back(first + step * i);
    return indices;
}

void UpdateMacroMappings(PresetData& preset, const std::string& prefix, std::int32_t instrument,
                         const std::string& version)
{
    const auto atMost = [&version](std::string_view threshold) { return VersionAtMost(version, threshold); };
    switch (instrument)
    {
    case 25:
        if (atMost("1.8.0"))
            RetargetMacroMappings(preset, prefix, "Macro1", {11390}, 0);
        break;
    case 36:
        if (atMost("1.4.0"))
            RetargetMacroMappings(preset, prefix, "Macro4", {11030, 11031, 11032, 11033}, 20);
        break;
    case 15:
        if (atMost("2.8.0"))
            RetargetMacroMappings(preset, prefix, "Macro3", {10514}, 0);
        break;
    case 52:
        if (atMost("1.1.1"))
        {
            RetargetMacroMappings(preset, prefix, "Macro1", {10566, 10567, 10579}, 0);
            std::vector<std::uint32_t> indices;
            for (std::uint32_t g = 0; g < 12; ++g)
                for (std::uint32_t k = 0; k < 3; ++k)
                    indices.push_back(10444 + 9 * g + k);
            RetargetMacroMappings(preset, prefix, "Macro4", indices, 22);
        }
        break;
    case 35:
        if (atMost("1.4.0"))
            RetargetMacroMappings(preset, prefix, "Macro3", IndexRange(10448, 18, 24), 6);
        break;
    case 68:
        if (atMost("0.90.0.B"))
            for (const char* macro : {"Macro1", "Macro2", "Macro3", "Macro4"})
                ShiftMacroMappings(preset, prefix, macro, {92, 136, 269, 402}, {2, 1, 1, 1});
        break;
    case 75:
        if (atMost("0.90.1.2234"))
            for (const char* macro : {"Macro1", "Macro2", "Macro3", "Macro4"})
                ShiftMacroMappings(preset, prefix, macro, {91}, {5});
        break;
    default:
        break;
    }
}

void RaiseFullWetEffectMix(LegacyParamAccess& access)
{
    for (const auto& [selectorName, mixName] :
         {std::pair{"FX1_SELECTOR", "FX1_Dry_Wet"}, std::pair{"FX2_SELECTOR", "FX2_Dry_Wet"}})
    {
        const float* selector = access.Find(selectorName);
        float* mix = access.Find(mixName);
        if (selector != nullptr && mix != nullptr &&
            MappingTools::NormalizedToIndex(*selector, kEffectSelectorSteps) == kFullWetSelectorStep)
            *mix = std::min(2.0f * *mix, 1.0f);
    }
}
} // namespace

bool PresetData::ConvertLegacyParameters(unsigned partIndex)
{
    if (partIndex > mChildren.size())
        return true;
    const PresetDataId& record = partIndex == 0 ? mId : mChildren[partIndex - 1];
    const std::int32_t instrument = record.mInstrumentId;
    if (partIndex != 0 && instrument == 0)
        return true;
    const std::string& version = record.mInstrumentVersion;
    const std::string prefix = partIndex == 0 ? std::string() : "_Slot" + std::to_string(partIndex) + "_";
    LegacyParamAccess access(*this, prefix);

    if (instrument == kAlgorithmInstrument)
        ConvertAlgorithmGrid(access);
    if (instrument == kCompressorInstrument)
        ConvertCompressorInstrument(access, version);
    const bool hostMain =
        mId.mInstrumentId == kCorvaneLegacyHost || mId.mInstrumentId == kMultiHostInstrumentId;
    if (hostMain && IsVersionLower(mId.mInstrumentVersion, "4.90.0"))
        RenameHostMacros(*this, prefix);
    if (partIndex == 0 && mId.mInstrumentId == kMultiHostInstrumentId && mId.mMode == kMultiMode &&
        !mId.IsTwoPartMulti())
    {
        PresetLog::Log("common", LogLevel::Notice, "Remove macros on slot 0 on corvane single preset");
        RemoveMacroMappedKeys();
    }
    if (instrument == kProductInstrumentId)
        MatrixAmountConversion::Apply(access);
    if (mId.mIsFactory)
        ApplyFactoryFixes(access, instrument, mId.mPack);
    else
        RebaseOldMappings(*this, prefix, instrument, version);
    UpdateMacroMappings(*this, prefix, instrument, version);
    if (mId.mInstrumentId == kMultiHostInstrumentId && mId.mMode == kMultiMode &&
        VersionAtMost(version, "5.4.3.B") && VersionLessOrEqual(ParseVersion("5.4.1"), ParseVersion(version)))
        RaiseFullWetEffectMix(access);
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
