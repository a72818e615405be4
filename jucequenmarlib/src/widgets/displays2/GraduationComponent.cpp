#include "widgets/displays2/GraduationComponent.h"

#include <cmath>
#include <limits>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/IParameterControllerGenerator.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "math/mapping/PotardMappingUtils.h"
#include "widgets/sliders/SliderValueText.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr float kMarkThickness = 2.0f;
// More marks than a screen has pixels along any edge.
constexpr int kMostMarks = 10000;
constexpr const char* kMappingType = "mapping-type";
constexpr const char* kMappingMin = "mapping-min";
constexpr const char* kMappingMax = "mapping-max";

const std::pair<const char*, int> kStyles[] = {
    {"bottom-to-top", GraduationComponent::kBottomToTop},
    {"top-to-bottom", GraduationComponent::kTopToBottom},
    {"left-to-right", GraduationComponent::kLeftToRight},
    {"right-to-left", GraduationComponent::kRightToLeft},
};
} // namespace

GraduationComponent::GraduationComponent(const std::string& name) : SmartComponent(name) {}

std::unique_ptr<DeclarativeUI::SmartComponent>
GraduationComponent::Create(const rapidxml::xml_node<>& /*node*/, const std::string& name,
                            DeclarativeUI::SShared& /*shared*/)
{
    return std::make_unique<GraduationComponent>(name);
}

void GraduationComponent::ReadMapping(const Node* node, const Node* style,
                                      const DeclarativeUI::SShared& shared)
{
    const auto& numbers = shared.GetDoubleConstants();
    const auto* param = XMLUtils::FindAttribute("param", node, style);
    if (param != nullptr)
    {
        const bool internal = XMLUtils::GetBoolAttribute("internal", node, style, false, numbers);
        const int id =
            DeclarativeUI::ParametersAttributes::ResolveParamId(GetTitle(), shared, param->value(), internal);
        if (auto* generator = shared.GetParamControllerGenerator())
        {
            const auto controller = generator->CreateParamController(id, nullptr, nullptr);
            if (controller != nullptr && controller->GetRangedMapping() != nullptr)
                mMapping = *controller->GetRangedMapping();
        }
    }
    const bool declared = XMLUtils::FindAttribute(kMappingType, node, style) != nullptr ||
                          XMLUtils::FindAttribute(kMappingMin, node, style) != nullptr ||
                          XMLUtils::FindAttribute(kMappingMax, node, style) != nullptr;
    if (declared)
    {
        if (param != nullptr)
            QUENMAR_THROW("Graduation component " + GetTitle() + ": can't define " + kMappingType + ", " +
                          kMappingMin + " or " + kMappingMax + " if param is defined.");
        const std::string type =
            shared.ResolveConstants(XMLUtils::GetStringAttribute(kMappingType, node, style, "linear"));
        mMapping.SetMapping(MappingTools::MakePotardMappingByName(type));
        mMapping.SetRange(
            XMLUtils::GetAttributeWithMax<float>(kMappingMin, node, style, numbers, 0.0f, kFloatMax),
            XMLUtils::GetAttributeWithMax<float>(kMappingMax, node, style, numbers, 1.0f, kFloatMax));
        mMapping.SetPrecisions(-1, mMapping.GetFineTunePrecision());
    }
    if (const auto precision =
            XMLUtils::GetOptionalAttributeWithMax<int>("mapping-precision", node, style, numbers, kIntMax))
        mMapping.SetPrecisions(*precision, mMapping.GetFineTunePrecision());
}

void GraduationComponent::ReadCustomAttributes(const Node* node, const Node* style,
                                               const DeclarativeUI::SShared& shared)
{
    const auto& numbers = shared.GetDoubleConstants();
    mPadding = XMLUtils::GetAttributeWithMax<int>("padding", node, style, numbers, 0, kIntMax);
    ReadMapping(node, style, shared);
    mStep = XMLUtils::GetAttributeWithMax<float>("graduation-step", node, style, numbers, mStep, kFloatMax);
    mSubStep =
        XMLUtils::GetOptionalAttributeWithMax<float>("sub-graduation-step", node, style, numbers, kFloatMax);
    mFactor = XMLUtils::GetAttributeWithMax<float>("factor", node, style, numbers, mFactor, kFloatMax);
    mMinDistance =
        XMLUtils::GetAttributeWithMax<int>("min-distance", node, style, numbers, mMinDistance, kIntMax);
    mSubMinDistance = XMLUtils::GetAttributeWithMax<int>("sub-graduation-min-distance", node, style, numbers,
                                                         mSubMinDistance, kIntMax);
    if (const auto* styleText = XMLUtils::FindAttribute("style", node, style))
    {
        const std::string text = shared.ResolveConstants(styleText->value());
        bool known = false;
        for (const auto& [styleName, value] : kStyles)
            if (text == styleName)
            {
                mStyle = value;
                known = true;
            }
        if (!known)
            QUENMAR_THROW("Graduation component " + GetTitle() + ": unknown style '" + text + "'.");
    }
    mDrawText = XMLUtils::GetBoolAttribute("draw-text", node, style, mDrawText, numbers);
    mLineWidth = XMLUtils::GetAttributeWithMax<float>("graduation-line-width", node, style, numbers,
                                                      mLineWidth, kFloatMax);
    mSubLineWidth = XMLUtils::GetAttributeWithMax<float>("sub-graduation-line-width", node, style, numbers,
                                                         mSubLineWidth, kFloatMax);
    mLineDistance = XMLUtils::GetOptionalAttributeWithMax<float>("graduation-line-distance", node, style,
                                                                 numbers, kFloatMax);
    if (const auto* colour = XMLUtils::FindAttribute("graduation-color", node, style))
        mGraduationColour = AColour::ParseColour(shared, colour->value());
    // A sub step as large as the main step would never leave the sub-mark loop.
    if (mSubStep && !(std::fabs(*mSubStep) > 0.0f && std::fabs(*mSubStep) < std::fabs(mStep)))
        mSubStep.reset();
    if (!(std::fabs(mStep) > 0.0f))
        QUENMAR_THROW("Graduation component " + GetTitle() + ": graduation-step must not be 0.");
    CheckStepAgainstRange("graduation-step", mStep);
    if (mSubStep)
        CheckStepAgainstRange("sub-graduation-step", *mSubStep);
}

void GraduationComponent::CheckStepAgainstRange(const char* attribute, float step) const
{
    // The marks are found by adding the step to the range's start: a step
    // lost in the values' rounding would never move, and one far smaller than
    // the range would make millions of marks no one could tell apart.
    const float vmin = mMapping.NormalizedToValue(0.0f);
    const float vmax = mMapping.NormalizedToValue(1.0f);
    const float magnitude = std::max(std::fabs(vmin), std::fabs(vmax));
    const float size = std::fabs(step);
    const double marks = std::fabs(static_cast<double>(vmax) - vmin) / size;
    if (magnitude + size == magnitude || !(marks <= kMostMarks))
        QUENMAR_THROW("Graduation component " + GetTitle() + ": " + attribute + " " + std::to_string(step) +
                      " is too small for the range " + std::to_string(vmin) + " to " + std::to_string(vmax) +
                      " (at most " + std::to_string(kMostMarks) + " marks).");
}

void GraduationComponent::UpdateAfterChildrenLoading()
{
    if (!mGraduationColour)
        mGraduationColour = GetMainDrawable().GetTextPart().GetColour();
    BuildGraduations();
}

void GraduationComponent::LayoutChildren()
{
    BuildGraduations();
}

void GraduationComponent::BuildGraduations()
{
    mMainMarks.clear();
    mSubMarks.clear();
    const float s = GetComponentScale();
    const bool ascending = IsAscending();
    const float length = static_cast<float>(IsVertical() ? getHeight() : getWidth());
    const float span = length - 2.0f * static_cast<float>(mPadding) * s;
    const float origin = static_cast<float>(mPadding) * s + (ascending ? 0.0f : span);
    const auto P = [&](float n) { return ascending ? origin + span * n : origin - span * n; };
    const auto N = [&](float v) { return mMapping.ValueToNormalized(v); };
    const float vmin = mMapping.NormalizedToValue(0.0f);
    const float vmax = mMapping.NormalizedToValue(1.0f);
    const float lo = std::min(vmin, vmax);
    const float hi = std::max(vmin, vmax);
    const float dir = vmax < vmin ? -1.0f : 1.0f;
    const float st = mStep * dir;
    const float sst = mSubStep.value_or(0.0f) * dir;
    const float mainGap = static_cast<float>(mMinDistance) * s;
    const float subGap = static_cast<float>(mSubMinDistance) * s;
    const auto addSub = [&](float p)
    {
        if (mSubMarks.empty() || std::fabs(p - mSubMarks.back()) > subGap)
            mSubMarks.push_back(p);
    };

    mMainMarks.push_back({origin, vmin * mFactor});
    if (mSubStep)
        for (float v = sst; std::fabs(v) > 0.0f && std::fabs(v) < std::fabs(st); v += sst)
            addSub(P(N(vmin + v)));

    float t = std::round(vmin / st) * st;
    if (N(t) <= 0.0f)
        t += st;
    while (lo < t && t < hi)
    {
        const float p = P(N(t));
        if (mMainMarks.empty() || std::fabs(p - mMainMarks.back().position) > mainGap)
        {
            mMainMarks.push_back({p, t * mFactor});
            if (mSubStep)
                for (float v = sst; std::fabs(v) < std::fabs(st) && lo < t + v && t + v < hi; v += sst)
                    addSub(P(N(t + v)));
        }
        else if (mSubStep)
        {
            mSubMarks.push_back(p);
        }
        t += st;
    }
    const float end = P(N(t));
    if (mMainMarks.size() > 1 && std::fabs(mMainMarks.back().position - end) < mainGap)
        mMainMarks.pop_back();
    mMainMarks.push_back({end, vmax * mFactor});
}

void GraduationComponent::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    const auto& text = GetMainDrawable().GetTextPart();
    g.setFont(text.GetScaledFont());
    if (IsVertical())
    {
        for (const MainMark& mark : mMainMarks)
            DrawVerticalMark(g, mark.position, mark.value, true);
        for (float position : mSubMarks)
            DrawVerticalMark(g, position, 0.0f, false);
        return;
    }
    const juce::Justification justification(text.GetJustification());
    for (const MainMark& mark : mMainMarks)
    {
        g.setColour(GetGraduationColour());
        g.fillRect(mark.position, 0.0f, 1.0f, kMarkThickness);
        if (!mDrawText)
            continue;
        const juce::String label =
            SliderValueText::FormatValueAutoPrecision(mark.value, mMapping.GetPrecision());
        const int w = static_cast<int>(std::ceil(g.getCurrentFont().getStringWidthFloat(label)));
        g.setColour(text.GetColour());
        g.drawText(label, static_cast<int>(mark.position - static_cast<float>(w) / 2.0f), 0, w, getHeight(),
                   justification, false);
    }
    g.setColour(GetGraduationColour());
    for (float position : mSubMarks)
        g.fillRect(position, 0.0f, 1.0f, kMarkThickness);
}

void GraduationComponent::DrawVerticalMark(juce::Graphics& g, float y, float value, bool main)
{
    const auto& text = GetMainDrawable().GetTextPart();
    const int justification = text.GetJustification();
    const float s = GetComponentScale();
    const int declaredWidth = mDeclaredBounds.getWidth() > 0
                                  ? mDeclaredBounds.getWidth()
                                  : static_cast<int>(static_cast<float>(getWidth()) / s);
    const int a = static_cast<int>(main ? mLineWidth : mSubLineWidth);
    const int d = main ? 0 : static_cast<int>((mLineWidth - mSubLineWidth) * 0.5f);
    const int distance = static_cast<int>(mLineDistance.value_or(mLineWidth * 0.5f));
    std::vector<int> marks;
    int boxX = 0;
    int boxWidth = declaredWidth;
    if ((justification & juce::Justification::left) != 0)
    {
        marks.push_back(d);
        boxX = distance + a;
        boxWidth = declaredWidth - boxX;
    }
    else if ((justification & juce::Justification::right) != 0)
    {
        marks.push_back(declaredWidth - a - d);
        boxWidth = marks.back() - distance;
    }
    else
    {
        marks.push_back(0);
        marks.push_back(declaredWidth - a);
    }
    g.setColour(GetGraduationColour());
    for (int x : marks)
        g.fillRect(static_cast<float>(x) * s, y, static_cast<float>(a) * s, kMarkThickness * s);
    if (!main || !mDrawText)
        return;
    const float fontHeight = g.getCurrentFont().getHeight();
    g.setColour(text.GetColour());
    g.drawText(SliderValueText::FormatValueAutoPrecision(value, mMapping.GetPrecision()),
               static_cast<int>(static_cast<float>(boxX) * s), static_cast<int>(y - fontHeight / 2.0f),
               static_cast<int>(static_cast<float>(boxWidth) * s), static_cast<int>(fontHeight),
               juce::Justification(justification), false);
}

} // namespace Quenmar::JuceQuenmarLib
