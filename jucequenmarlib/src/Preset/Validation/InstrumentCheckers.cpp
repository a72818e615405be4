#include "Preset/Validation/InstrumentCheckers.h"

#include "Preset/PresetLog.h"
#include "stlutils/NumberText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

namespace InstrumentCheckers
{

namespace
{
std::string SixDecimals(float value)
{
    return FormatFixed(static_cast<double>(value), kFixedDecimals);
}

std::string Number(int value)
{
    return std::to_string(value);
}

struct Effect
{
    const char* mSwitch;
    float mSlotValue;
};

constexpr Effect kEffects[] = {
    {"Flanger On/Off", 0.0f}, {"Phaser On/Off", 0.25f},   {"Chorus On/Off", 0.5f},
    {"Delay On/Off", 0.75f},  {"Overdrive On/Off", 1.0f},
};
constexpr int kEffectSlots = 5;
constexpr int kVelmoraTypeUnknownEffect = 41;
constexpr int kAlgorithmError = 42;

const Effect* EffectOfSlot(Context& context, int slot)
{
    const float value = context.Param("FX " + Number(slot));
    for (const Effect& effect : kEffects)
        if (effect.mSlotValue == value)
            return &effect;
    return nullptr;
}

std::vector<std::string> ActiveEffects(Context& context)
{
    std::vector<std::string> active;
    for (int slot = 1; slot <= kEffectSlots; ++slot)
        if (const Effect* effect = EffectOfSlot(context, slot);
            effect != nullptr && context.Param(effect->mSwitch) != 0.0f)
            active.push_back(effect->mSwitch);
    return active;
}

bool IsSlotInUse(Context& context, int slot)
{
    const Effect* effect = EffectOfSlot(context, slot);
    if (effect == nullptr)
    {
        context.mWarnings.AddIssue(kVelmoraTypeUnknownEffect, "[Velmora] " + context.mPreset.mId.mName,
                                   context.mPreset);
        return false;
    }
    return context.Param(effect->mSwitch) > 0.0f;
}
} // namespace

void Context::LogRepair(const std::string& tag, const char* end)
{
    PresetLog::Log("common", LogLevel::Warning, tag, mPreset.mId.mName, end);
}

void Context::ModWheelWarning()
{
    const float modWheel = Param("VST3_CtrlModWheel");
    if (modWheel != 0.0f)
        Warning("Mod Wheel activated " + SixDecimals(modWheel));
}

void CheckEffectSlots(Context& context)
{
    const std::vector<std::string> active = ActiveEffects(context);
    int slot = 1;
    while (slot <= kEffectSlots && IsSlotInUse(context, slot))
        ++slot;
    if (slot > kEffectSlots)
    {
        context.Warning("All slots active. Knob 5 will not be accessible on Corvane");
        return;
    }
    if (!IsSlotInUse(context, kEffectSlots))
        return;
    context.Warning("FX 5 active will not be accessible on Corvane - please reorder your fx");
    std::vector<float> order;
    for (const std::string& name : active)
        for (const Effect& effect : kEffects)
            if (name == effect.mSwitch)
                order.push_back(effect.mSlotValue);
    for (const Effect& effect : kEffects)
        if (std::find(active.begin(), active.end(), effect.mSwitch) == active.end())
            order.push_back(effect.mSlotValue);
    if (order.size() != kEffectSlots)
    {
        context.mErrors.AddIssue(kAlgorithmError, "[Velmora] " + context.mPreset.mId.mName, context.mPreset);
        return;
    }
    for (int i = 0; i < kEffectSlots; ++i)
        context.Param("FX " + Number(i + 1)) = order[static_cast<std::size_t>(i)];
    context.mModified = true;
    if (ActiveEffects(context) != active)
        context.Failure("Conversion failed");
}

void CheckSections(Context& context)
{
    if ((context.Param("Contrabass") > 0.0f || context.Param("Cello") > 0.0f) &&
        context.Param("Bass Volume") == 0.0f)
    {
        context.Warning(
            "Some Bass instrument active but Bass Volume is 0 => disable Contrabass and Cello and set "
            "Bass Volume to 0.5 for CV integration");
        context.Param("Bass Volume") = 0.5f;
        context.Param("Contrabass") = 0.0f;
        context.Param("Cello") = 0.0f;
        context.mModified = true;
    }
    const char* const upper[] = {"Violin", "Viola", "Trumpet", "Humana", "Horn"};
    const bool anyUpper = std::any_of(std::begin(upper), std::end(upper),
                                      [&context](const char* name) { return context.Param(name) > 0.0f; });
    if (anyUpper && context.Param("Upper Volume") == 0.0f)
    {
        context.Warning(
            "Some Upper instrument active but Upper Volume is 0 => disable Violin, Viola, Trumpet, "
            "Humana and Horn and set Upper Volume to 0.5 for CV integration");
        context.Param("Upper Volume") = 0.5f;
        for (const char* name : upper)
            context.Param(name) = 0.0f;
        context.mModified = true;
    }
}

void CheckLfoToCutoff(Context& context)
{
    if (context.IsTemplate())
        return;
    const float kLfo = 8.0f / 15.0f;
    const float kCutoff = 11.0f / 35.0f;
    const float kFree = 0.8000001f;
    bool connected = false;
    int freeSlot = 0;
    for (int n = 1; n <= 8; ++n)
    {
        const std::string slot = "MODULATION0" + Number(n);
        const float input = context.Param(slot + "_INPUT");
        if (input == kLfo && context.Param(slot + "_OUTPUT") == kCutoff)
            connected = true;
        if (input == kFree)
            freeSlot = n;
    }
    if (!connected)
    {
        context.Warning("LFO must be connected on CUTOFF on modulation matrix" +
                        (freeSlot != 0 ? " (Slot " + Number(freeSlot) + " Available)" : std::string()));
        if (freeSlot != 0)
        {
            const std::string slot = "MODULATION0" + Number(freeSlot);
            context.Param(slot + "_INPUT") = kLfo;
            context.Param(slot + "_AMOUNT") = 0.5f;
            context.Param(slot + "_OUTPUT") = kCutoff;
            context.LogRepair("[Pellam] ");
            context.mModified = true;
        }
    }
    if (context.Param("TRAPPE_MODUL") == 0.0f)
        context.Warning("Modulation Matrix OFF");
    context.ModWheelWarning();
}

void CheckModWheelOnly(Context& context)
{
    if (!context.IsTemplate())
        context.ModWheelWarning();
}

void CheckLfoRouting(Context& context)
{
    if (context.IsTemplate())
        return;
    const auto source = [&context](int n) -> float&
    { return context.Param("Modulation " + Number(n) + " Source"); };
    bool routed = context.Param("VCF Modulation Source") != 0.0f ||
                  (context.Param("VCO1 Modulation Source") != 0.0f && context.Param("VCO1 Mix") != 0.5f) ||
                  (context.Param("VCO2 Modulation Source") != 0.0f && context.Param("VCO2 Mix") != 0.5f);
    for (int n = 1; n <= 8 && !routed; ++n)
        routed = source(n) == 0.875f;
    for (int n = 1; n <= 8 && !routed; ++n)
        routed = source(n) == 1.0f;
    if (routed)
        return;
    context.Warning("LFO not connected on modulation matrix / filter / vco1 / vco2");
    for (int n = 1; n <= 8 && !context.mModified; ++n)
    {
        if (source(n) != 0.0f)
            continue;
        source(n) = 0.875f;
        context.Param("Modulation " + Number(n) + " Amount") = 0.5f;
        context.Param("Modulation " + Number(n) + " Destination") = 4.0f / 13.0f;
        context.LogRepair("[OVALIS] ");
        context.mModified = true;
    }
    if (!context.mModified)
        context.Failure("LFO not connected - no empty slot");
}

void CheckLfoLine(Context& context)
{
    if (context.IsTemplate())
        return;
    constexpr float kLfoLineRaw = 64.0f;
    if (context.Param("SYNTH_MODE") != 0.0f && context.Param("MATRIX_LINE_1") == 0.0f)
    {
        context.Warning("LFO not connected");
        context.Param("MATRIX_LINE_1") = kLfoLineRaw;
        context.Param("MATRIX_AMOUNT1") = 0.0f;
        context.LogRepair("[Solvane] ");
        context.mModified = true;
    }
    context.ModWheelWarning();
}

void CheckSustainAndChorus(Context& context)
{
    if (context.Param("SUSTAIN_TIME") != 0.0f && context.Param("PEDALE_SUSTAIN_ON") == 0.0f)
        context.Warning("Sustain Time defined but Pedal not activated");
    if (context.Param("SUSTAIN_TIME") == 0.0f)
    {
        context.Warning("Sustain Time = 0, No Sustain Effect");
        context.LogRepair("[Varrow] ");
        context.Param("SUSTAIN_TIME") = 1.0f;
        context.Param("PEDALE_SUSTAIN_ON") = 1.0f;
        context.mModified = true;
    }
    if (context.Param("ON_CHORUS") == 0.0f && context.Param("TYPE_CHORUS") == 0.0f &&
        context.Param("DEPTH_CHORUS") == 0.0f)
        context.Warning(
            "Chorus Off / Tremolo Off / Depth = 0. Set the depth to a value > 0 to improve efficiency into "
            "Corvane");
    context.ModWheelWarning();
}

void CheckOwnInstrument(Context& context)
{
    bool allZero = true;
    for (const char* name :
         {"AMOUNT_FM3_OSC1", "AMOUNT_FM3_OSC2", "AMOUNT_FM3_OSC3", "AMOUNT_FM2_FILTER", "AMOUNT_AM_EXP_VCA"})
        allZero = context.Param(name) == 0.0f && allZero;
    if (allZero)
        context.Warning("Amount ADSR empty");
    context.ModWheelWarning();
}

} // namespace InstrumentCheckers

void CheckInstrumentPreset(ValidationReport& errors, ValidationReport& warnings, PresetData& preset,
                           bool& modified)
{
    using namespace InstrumentCheckers;
    static const std::pair<std::int32_t, void (*)(Context&)> kCheckers[] = {
        {14, CheckEffectSlots},     {12, CheckSections},      {3, CheckLfoToCutoff},
        {7, CheckModWheelOnly},     {8, CheckLfoRouting},     {6, CheckLfoLine},
        {4, CheckSustainAndChorus}, {5, CheckOwnInstrument},  {13, CheckEnvelopeRouting},
        {26, CheckVoices},          {25, CheckDefaultMacros}, {28, CheckEqualizer},
        {60, CheckHostMacros},      {22, CheckGuidelines},    {51, CheckVoiceLayout},
    };
    Context context{errors, warnings, preset, modified};
    for (const auto& [instrument, checker] : kCheckers)
        if (preset.mId.mInstrumentId == instrument)
            checker(context);
}

} // namespace Quenmar::JuceQuenmarLib
