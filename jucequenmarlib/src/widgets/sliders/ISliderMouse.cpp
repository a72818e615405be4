#include <algorithm>
#include <cmath>

#include "log/LogHelpers.h"
#include "widgets/sliders/ISlider.h"
#include "widgets/sliders/SliderValueText.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// Normalized change per pixel of a discrete parameter's automatic
/// sensitivity, divided by its number of steps.
constexpr float kDiscreteCoarseBase = 0.02f;
constexpr float kDiscreteFineBase = 0.005f;
constexpr float kDiscreteManyStepsBase = 0.06666667f;
constexpr int kManySteps = 25;
/// Marker size, at the reference height, of the "value" release point.
constexpr float kReleaseMarkerSize = 8.0f;

bool IsFromMouse(const juce::MouseEvent& event)
{
    return event.source.isMouse();
}

bool WantsFine(const juce::ModifierKeys& modifiers)
{
    return modifiers.isCommandDown() || modifiers.isCtrlDown() || modifiers.isRightButtonDown();
}

} // namespace

bool ISlider::IsMouseDisabled() const
{
    bool enabled = isEnabled();
    for (const juce::Component* parent = getParentComponent(); enabled && parent != nullptr;
         parent = parent->getParentComponent())
        enabled = parent->isEnabled();
    return !enabled && !GetReactToMouseWhenDisabled();
}

float ISlider::AxisPosition(const juce::MouseEvent& event) const
{
    return mHorizontal == 1 ? event.position.x : event.position.y;
}

float ISlider::AxisScreenPosition(const juce::MouseEvent& event) const
{
    const juce::Point<float> screen = event.getScreenPosition().toFloat();
    return mHorizontal == 1 ? screen.x : screen.y;
}

float ISlider::GetEffectiveSensitivity(const juce::MouseEvent& event, int paramId)
{
    const float answer = GetSensitivity(event, paramId);
    if (std::fabs(answer) != kNoSensitivity)
        return answer;
    const float sign = answer < 0.0f ? -1.0f : 1.0f;
    const DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    const int steps = controller.GetNbValues() - 1;
    const bool autoDiscrete = controller.IsDiscrete() && mDiscreteAutoSensitivity && steps > 0;
    float magnitude = mSensitivity;
    if (mFollowMouse)
        magnitude = 1.0f / static_cast<float>(std::max(1, mHorizontal == 1 ? getWidth() : getHeight()));
    else if (mFineTune && WantsFine(event.mods))
        magnitude = autoDiscrete ? std::max(kDiscreteFineBase / static_cast<float>(steps), mFineSensitivity)
                                 : mFineSensitivity;
    else if (autoDiscrete)
        magnitude = steps > kManySteps
                        ? kDiscreteManyStepsBase / static_cast<float>(steps)
                        : std::max(kDiscreteCoarseBase / static_cast<float>(steps), mSensitivity);
    return sign * magnitude;
}

float ISlider::GetDragDistance(const juce::MouseEvent& event) const
{
    if (mSensitivityChanged)
        return mHorizontal == 1 ? AxisScreenPosition(event) - mDragStartScreenPos
                                : mDragStartScreenPos - AxisScreenPosition(event);
    return mHorizontal == 1 ? AxisPosition(event) - mDragStartPos : mDragStartPos - AxisPosition(event);
}

void ISlider::mouseDown(const juce::MouseEvent& event)
{
    if (IsMouseDisabled())
        return;
    if (mUnboundedDrag && IsFromMouse(event))
        event.source.enableUnboundedMouseMovement(true, false);
    CloseHeldGesture();
    int id = GetParameterController(-1).GetParamId();
    if (!HandleMouseEvent(SliderMouseKind::kPress, event, id))
    {
        mCurrentParamId = id;
        StartDrag(event, id, GetDisplayedValue(id));
    }
    SmartComponent::mouseDown(event);
}

void ISlider::CloseDragGesture()
{
    if (mDragGesture == kNoHeldGesture)
        return;
    GetParameterController(mDragGesture).EndEdit();
    mDragGesture = kNoHeldGesture;
}

void ISlider::StartDrag(const juce::MouseEvent& event, int paramId, float displayed)
{
    DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    controller.BeginEdit();
    mDragGesture = paramId;
    const MappingTools::RangedPotardMapping& mapping = GetMappingInUse(paramId);
    mFineRemainder = SliderValueText::GetFineRemainder(mapping, mapping.NormalizedToValue(displayed));
    controller.NotifyClick(event.mods.isRightButtonDown(), false);
    if (IsInAssignmentState(paramId))
        return;
    mGuiOldValueNormalized = displayed;
    mDragParamId = paramId;
    mDragSensitivity = GetEffectiveSensitivity(event, paramId);
    mDragStartScreenPos = AxisScreenPosition(event);
    mSensitivityChanged = false;
    mDragStartPos = AxisPosition(event);
}

void ISlider::mouseDrag(const juce::MouseEvent& event)
{
    if (IsMouseDisabled())
        return;
    mIsDragging = true;
    const bool inspected = mDebugToolSelected && event.mods.isShiftDown();
    if (!mOwnDragSuspended && !IsInAssignmentState(-1) && !inspected)
    {
        int id = GetParameterController(-1).GetParamId();
        if (!HandleMouseEvent(mDragEventKind, event, id))
        {
            mCurrentParamId = id;
            const float sensitivity = GetEffectiveSensitivity(event, id);
            MouseDrag(event, id, GetDisplayedValue(id), sensitivity, true, false);
        }
    }
    SmartComponent::mouseDrag(event);
}

float ISlider::MouseDrag(const juce::MouseEvent& event, int paramId, float current, float sensitivity,
                         bool set, bool restart)
{
    if (paramId == mDragParamId && !restart)
    {
        if (sensitivity != mDragSensitivity)
            mSensitivityChanged = true;
    }
    else
    {
        mDragParamId = paramId;
        mGuiOldValueNormalized = current;
        mDragStartScreenPos = AxisScreenPosition(event);
        mDragStartPos = AxisPosition(event);
        mDragSensitivity = sensitivity;
    }
    const float distance = GetDragDistance(event);
    const float base = mSensitivityChanged ? current : mGuiOldValueNormalized;
    const float delta = distance * sensitivity;
    NewValue computed = ComputeNewValue(base, delta, paramId);
    float n = computed.mValue;
    bool rebase = computed.mReanchor;
    if (mValueWrap && paramId == GetMainParamId())
    {
        n = std::fmod(n, 1.0f);
        if (n < 0.0f)
            n += 1.0f;
    }
    mOutOfRange = n > 1.0f || n < 0.0f || std::isnan(n);
    const float clamped = std::isnan(n) ? 0.0f : std::clamp(n, 0.0f, 1.0f);
    if (mUnboundedDrag && ((distance < 0.0f && clamped == 0.0f) || (distance > 0.0f && clamped == 1.0f)))
        rebase = true;
    float result = clamped;
    if (set && clamped != current)
        result = SetParamValueNormalized(clamped, paramId, true, sensitivity >= mFineSensitivity);
    if (rebase && !(result == base && clamped != base))
    {
        mGuiOldValueNormalized = result;
        mDragStartPos = AxisPosition(event);
    }
    QUENMAR_LOG("gui_event", 2, "ISlider::MouseDrag mGuiOldValueNormalized=", mGuiOldValueNormalized,
                " - mParamFloatValue=", result, "\n[LOG] ## inSensitivity = ", sensitivity,
                "\n[LOG] ## mouseDiff = ", delta, "\n[LOG] ## offset = ", distance);
    if (result != base || rebase)
        mDragStartScreenPos = AxisScreenPosition(event);
    return result;
}

void ISlider::ChooseReleasePoint(const juce::MouseEvent& event)
{
    std::optional<juce::Point<int>> point;
    if (!IsMouseDisabled() && mIsDragging)
    {
        const juce::Point<int> press = event.getMouseDownPosition();
        switch (mDragReleasePos)
        {
        case DragReleasePos::click:
            point = press;
            break;
        case DragReleasePos::middle:
            point = juce::Point<int>(getWidth() / 2, getHeight() / 2);
            break;
        case DragReleasePos::value:
        {
            const auto travel = juce::roundToInt(event.getPosition().getDistanceFrom(press));
            if (travel < kClickTravelPixels)
                point = press;
            else
            {
                const float size = kReleaseMarkerSize * static_cast<float>(getHeight()) /
                                   static_cast<float>(std::max(1, mReferenceHeight));
                const auto centre = GetValueBounds(GetDisplayedValue(GetMainParamId()), size).getCentre();
                point = juce::Point<int>(static_cast<int>(centre.x), static_cast<int>(centre.y));
            }
            break;
        }
        case DragReleasePos::clipToBounds:
            break;
        }
    }
    if (point.has_value())
        point = localPointToGlobal(*point);
    RestoreMouseCursorPosition(this, event, point);
}

void ISlider::mouseUp(const juce::MouseEvent& event)
{
    if (mUnboundedDrag && IsFromMouse(event))
        ChooseReleasePoint(event);
    if (mHoverAnimation && !isMouseOver(false) && mIsDragging)
    {
        mHoverTimer.stopTimer();
        mHoverTimer.mFadingIn = false;
        mHoverTimer.startTimer(ISliderTimerHover::kPeriodMs);
    }
    mIsDragging = false;
    if (IsMouseDisabled())
    {
        // Disabled in the middle of a drag: the release does nothing else,
        // but the host must not keep the press's gesture open.
        CloseDragGesture();
        return;
    }
    int id = GetParameterController(-1).GetParamId();
    // From here the release (or the double click it waits for) owns the gesture.
    mDragGesture = kNoHeldGesture;
    if (!HandleMouseEvent(SliderMouseKind::kRelease, event, id))
    {
        // The release of a double click's second press: the toolkit sends
        // the double click next, whose reset belongs in this press's gesture.
        if (event.getNumberOfClicks() >= 2)
            mGestureHeldForDoubleClick = id;
        else
            GetParameterController(id).EndEdit();
        mResetTimer.stopTimer();
        mResetTimer.mStepsLeft = static_cast<int>(std::ceil(static_cast<double>(mResetTimer.mResetMs) * 0.1));
        mResetTimer.mStartValue = GetDisplayedValue(-1);
        if (mResetTimer.mResetMs > 0)
            mResetTimer.startTimer(std::min(mResetTimer.mResetMs, kResetStepMs));
    }
    mWheelPos = 0.0f;
    if (mUseWheel)
        mDragParamId = -1;
    SmartComponent::mouseUp(event);
}

void ISliderTimerReset::timerCallback()
{
    stopTimer();
    const int total = static_cast<int>(std::ceil(static_cast<double>(mResetMs) * 0.1));
    const float defaultValue = mOwner.GetParameterController(-1).GetDefaultValue();
    const float target = mOwner.mReverse ? 1.0f - defaultValue : defaultValue;
    const float fraction = total > 0 ? static_cast<float>(mStepsLeft - 1) / static_cast<float>(total) : 0.0f;
    mOwner.SetValueNormalized(target + (mStartValue - target) * fraction);
    if (mStepsLeft > 1)
    {
        const int period = std::min(mResetMs - ISlider::kResetStepMs * mStepsLeft, ISlider::kResetStepMs);
        --mStepsLeft;
        startTimer(std::max(period, 1));
    }
}

void ISlider::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (mGestureHeldForDoubleClick != kNoHeldGesture)
    {
        ApplyDoubleClick(event);
        CloseHeldGesture();
        SmartComponent::mouseDoubleClick(event);
        return;
    }
    if (IsMouseDisabled() || IsInAssignmentState(-1))
        return;
    DeclarativeUI::IParameterController& controller = GetParameterController(-1);
    controller.BeginEdit();
    ApplyDoubleClick(event);
    controller.EndEdit();
    SmartComponent::mouseDoubleClick(event);
}

void ISlider::CloseHeldGesture()
{
    if (mGestureHeldForDoubleClick == kNoHeldGesture)
        return;
    const int id = mGestureHeldForDoubleClick;
    mGestureHeldForDoubleClick = kNoHeldGesture;
    GetParameterController(id).EndEdit();
}

void ISlider::ApplyDoubleClick(const juce::MouseEvent& event)
{
    if (IsMouseDisabled() || IsInAssignmentState(-1))
        return;
    int id = GetParameterController(-1).GetParamId();
    if (HandleMouseEvent(SliderMouseKind::kDoubleClick, event, id))
        return;
    DeclarativeUI::IParameterController& controller = GetParameterController(id);
    if (!controller.IsResettable())
        return;
    mFineRemainder = 0.0f;
    const MappingTools::RangedPotardMapping& mapping = GetMappingInUse(id);
    float target = 0.0f;
    if (event.mods.isCommandDown() || event.mods.isCtrlDown())
        target = GetDisplayedValue(id);
    else if (mCustomResetValue.has_value())
        target = *mCustomResetValue;
    else
        target = mReverse ? 1.0f - controller.GetResetValue() : controller.GetResetValue();
    mGuiOldValueNormalized = SetNormalizedValue(target, id, mapping, false);
}

void ISlider::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (IsMouseDisabled() || wheel.isInertial)
        return;
    if (event.eventTime == mLastWheelEventTime)
        return;
    mLastWheelEventTime = event.eventTime;
    const bool onlyShift = event.mods.getRawFlags() == juce::ModifierKeys::shiftModifier;
    if (!mUseWheel || (onlyShift && mHorizontal != 1))
    {
        if (auto* parent = getParentComponent())
            parent->mouseWheelMove(event.getEventRelativeTo(parent), wheel);
        return;
    }
    const float dy = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;
    mMouseWheelMove(dy > 0.0f ? 1 : 0);
    if (mDiscreteWheel && wheel.isSmooth)
    {
        mWheelAccum += dy;
        if (std::fabs(mWheelAccum) < kWheelAccumStep)
            return;
        mWheelAccum = 0.0f;
    }
    // Each wheel step is a gesture of its own, unless it turns the slider
    // while a press holds the gesture open.
    const bool held = event.mods.isAnyMouseButtonDown();
    DeclarativeUI::IParameterController& controller = GetParameterController(-1);
    if (!held)
        controller.BeginEdit();
    ApplyWheel(event, wheel, dy);
    if (!held)
        controller.EndEdit();
}

void ISlider::ApplyWheel(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel, float dy)
{
    int id = GetParameterController(-1).GetParamId();
    if (HandleMouseWheel(event, wheel, id))
        return;
    if (mDiscreteWheel)
    {
        const DeclarativeUI::IParameterController& controller = GetParameterController(-1);
        const bool down = std::signbit(dy);
        const float displayed = GetDisplayedValue(-1);
        const int count = controller.GetNbValues();
        if (controller.IsDiscrete() && count > 1)
        {
            const float step = static_cast<float>(mWheelNbItemsOffset) / static_cast<float>(count - 1);
            SetValueNormalized(displayed + (down ? -step : step));
        }
        else
        {
            const MappingTools::RangedPotardMapping& mapping = GetMappingInUse(-1);
            const float mapped = mapping.NormalizedToValue(displayed);
            SetValueNormalized(mapping.ValueToNormalized(
                mapped + (down ? -mDiscreteWheelStepMapped : mDiscreteWheelStepMapped)));
        }
        return;
    }
    mSensitivityChanged = true;
    const float p = mWheelPos - dy * kWheelDragPixels;
    const juce::Point<float> at =
        mHorizontal == 1 ? juce::Point<float>(-p, 0.0f) : juce::Point<float>(0.0f, p);
    const juce::MouseEvent moved = event.withNewPosition(at);
    mDragStartPos = 0.0f;
    mDragEventKind = SliderMouseKind::kWheelDrag;
    mouseDrag(moved);
    mDragEventKind = SliderMouseKind::kDrag;
    if (!mOutOfRange)
        mWheelPos = p;
}

void ISlider::mouseEnter(const juce::MouseEvent& event)
{
    if (IsMouseDisabled())
        return;
    mWheelPos = 0.0f;
    mWheelAccum = 0.0f;
    if (mUseWheel)
        mDragParamId = -1;
    if (mHoverAnimation)
    {
        mHoverTimer.stopTimer();
        mHoverTimer.mFadingIn = true;
        mHoverTimer.startTimer(ISliderTimerHover::kPeriodMs);
    }
    SmartComponent::mouseEnter(event);
    HandleMouseEvent(SliderMouseKind::kEnterExit, event, mCurrentParamId);
}

void ISlider::mouseExit(const juce::MouseEvent& event)
{
    if (IsMouseDisabled())
        return;
    if (mHoverAnimation && !mIsDragging)
    {
        mHoverTimer.stopTimer();
        mHoverTimer.mFadingIn = false;
        mHoverTimer.startTimer(ISliderTimerHover::kPeriodMs);
    }
    mIsDragging = false;
    SmartComponent::mouseExit(event);
    HandleMouseEvent(SliderMouseKind::kEnterExit, event, mCurrentParamId);
}

void ISlider::mouseMove(const juce::MouseEvent& event)
{
    SmartComponent::mouseMove(event);
    HandleMouseEvent(SliderMouseKind::kMove, event, mCurrentParamId);
    if (mCurrentParamId == -1)
        mCurrentParamId = GetParamIdFromIdx(0);
}

void ISliderTimerHover::timerCallback()
{
    const float next = mOwner.mHoverAmount + (mFadingIn ? kStep : -kStep);
    if (next < 0.0f || next > 1.0f)
        stopTimer();
    mOwner.mHoverAmount = std::clamp(next, 0.0f, 1.0f);
    mOwner.repaint();
}

} // namespace Quenmar::JuceQuenmarLib
