#include "widgets/editors/IMultiPointEnvelopeEditor.h"

#include <cmath>
#include <cstdlib>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "widgets/editors/BendableSegment.h"
#include "widgets/editors/EnvelopeCurve.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kSegmentThickness = 2.0f;
constexpr std::uint8_t kFillAlpha = 40;
/// The outline runs this far past both sides so that the stroke's ends fall outside.
constexpr float kPathOverhang = 5.0f;
constexpr std::uint8_t kIdleHandleAlpha = 128;
} // namespace

// ---- Segment handles ---------------------------------------------------------------------------

IMultiPointEnvelopeEditor::BendableSegment::BendableSegment(const std::string& name,
                                                            IMultiPointEnvelopeEditor& editor, int index)
    : SmartComponent(name), mEditor(editor), mIndex(index)
{
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    setSize(kHandleDesignWidth, kHandleDesignHeight);
}

void IMultiPointEnvelopeEditor::BendableSegment::paint(juce::Graphics& g)
{
    juce::Colour colour = mEditor.GetSegmentColour();
    if (!isMouseOver())
        colour = colour.withAlpha(kIdleHandleAlpha);
    ::Quenmar::JuceQuenmarLib::BendableSegment::PaintTriangles(g, static_cast<float>(getWidth()),
                                                               static_cast<float>(getHeight()), colour);
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseEnter(const juce::MouseEvent& /*event*/)
{
    repaint();
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseExit(const juce::MouseEvent& /*event*/)
{
    repaint();
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseDown(const juce::MouseEvent& event)
{
    event.source.enableUnboundedMouseMovement(true);
    mLastDragY = static_cast<float>(event.getDistanceFromDragStartY());
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseDrag(const juce::MouseEvent& event)
{
    const float at = static_cast<float>(event.getDistanceFromDragStartY());
    // Ctrl (as well as the popup-menu button) makes the bend ten times finer on every platform.
    const float pixels = event.mods.isCtrlDown() || event.mods.isPopupMenu() ? EnvelopeCurve::kFineDragPixels
                                                                             : EnvelopeCurve::kDragPixels;
    // Dragging upward bends the segment upward whichever way it slopes.
    const bool falling = mEditor.PointCentre(mIndex).y < mEditor.PointCentre(mIndex + 1).y;
    const float delta = (falling ? at - mLastDragY : mLastDragY - at) / pixels;
    mLastDragY = at;
    mCurvature = EnvelopeCurve::Bend(mCurvature, delta, mEditor.GetMaxTension());
    mEditor.UpdateCurveFromSegment(mIndex);
    mEditor.SendSegmentCurve(mIndex);
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseUp(const juce::MouseEvent& event)
{
    RestoreMouseCursorPosition(this, event, localPointToGlobal(getLocalBounds().getCentre()));
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseDoubleClick(const juce::MouseEvent& /*event*/)
{
    mCurvature = 0.0f;
    mEditor.UpdateCurveFromSegment(mIndex);
    mEditor.SendSegmentCurve(mIndex);
}

// ---- The editor --------------------------------------------------------------------------------

IMultiPointEnvelopeEditor::IMultiPointEnvelopeEditor(const std::string& name) : SmartComponent(name)
{
    MultiPointEnvelopeModel::Settings settings;
    settings.mMinPoints = kMinPoints;
    settings.mMaxPoints = kMaxPoints;
    settings.mConstrainedLastPoint = false;
    mModel.Configure(settings);
    RegisterSignal<int>(kPointMovedSignal, &mPointMovedSignal);
}

IMultiPointEnvelopeEditor::~IMultiPointEnvelopeEditor()
{
    UnregisterSignal<int>(kPointMovedSignal, &mPointMovedSignal);
}

void IMultiPointEnvelopeEditor::ReadEnvelopeAttributes(const rapidxml::xml_node<>& node,
                                                       DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const ExpressionHashConstants& constants = shared.GetDoubleConstants();
    const XMLUtils::Attribute* segment = XMLUtils::FindAttribute("segment-color", &node, style);
    if (segment == nullptr)
        XMLUtils::Detail::ThrowRequiredNotDefined("segment-color", getName().toStdString());
    mSegmentColour = AColour::ColourFromXmlAttribute(segment, shared);
    if (const XMLUtils::Attribute* bipolar = XMLUtils::FindAttribute("bipolar-line-color", &node, style))
        mBipolarLineColour = AColour::ColourFromXmlAttribute(bipolar, shared);
    MultiPointEnvelopeModel::Settings settings = mModel.GetSettings();
    if (const XMLUtils::Attribute* tension = XMLUtils::FindAttribute("max-tension", &node, style))
        settings.mMaxTension = static_cast<float>(XMLUtils::Detail::Evaluate(tension, constants));
    ReadWidgetsScale(node, style);
    settings.mConstrainedLastPoint = XMLUtils::GetBoolAttribute("constrained-last-point", &node, style,
                                                                settings.mConstrainedLastPoint, constants);
    settings.mBipolar = XMLUtils::GetBoolAttribute("bipolar", &node, style, settings.mBipolar, constants);
    mModel.Configure(settings);
    mFillBottom = XMLUtils::GetBoolAttribute("fill-bottom", &node, style, mFillBottom, constants);
}

void IMultiPointEnvelopeEditor::SetConstrainedLastPoint(bool on)
{
    MultiPointEnvelopeModel::Settings settings = mModel.GetSettings();
    settings.mConstrainedLastPoint = on;
    mModel.Configure(settings);
}

DraggablePoint* IMultiPointEnvelopeEditor::GetPointComponent(int index) const
{
    if (index < 0 || index >= static_cast<int>(mPoints.size()))
        return nullptr;
    return mPoints[static_cast<std::size_t>(index)].get();
}

IMultiPointEnvelopeEditor::BendableSegment* IMultiPointEnvelopeEditor::GetSegmentComponent(int index) const
{
    if (index < 0 || index >= static_cast<int>(mSegmentComponents.size()))
        return nullptr;
    return mSegmentComponents[static_cast<std::size_t>(index)].get();
}

float IMultiPointEnvelopeEditor::PointX(int index) const
{
    return index >= 0 && index < GetPointCount() ? mModel.GetX(index) : 0.0f;
}

float IMultiPointEnvelopeEditor::PointY(int index) const
{
    return index >= 0 && index < GetPointCount() ? mModel.GetY(index) : 0.0f;
}

float IMultiPointEnvelopeEditor::SegmentCurve(int index) const
{
    return index >= 0 && index < GetSegmentCount() ? mModel.GetCurve(index) : kStraight;
}

float IMultiPointEnvelopeEditor::SegmentBend(int index) const
{
    return EnvelopeCurve::CurvatureFromCurve(SegmentCurve(index), GetMaxTension());
}

void IMultiPointEnvelopeEditor::ReadWidgetsScale(const rapidxml::xml_node<>& node,
                                                 const rapidxml::xml_node<>* style)
{
    if (const XMLUtils::Attribute* scale = XMLUtils::FindAttribute("widgets-scale", &node, style))
        mWidgetsScale = std::strtof(scale->value(), nullptr);
}

int IMultiPointEnvelopeEditor::ScaledSize(int designSize) const
{
    return static_cast<int>(static_cast<float>(designSize) * GetScale() * mWidgetsScale);
}

int IMultiPointEnvelopeEditor::GetPointSize() const
{
    return ScaledSize(kPointDesignSize);
}

int IMultiPointEnvelopeEditor::GetHandleWidth() const
{
    return ScaledSize(kHandleDesignWidth);
}

int IMultiPointEnvelopeEditor::GetHandleHeight() const
{
    return ScaledSize(kHandleDesignHeight);
}

juce::Point<float> IMultiPointEnvelopeEditor::PointCentre(int index) const
{
    return {static_cast<float>(GetPointPixelX(index)), static_cast<float>(GetPointPixelY(index))};
}

void IMultiPointEnvelopeEditor::UpdateCurveFromSegment(int index)
{
    const BendableSegment* handle = GetSegmentComponent(index);
    if (handle == nullptr || index >= GetSegmentCount())
        return;
    mModel.SetCurve(index, EnvelopeCurve::CurveFromCurvature(handle->GetCurvature(), GetMaxTension()));
    UpdateSegmentHandle(index);
}

void IMultiPointEnvelopeEditor::UpdateSegmentHandle(int index)
{
    BendableSegment* handle = GetSegmentComponent(index);
    if (handle == nullptr)
        return;
    const juce::Point<float> a = PointCentre(index);
    const juce::Point<float> b = PointCentre(index + 1);
    const float middle = (a.x + b.x) / 2.0f;
    const float curvature = std::clamp(SegmentBend(index), -GetMaxTension(), GetMaxTension());
    const float y = EnvelopeCurve::Value(a.x, a.y, b.x, b.y, middle, curvature);
    handle->setTopLeftPosition(static_cast<int>(middle - static_cast<float>(GetHandleWidth()) * 0.5f),
                               static_cast<int>(y - static_cast<float>(GetHandleHeight()) * 0.5f));
    handle->SetCurvature(curvature);
    UpdateCurvePath();
}

void IMultiPointEnvelopeEditor::UpdateCurvePath()
{
    const float width = static_cast<float>(getWidth());
    const float baseline = mModel.GetSettings().mBipolar ? static_cast<float>(getHeight()) / 2.0f
                                                         : static_cast<float>(getHeight());
    juce::Path path;
    if (GetPointCount() > 0)
    {
        const juce::Point<float> first = PointCentre(0);
        path.startNewSubPath(-kPathOverhang, baseline);
        path.lineTo(-kPathOverhang, first.y);
        path.lineTo(first);
        for (int j = 0; j < GetSegmentCount(); ++j)
        {
            const juce::Point<float> a = PointCentre(j);
            const juce::Point<float> b = PointCentre(j + 1);
            const float curvature = std::clamp(SegmentBend(j), -GetMaxTension(), GetMaxTension());
            if (a.x != b.x && std::fabs(curvature) >= EnvelopeCurve::kStraightCurvature)
                for (float x = std::floor(a.x) + 1.0f; x < b.x; x += 1.0f)
                    path.lineTo(x, EnvelopeCurve::Value(a.x, a.y, b.x, b.y, x, curvature));
            path.lineTo(b);
        }
        path.lineTo(width + kPathOverhang, PointCentre(GetPointCount() - 1).y);
        path.lineTo(width + kPathOverhang, baseline);
    }
    if (path == mCurvePath)
        return;
    mCurvePath = path;
    repaint();
}

void IMultiPointEnvelopeEditor::RebuildPoints(bool sendLastPoint)
{
    ReadModel(GetNumPoints());
    SendPinnedLastPoint(sendLastPoint);
}

void IMultiPointEnvelopeEditor::SendPinnedLastPoint(bool sendLastPoint)
{
    if (sendLastPoint && mModel.GetSettings().mConstrainedLastPoint && GetPointCount() > 0)
        SendPoint(GetPointCount() - 1);
}

void IMultiPointEnvelopeEditor::SetNumPoints(int count)
{
    if (mModel.LimitCount(count) != GetPointCount())
        ReadModel(count);
}

void IMultiPointEnvelopeEditor::ReadModel(int count)
{
    mModel.SetNumPoints(count);
    count = GetPointCount();
    for (int i = 0; i < count; ++i)
    {
        mModel.SetX(i, std::clamp(GetPointX(i), 0.0f, 1.0f));
        mModel.SetY(i, std::clamp(GetPointY(i), 0.0f, 1.0f));
        mModel.SetRand(i, 0.0f, 0.0f);
        mModel.SetCurve(i, i + 1 < count ? std::clamp(GetSegmentCurve(i), 0.0f, 1.0f) : kStraight);
    }
    MakePointComponents();
    repaint();
}

void IMultiPointEnvelopeEditor::MakePointComponents()
{
    for (auto& point : mPoints)
        removeChildComponent(point.get());
    mPoints.clear();
    for (auto& segment : mSegmentComponents)
        removeChildComponent(segment.get());
    mSegmentComponents.clear();
    for (int j = 0; j < GetSegmentCount(); ++j)
    {
        auto segment = std::make_unique<BendableSegment>("Segment " + std::to_string(j), *this, j);
        segment->setSize(GetHandleWidth(), GetHandleHeight());
        addAndMakeVisible(*segment);
        segment->toBack();
        mSegmentComponents.push_back(std::move(segment));
    }
    for (int i = 0; i < GetPointCount(); ++i)
    {
        auto point = std::make_unique<DraggablePoint>("Point " + std::to_string(i), *this, i, GetPointSize());
        point->SetColour(mSegmentColour);
        addAndMakeVisible(*point);
        mPoints.push_back(std::move(point));
    }
    LayoutPoints();
}

void IMultiPointEnvelopeEditor::LayoutPoints()
{
    // The sizes follow the GUI scale, which may have changed since the components were made.
    for (int i = 0; i < static_cast<int>(mPoints.size()); ++i)
    {
        DraggablePoint& point = *mPoints[static_cast<std::size_t>(i)];
        point.setSize(GetPointSize(), GetPointSize());
        point.SetCentrePosition(GetPointPixelX(i), GetPointPixelY(i));
    }
    for (auto& segment : mSegmentComponents)
        segment->setSize(GetHandleWidth(), GetHandleHeight());
    for (int j = 0; j < GetSegmentCount(); ++j)
        UpdateSegmentHandle(j);
    UpdateCurvePath();
}

void IMultiPointEnvelopeEditor::OnPointAdded(int index)
{
    SendAddedPoint(index);
    SendNumPoints();
    SendAllFrom(index);
}

void IMultiPointEnvelopeEditor::OnPointRemoved(int index)
{
    SendRemovedPoint(index);
    SendNumPoints();
    SendAllFrom(index);
}

void IMultiPointEnvelopeEditor::SendAllFrom(int index)
{
    const int last = GetPointCount() - 1;
    if (index > 0)
        SendSegmentCurve(index - 1);
    for (int k = std::max(0, index); k < last; ++k)
    {
        SendPoint(k);
        SendSegmentCurve(k);
        SendRandomness(k);
    }
    if (last >= 0)
    {
        SendPoint(last);
        SendRandomness(last);
    }
}

void IMultiPointEnvelopeEditor::EmitPointMoved(int index)
{
    mPointMovedSignal(index);
}

void IMultiPointEnvelopeEditor::MovePointTo(int index, float x, float y)
{
    const int count = GetPointCount();
    if (index < 0 || index >= count)
        return;
    float low = index == 0 ? 0.0f : mModel.GetX(index - 1);
    float high = index == count - 1 ? 1.0f : mModel.GetX(index + 1);
    if (index == 0)
        high = 0.0f;
    if (index == count - 1 && mModel.GetSettings().mConstrainedLastPoint)
        low = 1.0f;
    mModel.SetX(index, std::clamp(x, low, std::max(low, high)));
    mModel.SetY(index, std::clamp(y, 0.0f, 1.0f));
    LayoutPoints();
    repaint();
}

int IMultiPointEnvelopeEditor::FindSegmentAt(int x) const
{
    const int count = GetPointCount();
    for (int i = 0; i < count; ++i)
        if (PointCentre(i).x > static_cast<float>(x))
            return i - 1;
    return count - 1;
}

int IMultiPointEnvelopeEditor::AddPoint(int x, int y, float leftCurve, float rightCurve, bool notify)
{
    if (GetPointCount() >= mModel.GetSettings().mMaxPoints)
        return -1;
    // Never before the first point nor after the last: those keep the ends.
    const int index = std::clamp(FindSegmentAt(x) + 1, 1, GetPointCount() - 1);
    const float nx = std::clamp(PixelToNormX(x, index - 1), 0.0f, 1.0f);
    const float ny = std::clamp(PixelToNormY(y), 0.0f, 1.0f);
    mModel.InsertPointAt(index);
    mModel.SetX(index, nx);
    mModel.SetY(index, ny);
    mModel.SetCurve(index - 1, std::clamp(leftCurve, 0.0f, 1.0f));
    mModel.SetCurve(index, std::clamp(rightCurve, 0.0f, 1.0f));
    MakePointComponents();
    repaint();
    if (notify)
    {
        EmitPointMoved(index);
        OnPointAdded(index);
    }
    return index;
}

void IMultiPointEnvelopeEditor::RemovePoint(int index, bool notify)
{
    const int last = GetPointCount() - 1;
    if (index <= 0 || index > last || GetPointCount() <= mModel.GetSettings().mMinPoints)
        return;
    if (index == last && (mModel.GetSettings().mConstrainedLastPoint || !CanRemoveLastPoint()))
        return;
    mModel.ErasePointAt(index);
    MakePointComponents();
    repaint();
    if (notify)
        OnPointRemoved(index);
}

void IMultiPointEnvelopeEditor::UpdateAfterChildrenLoading()
{
    mReferenceHeight = std::max(1, getHeight());
    RebuildPoints(false);
}

void IMultiPointEnvelopeEditor::resized()
{
    SmartComponent::resized();
    LayoutPoints();
}

void IMultiPointEnvelopeEditor::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    if (!event.mods.isLeftButtonDown())
        return;
    // The split segment keeps its own curve on the left; a straight one follows the new point.
    const juce::Point<int> at = event.getPosition();
    const int split = std::clamp(FindSegmentAt(at.x), 0, GetSegmentCount() - 1);
    AddPoint(at.x, at.y, SegmentCurve(split), kStraight, true);
}

void IMultiPointEnvelopeEditor::PointDragged(int index, juce::Point<int> centre,
                                             const juce::MouseEvent& event)
{
    MovePointTo(index, PixelToNormX(centre.x, index - 1), PixelToNormY(centre.y));
    EmitPointMoved(index);
    if (const DraggablePoint* point = GetPointComponent(index))
        GetDragAutoScrollInfo().Store(point->GetCentre().x, index, event);
}

DraggablePoint* IMultiPointEnvelopeEditor::GetDraggablePoint(int index)
{
    // The first point never scrolls the view: it stays on the left edge.
    return index == 0 ? nullptr : GetPointComponent(index);
}

void IMultiPointEnvelopeEditor::PointPressed(int index, juce::Point<int> /*position*/,
                                             const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
        return;
    RemovePoint(index, true);
}

void IMultiPointEnvelopeEditor::PaintSegments(juce::Graphics& g)
{
    if (mModel.GetSettings().mBipolar)
    {
        g.setColour(mBipolarLineColour);
        g.fillRect(0, getHeight() / 2, getWidth(), 1);
    }
    if (GetPointCount() < kMinPoints || mCurvePath.isEmpty())
        return;
    if (mFillBottom)
    {
        g.setColour(mSegmentColour.withAlpha(kFillAlpha));
        g.fillPath(mCurvePath);
    }
    g.setColour(mSegmentColour);
    g.strokePath(mCurvePath, juce::PathStrokeType(kSegmentThickness));
}

void IMultiPointEnvelopeEditor::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    PaintSegments(g);
}

} // namespace Quenmar::JuceQuenmarLib
