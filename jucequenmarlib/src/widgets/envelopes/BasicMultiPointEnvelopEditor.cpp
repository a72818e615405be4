#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/ISmartComponentListener.h"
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

std::unique_ptr<DeclarativeUI::SmartComponent>
BasicMultiPointEnvelopEditor::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                     DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    auto editor = std::make_unique<BasicMultiPointEnvelopEditor>(name, shared.GetParamControllerGenerator(),
                                                                 binding.ids);
    editor->BindParameters(node, BindingNames(*editor, binding.ids, binding.titles), shared);
    return editor;
}

std::vector<std::string>
BasicMultiPointEnvelopEditor::BindingNames(const DeclarativeUI::IViewControlled& view,
                                           const std::vector<int>& ids,
                                           const std::vector<std::string>& titles)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        const std::string& title = i < titles.size() ? titles[i] : std::string();
        names.push_back(!title.empty() || ids[i] == -1 ? title
                                                       : view.GetParameterController(ids[i]).GetName());
    }
    return names;
}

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
    ReadGridAndLinks(node, names, shared);
}

void BasicMultiPointEnvelopEditor::ReadGridAndLinks(const rapidxml::xml_node<>& node,
                                                    const std::vector<std::string>& names,
                                                    const DeclarativeUI::SShared& shared)
{
    const auto& numbers = shared.GetDoubleConstants();
    const rapidxml::xml_node<>* style =
        shared.GetStyleNodeFromAttribute(XMLUtils::FindAttribute("predefined-style", &node, nullptr));
    for (std::size_t i = 0; i < names.size() && i < mIds.size(); ++i)
    {
        if (names[i].find(kLinkFirstAndLastRole) != std::string::npos)
            mLinkParamId = mIds[i];
        else if (names[i].find(kSnapToGridRole) != std::string::npos)
            mSnapParamId = mIds[i];
    }
    constexpr float kMaxFloat = std::numeric_limits<float>::max();
    mLinkFirstAndLast = XMLUtils::GetBoolAttribute("link-first-last", &node, style, false, numbers);
    mZeroFirstLast = XMLUtils::GetBoolAttribute("zero-first-last", &node, style, false, numbers);
    mInvertLinkParam = XMLUtils::GetBoolAttribute("invert-link-param", &node, style, false, numbers);
    mDisplayGrid = XMLUtils::GetBoolAttribute("display-grid", &node, style, true, numbers);
    const float magnetism =
        XMLUtils::GetFloatAttributeWithMax("magnetism", &node, style, kDefaultMagnetism, numbers, kMaxFloat);
    if (magnetism >= 0.0f && magnetism <= kMaxMagnetism)
        mMagnetism = magnetism;
    mGridColourAlpha = XMLUtils::GetFloatAttributeWithMax("grid-color-alpha", &node, style, kDefaultGridAlpha,
                                                          numbers, kMaxFloat);
    mGridSnapFactor = XMLUtils::GetFloatAttributeWithMax("grid-color-alpha-snap-to-grid-factor", &node, style,
                                                         kDefaultGridSnapFactor, numbers, kMaxFloat);
    mGridQuarterLineFactor =
        XMLUtils::GetFloatAttributeWithMax("grid-color-alpha-quarter-line-factor", &node, style,
                                           kDefaultGridQuarterLineFactor, numbers, kMaxFloat);
    if (mSnapParamId == -1)
        return;
    // Snapping needs the grid it snaps to.
    const std::optional<int> grid = XMLUtils::GetOptionalAttributeWithMax<int>(
        "grid-size", &node, style, numbers, std::numeric_limits<int>::max());
    if (!grid)
        QUENMAR_THROW("Attribute (grid-size) required not defined");
    mGridSize = *grid;
    mGridSizeY = XMLUtils::GetIntAttributeWithMax("grid-size-y", &node, style, -1, numbers,
                                                  std::numeric_limits<int>::max());
    // An editor opened after a preset load shows the snapping in force.
    mSnapToGrid = GetParameterController(mSnapParamId).GetValue() > 0.0f;
}

float BasicMultiPointEnvelopEditor::GetPointX(int index) const
{
    return index >= 0 && index < GetPointCount() ? mX[static_cast<std::size_t>(index)] : 0.0f;
}

float BasicMultiPointEnvelopEditor::GetPointY(int index) const
{
    return index >= 0 && index < GetPointCount() ? mY[static_cast<std::size_t>(index)] : 0.0f;
}

float BasicMultiPointEnvelopEditor::SnapToGrid(float position, int divisions) const
{
    if (!mSnapToGrid || divisions <= 0)
        return position;
    const float e = position * static_cast<float>(divisions);
    const float f = std::round(e);
    return (std::fabs(f - e) < mMagnetism ? f : e) / static_cast<float>(divisions);
}

int BasicMultiPointEnvelopEditor::PointXId(int index) const
{
    const auto at = static_cast<std::size_t>(2 * index);
    return index >= 0 && at < mIds.size() ? mIds[at] : -1;
}

int BasicMultiPointEnvelopEditor::PointYId(int index) const
{
    const auto at = static_cast<std::size_t>(2 * index + 1);
    return index >= 0 && at < mIds.size() ? mIds[at] : -1;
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
    // An index past the model (a count or index from outside) is refused.
    if (index < 0 || index >= mMaxPoints)
        return;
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
    if (index < 0 || index >= GetPointCount())
        return;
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
    if (paramId == mSnapParamId)
    {
        mSnapToGrid = GetParameterController(paramId).GetValue() > 0.0f;
        repaint();
        return;
    }
    if (paramId == mLinkParamId)
    {
        const bool link = (GetParameterController(paramId).GetValue() > 0.0f) != mInvertLinkParam;
        if (link && !mLinkFirstAndLast)
        {
            mLinkFirstAndLast = true;
            FollowLinkedEnd(0);
        }
        mLinkFirstAndLast = link;
        return;
    }
    for (int index = 0; index < GetPointCount(); ++index)
        if (paramId == PointXId(index) || paramId == PointYId(index))
        {
            SetPointValues(index, GetParameterController(PointXId(index)).GetValue(),
                           GetParameterController(PointYId(index)).GetValue());
            PointMoved(index);
            if (paramId == PointYId(index))
                FollowLinkedEnd(index);
            repaint();
            return;
        }
}

// ---- Mouse ---------------------------------------------------------------------------------------

void BasicMultiPointEnvelopEditor::PointPressed(int index, juce::Point<int>, const juce::MouseEvent&)
{
    // An unknown index has no parameters: the controller look-up would fall back on the first entry.
    if (index < 0 || index >= GetPointCount())
        return;
    GetParameterController(PointXId(index)).BeginEdit();
    GetParameterController(PointYId(index)).BeginEdit();
}

void BasicMultiPointEnvelopEditor::PointDragged(int index, juce::Point<int> centre,
                                                const juce::MouseEvent& event)
{
    if (mDisplayMode != kEditableMode || index < 0 || index >= GetPointCount())
        return;
    const bool end = index == 0 || index == GetPointCount() - 1;
    if (mZeroFirstLast && end)
        return;
    const float width = std::max(1, getWidth());
    const float height = std::max(1, getHeight());
    // A point stays between its neighbours; the first and the last keep their x.
    float x = GetPointX(index);
    if (!end)
        x = std::clamp(SnapToGrid(static_cast<float>(centre.x) / width, mGridSize), GetPointX(index - 1),
                       GetPointX(index + 1));
    float y = 1.0f - SnapToGrid(static_cast<float>(centre.y) / height, mGridSizeY);
    if (mZeroLastY && index == GetPointCount() - 1)
        y = 0.0f;
    SetPointValues(index, x, y);
    SendPoint(index);
    PointMoved(index);
    FollowLinkedEnd(index);
    repaint();
    GetDragAutoScrollInfo().Store(mPoints[static_cast<std::size_t>(index)]->GetCentre().x, index, event);
    // The editor's listeners (the drag auto-scroll) follow the drags of its points.
    const juce::MouseEvent relative = event.getEventRelativeTo(this);
    ForEachListener("onSmartComponentMouseDrag", [&](DeclarativeUI::ISmartComponentListener& listener)
                    { listener.onSmartComponentMouseDrag(this, relative); });
}

DraggablePoint* BasicMultiPointEnvelopEditor::GetDraggablePoint(int index)
{
    if (index <= 0 || index >= GetPointCount())
        return nullptr;
    return mPoints[static_cast<std::size_t>(index)].get();
}

void BasicMultiPointEnvelopEditor::PointReleased(int index, const juce::MouseEvent& event)
{
    if (index < 0 || index >= GetPointCount())
        return;
    GetParameterController(PointXId(index)).EndEdit();
    GetParameterController(PointYId(index)).EndEdit();
    const juce::MouseEvent relative = event.getEventRelativeTo(this);
    ForEachListener("onSmartComponentMouseUp", [&](DeclarativeUI::ISmartComponentListener& listener)
                    { listener.onSmartComponentMouseUp(this, relative); });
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

void BasicMultiPointEnvelopEditor::FollowLinkedEnd(int movedIndex)
{
    const int last = GetPointCount() - 1;
    if (!mLinkFirstAndLast || last < 1 || (movedIndex != 0 && movedIndex != last))
        return;
    const int other = movedIndex == 0 ? last : 0;
    const float level = GetPointY(movedIndex);
    if (GetPointY(other) == level)
        return;
    SetPointValues(other, GetPointX(other), level);
    SetParamValue(PointYId(other), level, false);
    PointMoved(other);
}

// ---- Painting ------------------------------------------------------------------------------------

std::uint8_t BasicMultiPointEnvelopEditor::GridLineAlpha(std::uint8_t borderAlpha, int line, int lines) const
{
    const float factor = mSnapToGrid ? mGridSnapFactor * mGridColourAlpha : mGridColourAlpha;
    const long base = std::min(255L, std::lround(static_cast<float>(borderAlpha) * factor));
    // Every fourth line marks the beat, except the closing edge.
    const float emphasis = line % 4 == 0 && line != lines ? mGridQuarterLineFactor : 1.0f;
    return static_cast<std::uint8_t>(std::min(255L, std::lround(static_cast<float>(base) * emphasis)));
}

void BasicMultiPointEnvelopEditor::PaintGrid(juce::Graphics& g)
{
    if (!mDisplayGrid)
        return;
    const juce::Colour colour = GetMainDrawable().GetBorderPart().GetColour();
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    for (int i = 1; mGridSize > 0 && h > 0.0f && i <= mGridSize; ++i)
    {
        g.setColour(colour.withAlpha(GridLineAlpha(colour.getAlpha(), i, mGridSize)));
        g.fillRect(juce::Rectangle<float>(
            std::trunc(static_cast<float>(i) * (w / static_cast<float>(mGridSize))), 0.0f, 1.0f, h));
    }
    for (int i = 1; mGridSizeY > 0 && w > 0.0f && i <= mGridSizeY; ++i)
    {
        g.setColour(colour.withAlpha(GridLineAlpha(colour.getAlpha(), i, mGridSizeY)));
        g.fillRect(juce::Rectangle<float>(
            0.0f, std::trunc(static_cast<float>(i) * (h / static_cast<float>(mGridSizeY))), w, 1.0f));
    }
}

void BasicMultiPointEnvelopEditor::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    PaintGrid(g);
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
