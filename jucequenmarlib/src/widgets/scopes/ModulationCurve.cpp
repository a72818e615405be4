#include "widgets/scopes/ModulationCurve.h"

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "widgets/ParameterWidgetBinding.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
// The unit square sits inside a margin, so the points at its edges stay whole.
constexpr float kXMin = -0.055f;
constexpr float kXMax = 1.045f;
constexpr float kYMin = -0.1f;
constexpr float kYMax = 1.1f;
constexpr float kArrowThicknessRatio = 0.01f;
constexpr float kArrowHeadWidthRatio = 0.04f;
constexpr float kArrowHeadLengthRatio = 0.08f;
constexpr float kPointDiameterRatio = 0.04f;
constexpr float kLineThicknessRatio = 0.01f;
constexpr std::size_t kStartPosition = 0;
constexpr std::size_t kControlXPosition = 1;
constexpr std::size_t kControlYPosition = 2;
constexpr std::size_t kEndPosition = 3;

juce::Colour ColourAttribute(const char* name, const rapidxml::xml_node<>& node,
                             const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, style);
    return attribute != nullptr ? AColour::ColourFromXmlAttribute(attribute, shared)
                                : juce::Colour(0x00000000);
}

float Clamp01(float value)
{
    return juce::jlimit(0.0f, 1.0f, value);
}
} // namespace

ModulationCurve::ModulationCurve(const std::string& name, const ModulationCurveColours& colours,
                                 DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<int>& ids)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mParamIds(ids), mColours(colours), mXSpan(kXMax - kXMin),
      mYSpan(kYMax - kYMin), mXMin(kXMin), mXMax(kXMax), mYMin(kYMin), mYMax(kYMax)
{
    SetClickOnMouseDown(true);
    UpdatePoint(kStartPoint);
    UpdatePoint(kControlPoint);
    UpdatePoint(kEndPoint);
    repaint();
}

std::unique_ptr<DeclarativeUI::SmartComponent> ModulationCurve::Create(const rapidxml::xml_node<>& node,
                                                                       const std::string& name,
                                                                       DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const auto* style = shared.GetPredefinedStyleNode(&node);
    ModulationCurveColours colours;
    colours.mLineColour = ColourAttribute("line-color", node, style, shared);
    colours.mArrowColour = ColourAttribute("arrow-color", node, style, shared);
    colours.mBackgroundColour = ColourAttribute("background-color", node, style, shared);
    const std::vector<int> ids = binding.ids.empty() ? std::vector<int>{binding.id} : binding.ids;
    auto curve = std::make_unique<ModulationCurve>(name, colours, shared.GetParamControllerGenerator(), ids);
    ParameterWidgetBinding::Bind(node, name, shared, binding, *curve, *curve, *curve, nullptr, false);
    return curve;
}

float ModulationCurve::ValueAt(std::size_t position) const
{
    // A binding shorter than the four roles reads the missing ones as 0.
    if (position >= mParamIds.size() || mParamIds[position] < 0)
        return 0.0f;
    return GetParameterController(mParamIds[position]).GetValue();
}

void ModulationCurve::SetValueAt(std::size_t position, float value)
{
    if (position < mParamIds.size() && mParamIds[position] >= 0)
        SetParamValue(mParamIds[position], value, false);
}

void ModulationCurve::UpdatePoint(int point)
{
    switch (point)
    {
    case kStartPoint:
        mStartY = ValueAt(kStartPosition);
        break;
    case kControlPoint:
        mMidX = ValueAt(kControlXPosition);
        mMidY = ValueAt(kControlYPosition);
        break;
    case kEndPoint:
        mEndY = ValueAt(kEndPosition);
        break;
    default:
        break;
    }
}

void ModulationCurve::UpdateViewFromModel(int /*paramId*/)
{
    UpdatePoint(kStartPoint);
    UpdatePoint(kControlPoint);
    UpdatePoint(kEndPoint);
    repaint();
}

juce::Point<float> ModulationCurve::CurveToPixel(float x, float y) const
{
    const auto px = static_cast<int>((x - mXMin) / mXSpan * static_cast<float>(getWidth() - 1) + 0.5f);
    const auto py = static_cast<int>((mYMax - y) / mYSpan * static_cast<float>(getHeight() - 1) + 0.5f);
    return {static_cast<float>(px), static_cast<float>(py)};
}

juce::Point<float> ModulationCurve::PixelToCurve(int x, int y) const
{
    return {static_cast<float>(x) / static_cast<float>(getWidth()) * mXSpan + mXMin,
            mYMax - static_cast<float>(y) / static_cast<float>(getHeight()) * mYSpan};
}

void ModulationCurve::PaintBackground(juce::Graphics& g)
{
    const auto height = static_cast<float>(getHeight());
    g.setColour(mColours.mBackgroundColour);
    g.fillRect(0, 0, getWidth(), getHeight());
    g.setColour(mColours.mArrowColour);
    const float thickness = kArrowThicknessRatio * height;
    g.drawArrow(juce::Line<float>(CurveToPixel(0.0f, 0.0f), CurveToPixel(0.0f, 1.0f)), thickness,
                kArrowHeadWidthRatio * height, kArrowHeadLengthRatio * height);
    g.drawArrow(juce::Line<float>(CurveToPixel(0.0f, 0.5f), CurveToPixel(1.0f, 0.5f)), thickness,
                kArrowHeadWidthRatio * height, kArrowHeadLengthRatio * height);
    g.setColour(mColours.mLineColour);
    const float diameter = kPointDiameterRatio * height;
    for (const auto& point :
         {CurveToPixel(0.0f, mStartY), CurveToPixel(1.0f, mEndY), CurveToPixel(mMidX, mMidY)})
        g.fillEllipse(point.x - diameter / 2.0f, point.y - diameter / 2.0f, diameter, diameter);
    juce::Path curve;
    curve.startNewSubPath(CurveToPixel(0.0f, mStartY));
    curve.quadraticTo(CurveToPixel(mMidX, mMidY), CurveToPixel(1.0f, mEndY));
    g.strokePath(curve, juce::PathStrokeType(kLineThicknessRatio * height));
}

std::vector<std::size_t> ModulationCurve::PositionsOf(int point) const
{
    switch (point)
    {
    case kStartPoint:
        return {kStartPosition};
    case kControlPoint:
        return {kControlXPosition, kControlYPosition};
    case kEndPoint:
        return {kEndPosition};
    default:
        return {};
    }
}

void ModulationCurve::MovePoint(int point, juce::Point<float> position)
{
    switch (point)
    {
    case kStartPoint:
        SetValueAt(kStartPosition, position.y);
        break;
    case kControlPoint:
        SetValueAt(kControlXPosition, position.x);
        SetValueAt(kControlYPosition, position.y);
        break;
    case kEndPoint:
        SetValueAt(kEndPosition, position.y);
        break;
    default:
        return;
    }
    UpdatePoint(point);
    repaint();
}

void ModulationCurve::mouseDown(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    const juce::Point<float> c = PixelToCurve(event.x, event.y);
    const float distances[] = {c.x * c.x + (mStartY - c.y) * (mStartY - c.y),
                               (mMidX - c.x) * (mMidX - c.x) + (mMidY - c.y) * (mMidY - c.y),
                               (1.0f - c.x) * (1.0f - c.x) + (mEndY - c.y) * (mEndY - c.y)};
    int best = kStartPoint;
    for (int point = kControlPoint; point <= kEndPoint; ++point)
        if (distances[point - 1] < distances[best - 1])
            best = point;
    if (distances[best - 1] > kHitRadiusSquared)
        mSelectedPoint = kNoPoint;
    else
    {
        mSelectedPoint = best;
        for (const std::size_t position : PositionsOf(best))
            if (position < mParamIds.size() && mParamIds[position] >= 0)
                GetParameterController(mParamIds[position]).BeginEdit();
        const float grabX = best == kStartPoint ? 0.0f : (best == kEndPoint ? 1.0f : c.x);
        mGrabPosition = {grabX, c.y};
        mDownPosition = c;
        MovePoint(best, c);
    }
    SmartComponent::mouseDown(event);
}

void ModulationCurve::mouseDrag(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    if (mSelectedPoint >= kStartPoint)
    {
        const juce::Point<float> c = PixelToCurve(event.x, event.y);
        MovePoint(mSelectedPoint, {Clamp01(mGrabPosition.x + (c.x - mDownPosition.x)),
                                   Clamp01(mGrabPosition.y + (c.y - mDownPosition.y))});
    }
    SmartComponent::mouseDrag(event);
}

void ModulationCurve::mouseUp(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    mDownPosition = {};
    if (mSelectedPoint >= kStartPoint)
    {
        for (const std::size_t position : PositionsOf(mSelectedPoint))
            if (position < mParamIds.size() && mParamIds[position] >= 0)
                GetParameterController(mParamIds[position]).EndEdit();
        mSelectedPoint = kNoPoint;
    }
    SmartComponent::mouseUp(event);
}

} // namespace Quenmar::JuceQuenmarLib
