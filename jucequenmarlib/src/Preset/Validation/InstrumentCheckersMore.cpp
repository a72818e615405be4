#include "Preset/PresetLog.h"
#include "Preset/Validation/InstrumentCheckers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <regex>

namespace Quenmar::JuceQuenmarLib::InstrumentCheckers
{

namespace
{
std::string Number(int value)
{
    return std::to_string(value);
}

constexpr int kModSlots = 40;
constexpr int kEnvelopes = 5;
constexpr float kSecondAmpTolerance = 0.00001f;

float EnvelopeValue(int k)
{
    return static_cast<float>(10 + k) * (1.0f / 27.0f);
}

float LfoValue(int k)
{
    return static_cast<float>(15 + k) * (1.0f / 27.0f);
}

bool IsEnvelopeValue(float value)
{
    for (int k = 1; k <= kEnvelopes; ++k)
        if (value == EnvelopeValue(k))
            return true;
    return false;
}

bool IsLfoValue(float value)
{
    for (int k = 1; k <= kEnvelopes; ++k)
        if (value == LfoValue(k))
            return true;
    return false;
}

std::string ModSlot(int n, const char* field)
{
    return "Voice1_ModSlot" + Number(n) + field;
}

std::int32_t MappingNumber(const PresetData& preset, const std::string& key)
{
    const auto entry = preset.mData.find(key);
    if (entry == preset.mData.end() || entry->second.size() < 4)
        return -1;
    std::int32_t value = 0;
    std::memcpy(&value, entry->second.data(), sizeof(value));
    return value;
}

int ScaledIndex(float value, int count)
{
    const int index = static_cast<int>(std::trunc(value * static_cast<float>(count)));
    return std::clamp(index, 0, count - 1);
}
} // namespace

void CheckEnvelopeRouting(Context& context)
{
    const float kFilterFrequency = 7.0f / 47.0f;
    const float kFilterResonance = 8.0f / 47.0f;
    const float kSecondAmp = 0.21276595f;
    bool envelopeToFilter = false;
    for (int n = 1; n <= kModSlots && !envelopeToFilter; ++n)
    {
        const float destination = context.Param(ModSlot(n, "_dest"));
        envelopeToFilter = (destination == kFilterFrequency || destination == kFilterResonance) &&
                           IsEnvelopeValue(context.Param(ModSlot(n, "_src")));
    }
    if (!envelopeToFilter)
    {
        context.Warning("No Envelope assigned to filter");
        int freeSlot = 0;
        for (int n = 1; n <= kModSlots && freeSlot == 0; ++n)
            if (context.Param(ModSlot(n, "_src")) == 0.0f)
                freeSlot = n;
        int unused = 0;
        for (int k = 1; k <= kEnvelopes && unused == 0; ++k)
        {
            const float value = EnvelopeValue(k);
            bool used = context.Param("Voice1_Lag_In") == value;
            for (int n = 1; n <= kModSlots && !used; ++n)
                used = context.Param(ModSlot(n, "_src")) == value;
            for (int j = 1; j <= 2 && !used; ++j)
                used = context.Param("Voice1_Track" + Number(j) + "_Input") == value;
            for (int j = 1; j <= 4 && !used; ++j)
                used = context.Param("Voice1_LFO" + Number(j) + "_Input") == value;
            if (!used)
                unused = k;
        }
        if (freeSlot == 0 || unused == 0)
        {
            context.Failure("No Env mapped on Filter Freq/Res - no Env available");
        }
        else
        {
            PresetLog::Log("common", LogLevel::Warning, "[Kestrum] ", context.mPreset.mId.mName,
                           " (failed). Assign unused Env ", unused, " to Filter Freq on modulation slot ",
                           freeSlot);
            context.Param(ModSlot(freeSlot, "_src")) = EnvelopeValue(unused);
            context.Param(ModSlot(freeSlot, "_dest")) = kFilterFrequency;
            context.Param(ModSlot(freeSlot, "_amount")) = 0.5f;
            const std::string envelope = "Voice1_Env" + Number(unused);
            context.Param(envelope + "_Delay") = 0.0f;
            context.Param(envelope + "_Attack") = 0.0f;
            context.Param(envelope + "_Decay") = 26.0f / 63.0f;
            context.Param(envelope + "_Sustain") = 0.0f;
            context.Param(envelope + "_Release") = 0.0f;
            context.Param(envelope + "_Amp") = 1.0f;
            context.mModified = true;
        }
    }
    bool envelopeToAmp = false;
    for (int n = 1; n <= kModSlots && !envelopeToAmp; ++n)
        envelopeToAmp = std::fabs(context.Param(ModSlot(n, "_dest")) - kSecondAmp) <= kSecondAmpTolerance &&
                        IsEnvelopeValue(context.Param(ModSlot(n, "_src")));
    if (!envelopeToAmp)
        context.Failure("No Env mapped on VCA2");
    bool lfoToCutoff = false;
    for (int n = 1; n <= kModSlots && !lfoToCutoff; ++n)
        lfoToCutoff = IsLfoValue(context.Param(ModSlot(n, "_src"))) &&
                      std::fabs(context.Param(ModSlot(n, "_dest")) - kFilterFrequency) <= kSecondAmpTolerance;
    if (!lfoToCutoff)
        context.Warning("No LFO as input of CUTOFF on modulation");
}

void CheckVoices(Context& context)
{
    constexpr std::size_t kVoices = 10;
    constexpr int kFirstVoices = 4;
    constexpr int kFaders = 8;
    const std::vector<PresetDataId>& children = context.mPreset.mChildren;
    if (children.size() != kVoices)
        return;
    int latestEmpty = -1;
    int defined = 0;
    for (int index = 0; index < static_cast<int>(kVoices); ++index)
    {
        if (children[static_cast<std::size_t>(index)].mName == "Empty")
        {
            latestEmpty = index;
            continue;
        }
        ++defined;
        if (latestEmpty >= 0 && latestEmpty < kFirstVoices && index >= kFirstVoices)
        {
            PresetLog::Log(
                "common", LogLevel::Warning, "[Tavric] ", context.mPreset.mId.mName,
                " (failed). There is an empty slot on the 4 first slot, but more than 4 slot defined.");
            break;
        }
    }
    if (defined > kFaders)
        context.Warning(
            "More than 8 Voices defined, cannot access all voices level in Corvane (8 faders available)");
}

void CheckDefaultMacros(Context& context)
{
    if (GetDataText(context.mPreset, "Macro 3 Name") == "Carr Env RM" ||
        GetDataText(context.mPreset, "Macro 4 Name") == "Mods Env RM")
        context.Warning(
            "Default Macro. Probably no real effect => please make sure the macros are well connected "
            "and update the name to what the macro do");
}

void CheckEqualizer(Context& context)
{
    for (const char* shelf : {"Low", "High"})
    {
        const std::string name = std::string("Equalizer ") + shelf + " Shelf";
        if (context.Param(name + " Active") == 0.0f)
        {
            context.Warning(name + " Not Active");
            context.Param(name + " Active") = 1.0f;
            context.Param(name + " Gain") = 0.5f;
            context.mModified = true;
        }
    }
    for (int band = 1; band <= 3; ++band)
    {
        const std::string name = "Equalizer Band " + Number(band);
        if (context.Param(name + " Gain") != 0.5f && context.Param(name + " Active") != 0.0f)
            continue;
        if (context.Param(name + " Q") != 0.1f)
        {
            context.Warning("Bad Equalizer Band " + Number(band) + " Q default value -> set to 0.1f");
            context.Param(name + " Q") = 0.1f;
            context.mModified = true;
        }
    }
    if (context.mModified)
        context.LogRepair("[Tinelle] ", " (modified).");
}

void CheckHostMacros(Context& context)
{
    const PresetData& preset = context.mPreset;
    const std::string prefix = preset.mId.IsTwoPartMulti() ? std::string() : "_Slot1_";
    for (int m = 1; m <= 4; ++m)
    {
        if (GetDataText(preset, "__Macro" + Number(m) + "_Name").empty())
            continue;
        bool assigned = false;
        for (int i = 1; i <= 4 && !assigned; ++i)
            assigned = MappingNumber(preset, prefix + "Macro" + Number(m) + "_Mapped" + Number(i)) != -1;
        if (!assigned)
            context.Warning("Macro " + Number(m) + " has a defined name but no assigned paramaters");
    }
    for (const char* name : {"FX1_OnOff", "FX2_OnOff", "MasterDelay_OnOff", "MasterReverb_OnOff"})
    {
        const auto param = preset.mParams.find(name);
        if (param != preset.mParams.end() && param->second == 0.0f)
            context.Warning(std::string(": ") + name + " is OFF");
    }
}

void CheckGuidelines(Context& context)
{
    if (context.IsDefault())
        return;
    const PresetData& preset = context.mPreset;
    const std::regex highlight("^Highlight_.*");
    const std::regex modWheel("^Modulations_.*?_MW_Amount.*");
    const std::regex sideChain("^Modulations_.*?_SideChain");
    const std::regex combinateSource("^Combinate.*?_Source");
    const std::regex combinateMod("^Combinate.*?_Mod");
    const std::regex macroAmount("^Modulations_.*?_Macro ([1-4])_Amount.*");
    const int highlighted = static_cast<int>(
        std::count_if(preset.mData.begin(), preset.mData.end(),
                      [&](const auto& entry) { return std::regex_match(entry.first, highlight); }));
    const std::string& version = preset.mId.mInstrumentVersion;
    const int versionIndex = version >= "3.1.2" ? 3 : version >= "2.81.1" ? 2 : version >= "1.2" ? 1 : 0;
    constexpr int kSourceCounts[] = {26, 27, 29, 31};
    constexpr int kModWheelSources[] = {18, 18, 20, 22};
    constexpr int kFirstMacroSources[] = {12, 12, 14, 16};
    int modWheelCount = 0;
    int macroCounts[4] = {};
    bool firstEffect = false;
    bool secondEffect = false;
    bool missingVersion = false;
    for (const auto& [name, value] : preset.mParams)
    {
        if (std::regex_match(name, modWheel))
            ++modWheelCount;
        if (std::regex_match(name, sideChain) || std::regex_match(name, combinateSource) ||
            std::regex_match(name, combinateMod) || name == "VCA_Source")
        {
            if (version.empty())
            {
                missingVersion = true;
            }
            else
            {
                const int source = ScaledIndex(value, kSourceCounts[versionIndex]);
                const int firstMacro = kFirstMacroSources[versionIndex];
                if (source == kModWheelSources[versionIndex])
                    ++modWheelCount;
                else if (source >= firstMacro && source <= firstMacro + 3)
                    ++macroCounts[source - firstMacro];
            }
        }
        std::smatch match;
        if (std::regex_search(name, match, macroAmount))
            ++macroCounts[match[1].str()[0] - '1'];
        if (name == "FX1_ModuleType" && value > 0.0f)
            firstEffect = true;
        if (name == "FX2_ModuleType" && value > 0.0f)
            secondEffect = true;
    }
    if (missingVersion)
    {
        PresetLog::Log("Preset Guideline", LogLevel::Error, "No Lorvento version in the preset");
        context.Failure("ERROR : No Lorvento version in the preset");
    }
    if (highlighted < 2 || highlighted > 8)
        context.Warning(": Invalid number (2-8) of highlighted parameters. Current: " + Number(highlighted));
    if (modWheelCount == 0)
        context.Warning(": Modwheel is not assigned");
    for (int m = 0; m < 4; ++m)
        if (macroCounts[m] == 0)
            context.Warning(": Macro" + Number(m + 1) + " is not assigned");
    if (!firstEffect || !secondEffect)
        context.Warning(": Invalid FX configuration");
}

void CheckVoiceLayout(Context& context)
{
    if (context.IsDefault())
        return;
    bool modWheel = false;
    for (int i = 5; i <= 10 && !modWheel; ++i)
        modWheel = context.Param("ModMatrixAmount_Src8_Dest" + Number(i)) != 0.5f &&
                   context.Param("ModMatrixDest" + Number(i)) != 0.0f;
    if (!modWheel)
        context.Failure(": Modwheel is not assigned");
    for (int slot = 1; slot <= 2; ++slot)
    {
        if (context.Param("FX" + Number(slot) + "_ModuleType") == 0.0f)
            context.Failure(": No FX is selected on slot " + Number(slot));
        if (context.Param("FX" + Number(slot) + "_Bypass") == 0.0f)
            context.Failure(": FX " + Number(slot) + " is bypassed");
    }
    const int unison = ScaledIndex(context.Param("UnisonNb"), 8) + 1;
    const int polyphony = ScaledIndex(context.Param("Polyphony"), 10) + 1;
    const bool unisonOn = context.Param("UnisonOn") > 0.5f;
    constexpr int kLargePolyphony = 9;
    if (polyphony >= kLargePolyphony)
        return;
    if (polyphony < unison)
        context.Warning("Uni = " + Number(unison) + " and poly = " + Number(polyphony) +
                        ". You should consider changing the poly to " + Number(polyphony * unison));
    if (!unisonOn && polyphony == 4 && unison == 4)
        context.Warning("Poly and unison are equal to 4. Maybe switch to 8/8 configuration");
}

} // namespace Quenmar::JuceQuenmarLib::InstrumentCheckers
