#include "widgets/displays/FormantPhaserFilterScreens.h"

#include <cmath>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "math/mapping/RangedPotardMapping.h"
#include "Utils/Guarded.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr std::size_t kFirstRole = DeclarativeUI::IFilterScreen::kFirstScreenRole;
constexpr std::size_t kShiftRole = kFirstRole;
constexpr std::size_t kShiftContRole = kFirstRole + 1;
constexpr std::size_t kQRole = kFirstRole + 2;
constexpr std::size_t kQContRole = kFirstRole + 3;
constexpr std::size_t kVowelRole = kFirstRole + 4;
constexpr std::size_t kOrderRole = kFirstRole;

constexpr int kTableFormants = 5;
constexpr float kLastVowel = 4.0f;
/// The formants' sum is lifted so that a lone first formant peaks at 15 dB.
constexpr double kFormantLiftDb = 15.0;
constexpr double kDbToAmplitude = 0.05;
/// 10 log10(2) less a hair: the dry-plus-wet sum of the phaser sits at about 0 dB.
constexpr double kPhaserOffsetDb = 2.9896998;

struct VowelRow
{
    float frequencies[kTableFormants];
    float levels[kTableFormants];
    float bandwidths[kTableFormants];
};

/// Formant frequencies (Hz), levels (dB) and bandwidths (Hz) of the five vowels.
constexpr VowelRow kVowelTable[FormantFilterScreen::kVowels] = {
    {{650, 1080, 2650, 2900, 3250}, {0, -6, -7, -8, -22}, {80, 90, 120, 130, 140}},
    {{400, 1620, 2400, 2800, 3100}, {0, -12, -9, -12, -18}, {40, 80, 100, 120, 120}},
    {{290, 1870, 2800, 3250, 3540}, {0, -15, -18, -20, -30}, {40, 90, 100, 120, 120}},
    {{400, 800, 2600, 2800, 3000}, {0, -10, -12, -12, -26}, {40, 80, 100, 120, 120}},
    {{202, 1400, 2200, 3800, 5000}, {0, -12, -19, -20, -29}, {40, 60, 100, 120, 120}},
};

template <class Screen>
std::unique_ptr<DeclarativeUI::SmartComponent>
MakeScreen(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared,
           std::vector<std::string> roles)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    auto screen = std::make_unique<Screen>(
        name, DeclarativeUI::IViewControlledWithParamList::ParamListArgs{
                  std::move(roles), binding.titles, binding.ids, shared.GetParamControllerGenerator()});
    screen->ReadXmlAttributes(node, shared);
    return screen;
}

} // namespace

// ---- Formant ---------------------------------------------------------------------------------------

FormantFilterScreen::FormantFilterScreen(const std::string& name, const ParamListArgs& args)
    : IFilterScreen(name, args)
{
}

FormantFilterScreen::~FormantFilterScreen() = default;

std::unique_ptr<DeclarativeUI::SmartComponent> FormantFilterScreen::Create(const rapidxml::xml_node<>& node,
                                                                           const std::string& name,
                                                                           DeclarativeUI::SShared& shared)
{
    return MakeScreen<FormantFilterScreen>(node, name, shared,
                                           {"FreqShift", "FreqShift_Cont", "Q", "Q_Cont", "Vowel"});
}

void FormantFilterScreen::UpdateAfterChildrenLoading()
{
    IFilterScreen::UpdateAfterChildrenLoading();
    for (const std::size_t role : {kShiftRole, kQRole, kVowelRole})
        if (IsBound(role))
            UpdateViewFromModel(GetRoleId(role));
}

void FormantFilterScreen::OnScreenParameterChanged(int paramId, bool& curveDirty)
{
    if (paramId == kUnbound)
        return;
    const bool isShift = paramId == GetRoleId(kShiftRole);
    const bool isQ = paramId == GetRoleId(kQRole);
    const bool isVowel = paramId == GetRoleId(kVowelRole);
    if (!isShift && !isQ && !isVowel)
        return;
    const DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    const float v = controller.GetValue();
    const MappingTools::RangedPotardMapping* mapping = controller.GetRangedMapping();
    const float mapped = mapping != nullptr ? mapping->NormalizedToValue(v) : v;
    float& field = isShift ? mFrequencyShift : isQ ? mQ : mVowel;
    const float value = isVowel ? v * kLastVowel : mapped;
    if (value == field)
        return;
    field = value;
    curveDirty = true;
}

int FormantFilterScreen::GetHorizontalDragParam() const
{
    return GetRoleId(kShiftContRole);
}

int FormantFilterScreen::GetVerticalDragParam() const
{
    return GetRoleId(kQContRole);
}

std::array<FormantFilterScreen::Formant, FormantFilterScreen::kFormants>
FormantFilterScreen::Formants(float vowel, float shift, float q)
{
    const int i = static_cast<int>(std::floor(vowel));
    const int j = (i + 1) % kVowels;
    const float t = vowel - static_cast<float>(i);
    const VowelRow& a = kVowelTable[i];
    const VowelRow& b = kVowelTable[j];
    const auto between = [t](float x, float y) { return x + (y - x) * t; };
    std::array<Formant, kFormants> formants{};
    for (int k = 0; k < kFormants; ++k)
    {
        const float frequency = between(a.frequencies[k], b.frequencies[k]);
        formants[k].centre = shift * frequency;
        formants[k].gain =
            static_cast<float>(std::pow(10.0, kDbToAmplitude * between(a.levels[k], b.levels[k])));
        // The Q follows the unshifted frequency, so a shift keeps each formant's shape.
        formants[k].q = q * frequency / between(a.bandwidths[k], b.bandwidths[k]);
    }
    return formants;
}

float FormantFilterScreen::ResponseDb(float f, const std::array<Formant, kFormants>& formants)
{
    double sum = 0.0;
    for (const Formant& formant : formants)
    {
        const double r = static_cast<double>(f) / formant.centre;
        const double q = formant.q;
        sum += formant.gain * r / (q * std::sqrt((1.0 - r * r) * (1.0 - r * r) + r * r / (q * q)));
    }
    return static_cast<float>(20.0 * std::log10(sum) + kFormantLiftDb);
}

void FormantFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    mFormants = Formants(std::clamp(mVowel, 0.0f, kLastVowel), mFrequencyShift, mQ);
    for (std::size_t i = 0; i < frequencies.size(); ++i)
        values[i] = ResponseDb(frequencies[i], mFormants);
}

// ---- Phaser ----------------------------------------------------------------------------------------

PhaserFilterScreen::PhaserFilterScreen(const std::string& name, const ParamListArgs& args)
    : IFilterScreen(name, args)
{
    if (!IsBound(kOrderRole))
        RegisterSlot<int>(
            "SetOrder", std::function<void(int)>(
                            [this](int stages)
                            { Guarded(getName().toStdString() + " SetOrder", [&] { SetOrder(stages); }); }));
}

PhaserFilterScreen::~PhaserFilterScreen() = default;

std::unique_ptr<DeclarativeUI::SmartComponent> PhaserFilterScreen::Create(const rapidxml::xml_node<>& node,
                                                                          const std::string& name,
                                                                          DeclarativeUI::SShared& shared)
{
    return MakeScreen<PhaserFilterScreen>(node, name, shared, {"Order"});
}

void PhaserFilterScreen::UpdateAfterChildrenLoading()
{
    IFilterScreen::UpdateAfterChildrenLoading();
    if (IsBound(kOrderRole))
        UpdateViewFromModel(GetRoleId(kOrderRole));
}

void PhaserFilterScreen::SetOrder(int stages)
{
    if (stages == mStages)
        return;
    mStages = stages;
    mCurveDirty = true;
    RepaintRenderCache();
}

void PhaserFilterScreen::OnScreenParameterChanged(int paramId, bool& curveDirty)
{
    if (paramId == kUnbound || paramId != GetRoleId(kOrderRole))
        return;
    // Orders come in pairs of stages: index 0 is two stages, one notch.
    const int stages = 2 * GetParameterController(paramId).GetDiscreteIndex() + 2;
    if (stages == mStages)
        return;
    mStages = stages;
    curveDirty = true;
}

int PhaserFilterScreen::GetVerticalDragParam() const
{
    return GetRoleId(kOrderRole);
}

float PhaserFilterScreen::ResponseDb(float f, float fc, int stages)
{
    const double x = f;
    const double theta = std::atan2(2.0 * fc * x, x * x - static_cast<double>(fc) * fc);
    return static_cast<float>(10.0 * std::log10(std::cos(stages * theta) + 1.0) - kPhaserOffsetDb);
}

void PhaserFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    for (std::size_t i = 0; i < frequencies.size(); ++i)
        values[i] = ResponseDb(frequencies[i], mCutoff, mStages);
}

} // namespace Quenmar::JuceQuenmarLib
