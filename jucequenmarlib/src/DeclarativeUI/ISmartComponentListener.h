#pragma once

#include <string>

#include <tsl/robin_set.h>

namespace juce
{
class MouseEvent;
}

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class SmartComponent;

/// Watches smart components: their mouse, key, focus, size, position and
/// visibility events, a veto on visibility changes, and their deletion.
/// Actions, tooltip managers, containers and tools derive from it.
///
/// Listener and component keep each other's pointers (the component in its
/// listener set, the listener in its watched set); each side's destructor
/// clears the other side, so neither is left holding a dangling pointer.
/// Message thread only.
class ISmartComponentListener
{
public:
    /// Owners name it after themselves followed by "_Listener".
    explicit ISmartComponentListener(std::string name) : mName(std::move(name)) {}
    /// Detaches from every watched component.
    virtual ~ISmartComponentListener();
    ISmartComponentListener(const ISmartComponentListener&) = delete;
    ISmartComponentListener& operator=(const ISmartComponentListener&) = delete;

    virtual void onSmartComponentClicked(SmartComponent* /*component*/, const juce::MouseEvent& /*event*/) {}
    virtual void onSmartComponentDoubleClicked(SmartComponent* /*component*/,
                                               const juce::MouseEvent& /*event*/)
    {
    }
    virtual void onSmartComponentMouseEnter(SmartComponent* /*component*/, const juce::MouseEvent& /*event*/)
    {
    }
    virtual void onSmartComponentMouseExit(SmartComponent* /*component*/, const juce::MouseEvent& /*event*/)
    {
    }
    virtual void onSmartComponentMouseDown(SmartComponent* /*component*/, const juce::MouseEvent& /*event*/)
    {
    }
    virtual void onSmartComponentMouseUp(SmartComponent* /*component*/, const juce::MouseEvent& /*event*/) {}
    virtual void onSmartComponentMouseDrag(SmartComponent* /*component*/, const juce::MouseEvent& /*event*/)
    {
    }
    virtual void onSmartComponentMouseMove(SmartComponent* /*component*/, const juce::MouseEvent& /*event*/)
    {
    }
    virtual void onSmartComponentFocusGained(SmartComponent* /*component*/) {}
    virtual void onSmartComponentFocusLost(SmartComponent* /*component*/) {}
    /// Sent by buttons when their on/off state changes.
    virtual void onSmartComponentStateChanged(SmartComponent* /*component*/) {}
    /// Sent by text boxes when their text changes.
    virtual void onSmartComponentTextChanged(SmartComponent* /*component*/) {}
    /// Sent by text boxes when an edit ends; accepted is false when it was abandoned.
    virtual void onSmartComponentEditingFinished(SmartComponent* /*component*/, bool /*accepted*/) {}
    /// Return pressed on a component that does not click on Return.
    virtual void onSmartComponentReturnKey(SmartComponent* /*component*/) {}
    /// Escape pressed; true when the listener handled it.
    virtual bool onSmartComponentEscapeKey(SmartComponent* /*component*/) { return false; }
    /// Up (up true) or Down pressed; true when the listener handled it.
    virtual bool onSmartComponentArrowKey(SmartComponent* /*component*/, bool /*up*/) { return false; }
    virtual void onSmartComponentResized(SmartComponent* /*component*/) {}
    /// Sent by containers that re-place a component without resizing it.
    virtual void onSmartComponentRelocated(SmartComponent* /*component*/) {}
    virtual void onSmartComponentMoved(SmartComponent* /*component*/) {}
    /// Asked before a visibility change; false vetoes it.
    virtual bool canSmartComponentChangeVisibility(SmartComponent* /*component*/, bool /*visible*/)
    {
        return true;
    }
    /// The component's effective visibility (showing) reached it.
    virtual void onSmartComponentVisibilityChanged(SmartComponent* /*component*/, bool /*showing*/) {}
    /// The component's destructor has started; it is forgotten right after.
    virtual void onSmartComponentDeleted(SmartComponent* /*component*/) {}
    /// Called by the builder on every action once the whole GUI is built.
    virtual void onAllGUILoaded() {}

    const std::string& GetListenerName() const { return mName; }
    bool IsDestroying() const { return mDestroying; }
    bool IsWatching(const SmartComponent* component) const;
    std::size_t GetWatchedCount() const { return mWatched.size(); }

    /// Called by SmartComponent::AddListener.
    void WatchComponent(SmartComponent* component);
    /// Removes the component from the watched set; nothing for null or while
    /// this listener's destructor runs.
    void ForgetComponent(SmartComponent* component);

private:
    std::string mName;
    bool mDestroying = false;
    tsl::robin_set<SmartComponent*> mWatched;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
