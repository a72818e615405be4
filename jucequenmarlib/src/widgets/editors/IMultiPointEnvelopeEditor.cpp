#include "widgets/editors/IMultiPointEnvelopeEditor.h"
#include "stlutils/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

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
    // With "set-value-on-mouse-up" the bend is written on release.
    if (!mEditor.mSetValueOnMouseUp)
        mEditor.SendSegmentCurve(mIndex);
}

void IMultiPointEnvelopeEditor::BendableSegment::mouseUp(const juce::MouseEvent& event)
{
    RestoreMouseCursorPosition(this, event, localPointToGlobal(getLocalBounds().getCentre()));
    if (mEditor.mSetValueOnMouseUp)
        mEditor.SendSegmentCurve(mIndex);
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
    // The last point is pinned to the right edge unless "constrained-last-point" says otherwise.
    mModel.Configure(settings);
    RegisterSignal<int>(kPointMovedSignal, &mPointMovedSignal);
}

IMultiPointEnvelopeEditor::~IMultiPointEnvelopeEditor()
{
    UnregisterSignal<int>(kPointMovedSignal, &mPointMovedSignal);
}

void IMultiPointEnvelopeEditor::ReadEnvelopeAttributes(const rapidxml::xml_node<>& node,
                                                       const DeclarativeUI::SShared& shared)
{
    ReadPointStyle(node, shared);
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const ExpressionHashConstants& constants = shared.GetDoubleConstants();
    const XMLUtils::Attribute* segment = XMLUtils::FindAttribute("segment-color", &node, style);
    if (segment == nullptr)
        XMLUtils::Detail::ThrowRequiredNotDefined("segment-color", getName().toStdString());
    mSegmentColour = AColour::ColourFromXmlAttribute(segment, shared);
    mBipolarLineColour = mSegmentColour;
    if (const XMLUtils::Attribute* bipolar = XMLUtils::FindAttribute("bipolar-line-color", &node, style))
        mBipolarLineColour = AColour::ColourFromXmlAttribute(bipolar, shared);
    MultiPointEnvelopeModel::Settings settings = mModel.GetSettings();
    settings.mMaxTension = XMLUtils::GetNumberFloatAttribute(kMaxTensionAttribute, &node, style,
                                                             settings.mMaxTension, constants);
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
        mWidgetsScale = StrToFloat(scale->value());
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

void IMultiPointEnvelopeEditor::SetBipolar(bool on)
{
    if (on == IsBipolar())
        return;
    mModel.SetBipolar(on);
    UpdateSegmentHandlesFrom(0);
    UpdateCurvePath();
}

float IMultiPointEnvelopeEditor::GetScaledY(float y) const
{
    const auto h = static_cast<float>(getHeight());
    if (IsBipolar())
        return (y - h / 2.0f) * mScale + h / 2.0f;
    // A negative scale turns the drawing upside down.
    return mScale >= 0.0f ? (y - h) * mScale + h : y * mScale + h;
}

float IMultiPointEnvelopeEditor::GetBaselineY() const
{
    return static_cast<float>(mFillBottom ? getHeight() : getHeight() - GetPointSize() / 2);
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
    // A segment joins point index and the next one; a call for another is a
    // caller's slip, said where a developer running the editor sees it.
    if (index < 0 || index + 1 >= GetPointCount())
    {
        std::cout << "out of bounds dragging" << std::endl;
        return;
    }
    BendableSegment* handle = GetSegmentComponent(index);
    if (handle == nullptr)
        return;
    const juce::Point<float> a = PointCentre(index);
    const juce::Point<float> b = PointCentre(index + 1);
    const float ya = GetScaledY(a.y);
    const float yb = GetScaledY(b.y);
    const float middle = (a.x + b.x) / 2.0f;
    const float curvature = SegmentBend(index);
    const float y =
        curvature != 0.0f ? EnvelopeCurve::Value(a.x, ya, b.x, yb, middle, curvature) : (ya + yb) / 2.0f;
    handle->setBounds(static_cast<int>(middle - static_cast<float>(GetHandleWidth()) * 0.5f),
                      static_cast<int>(y - static_cast<float>(GetHandleHeight()) * 0.5f), GetHandleWidth(),
                      GetHandleHeight());
    handle->SetCurvature(std::clamp(curvature, -GetMaxTension(), GetMaxTension()));
    UpdateCurvePath();
}

void IMultiPointEnvelopeEditor::UpdateSegmentHandlesFrom(int index)
{
    for (int j = std::max(0, index); j < GetSegmentCount(); ++j)
        UpdateSegmentHandle(j);
}

void IMultiPointEnvelopeEditor::RebuildPoints(bool sendLastPoint)
{
    ReadModel(GetNumPoints());
    SendPinnedLastPoint(sendLastPoint);
    SetEditedPoint(0, true);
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
        mModel.SetX(i, mModel.PlacedX(i, std::clamp(GetPointX(i), 0.0f, 1.0f)));
        mModel.SetY(i, std::clamp(GetPointY(i), 0.0f, 1.0f));
        mModel.SetRand(i, 0.0f, 0.0f);
        mModel.SetCurve(i, i + 1 < count ? std::clamp(GetSegmentCurve(i), 0.0f, 1.0f) : kStraight);
    }
    MakePointComponents();
    repaint();
}

std::unique_ptr<IMultiPointEnvelopeEditor::BendableSegment>
IMultiPointEnvelopeEditor::CreateSegment(const std::string& name, int segment)
{
    auto handle = std::make_unique<BendableSegment>(name, *this, segment);
    handle->setVisible(true);
    return handle;
}

void IMultiPointEnvelopeEditor::SyncSegmentHandles()
{
    const int wanted = GetSegmentCount();
    while (static_cast<int>(mSegmentComponents.size()) > wanted)
    {
        removeChildComponent(mSegmentComponents.back().get());
        mSegmentComponents.pop_back();
    }
    while (static_cast<int>(mSegmentComponents.size()) < wanted)
    {
        const int j = static_cast<int>(mSegmentComponents.size());
        std::unique_ptr<BendableSegment> segment = CreateSegment("Segment " + std::to_string(j), j);
        segment->setSize(GetHandleWidth(), GetHandleHeight());
        addChildComponent(*segment);
        // Points take the clicks where they overlap a handle.
        segment->toBack();
        mSegmentComponents.push_back(std::move(segment));
    }
    UpdateSegmentHandlesFrom(0);
}

void IMultiPointEnvelopeEditor::MakePointComponents()
{
    for (auto& point : mPoints)
        removeChildComponent(point.get());
    mPoints.clear();
    for (auto& segment : mSegmentComponents)
        removeChildComponent(segment.get());
    mSegmentComponents.clear();
    SyncSegmentHandles();
    for (int i = 0; i < GetPointCount(); ++i)
    {
        auto point =
            std::make_unique<DraggablePoint>("Point " + std::to_string(i), *this, i, juce::Point<int>());
        point->setSize(GetPointSize(), GetPointSize());
        point->SetColour(mSegmentColour);
        // The edited point keeps its ring when the components are made anew.
        point->SetCircled(i == mEditedPoint);
        addAndMakeVisible(*point);
        mPoints.push_back(std::move(point));
    }
    LayoutPoints();
}

void IMultiPointEnvelopeEditor::UpdatePointPosition(int index)
{
    DraggablePoint* point = GetPointComponent(index);
    if (point == nullptr)
        return;
    point->SetCentrePosition(GetPointPixelX(index), GetPointPixelY(index));
    // The signal itself, not EmitPointMoved: an editor that lays its points
    // out again on a move overrides that one, and would come back here.
    mPointMovedSignal(index);
    // The handles of the segments on both sides follow it, and so does the outline.
    if (index > 0)
        UpdateSegmentHandle(index - 1);
    if (index + 1 < GetPointCount())
        UpdateSegmentHandle(index);
    UpdateCurvePath();
}

void IMultiPointEnvelopeEditor::LayoutPoints()
{
    // The sizes follow the GUI scale, which may have changed since the components were made.
    for (int i = 0; i < static_cast<int>(mPoints.size()); ++i)
    {
        mPoints[static_cast<std::size_t>(i)]->setSize(GetPointSize(), GetPointSize());
        UpdatePointPosition(i);
    }
    for (auto& segment : mSegmentComponents)
        segment->setSize(GetHandleWidth(), GetHandleHeight());
    UpdateSegmentHandlesFrom(0);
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

void IMultiPointEnvelopeEditor::MovePoint(int x, int y, int index, bool send, bool relative)
{
    if (index < 0 || index >= GetPointCount())
        return;
    // The rules clamp to the editor's present size.
    mModel.SetGeometry({getWidth(), getHeight(), GetPointSize()});
    const MultiPointEnvelopeModel::MoveResult moved = mModel.MovePoint(x, y, index, relative, &mPixels);
    UpdatePointPosition(index);
    EmitPointMoved(index);
    for (const int other : moved.mOthers)
    {
        UpdatePointPosition(other);
        SendPoint(other);
        EmitPointMoved(other);
    }
    if (moved.mRelayoutFollowing)
        for (int later = index + 1; later < GetPointCount(); ++later)
        {
            UpdatePointPosition(later);
            EmitPointMoved(later);
        }
    if (send)
        SendPoint(index);
}

int IMultiPointEnvelopeEditor::FindSegmentAt(int x) const
{
    return mModel.FindSegmentAt(x, &mPixels);
}

int IMultiPointEnvelopeEditor::AddPoint(int x, int y, float leftCurve, float rightCurve, bool notify)
{
    // The rules read pixels as this editor lays them out, at its present size.
    mModel.SetGeometry({getWidth(), getHeight(), GetPointSize()});
    const int index = mModel.AddPoint(x, y, leftCurve, rightCurve, &mPixels);
    if (index < 0)
        return -1;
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
    if (index <= 0 || !mModel.RemovePoint(index, CanRemoveLastPoint()))
        return;
    MakePointComponents();
    repaint();
    SetEditedPoint(index - 1, true);
    if (notify)
        OnPointRemoved(index);
}

void IMultiPointEnvelopeEditor::UpdateAfterChildrenLoading()
{
    mReferenceHeight = getHeight();
    RebuildPoints(false);
}

void IMultiPointEnvelopeEditor::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    LayoutPoints();
}

void IMultiPointEnvelopeEditor::SetEditedPoint(int index, bool /*notify*/)
{
    DraggablePoint* point = GetPointComponent(index);
    if (point == nullptr)
        return;
    if (DraggablePoint* previous = GetPointComponent(mEditedPoint))
        previous->SetCircled(false);
    mEditedPoint = index;
    point->SetCircled(true);
}

void IMultiPointEnvelopeEditor::mouseDown(const juce::MouseEvent& event)
{
    // A disabled editor (or one in a disabled parent) takes no gesture, unless told to.
    if (IsDisabledForMouse())
        return;
    SmartComponent::mouseDown(event);
    if (!mEditable || !event.mods.isLeftButtonDown() || GetPointCount() >= mModel.GetSettings().mMaxPoints)
        return;
    // The split segment keeps its own curve on the left; a straight one follows the new point.
    const juce::Point<int> at = event.getPosition();
    const int added = AddPoint(at.x, at.y, SegmentCurve(FindSegmentAt(at.x)), kStraight, true);
    if (added < 0)
        return;
    mDraggedPoint = added;
    SetEditedPoint(added, true);
    // The press goes on as a drag of the new point.
    DraggablePoint& point = *mPoints[static_cast<std::size_t>(added)];
    point.mouseDown(event.getEventRelativeTo(&point));
}

void IMultiPointEnvelopeEditor::mouseDrag(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    DraggablePoint* point = GetPointComponent(mDraggedPoint);
    if (point == nullptr)
    {
        SmartComponent::mouseDrag(event);
        return;
    }
    // The point's drag tells the listeners, after the move it stored for the
    // auto-scroll; the editor's own drag only keeps its signal.
    point->mouseDrag(event.getEventRelativeTo(point));
    EmitComponentDraggedY(event.y);
}

void IMultiPointEnvelopeEditor::mouseUp(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    DraggablePoint* point = mEditable ? GetPointComponent(mDraggedPoint) : nullptr;
    mDraggedPoint = -1;
    if (point != nullptr)
    {
        // The point's release writes the value; the editor's own handler below
        // tells the listeners and emits the editor's signals, each once.
        mReleasingDraggedPoint = true;
        point->mouseUp(event.getEventRelativeTo(point));
        mReleasingDraggedPoint = false;
    }
    SmartComponent::mouseUp(event);
}

void IMultiPointEnvelopeEditor::PointDragged(DraggablePoint& /*point*/, int index, juce::Point<int> centre,
                                             const juce::MouseEvent& event)
{
    if (index < 0 || index >= GetPointCount())
        return;
    // Shift moves the later points along; with "set-value-on-mouse-up" the
    // moved point is written on release.
    MovePoint(centre.x, centre.y, index, !mSetValueOnMouseUp, event.mods.isShiftDown());
    GetDragAutoScrollInfo().Store(GetPointPixelX(index), index, event);
    // The editor's listeners (the drag auto-scroll) follow the drags of its points.
    const juce::MouseEvent relative = event.getEventRelativeTo(this);
    ForEachListener("onSmartComponentMouseDrag", [&](DeclarativeUI::ISmartComponentListener& listener)
                    { listener.onSmartComponentMouseDrag(this, relative); });
}

DraggablePoint* IMultiPointEnvelopeEditor::GetDraggablePoint(int index)
{
    // The first point never scrolls the view: it stays on the left edge.
    return index == 0 ? nullptr : GetPointComponent(index);
}

bool IMultiPointEnvelopeEditor::PointLetsPressThrough(DraggablePoint& /*point*/, int index,
                                                      juce::Point<int> position)
{
    const DraggablePoint* below = GetPointComponent(index - 1);
    if (below == nullptr || !below->getBounds().contains(position))
        return false;
    const int x = GetPointPixelX(index);
    if (GetPointPixelX(index - 1) != x)
        return false;
    // A stack that holds the first point is pinned on the left: only its top can move away.
    int bottom = index - 1;
    while (bottom > 0 && GetPointPixelX(bottom - 1) == x)
        --bottom;
    if (bottom == 0)
        return false;
    mModel.SetGeometry({getWidth(), getHeight(), GetPointSize()});
    return position.x < x || mModel.RightmostCentreX(index, &mPixels) <= x;
}

void IMultiPointEnvelopeEditor::PointPressed(DraggablePoint& /*point*/, int index,
                                             juce::Point<int> /*position*/, const juce::MouseEvent& event)
{
    // A pressed point stays the edited one when the pointer leaves it.
    mRestoreEditedPoint = index;
    if (event.mods.isRightButtonDown() && index > 0 && index < GetPointCount())
        mRemovePending = true;
}

void IMultiPointEnvelopeEditor::PointReleased(DraggablePoint& /*point*/, int index,
                                              juce::Point<int> /*centre*/, const juce::MouseEvent& event)
{
    if (index < 0 || index >= GetPointCount())
        return;
    if (mSetValueOnMouseUp)
        SendPoint(index);
    const juce::MouseEvent relative = event.getEventRelativeTo(this);
    if (!mReleasingDraggedPoint &&
        !ForEachListener("onSmartComponentMouseUp", [&](DeclarativeUI::ISmartComponentListener& listener)
                         { listener.onSmartComponentMouseUp(this, relative); }))
        return;
    // Last: the removal deletes the released point's component, whose event this is.
    if (mRemovePending)
    {
        mRemovePending = false;
        RemovePoint(index, true);
    }
}

void IMultiPointEnvelopeEditor::PointDoubleClicked(DraggablePoint& /*point*/, int index,
                                                   const juce::MouseEvent& /*event*/)
{
    if (index < 0 || index >= GetPointCount())
        return;
    mModel.SetY(index, mModel.ResetLevel());
    SendPoint(index);
    UpdatePointPosition(index);
    EmitPointMoved(index);
}

void IMultiPointEnvelopeEditor::PointMouseEnter(DraggablePoint& /*point*/, int index,
                                                const juce::MouseEvent& /*event*/)
{
    if (index < 0 || index >= GetPointCount())
        return;
    mRestoreEditedPoint = mEditedPoint;
    SetEditedPoint(index, true);
}

void IMultiPointEnvelopeEditor::PointMouseExit(DraggablePoint& /*point*/, int /*index*/,
                                               const juce::MouseEvent& /*event*/)
{
    SetEditedPoint(mRestoreEditedPoint, true);
}

void IMultiPointEnvelopeEditor::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    PaintCurve(g);
}

} // namespace Quenmar::JuceQuenmarLib
