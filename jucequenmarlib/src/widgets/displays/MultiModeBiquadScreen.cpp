#include "widgets/displays/MultiModeBiquadScreen.h"

#include <algorithm>
#include <cmath>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "math/mapping/PotardMappingUtils.h"
#include "Utils/Guarded.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr std::size_t kFirstRole = DeclarativeUI::IFilterScreen::kFirstScreenRole;
constexpr std::size_t kTypeRole = kFirstRole;
constexpr std::size_t kFamilyRole = kFirstRole + 1;
constexpr std::size_t kSlopeRole = kFirstRole + 2;
constexpr std::size_t kModeRole = kFirstRole;
constexpr std::size_t kWidthRole = kFirstRole + 1;
constexpr std::size_t kWidthContRole = kFirstRole + 2;

constexpr float kQMinimum = 0.5f;
constexpr float kQMaximum = 15.0f;
constexpr float kQOrder = 5.0f;
constexpr float kNotchWidthMinimum = 5.0f;
constexpr float kNotchWidthMaximum = 50.0f;
constexpr float kBandWidthMinimum = 70.0f;
constexpr float kBandWidthMaximum = 200.0f;
constexpr float kLinearOrder = 1.0f;
/// The octaves between each steep corner and the cut-off per unit of width.
constexpr double kOctavesPerWidth = 0.02;
constexpr int kLastMode = 16;

struct BiquadMode
{
    const char* name;
    int mode;
    int family;
    int slope; // -1 leaves the slope
};

const BiquadMode kBiquadModes[] = {{"eLP6", 0, MultiModeBiquadScreen::kNotch, -1},
                                   {"eLP12", 1, MultiModeBiquadScreen::kLowPass, 0},
                                   {"eLP24", 2, MultiModeBiquadScreen::kLowPass, 1},
                                   {"eLP36", 3, MultiModeBiquadScreen::kLowPass, 2},
                                   {"eHP6", 4, MultiModeBiquadScreen::kNotch, -1},
                                   {"eHP12", 5, MultiModeBiquadScreen::kHighPass, 0},
                                   {"eHP24", 6, MultiModeBiquadScreen::kHighPass, 1},
                                   {"eHP36", 7, MultiModeBiquadScreen::kHighPass, 2},
                                   {"eBP12", 8, MultiModeBiquadScreen::kBandPass, 0},
                                   {"eBP24", 9, MultiModeBiquadScreen::kBandPass, 1},
                                   {"eBP36", 10, MultiModeBiquadScreen::kBandPass, 2},
                                   {"eNotch12", 11, MultiModeBiquadScreen::kNotch, 0},
                                   {"eNotch24", 12, MultiModeBiquadScreen::kNotch, 1},
                                   {"eNotch36", 13, MultiModeBiquadScreen::kNotch, 2},
                                   {"eAllPass12", 14, MultiModeBiquadScreen::kAllPass, 0},
                                   {"eAllPass24", 15, MultiModeBiquadScreen::kAllPass, 1},
                                   {"eAllPass36", 16, MultiModeBiquadScreen::kAllPass, 2}};

const BiquadMode* FindBiquadMode(int mode)
{
    for (const auto& m : kBiquadModes)
        if (m.mode == mode)
            return &m;
    return nullptr;
}

DeclarativeUI::ParametersAttributes ParseBinding(const rapidxml::xml_node<>& node, const std::string& name,
                                                 DeclarativeUI::SShared& shared)
{
    return DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
}

} // namespace

// ---- Multi-mode biquad -----------------------------------------------------------------------------

MultiModeBiquadScreen::MultiModeBiquadScreen(const std::string& name, const ParamListArgs& args, bool withQ,
                                             bool slotModeOnly)
    : IFilterScreen(name, args), mQMapping(kQMinimum, kQMaximum, MappingTools::kMappingExponential, kQOrder),
      mWithQ(withQ), mSlotModeOnly(slotModeOnly)
{
    for (const auto& m : kBiquadModes)
        mModeTable.emplace(m.name, m.mode);
    RegisterSlot<const std::string&>("SetMode", std::function<void(const std::string&)>(
                                                    [this](const std::string& mode)
                                                    {
                                                        if (!mSlotModeOnly)
                                                            return;
                                                        Guarded(getName().toStdString() + " SetMode",
                                                                [&] { SetModeByName(mode); });
                                                        mCurveDirty = true;
                                                        RepaintRenderCache();
                                                    }));
}

MultiModeBiquadScreen::~MultiModeBiquadScreen() = default;

std::unique_ptr<DeclarativeUI::SmartComponent> MultiModeBiquadScreen::Create(const rapidxml::xml_node<>& node,
                                                                             const std::string& name,
                                                                             DeclarativeUI::SShared& shared)
{
    const bool withQ = XMLUtils::GetPlainBoolAttribute("with-q", &node, nullptr, false);
    const bool slotModeOnly = XMLUtils::GetPlainBoolAttribute("slotModeOnly", &node, nullptr, false);
    const DeclarativeUI::ParametersAttributes binding = ParseBinding(node, name, shared);
    auto screen = std::make_unique<MultiModeBiquadScreen>(
        name,
        ParamListArgs{
            {"Type", "Family", "Slope"}, binding.titles, binding.ids, shared.GetParamControllerGenerator()},
        withQ, slotModeOnly);
    if (const auto* mode = node.first_attribute("mode"))
        screen->SetModeByName(mode->value());
    screen->ReadXmlAttributes(node, shared);
    return screen;
}

void MultiModeBiquadScreen::UpdateAfterChildrenLoading()
{
    IFilterScreen::UpdateAfterChildrenLoading();
    for (const std::size_t role : {kTypeRole, kFamilyRole, kSlopeRole})
        if (IsBound(role))
            UpdateViewFromModel(GetRoleId(role));
}

bool MultiModeBiquadScreen::SetMode(int mode)
{
    if (mode == mMode)
        return false;
    mMode = mode;
    if (mAdaptiveLevelAxis)
        mAdaptPending = true;
    const BiquadMode* entry = mode >= 1 && mode <= kLastMode ? FindBiquadMode(mode) : nullptr;
    mFamily = entry != nullptr ? entry->family : kNotch;
    if (entry != nullptr && entry->slope >= 0)
        mSlope = entry->slope;
    return true;
}

void MultiModeBiquadScreen::SetModeByName(const std::string& name)
{
    const auto found = mModeTable.find(name);
    if (found == mModeTable.end())
        QUENMAR_THROW("Unknown filter mode " + name);
    SetMode(found->second);
}

float MultiModeBiquadScreen::QualityFactor() const
{
    if (mWithQ && mFamily != kAllPass)
        return mResonance;
    return mQMapping.NormalizedToValue(mResonanceMapping.ValueToNormalized(mResonance));
}

float MultiModeBiquadScreen::Response(float f, float fc, float q, int mode, int family, int slope)
{
    const double x = static_cast<double>(f) / fc;
    const double x2 = x * x;
    if (mode == kFirstOrderLowPass || mode == kFirstOrderHighPass)
        return static_cast<float>(10.0 * std::log10((mode == kFirstOrderLowPass ? 1.0 : x2) / (x2 + 1.0)));
    if (family == kAllPass)
    {
        const double h = x / q;
        const double g = 1.0 - x2;
        const double l = 2.0 * g * h;
        const double m = g * g - h * h;
        const double t = slope == 0 ? h / g : slope == 1 ? l / m : (m * h + l * g) / (m * g - l * h);
        return static_cast<float>(-2.0 * std::atan(t));
    }
    const double d = (1.0 - x2) * (1.0 - x2) + x2 / (static_cast<double>(q) * q);
    const double factor = 10.0 * (std::clamp(slope, 0, 2) + 1);
    double r = 1.0 / d;
    if (family == kHighPass)
        r = x2 * x2 / d;
    else if (family == kBandPass)
        r = x2 / (q * d);
    else if (family == kNotch)
        r = (x2 - 1.0) * (x2 - 1.0) / d;
    return static_cast<float>(factor * std::log10(r));
}

void MultiModeBiquadScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    mShowPhase = mFamily == kAllPass;
    const float q = QualityFactor();
    for (std::size_t i = 0; i < frequencies.size(); ++i)
        values[i] = Response(frequencies[i], mCutoff, q, mMode, mFamily, mSlope);
}

void MultiModeBiquadScreen::OnScreenParameterChanged(int paramId, bool& curveDirty)
{
    if (paramId == kUnbound)
        return;
    const auto index = [&] { return GetParameterController(paramId).GetDiscreteIndex(); };
    if (paramId == GetRoleId(kTypeRole))
    {
        if (!mSlotModeOnly && SetMode(index()))
            curveDirty = true;
        return;
    }
    int* target = paramId == GetRoleId(kFamilyRole)  ? &mFamily
                  : paramId == GetRoleId(kSlopeRole) ? &mSlope
                                                     : nullptr;
    if (target == nullptr)
        return;
    const int value = index();
    if (value == *target)
        return;
    *target = value;
    if (mAdaptiveLevelAxis)
        mAdaptPending = true;
    curveDirty = true;
}

// ---- Surgeon -----------------------------------------------------------------------------------

SurgeonFilterScreen::SurgeonFilterScreen(const std::string& name, const ParamListArgs& args)
    : IFilterScreen(name, args), mModeTable{{"eLP", kLowPass},
                                            {"eHP", kHighPass},
                                            {"eNotch", kNotch},
                                            {"eBP", kBandPass}},
      mNotchWidthMapping(kNotchWidthMinimum, kNotchWidthMaximum, MappingTools::kMappingLinear, kLinearOrder),
      mBandWidthMapping(kBandWidthMinimum, kBandWidthMaximum, MappingTools::kMappingLinear, kLinearOrder)
{
    if (!IsBound(kModeRole))
        RegisterSlot<const std::string&>(
            "SetMode", std::function<void(const std::string&)>(
                           [this](const std::string& mode)
                           { Guarded(getName().toStdString() + " SetMode", [&] { SetModeByName(mode); }); }));
}

SurgeonFilterScreen::~SurgeonFilterScreen() = default;

std::unique_ptr<DeclarativeUI::SmartComponent> SurgeonFilterScreen::Create(const rapidxml::xml_node<>& node,
                                                                           const std::string& name,
                                                                           DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding = ParseBinding(node, name, shared);
    auto screen =
        std::make_unique<SurgeonFilterScreen>(name, ParamListArgs{{"Mode", "Width", "Width_Cont"},
                                                                  binding.titles,
                                                                  binding.ids,
                                                                  shared.GetParamControllerGenerator()});
    screen->ReadXmlAttributes(node, shared);
    return screen;
}

void SurgeonFilterScreen::UpdateAfterChildrenLoading()
{
    IFilterScreen::UpdateAfterChildrenLoading();
    if (IsBound(kModeRole))
        UpdateViewFromModel(GetRoleId(kModeRole));
    else if (IsBound(kWidthRole))
        UpdateViewFromModel(GetRoleId(kWidthRole));
}

void SurgeonFilterScreen::SetModeByName(const std::string& name)
{
    const auto found = mModeTable.find(name);
    if (found == mModeTable.end() || found->second == mMode)
        return;
    mMode = found->second;
    if (IsBound(kWidthRole))
        UpdateViewFromModel(GetRoleId(kWidthRole));
    mCurveDirty = true;
    RepaintRenderCache();
}

void SurgeonFilterScreen::OnScreenParameterChanged(int paramId, bool& curveDirty)
{
    if (paramId == kUnbound)
        return;
    const bool isMode = paramId == GetRoleId(kModeRole);
    if (isMode)
    {
        const int mode = GetParameterController(paramId).GetDiscreteIndex();
        if (mode != mMode)
            curveDirty = true;
        mMode = mode;
    }
    if (!isMode && paramId != GetRoleId(kWidthRole))
        return;
    if (!IsBound(kWidthRole))
        return;
    const float normalized = GetParameterController(GetRoleId(kWidthRole)).GetValue();
    const float width =
        (mMode == kNotch ? mNotchWidthMapping : mBandWidthMapping).NormalizedToValue(normalized);
    if (width != mWidth && HasWidth())
        curveDirty = true;
    mWidth = width;
}

int SurgeonFilterScreen::GetVerticalDragParam() const
{
    return HasWidth() ? GetRoleId(kWidthContRole) : kUnbound;
}

float SurgeonFilterScreen::ResponseDb(float f, float fc, int mode, float width)
{
    if (mode < kLowPass || mode > kBandPass)
        return 0.0f;
    const double r = std::exp2(width * kOctavesPerWidth);
    double low = fc;
    double high = fc;
    if (mode == kNotch)
    {
        low = fc / r;
        high = fc * r;
    }
    else if (mode == kBandPass)
    {
        low = fc * r;
        high = fc / r;
    }
    const double e = std::pow(static_cast<double>(f), 4.0);
    const double low4 = std::pow(low, 4.0);
    const double high4 = std::pow(high, 4.0);
    const double lowGain = low4 / (e + low4);
    const double highGain = e / (e + high4);
    const double g = mode == kLowPass    ? lowGain
                     : mode == kHighPass ? highGain
                     : mode == kNotch    ? std::max(highGain, lowGain)
                                         : highGain * lowGain;
    return static_cast<float>(100.0 * std::log10(g));
}

void SurgeonFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    for (std::size_t i = 0; i < frequencies.size(); ++i)
        values[i] = ResponseDb(frequencies[i], mCutoff, mMode, mWidth);
}

} // namespace Quenmar::JuceQuenmarLib
