// Input of a smart component: mouse, keys and focus become "gui_event" log
// lines, standard signals and listener calls; links, the Return-key click and
// keyboard focus moves through an accessibility layer.

#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "Utils/WebLink.h"
#include "DeclarativeUI/AccessibilityLayer.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr const char* kGuiEventCategory = "gui_event";
constexpr int kTabKeyCode = 9;
constexpr int kReturnKeyCode = 13;
constexpr int kEscapeKeyCode = 27;

} // namespace

// ---- Listeners ----------------------------------------------------------------------------------

void SmartComponent::AddListener(ISmartComponentListener* listener)
{
    if (listener == nullptr)
        return;
    QUENMAR_LOG(kGuiCategory, LogLevel::Debug, "Add Listeners for widget ", getName().toStdString(), " : ",
                listener->GetListenerName());
    listener->WatchComponent(this);
    mListeners.insert(listener);
}

void SmartComponent::RemoveListener(ISmartComponentListener* listener)
{
    if (listener == nullptr)
        return;
    if (mListeners.erase(listener) > 0)
        QUENMAR_LOG(kGuiCategory, LogLevel::Debug, "Remove Listeners for widget ", getName().toStdString(),
                    " : ", listener->GetListenerName());
    listener->ForgetComponent(this);
}

bool SmartComponent::HasListener(const ISmartComponentListener* listener) const
{
    return mListeners.find(const_cast<ISmartComponentListener*>(listener)) != mListeners.end();
}

// ---- Event log --------------------------------------------------------------------------------------

void SmartComponent::LogGuiEvent(const char* action, const juce::MouseEvent& event) const
{
    CLog& log = CLog::GetInstance();
    if (!log.IsEnabled(kGuiEventCategory, LogLevel::Info))
        return;
    log.Log(kGuiEventCategory, LogLevel::Info, action, " ", GetDescription(event.x, event.y),
            " on component ", getName().toStdString());
}

// ---- Mouse ----------------------------------------------------------------------------------------------

// Every signal and listener below may delete the component (a pop-up closed
// by its own click): each handler stops as soon as one did.

void SmartComponent::mouseDown(const juce::MouseEvent& event)
{
    if (!Emit(mMouseDown, "MouseDown", getName().toStdString()) || !Emit(mMouseDownVoid, "MouseDownVoid") ||
        !Emit(mMouseClick, "MouseClick", 1))
        return;
    if ((mDebugFlags & kDebugDisplayFlag) != 0)
        QUENMAR_LOG(kGuiEventCategory, LogLevel::Notice, "Down ", GetDescription(event.x, event.y),
                    " on component ", getName().toStdString());
    else
        LogGuiEvent("Down", event);
    if (IsDisabledForMouse())
        return;
    if (!mUrl.empty())
        OpenWebLink(mUrl);
    if (mClickOnMouseDown && mReportsClicks &&
        !ForEachListener("onSmartComponentClicked", [&](ISmartComponentListener& listener)
                         { listener.onSmartComponentClicked(this, event); }))
        return;
    ForEachListener("onSmartComponentMouseDown", [&](ISmartComponentListener& listener)
                    { listener.onSmartComponentMouseDown(this, event); });
}

void SmartComponent::mouseUp(const juce::MouseEvent& event)
{
    if (!Emit(mMouseUpVoid, "MouseUpVoid") || !Emit(mMouseClick, "MouseClick", 0))
        return;
    LogGuiEvent("Up", event);
    if (IsDisabledForMouse())
        return;
    if (!mClickOnMouseDown && mReportsClicks &&
        !ForEachListener("onSmartComponentClicked", [&](ISmartComponentListener& listener)
                         { listener.onSmartComponentClicked(this, event); }))
        return;
    ForEachListener("onSmartComponentMouseUp", [&](ISmartComponentListener& listener)
                    { listener.onSmartComponentMouseUp(this, event); });
}

void SmartComponent::mouseMove(const juce::MouseEvent& event)
{
    LogGuiEvent("Move", event);
    if (!IsDisabledForMouse() &&
        !ForEachListener("onSmartComponentMouseMove", [&](ISmartComponentListener& listener)
                         { listener.onSmartComponentMouseMove(this, event); }))
        return;
    if ((mDebugFlags & kDebugDisplayFlag) == 0)
        return;
    juce::Component* top = this;
    while (top->getParentComponent() != nullptr)
        top = top->getParentComponent();
    top->setName(juce::String::fromUTF8(GetDescription(event.x, event.y).c_str()));
}

void SmartComponent::mouseDrag(const juce::MouseEvent& event)
{
    LogGuiEvent("Drag", event);
    if (!IsDisabledForMouse() &&
        !ForEachListener("onSmartComponentMouseDrag", [&](ISmartComponentListener& listener)
                         { listener.onSmartComponentMouseDrag(this, event); }))
        return;
    Emit(mComponentDraggedY, "ComponentDraggedY", event.y);
}

void SmartComponent::mouseEnter(const juce::MouseEvent& event)
{
    if (!Emit(mMouseHover, "MouseHover", 1))
        return;
    LogGuiEvent("Enter", event);
    ForEachListener("onSmartComponentMouseEnter", [&](ISmartComponentListener& listener)
                    { listener.onSmartComponentMouseEnter(this, event); });
}

void SmartComponent::mouseExit(const juce::MouseEvent& event)
{
    if (!Emit(mMouseHover, "MouseHover", 0))
        return;
    LogGuiEvent("Exit", event);
    ForEachListener("onSmartComponentMouseExit", [&](ISmartComponentListener& listener)
                    { listener.onSmartComponentMouseExit(this, event); });
}

void SmartComponent::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (!Emit(mMouseDoubleClickVoid, "MouseDoubleClickVoid"))
        return;
    LogGuiEvent("Double Click", event);
    ForEachListener("onSmartComponentDoubleClicked", [&](ISmartComponentListener& listener)
                    { listener.onSmartComponentDoubleClicked(this, event); });
}

bool SmartComponent::IsHighlighted() const
{
    return isMouseOver(false) || mPressedByKeyboard || mSimulatedHover;
}

void SmartComponent::SetUrl(const std::string& url)
{
    mUrl = url;
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void SmartComponent::RestoreMouseCursorPosition(juce::Component* /*component*/, const juce::MouseEvent& event,
                                                std::optional<juce::Point<int>> position)
{
    event.source.enableUnboundedMouseMovement(false);
    juce::Point<float> target = position ? position->toFloat() : event.getMouseDownScreenPosition().toFloat();
    target = target.roundToInt().toFloat();
    const float globalScale = juce::Desktop::getInstance().getGlobalScaleFactor();
    if (globalScale != 1.0f)
        target *= globalScale;
    juce::Desktop::setMousePosition(target.roundToInt());
}

// ---- Focus, moves and enablement ------------------------------------------------

void SmartComponent::focusGained(juce::Component::FocusChangeType /*cause*/)
{
    ForEachListener("onSmartComponentFocusGained", [this](ISmartComponentListener& listener)
                    { listener.onSmartComponentFocusGained(this); });
}

void SmartComponent::focusLost(juce::Component::FocusChangeType /*cause*/)
{
    ForEachListener("onSmartComponentFocusLost",
                    [this](ISmartComponentListener& listener) { listener.onSmartComponentFocusLost(this); });
}

void SmartComponent::moved()
{
    ForEachListener("onSmartComponentMoved",
                    [this](ISmartComponentListener& listener) { listener.onSmartComponentMoved(this); });
}

void SmartComponent::enablementChanged()
{
    if (Emit(mEnablementChanged, "EnablementChanged", isEnabled() ? 1 : 0))
        repaint();
}

// ---- Keys -------------------------------------------------------------------------------

SmartComponent* SmartComponent::NextFocusable(bool forward)
{
    SmartComponent* from = this;
    // A layer that keeps the focus wraps around: stop once every step came back.
    for (SmartComponent* start = this;;)
    {
        AccessibilityLayer* layer = from->GetAccessibilityLayer();
        if (layer == nullptr)
            return nullptr;
        SmartComponent* candidate = layer->GetNext(*from, forward);
        if (candidate == nullptr || candidate == start)
            return nullptr;
        const juce::AccessibilityHandler* handler = candidate->getAccessibilityHandler();
        const bool ignored = handler == nullptr || handler->getRole() == juce::AccessibilityRole::ignored ||
                             handler->getCurrentState().isIgnored();
        // Own disabled flag clear, and enabled parents unless it reacts to the mouse when disabled.
        const juce::Component* parent = candidate->getParentComponent();
        const bool parentsEnabled = parent == nullptr || parent->isEnabled();
        const bool enabledEnough =
            parentsEnabled ? candidate->isEnabled() : candidate->mReactToMouseWhenDisabled;
        if (candidate->isShowing() && enabledEnough && !ignored && candidate->getWantsKeyboardFocus())
            return candidate;
        if (AccessibilityLayer* candidateLayer = candidate->GetAccessibilityLayer())
            candidateLayer->SetCurrent(candidate);
        else
            return nullptr;
        from = candidate;
    }
}

bool SmartComponent::MoveFocusThroughLayer(const juce::KeyPress& key)
{
    if (key.getKeyCode() == kTabKeyCode)
    {
        const bool forward = !key.getModifiers().isShiftDown();
        SmartComponent* next = NextFocusable(forward);
        if (next == nullptr)
            next = mAccessibilityLayer->GetFirstComponent();
        if (next == nullptr)
            return false;
        next->grabKeyboardFocus();
        return true;
    }
    if (SmartComponent* bound = mAccessibilityLayer->GetComponentForKey(key))
    {
        bound->grabKeyboardFocus();
        return true;
    }
    return false;
}

void SmartComponent::SimulateClick()
{
    const juce::Component::SafePointer<juce::Component> self(this);
    const juce::MouseEvent event = MakeOwnMouseEvent(*this);
    mouseDown(event);
    if (self == nullptr)
        return;
    mPressedByKeyboard = true;
    if (GetRepaintsOnMouseActivity())
        repaint();
    mouseUp(event);
    if (self == nullptr)
        return;
    mPressedByKeyboard = false;
    if (GetRepaintsOnMouseActivity())
        repaint();
}

bool SmartComponent::keyPressed(const juce::KeyPress& key)
{
    bool used = false;
    GuardCallback("keyPressed", [&] { used = HandleKey(key); });
    return used;
}

bool SmartComponent::HandleKey(const juce::KeyPress& key)
{
    if (mAccessibilityLayer != nullptr)
    {
        if (key.getKeyCode() == kTabKeyCode)
            return MoveFocusThroughLayer(key);
        if (MoveFocusThroughLayer(key))
            return true;
    }
    const int code = key.getKeyCode();
    if (code == kReturnKeyCode)
    {
        if (!mClickOnReturnKey)
        {
            ForEachListener("onSmartComponentReturnKey", [this](ISmartComponentListener& listener)
                            { listener.onSmartComponentReturnKey(this); });
            return false;
        }
        SimulateClick();
        return true;
    }
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        const bool up = code == juce::KeyPress::upKey;
        return AnyListener("onSmartComponentArrowKey", [&](ISmartComponentListener& listener)
                           { return listener.onSmartComponentArrowKey(this, up); });
    }
    if (code == kEscapeKeyCode)
        return AnyListener("onSmartComponentEscapeKey", [this](ISmartComponentListener& listener)
                           { return listener.onSmartComponentEscapeKey(this); });
    return false;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
