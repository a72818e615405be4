#include "Preset/Legacy/LegacyParamAccess.h"

#include <functional>
#include <map>

namespace Quenmar::JuceQuenmarLib::LegacyConversion
{

// Factory presets of older instrument versions relied on routes and settings
// that later versions made explicit; each fix restores what the preset sounded
// like. Values are written n / (N - 1) for step n of N.

namespace
{
using Fix = std::function<void(LegacyParamAccess&, const std::string& mainPack)>;

void FixFilterFm(LegacyParamAccess& a)
{
    const float kInput = 95.0f / 159.0f;
    if (a.Get("IN_FM2_FILTRE1") == 0.0f)
    {
        a.Set("IN_FM2_FILTRE1", kInput);
        a.Set("AMOUNT_FM2_FILTRE1", 0.5f);
    }
    else if (a.Get("IN_FM3_FILTRE1") == 0.0f)
    {
        a.Set("IN_FM3_FILTRE1", kInput);
        a.Set("AMOUNT_FM3_FILTRE1", 0.5f);
    }
    else if (a.Get("IN_FM1_FILTRE1") == 0.0f && a.Get("SELECT_FILTRE1") != 0.0f &&
             a.Get("SELECT_FILTRE1") != 1.0f)
    {
        a.Set("IN_FM1_FILTRE1", kInput);
        a.Set("AMOUNT_FM1_FILTRE1", 0.5f);
    }
    else if (a.Get("IN_RM1_FILTRE1") == 0.0f &&
             (a.Get("SELECT_FILTRE1") == 0.0f || a.Get("SELECT_FILTRE1") == 1.0f))
    {
        a.Set("IN_RM1_FILTRE1", kInput);
        a.Set("AMOUNT_RES_FILTRE1", 0.5f);
    }
    if (a.Get("TRANCHE2U_1") != 0.5f && a.Get("TRANCHE2U_2") != 0.5f && a.Get("TRANCHE2U_3") != 0.5f &&
        a.Get("TRANCHE2U_4") == 1.0f)
        a.Set("TRANCHE2U_4", 0.5f);
}

void FixModulationSlot(LegacyParamAccess& a)
{
    const float kInput = 8.0f / 15.0f;
    const float kFree = 12.0f / 15.0f;
    const float kOutput = 11.0f / 35.0f;
    bool routeExists = false;
    int freeSlot = 0;
    for (int i = 1; i <= 8; ++i)
    {
        const std::string slot = "MODULATION0" + std::to_string(i);
        const float input = a.Get(slot + "_INPUT");
        if (input == kInput && a.Get(slot + "_OUTPUT") == kOutput)
            routeExists = true;
        if (input == kFree)
            freeSlot = i;
    }
    if (routeExists || freeSlot == 0)
        return;
    const std::string slot = "MODULATION0" + std::to_string(freeSlot);
    a.Set(slot + "_INPUT", kInput);
    a.Set(slot + "_AMOUNT", 0.5f);
    a.Set(slot + "_OUTPUT", kOutput);
}

void FixModulationSource(LegacyParamAccess& a)
{
    const float kSourceA = 7.0f / 8.0f;
    const float kSourceB = 1.0f;
    const float kDestination = 8.0f / 26.0f;
    const auto sourceName = [](int i) { return "Modulation " + std::to_string(i) + " Source"; };
    bool unused = a.Get("VCF Modulation Source") != 1.0f && a.Get("VCO1 Modulation Source") != 1.0f &&
                  a.Get("VCO2 Modulation Source") != 1.0f;
    for (int i = 1; unused && i <= 8; ++i)
        unused = a.Get(sourceName(i)) != 1.0f;
    bool present = a.Get("VCF Modulation Source") == 0.5f;
    for (int i = 1; !present && i <= 8; ++i)
        present = a.Get(sourceName(i)) == kSourceA &&
                  a.Get("Modulation " + std::to_string(i) + " Destination") == kDestination;
    if (!unused || present)
        return;
    for (int i = 1; i <= 8; ++i)
    {
        if (a.Get(sourceName(i)) == 0.0f)
        {
            a.Set(sourceName(i), kSourceB);
            a.Set("Modulation " + std::to_string(i) + " Amount", 0.5f);
            a.Set("Modulation " + std::to_string(i) + " Destination", kDestination);
            return;
        }
    }
}

void FixFunctionGenerator(LegacyParamAccess& a)
{
    float sum = 0.0f;
    for (int i = 1; i <= 5; ++i)
        sum += a.Get("ModEnvelope_" + std::to_string(i) + "_FunctionGenerator_Destination");
    if (a.Get("ModEnvelope_5_FunctionGenerator_Destination") != 0.0f)
        return;
    const std::pair<const char*, float> kValues[] = {
        {"Destination", 30.0f / 84.0f},
        {"Amount", 0.5f},
        {"RateSynced", 0.4f},
        {"RateUnSynced", 0.4f},
        {"Mode", 1.0f},
        {"PointX1", 0.0f},
        {"PointY1", 0.5f},
        {"PointX2", 0.25f},
        {"PointY2", 1.0f},
        {"PointX3", 0.75f},
        {"PointY3", 0.0f},
        {"PointX4", 1.0f},
        {"PointY4", 0.5f},
        {"LastActivePointIndex", 0.2f},
    };
    for (const auto& [suffix, value] : kValues)
        a.Set(std::string("ModEnvelope_5_FunctionGenerator_") + suffix, value);
    if (sum == 0.0f)
        a.Set("Brisomel_ModEnvelopes_OnOff", 1.0f);
}

void FixGroupModulations(LegacyParamAccess& a, const std::string& mainPack)
{
    if (mainPack == "Factory")
        return;
    const auto amountName = [](int source, int out)
    { return "GroupModulations_Src" + std::to_string(source) + "_Out" + std::to_string(out) + "_Amount"; };
    bool modulated = false;
    for (int j = 0; j <= 3 && !modulated; ++j)
    {
        const float* amount = a.Find(amountName(1, j));
        modulated = amount != nullptr && *amount != 0.5f;
    }
    if (modulated)
    {
        bool allCentred = true;
        for (int i = 1; i <= 32 && allCentred; ++i)
            allCentred = a.Get("GroupModulations_StepSeq_StepVal" + std::to_string(i)) == 0.5f;
        if (allCentred)
        {
            for (int k = 0; k <= 3; ++k)
                if (float* amount = a.Find(amountName(1, k)))
                    *amount = 0.5f;
            modulated = false;
        }
    }
    if (modulated || a.Get("Sequencer_KeyboardTranspose") == 1.0f)
        return;
    const float kDestination = 6.0f / 69.0f;
    const float kAmount = 0.501f;
    bool hit = false;
    for (int k = 0; k <= 3; ++k)
    {
        if (a.Get("Param" + std::to_string(k + 1) + "_ModDest") == kDestination)
        {
            hit = true;
            if (a.Find(amountName(2, k)) == nullptr)
                a.Set(amountName(2, k), kAmount);
        }
    }
    if (hit)
        return;
    for (int l = 0; l <= 3; ++l)
    {
        bool taken = false;
        for (int m = 1; m <= 6 && !taken; ++m)
        {
            const float* amount = a.Find(amountName(m, l));
            taken = amount != nullptr && *amount != 0.5f;
        }
        if (!taken)
        {
            a.Set("Param" + std::to_string(l + 1) + "_ModDest", kDestination);
            a.Set(amountName(2, l), kAmount);
            return;
        }
    }
}

void FixPedalRig(LegacyParamAccess& a)
{
    if (a.Get("Preamp Vibrato On") == 0.0f)
    {
        a.Set("Preamp Vibrato Intensity", 0.0f);
        a.Set("Preamp Vibrato Speed", 0.5f);
    }
    const float keyboardModel = a.Get("Keyboard Model");
    const float kStereoPan = 9.0f / 15.0f;
    const auto pedal = [](int n) { return "PedalRig_Pedal" + std::to_string(n) + "_"; };
    for (int n = 4; n >= 1; --n)
        if (a.Get(pedal(n) + "ModuleType") == kStereoPan)
            return;
    if (keyboardModel != 0.0f)
        return;
    for (int n = 4; n >= 1; --n)
    {
        if (a.Get(pedal(n) + "ModuleType") == 0.0f)
        {
            a.Set(pedal(n) + "ModuleType", kStereoPan);
            a.Set(pedal(n) + "StereoPan_LFO_MidiSync", 1.0f);
            a.Set(pedal(n) + "StereoPan_RateSync", 0.625f);
            a.Set(pedal(n) + "Wet", 0.0f);
            return;
        }
    }
}

void ZeroWhenOff(LegacyParamAccess& a, const char* onOff, std::initializer_list<const char*> names)
{
    if (a.Get(onOff) != 0.0f)
        return;
    for (const char* name : names)
        a.Set(name, 0.0f);
}

const std::map<std::int32_t, Fix>& GetFixes()
{
    static const std::map<std::int32_t, Fix> kFixes = {
        {2, [](LegacyParamAccess& a, const std::string&) { FixFilterFm(a); }},
        {3, [](LegacyParamAccess& a, const std::string&) { FixModulationSlot(a); }},
        {8, [](LegacyParamAccess& a, const std::string&) { FixModulationSource(a); }},
        {11,
         [](LegacyParamAccess& a, const std::string&)
         {
             ZeroWhenOff(a, "Tremolo On/Off", {"Tremolo Depth", "Tremolo Rate"});
             ZeroWhenOff(a, "Vibrato On/Off", {"Vibrato Depth", "Vibrato Rate"});
         }},
        {12,
         [](LegacyParamAccess& a, const std::string&)
         {
             if (a.Get("Resonator Mode") != 0.0f)
                 return;
             for (const char* cutoff : {"Resonator Cutoff 1", "Resonator Cutoff 2", "Resonator Cutoff 3"})
                 a.Set(cutoff, 0.83f);
             a.Set("Resonator Gain 1", 1.0f);
             a.Set("Resonator Gain 2", 0.0f);
             a.Set("Resonator Gain 3", 0.0f);
         }},
        {13,
         [](LegacyParamAccess& a, const std::string&)
         {
             if (a.Get("Vibrato_Amp") == 0.0f && a.Get("Voice1_Osc1_Vibrato") == 0.0f &&
                 a.Get("Voice1_Osc2_Vibrato") == 0.0f && a.Get("Voice1_Filter_Vibrato") == 0.0f)
                 for (const char* name :
                      {"Voice1_Osc1_Vibrato", "Voice1_Osc2_Vibrato", "Voice1_Filter_Vibrato"})
                     a.Set(name, 1.0f);
         }},
        {14,
         [](LegacyParamAccess& a, const std::string&)
         {
             ZeroWhenOff(a, "Tremolo On/Off", {"Tremolo Rate", "Tremolo Ratio"});
             ZeroWhenOff(a, "AR Env On/Off", {"AR Env Attack", "AR Env Release"});
         }},
        {15,
         [](LegacyParamAccess& a, const std::string&)
         {
             for (int n = 1; n <= 2; ++n)
             {
                 const std::string sustain = "Index Envelope Sustain " + std::to_string(n);
                 if (a.Get("Partial Modulation " + std::to_string(n)) == 0.0f && a.Get(sustain) == 0.0f)
                     a.Set(sustain, 1.0f);
             }
         }},
        {26,
         [](LegacyParamAccess& a, const std::string&)
         {
             for (int v = 1; v <= 10; ++v)
             {
                 const std::string voice = "Voice" + std::to_string(v) + "_Lumicor_Voice_Vibrato";
                 if (a.Get(voice + "ToFilter") == 0.0f && a.Get(voice + "ToLevel") == 0.0f &&
                     a.Get(voice + "Speed") == 0.0f)
                     a.Set(voice + "Speed", 0.62f);
             }
         }},
        {27, [](LegacyParamAccess& a, const std::string&) { FixFunctionGenerator(a); }},
        {28,
         [](LegacyParamAccess& a, const std::string&)
         {
             for (const char* shelf : {"Equalizer Low Shelf", "Equalizer High Shelf"})
             {
                 if (a.Get(std::string(shelf) + " Active") == 0.0f)
                 {
                     a.Set(std::string(shelf) + " Active", 1.0f);
                     a.Set(std::string(shelf) + " Gain", 0.5f);
                 }
             }
         }},
        {36, [](LegacyParamAccess& a, const std::string& pack) { FixGroupModulations(a, pack); }},
        {38,
         [](LegacyParamAccess& a, const std::string&)
         {
             if (a.Get("Chorus Upper") == 0.0f)
                 a.Set("Organ Chorus Type", 0.0f);
         }},
        {59, [](LegacyParamAccess& a, const std::string&) { FixPedalRig(a); }},
    };
    return kFixes;
}
} // namespace

void ApplyFactoryFixes(LegacyParamAccess& access, std::int32_t instrumentId, const std::string& mainPack)
{
    const auto fix = GetFixes().find(instrumentId);
    if (fix != GetFixes().end())
        fix->second(access, mainPack);
}

} // namespace Quenmar::JuceQuenmarLib::LegacyConversion
