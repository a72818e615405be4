#include "actions/MouseBoundsScroll.h"

#include <algorithm>

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "actions/ActionSupport.h"
#include "widgets/editors/DraggablePoint.h"
#include "widgets/editors/IMouseBoundsScrollComp.h"
#include "widgets/editors/TimeRuler.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr float kHalf = 0.5f;
// Where the description errors say they come from.
constexpr const char* kCreateLocation = "Quenmar::JuceQuenmarLib::MouseBoundsScroll::Create";
constexpr const char* kConstructorLocation = "Quenmar::JuceQuenmarLib::MouseBoundsScroll::MouseBoundsScroll";

} // namespace

MouseBoundsScroll::MouseBoundsScroll(const std::string& title, TimeRuler* ruler,
                                     IMouseBoundsScrollComp* editor,
                                     DeclarativeUI::SmartComponent* editorComponent)
    : ISmartComponentListener(title), mRuler(ruler), mEditor(editor), mEditorComponent(editorComponent)
{
    if (mEditor == nullptr || mEditorComponent == nullptr)
        throw CException("Dragged Comp  is NULL ", kConstructorLocation, __LINE__);
    if (mRuler == nullptr)
        throw CException("TimeRuler is NULL " + title, kConstructorLocation, __LINE__);
    mEditorComponent->AddListener(this);
}

MouseBoundsScroll::~MouseBoundsScroll()
{
    stopTimer();
    if (mEditorComponent != nullptr)
        mEditorComponent->RemoveListener(this);
}

std::unique_ptr<MouseBoundsScroll> MouseBoundsScroll::Create(const rapidxml::xml_node<>& element,
                                                             const std::string& title,
                                                             DeclarativeUI::SShared& registry)
{
    const std::string draggedName =
        XMLUtils::GetRequiredAttribute(registry, "dragged-comp", &element, nullptr, "");
    DeclarativeUI::SmartComponent* dragged = ActionSupport::FindComponent(registry, draggedName);
    if (dragged == nullptr)
        throw CException("Dragged Comp " + draggedName + " not found for MouseBoundsScroll " + title,
                         kCreateLocation, __LINE__);
    auto* editor = dynamic_cast<IMouseBoundsScrollComp*>(dragged);
    if (editor == nullptr)
        throw CException("Dragged Comp " + draggedName + " is not a IMouseDragAutoComp ", kCreateLocation,
                         __LINE__);
    const std::string rulerName =
        XMLUtils::GetRequiredAttribute(registry, "time-ruler", &element, nullptr, "");
    DeclarativeUI::SmartComponent* rulerComponent = ActionSupport::FindComponent(registry, rulerName);
    if (rulerComponent == nullptr)
        throw CException("TimeRuler " + rulerName + " not found for MouseBoundsScroll " + title,
                         kCreateLocation, __LINE__);
    auto* ruler = dynamic_cast<TimeRuler*>(rulerComponent);
    if (ruler == nullptr)
        throw CException("TimerRuler " + rulerName + " is not a TimeRuler ", kCreateLocation, __LINE__);
    return std::make_unique<MouseBoundsScroll>(title, ruler, editor, dragged);
}

int MouseBoundsScroll::ComputeStep() const
{
    const DragAutoScrollInfo& info = mEditor->GetDragAutoScrollInfo();
    const DraggablePoint* point = mEditor->GetDraggablePoint(info.index);
    const int half = point != nullptr ? static_cast<int>(static_cast<float>(point->getWidth()) * kHalf) : 0;
    const int visible = mRuler->GetBaseWidth();
    const int width = mRuler->getWidth();
    const int pos = info.x + mRuler->getX();
    int over = 0;
    if (pos < half)
        over = half - pos;
    else if (pos > visible - half)
        over = visible - half - pos;
    // Room left to scroll: s toward x = 0, width - visible - s toward the other end.
    const int s = -mRuler->getX();
    if (over > s)
        return s;
    if (visible - over + s > width)
        return visible - width + s;
    return over;
}

void MouseBoundsScroll::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    if (mRuler == nullptr || mEditor == nullptr)
        return;
    if (!mInTick)
        timerCallback();
    if (isTimerRunning())
        return;
    mStep = ComputeStep();
    startTimer(kTickMs);
}

void MouseBoundsScroll::onSmartComponentMouseUp(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    stopTimer();
    // A step left over would replay this drag at the start of the next one.
    mStep = 0;
}

void MouseBoundsScroll::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    if (component != mEditorComponent)
        return;
    mEditor = nullptr;
    mEditorComponent = nullptr;
}

void MouseBoundsScroll::timerCallback()
{
    if (mRuler == nullptr || mEditor == nullptr)
        return;
    mInTick = true;
    const DragAutoScrollInfo& info = mEditor->GetDragAutoScrollInfo();
    DraggablePoint* point = mEditor->GetDraggablePoint(info.index);
    if (mStep != 0 && info.index != -1 && info.lastEvent != nullptr && point != nullptr)
    {
        point->ShiftDragAnchorX(-mStep);
        // A copy: the replayed drag stores a new last event in place of this one.
        const juce::MouseEvent replay(*info.lastEvent);
        point->mouseDrag(replay);
    }
    // The replay may have destroyed the editor (and told this action so).
    if (mEditor != nullptr)
    {
        mStep = ComputeStep();
        if (mStep != 0)
        {
            mRuler->ScrollBy(mStep);
            // The views that follow the ruler scroll with it.
            mRuler->NotifyZoomChanged();
        }
    }
    mInTick = false;
}

} // namespace Quenmar::JuceQuenmarLib
