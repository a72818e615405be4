#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"

#include <algorithm>
#include <limits>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kSegmentThickness = 2.0f;
constexpr int kMinPoints = 2;
const juce::Colour kPointColour{0xffffffffu};
/// The envelope's points fill their whole size less a pixel's rim.
constexpr DraggablePoint::DiscLook kPointDisc{1.0f, 1.0f};
} // namespace

BasicMultiPointEnvelopEditor::BasicMultiPointEnvelopEditor(
    const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
    const std::vector<int>& ids)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mIds(ids)
{
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
    RegisterSignal<int>(kPointMovedSignal, &mPointMoved);
}

void BasicMultiPointEnvelopEditor::BindParameters(const rapidxml::xml_node<>& node,
                                                  const std::vector<std::string>& names,
                                                  const DeclarativeUI::SShared& shared)
{
    const auto& numbers = shared.GetDoubleConstants();
    const rapidxml::xml_node<>* style =
        shared.GetStyleNodeFromAttribute(XMLUtils::FindAttribute("predefined-style", &node, nullptr));
    const std::optional<int> maxPoints = XMLUtils::GetOptionalAttributeWithMax<int>(
        "max-points", &node, style, numbers, std::numeric_limits<int>::max());
    if (!maxPoints)
        QUENMAR_THROW(getName().toStdString() + ": Attribute (max-points) required not defined");
    mMaxPoints = std::max(kMinPoints, *maxPoints);
    if (static_cast<int>(mIds.size()) < 2 * mMaxPoints)
        QUENMAR_THROW(getName().toStdString() + ": " + std::to_string(2 * mMaxPoints) +
                      " point parameters needed, " + std::to_string(mIds.size()) + " given");
    for (std::size_t i = 0; i < names.size() && i < mIds.size(); ++i)
        if (names[i] == kPointCountRole)
            mPointCountParamId = mIds[i];
    if (const rapidxml::xml_attribute<>* colour = XMLUtils::FindAttribute("hl-color", &node, style))
        mHighlightColour = AColour::ParseColour(shared, colour->value());
    if (const rapidxml::xml_attribute<>* colour = XMLUtils::FindAttribute("segment-color", &node, style))
        mSegmentColour = AColour::ParseColour(shared, colour->value());
    mZeroLastY = XMLUtils::GetBoolAttribute("zero-last-y", &node, style, false, numbers);
    mX.assign(static_cast<std::size_t>(mMaxPoints), 0.0f);
    mY.assign(static_cast<std::size_t>(mMaxPoints), 0.0f);
}

int BasicMultiPointEnvelopEditor::PointXId(int index) const
{
    return mIds.at(static_cast<std::size_t>(2 * index));
}

int BasicMultiPointEnvelopEditor::PointYId(int index) const
{
    return mIds.at(static_cast<std::size_t>(2 * index + 1));
}

DraggablePoint* BasicMultiPointEnvelopEditor::GetPoint(int index) const
{
    return index >= 0 && index < GetPointCount() ? mPoints[static_cast<std::size_t>(index)].get() : nullptr;
}

float BasicMultiPointEnvelopEditor::GetDefaultX(int index) const
{
    return mMaxPoints > 1 ? static_cast<float>(index) / static_cast<float>(mMaxPoints - 1) : 0.0f;
}

juce::Point<float> BasicMultiPointEnvelopEditor::ToPixels(float x, float y) const
{
    return {x * static_cast<float>(getWidth()), (1.0f - y) * static_cast<float>(getHeight())};
}

// ---- Points and parameters -----------------------------------------------------------------------

std::unique_ptr<DraggablePoint> BasicMultiPointEnvelopEditor::MakePoint(int index)
{
    auto point = std::make_unique<DraggablePoint>("Point " + std::to_string(index), *this, index, kPointSize);
    point->SetColour(kPointColour);
    point->SetDiscLook(kPointDisc);
    addAndMakeVisible(*point);
    return point;
}

void BasicMultiPointEnvelopEditor::BuildPoints()
{
    mPoints.clear();
    int count = mMaxPoints;
    if (mPointCountParamId != -1)
        count = std::clamp(GetParameterController(mPointCountParamId).GetDiscreteIndex() + 1, kMinPoints,
                           mMaxPoints);
    for (int index = 0; index < count; ++index)
    {
        mPoints.push_back(MakePoint(index));
        SetPointValues(index, GetParameterController(PointXId(index)).GetValue(),
                       GetParameterController(PointYId(index)).GetValue());
    }
}

void BasicMultiPointEnvelopEditor::RenumberPoints()
{
    for (int index = 0; index < GetPointCount(); ++index)
    {
        mPoints[static_cast<std::size_t>(index)]->SetIndex(index);
        mPoints[static_cast<std::size_t>(index)]->setName("Point " + std::to_string(index));
    }
}

void BasicMultiPointEnvelopEditor::SetPointValues(int index, float x, float y)
{
    mX[static_cast<std::size_t>(index)] = std::clamp(x, 0.0f, 1.0f);
    mY[static_cast<std::size_t>(index)] = std::clamp(y, 0.0f, 1.0f);
    RepositionPoint(index);
}

void BasicMultiPointEnvelopEditor::RepositionPoint(int index)
{
    if (DraggablePoint* point = GetPoint(index))
    {
        const juce::Point<int> centre = ToPixels(GetPointX(index), GetPointY(index)).roundToInt();
        point->SetCentrePosition(centre.x, centre.y);
    }
}

void BasicMultiPointEnvelopEditor::SendPoint(int index)
{
    SetParamValue(PointXId(index), GetPointX(index), false);
    SetParamValue(PointYId(index), GetPointY(index), false);
}

void BasicMultiPointEnvelopEditor::SendPointsFrom(int index)
{
    for (int i = std::max(0, index); i < GetPointCount(); ++i)
        SendPoint(i);
    if (mPointCountParamId != -1)
        SetParamDiscreteIndex(mPointCountParamId, GetPointCount() - 1, false);
}

int BasicMultiPointEnvelopEditor::AddPoint(float x, float y, bool notify)
{
    if (GetPointCount() >= mMaxPoints)
        return -1;
    const float nx = getWidth() > 0 ? x / static_cast<float>(getWidth()) : 0.0f;
    const float ny = getHeight() > 0 ? 1.0f - y / static_cast<float>(getHeight()) : 0.0f;
    int at = GetPointCount();
    for (int i = 0; i < GetPointCount(); ++i)
        if (static_cast<float>(mPoints[static_cast<std::size_t>(i)]->GetCentre().x) > x)
        {
            at = i;
            break;
        }
    // The values after the new point move up by one.
    for (int i = GetPointCount(); i > at; --i)
    {
        mX[static_cast<std::size_t>(i)] = mX[static_cast<std::size_t>(i - 1)];
        mY[static_cast<std::size_t>(i)] = mY[static_cast<std::size_t>(i - 1)];
    }
    mPoints.insert(mPoints.begin() + at, MakePoint(at));
    RenumberPoints();
    SetPointValues(at, nx, ny);
    for (int i = at + 1; i < GetPointCount(); ++i)
        RepositionPoint(i);
    if (notify)
        SendPointsFrom(at);
    repaint();
    return at;
}

void BasicMultiPointEnvelopEditor::RemovePoint(int index, bool notify)
{
    if (index <= 0 || index >= GetPointCount() - 1)
        return;
    mPoints.erase(mPoints.begin() + index);
    for (int i = index; i < GetPointCount(); ++i)
    {
        mX[static_cast<std::size_t>(i)] = mX[static_cast<std::size_t>(i + 1)];
        mY[static_cast<std::size_t>(i)] = mY[static_cast<std::size_t>(i + 1)];
    }
    RenumberPoints();
    for (int i = index; i < GetPointCount(); ++i)
        RepositionPoint(i);
    if (notify)
        SendPointsFrom(index);
    repaint();
}

void BasicMultiPointEnvelopEditor::SetPointCount(int count)
{
    count = std::clamp(count, kMinPoints, mMaxPoints);
    while (GetPointCount() < count)
    {
        const juce::Point<float> last = mPoints.back()->GetCentre().toFloat();
        AddPoint(last.x + 1.0f, last.y, false);
    }
    while (GetPointCount() > count)
        RemovePoint(GetPointCount() - 2, false);
}

void BasicMultiPointEnvelopEditor::PointMoved(int index)
{
    mPointMoved(index);
}

void BasicMultiPointEnvelopEditor::SetDisplayMode(int mode)
{
    mDisplayMode = mode;
    for (const auto& point : mPoints)
        point->setVisible(mode == kEditableMode);
    repaint();
}

// ---- Lifecycle and model -------------------------------------------------------------------------

void BasicMultiPointEnvelopEditor::UpdateAfterChildrenLoading()
{
    if (mX.empty())
        QUENMAR_THROW(getName().toStdString() + ": parameters not bound");
    BuildPoints();
}

void BasicMultiPointEnvelopEditor::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    for (int index = 0; index < GetPointCount(); ++index)
        RepositionPoint(index);
}

void BasicMultiPointEnvelopEditor::UpdateViewFromModel(int paramId)
{
    if (paramId == -1)
        return;
    if (paramId == mPointCountParamId)
    {
        SetPointCount(GetParameterController(paramId).GetDiscreteIndex() + 1);
        repaint();
        return;
    }
    for (int index = 0; index < GetPointCount(); ++index)
        if (paramId == PointXId(index) || paramId == PointYId(index))
        {
            SetPointValues(index, GetParameterController(PointXId(index)).GetValue(),
                           GetParameterController(PointYId(index)).GetValue());
            PointMoved(index);
            repaint();
            return;
        }
}

// ---- Mouse ---------------------------------------------------------------------------------------

void BasicMultiPointEnvelopEditor::PointPressed(int index, juce::Point<int>, const juce::MouseEvent&)
{
    GetParameterController(PointXId(index)).BeginEdit();
    GetParameterController(PointYId(index)).BeginEdit();
}

void BasicMultiPointEnvelopEditor::PointDragged(int index, juce::Point<int> centre, const juce::MouseEvent&)
{
    if (mDisplayMode != kEditableMode || index >= GetPointCount())
        return;
    const float width = std::max(1, getWidth());
    const float height = std::max(1, getHeight());
    // A point stays between its neighbours; the first and the last keep their x.
    float x = GetPointX(index);
    if (index > 0 && index < GetPointCount() - 1)
        x = std::clamp(static_cast<float>(centre.x) / width, GetPointX(index - 1), GetPointX(index + 1));
    float y = 1.0f - static_cast<float>(centre.y) / height;
    if (mZeroLastY && index == GetPointCount() - 1)
        y = 0.0f;
    SetPointValues(index, x, y);
    SendPoint(index);
    PointMoved(index);
    repaint();
}

void BasicMultiPointEnvelopEditor::PointReleased(int index, const juce::MouseEvent&)
{
    if (index >= GetPointCount())
        return;
    GetParameterController(PointXId(index)).EndEdit();
    GetParameterController(PointYId(index)).EndEdit();
}

void BasicMultiPointEnvelopEditor::PointDoubleClicked(int index, const juce::MouseEvent&)
{
    RemovePoint(index, true);
}

void BasicMultiPointEnvelopEditor::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (mDisplayMode == kEditableMode)
        AddPoint(event.position.x, event.position.y, true);
}

// ---- Painting ------------------------------------------------------------------------------------

void BasicMultiPointEnvelopEditor::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    if (mPoints.empty())
        return;
    juce::Path segments;
    segments.startNewSubPath(ToPixels(GetPointX(0), GetPointY(0)));
    for (int index = 1; index < GetPointCount(); ++index)
        segments.lineTo(ToPixels(GetPointX(index), GetPointY(index)));
    g.setColour(mSegmentColour);
    g.strokePath(segments, juce::PathStrokeType(kSegmentThickness));
}

} // namespace Quenmar::JuceQuenmarLib
