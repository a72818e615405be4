#include "Preset/Legacy/MatrixAmountConversion.h"

#include "Preset/PresetLog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::LegacyConversion
{

namespace
{
/// A cable parameter's position is its item over this: item 0 unplugs, item 1
/// is the panel's own connection, item k + 2 is the engine's source k.
constexpr float kCableItemSpan = 64.0f;
constexpr int kFirstSourceItem = 2;

/// The matrix's amount that modulated nothing.
constexpr float kNeutral = 0.5f;

/// The engine's input amount table: the engine value at each tenth of the knob.
constexpr std::array<float, 11> kAmountPoints = {0.0f, 0.01f, 0.025f, 0.05f, 0.1f, 0.2f,
                                                 0.3f, 0.5f,  0.7f,   0.8f,  1.0f};

struct Source
{
    const char* mName;
    int mEngineSource;
};

/// The matrix's sources and the engine outputs they read.
constexpr Source kSources[] = {{"LFO", 39}, {"Env1", 16},     {"Env2", 17},
                               {"SH", 29},  {"Velocity", 58}, {"Wheel", 60}};

struct Input
{
    const char* mCable;
    const char* mAmount;
};

struct Destination
{
    const char* mName;
    /// Input amount per unit of matrix depth (0: no input carries it).
    float mAmountPerDepth;
    /// The destination's inputs a converted pair may take, in order; the
    /// first input of each module stays with its keyboard connection.
    std::vector<Input> mInputs;
};

/// The matrix moved a pitch by 2 × depth × source octaves and the cutoff by
/// 5 × depth × source octaves; an oscillator input gives
/// 16^(amount × input), 4 × amount × input octaves, and a filter
/// input 512^(amount × input), 9 × amount × input octaves. Pulse width
/// (fixed for oscillator 1) and resonance have no modulation input.
const std::vector<Destination>& Destinations()
{
    static const std::vector<Destination> kDestinations = {
        {"Osc1Pitch",
         0.5f,
         {{"Patch_Osc1Fm2", "Osc1_FM2Amount"},
          {"Patch_Osc1Fm3", "Osc1_FM3Amount"},
          {"Patch_Osc1Fm4", "Osc1_FM4Amount"}}},
        {"Osc2Pitch",
         0.5f,
         {{"Patch_Osc2Fm2", "Osc2_FM2Amount"},
          {"Patch_Osc2Fm3", "Osc2_FM3Amount"},
          {"Patch_Osc2Fm4", "Osc2_FM4Amount"}}},
        {"Osc3Pitch",
         0.5f,
         {{"Patch_Osc3Fm2", "Osc3_FM2Amount"},
          {"Patch_Osc3Fm3", "Osc3_FM3Amount"},
          {"Patch_Osc3Fm4", "Osc3_FM4Amount"}}},
        {"Osc1Width", 0.0f, {}},
        {"Cutoff",
         5.0f / 9.0f,
         {{"Patch_FilterFm2", "Filter_FM2Amount"}, {"Patch_FilterFm3", "Filter_FM3Amount"}}},
        {"Resonance", 0.0f, {}},
    };
    return kDestinations;
}

std::string AmountName(const Source& source, const Destination& destination)
{
    return std::string("Mod_") + source.mName + "_" + destination.mName;
}

/// An input whose amount is 0 carries nothing yet, whatever its cable says.
const Input* FreeInput(LegacyParamAccess& access, const Destination& destination)
{
    for (const Input& input : destination.mInputs)
    {
        const float* amount = access.Find(input.mAmount);
        if (amount == nullptr || *amount == 0.0f)
            return &input;
    }
    return nullptr;
}

void Drop(LegacyParamAccess& access, const std::string& name, float depth, const char* why)
{
    PresetLog::Log("common", LogLevel::Notice, "Modulation amount ", access.GetPrefix(), name, " (depth ",
                   depth, ") dropped: ", why);
}

void ConvertPair(LegacyParamAccess& access, const Source& source, const Destination& destination)
{
    const std::string name = AmountName(source, destination);
    const auto found = access.GetPreset().mParams.find(access.GetPrefix() + name);
    if (found == access.GetPreset().mParams.end())
        return;
    const float stored = found->second;
    access.GetPreset().mParams.erase(found);
    if (!std::isfinite(stored) || stored == kNeutral)
        return;
    const float depth = 2.0f * std::clamp(stored, 0.0f, 1.0f) - 1.0f;
    if (destination.mAmountPerDepth == 0.0f)
        return Drop(access, name, depth, "no input carries it");
    if (depth < 0.0f)
        return Drop(access, name, depth, "an input amount cannot be negative");
    const Input* input = FreeInput(access, destination);
    if (input == nullptr)
        return Drop(access, name, depth, "every input of its destination is in use");
    access.Set(input->mCable, static_cast<float>(kFirstSourceItem + source.mEngineSource) / kCableItemSpan);
    access.Set(input->mAmount, MatrixAmountConversion::AmountPosition(destination.mAmountPerDepth * depth));
}
} // namespace

float MatrixAmountConversion::AmountPosition(float amount)
{
    if (!(amount > 0.0f))
        return 0.0f;
    const int segments = static_cast<int>(kAmountPoints.size()) - 1;
    for (int k = 0; k < segments; ++k)
        if (amount < kAmountPoints[k + 1])
            return (static_cast<float>(k) +
                    (amount - kAmountPoints[k]) / (kAmountPoints[k + 1] - kAmountPoints[k])) /
                   static_cast<float>(segments);
    return 1.0f;
}

void MatrixAmountConversion::Apply(LegacyParamAccess& access)
{
    for (const Destination& destination : Destinations())
        for (const Source& source : kSources)
            ConvertPair(access, source, destination);
}

} // namespace Quenmar::JuceQuenmarLib::LegacyConversion
