#include "widgets/viewport/QuenmarViewport.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// Pixels a wheel delta of 1.0 moves, in single steps.
constexpr float kWheelStepsPerUnit = 14.0f;

/// The pixels one wheel delta moves along an axis: at least one pixel each way.
int WheelPixels(float delta, int singleStep)
{
    if (delta == 0.0f)
        return 0;
    const float v = static_cast<float>(singleStep) * kWheelStepsPerUnit * delta;
    return static_cast<int>(v >= 0.0f ? std::max(v, 1.0f) : std::min(v, -1.0f));
}

} // namespace

QuenmarViewport::QuenmarViewport(const juce::String& name) : juce::Viewport(name) {}

QuenmarViewport::~QuenmarViewport() = default;

void QuenmarViewport::SetScrollBarsShown(bool showVertical, bool showHorizontal, bool scrollWithoutVertical,
                                         bool scrollWithoutHorizontal)
{
    mScrollWithoutVertical = scrollWithoutVertical;
    mScrollWithoutHorizontal = scrollWithoutHorizontal;
    setScrollBarsShown(showVertical, showHorizontal, scrollWithoutVertical, scrollWithoutHorizontal);
    PlaceScrollbars();
}

bool QuenmarViewport::CanWheelVertically() const
{
    return mScrollWithoutVertical || const_cast<QuenmarViewport*>(this)->getVerticalScrollBar().isVisible();
}

bool QuenmarViewport::CanWheelHorizontally() const
{
    return mScrollWithoutHorizontal ||
           const_cast<QuenmarViewport*>(this)->getHorizontalScrollBar().isVisible();
}

void QuenmarViewport::SetVerticalScrollbarPlacement(std::optional<ScrollbarPlacement> placement)
{
    mVerticalPlacement = placement;
    PlaceScrollbars();
}

void QuenmarViewport::SetHorizontalScrollbarPlacement(std::optional<ScrollbarPlacement> placement)
{
    mHorizontalPlacement = placement;
    PlaceScrollbars();
}

void QuenmarViewport::PlaceScrollbars()
{
    if (mVerticalPlacement)
    {
        juce::ScrollBar& bar = getVerticalScrollBar();
        bar.setBounds(bar.getX(), mVerticalPlacement->start, bar.getWidth(), mVerticalPlacement->length);
    }
    if (mHorizontalPlacement)
    {
        juce::ScrollBar& bar = getHorizontalScrollBar();
        bar.setBounds(mHorizontalPlacement->start, bar.getY(), mHorizontalPlacement->length, bar.getHeight());
    }
}

void QuenmarViewport::resized()
{
    juce::Viewport::resized();
    PlaceScrollbars();
}

void QuenmarViewport::componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized)
{
    juce::Viewport::componentMovedOrResized(component, wasMoved, wasResized);
    PlaceScrollbars();
}

bool QuenmarViewport::UseWheel(const juce::MouseEvent& event, juce::MouseWheelDetails& wheel)
{
    if (event.mods.isAltDown() || event.mods.isCtrlDown())
        return false;
    const bool canV = CanWheelVertically();
    const bool canH = CanWheelHorizontally();
    if (!canV && !canH)
        return false;
    const int dX = WheelPixels(wheel.deltaX, kSingleStep);
    const int dY = WheelPixels(wheel.deltaY, kSingleStep);
    const bool shift = event.mods.isShiftDown();
    const juce::Point<int> old = getViewPosition();
    juce::Point<int> pos = old;
    if (dX != 0 && dY != 0 && canH && canV)
    {
        pos.x -= dX;
        pos.y -= dY;
        wheel.deltaX = 0.0f;
        wheel.deltaY = 0.0f;
    }
    else if (canH && (dX != 0 || shift))
    {
        wheel.deltaX = 0.0f;
        pos.x -= shift ? dY : dX;
        if (shift)
            wheel.deltaY = 0.0f;
    }
    else if (canV && dY != 0)
    {
        wheel.deltaY = 0.0f;
        pos.y -= dY;
    }
    if (pos == old)
        return false;
    setViewPosition(pos);
    return true;
}

void QuenmarViewport::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    juce::MouseWheelDetails rest = wheel;
    UseWheel(event, rest);
    juce::Component* parent = getParentComponent();
    if (parent != nullptr && (rest.deltaX != 0.0f || rest.deltaY != 0.0f))
        parent->mouseWheelMove(event.getEventRelativeTo(parent), rest);
}

void QuenmarViewport::visibleAreaChanged(const juce::Rectangle<int>& area)
{
    PlaceScrollbars();
    for (IListener* listener : std::set<IListener*>(mListeners))
        listener->VisibleAreaChanged(area);
}

} // namespace Quenmar::JuceQuenmarLib
