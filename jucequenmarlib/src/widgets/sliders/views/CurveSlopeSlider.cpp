#include "widgets/sliders/views/CurveSlopeSlider.h"

#include <algorithm>
#include <cfloat>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "widgets/sliders/SliderMemberAttribute.h"

namespace Quenmar::JuceQuenmarLib
{

CurveSlopeSlider::CurveSlopeSlider(const std::string& name, const ISliderAttribute& settings,
                                   DeclarativeUI::IParameterControllerGenerator* generator,
                                   const std::vector<int>& paramIds)
    : ISlider(name, settings, generator, paramIds)
{
}

void CurveSlopeSlider::UpdateCursor()
{
    setMouseCursor(IsDisabled() && !GetReactToMouseWhenDisabled() ? juce::MouseCursor::NormalCursor
                                                                  : juce::MouseCursor::UpDownResizeCursor);
}

void CurveSlopeSlider::enablementChanged()
{
    UpdateCursor();
    SmartComponent::enablementChanged();
}

void CurveSlopeSlider::UpdateAfterChildrenLoading()
{
    UpdateCursor();
}

void CurveSlopeSlider::SetViewAttributes(const rapidxml::xml_node<>& element,
                                         const DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&element);
    const auto& constants = shared.GetDoubleConstants();
    mRising = XMLUtils::GetBoolAttribute("rising", &element, style, true, constants);
    mMargin =
        XMLUtils::GetFloatAttributeWithMax("margin", &element, style, kDefaultMargin, constants, FLT_MAX);
    mCurveSize = XMLUtils::GetFloatAttributeWithMax("curve-size", &element, style, kDefaultCurveSize,
                                                    constants, FLT_MAX);
    // The bow follows the value the same way for both directions.
    mReverse = mRising;
}

juce::Path CurveSlopeSlider::BuildCurve() const
{
    const float scale = GetComponentScale();
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float side = std::min(w, h) - scale * mMargin * 2.0f;
    const float x0 = (w - side) * 0.5f;
    const float y0 = (h - side) * 0.5f;
    const float value = GetParameterController(-1).GetValue();
    float bow = mRising ? 1.0f - value : value;
    if (mReverse)
        bow = 1.0f - bow;
    juce::Path curve;
    if (mRising)
    {
        curve.startNewSubPath(x0, y0 + side);
        curve.quadraticTo(x0 + side * bow, y0 + side * bow, x0 + side, y0);
    }
    else
    {
        curve.startNewSubPath(x0, y0);
        curve.quadraticTo(x0 + side * bow, y0 + (1.0f - bow) * side, x0 + side, y0 + side);
    }
    return curve;
}

void CurveSlopeSlider::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    juce::Path stroke;
    juce::PathStrokeType(GetComponentScale() * mCurveSize, juce::PathStrokeType::curved,
                         juce::PathStrokeType::butt)
        .createStrokedPath(stroke, BuildCurve(), juce::AffineTransform(),
                           g.getInternalContext().getPhysicalPixelScaleFactor());
    if (g.getClipBounds().isEmpty() || stroke.isEmpty())
        return;
    g.setColour(GetTextPart().GetColour());
    g.fillPath(stroke);
}

const AttributeTable& CurveSlopeSlider::GetCurveTable()
{
    static const AttributeTable table = []
    {
        AttributeTable built(kViewKey, ISlider::GetSliderTable());
        AddMemberAttribute(built, "curve-size", &CurveSlopeSlider::mCurveSize, kDefaultCurveSize);
        AddMemberAttribute(built, "margin", &CurveSlopeSlider::mMargin, kDefaultMargin);
        AddMemberAttribute(built, "rising", &CurveSlopeSlider::mRising, true);
        return built;
    }();
    return table;
}

} // namespace Quenmar::JuceQuenmarLib
