#include "widgets/displays/TwoPoleFilterScreens.h"

#include <algorithm>
#include <cmath>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "math/mapping/PotardMappingUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr std::size_t kScreenRole = DeclarativeUI::IFilterScreen::kFirstScreenRole;
/// The state-variable damping runs from 2 at resonance 0 to its floor at 1.
constexpr float kDampingSpan = 1.9636412f;
constexpr float kDampingFloor = 0.036358833f;
constexpr float kNotchMorph = 0.5f;
/// The feedback gain's share of the mapped Q, per type.
constexpr float kTypeZeroShare = 0.75f;
constexpr float kOtherTypeShare = 0.5f;
constexpr float kQMinimum = 0.1f;
constexpr float kQMaximum = 15.0f;
constexpr float kQOrder = 5.0f;

template <class Screen>
std::unique_ptr<DeclarativeUI::SmartComponent> MakeScreen(const rapidxml::xml_node<>& node,
                                                          const std::string& name,
                                                          DeclarativeUI::SShared& shared, const char* role)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    auto screen = std::make_unique<Screen>(
        name, DeclarativeUI::IViewControlledWithParamList::ParamListArgs{
                  {role}, binding.titles, binding.ids, shared.GetParamControllerGenerator()});
    screen->ReadXmlAttributes(node, shared);
    return screen;
}

float Db(double power)
{
    return static_cast<float>(10.0 * std::log10(power));
}

} // namespace

// ---- State-variable --------------------------------------------------------------------------------

OvalisFilterScreen::OvalisFilterScreen(const std::string& name, const ParamListArgs& args)
    : IFilterScreen(name, args)
{
    if (!IsBound(kScreenRole))
        RegisterSlot<const std::string&>("SetMode", std::function<void(const std::string&)>(
                                                        [this](const std::string& mode) { SetMode(mode); }));
}

std::unique_ptr<DeclarativeUI::SmartComponent> OvalisFilterScreen::Create(const rapidxml::xml_node<>& node,
                                                                          const std::string& name,
                                                                          DeclarativeUI::SShared& shared)
{
    return MakeScreen<OvalisFilterScreen>(node, name, shared, "Mode");
}

void OvalisFilterScreen::UpdateAfterChildrenLoading()
{
    IFilterScreen::UpdateAfterChildrenLoading();
    if (IsBound(kScreenRole))
        UpdateViewFromModel(GetRoleId(kScreenRole));
}

void OvalisFilterScreen::SetMode(const std::string& mode)
{
    const struct
    {
        const char* text;
        bool bandPass;
        float morph;
    } modes[] = {{"lp", false, 0.0f}, {"hp", false, 1.0f}, {"notch", false, kNotchMorph}, {"bp", true, 0.0f}};
    for (const auto& m : modes)
        if (mode == m.text)
        {
            mBandPass = m.bandPass;
            mMorph = m.morph;
        }
    mCurveDirty = true;
    RepaintRenderCache();
}

void OvalisFilterScreen::OnScreenParameterChanged(int paramId, bool& curveDirty)
{
    if (paramId != GetRoleId(kScreenRole))
        return;
    const float x = GetParameterController(paramId).GetValue();
    const bool bandPass = x < kBandPassBelow;
    const float morph = bandPass ? 0.0f : (x - kBandPassBelow) * kMorphScale;
    if (bandPass == mBandPass && morph == mMorph)
        return;
    mBandPass = bandPass;
    mMorph = morph;
    curveDirty = true;
}

float OvalisFilterScreen::ResponseDb(float f, float fc, float resonance, bool bandPass, float morph)
{
    const double damping = (1.0 - resonance) * kDampingSpan + kDampingFloor;
    const double w = static_cast<double>(f) / fc;
    const double numerator = bandPass ? w : morph * w * w + (morph - 1.0);
    return Db(numerator * numerator / ((1.0 - w * w) * (1.0 - w * w) + w * w * damping * damping));
}

void OvalisFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    for (std::size_t i = 0; i < frequencies.size(); ++i)
        values[i] = ResponseDb(frequencies[i], mCutoff, mResonance, mBandPass, mMorph);
}

// ---- Feedback two-pole -----------------------------------------------------------------------------

Zeta20FilterScreen::Zeta20FilterScreen(const std::string& name, const ParamListArgs& args)
    : IFilterScreen(name, args), mQMapping(kQMinimum, kQMaximum, MappingTools::kMappingExponential, kQOrder)
{
}

std::unique_ptr<DeclarativeUI::SmartComponent> Zeta20FilterScreen::Create(const rapidxml::xml_node<>& node,
                                                                          const std::string& name,
                                                                          DeclarativeUI::SShared& shared)
{
    return MakeScreen<Zeta20FilterScreen>(node, name, shared, "Type");
}

void Zeta20FilterScreen::UpdateAfterChildrenLoading()
{
    IFilterScreen::UpdateAfterChildrenLoading();
    if (IsBound(kScreenRole))
        UpdateViewFromModel(GetRoleId(kScreenRole));
}

void Zeta20FilterScreen::OnScreenParameterChanged(int paramId, bool& curveDirty)
{
    if (paramId != GetRoleId(kScreenRole))
        return;
    const int type = GetParameterController(paramId).GetDiscreteIndex();
    if (type == mType)
        return;
    mType = type;
    curveDirty = true;
}

float Zeta20FilterScreen::FeedbackGain() const
{
    const float share = mType == 0 ? kTypeZeroShare : kOtherTypeShare;
    const float k = mQMapping.NormalizedToValue(mResonanceMapping.ValueToNormalized(mResonance)) * share;
    return std::min(k, kMaxFeedback);
}

float Zeta20FilterScreen::ResponseDb(float f, float fc, float k, int type)
{
    const double c = std::max(fc, kMinCutoff);
    const double e = c * c;
    const double d = kMaxFeedback - k;
    const double f2 = static_cast<double>(f) * f;
    const double b = (e - f2) * (e - f2) + (d * f * c) * (d * f * c);
    double x = 0.0;
    double y = 0.0;
    if (type == 0)
    {
        x = ((1.0 - k) * f2 + e) * c * f;
        y = (1.0 - k) * f2 * e + f2 * f2;
    }
    else if (type == 1)
    {
        x = d * f * c * c * c;
        y = (f2 - e) * e;
    }
    return Db(std::sqrt(x * x + y * y) / b);
}

void Zeta20FilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    const float k = FeedbackGain();
    for (std::size_t i = 0; i < frequencies.size(); ++i)
        values[i] = ResponseDb(frequencies[i], mCutoff, k, mType);
}

} // namespace Quenmar::JuceQuenmarLib
