#pragma once

#include <cstddef>
#include <map>
#include <memory>

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeCore/SharedComponentMakers.h"
#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class IViewControlled;
class SmartComponent;
struct ParametersAttributes;
} // namespace DeclarativeUI

class ITooltipMessageDisplay;
class Tooltip;

/// Watches components and keeps the one under the mouse: while the mouse
/// stays on a watched component its tooltip is refreshed every 50 ms (the
/// values shown follow the parameters as they move). What a watched
/// component shows is its mapped value: the component itself for text
/// tooltips, its view for parameter tooltips. The display is either a
/// speech bubble (`Tooltip`) or a message display; it is not owned.
/// Message thread only.
template <typename T>
class TooltipManager : public DeclarativeUI::ISmartComponentListener,
                       public DeclarativeUI::IBuildTooltips,
                       protected juce::Timer
{
public:
    using SmartComponent = DeclarativeUI::SmartComponent;
    static constexpr int kRefreshIntervalMs = 50;
    static constexpr int kHideDelayMs = 50;

    explicit TooltipManager(juce::Component* display);
    ~TooltipManager() override;

    /// Shows the tooltip of one watched entry.
    virtual void ShowTooltip(T* value) = 0;
    /// Takes the tooltip down and forgets the current component; the text
    /// tooltips' bubble fades after kHideDelayMs whatever the delay.
    void HideTooltip(int delayMs) override;

    bool HasComponent(const SmartComponent* component) const;
    std::size_t GetComponentCount() const { return mWatched.size(); }
    SmartComponent* GetCurrent() const { return mCurrent; }
    juce::Component* GetDisplay() const { return mDisplay.getComponent(); }
    bool IsRefreshing() const { return isTimerRunning(); }

    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDoubleClicked(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(SmartComponent* component) override;

    /// Shows the current component's tooltip and (re)starts the refresh.
    void timerCallback() override;

protected:
    /// Watches the component (once) with what it shows.
    void Watch(SmartComponent& component, T* value);
    /// What the component shows while it (and its view) lives, else null.
    T* Find(const SmartComponent* component) const;
    /// The message display's active target, or null when the display is a bubble.
    ITooltipMessageDisplay* MessageTarget() const;
    Tooltip* Bubble() const;
    /// Makes the component current and shows its tooltip at once.
    void Track(SmartComponent* component);

    SmartComponent* mCurrent = nullptr;

private:
    struct Entry
    {
        T* value;
        /// Views can be destroyed before their component.
        std::weak_ptr<const void> lifetime;
        bool outlivable;
    };
    std::map<SmartComponent*, Entry> mWatched;
    /// The message display joins the GUI tree, which may go before the manager.
    juce::Component::SafePointer<juce::Component> mDisplay;
};

extern template class TooltipManager<DeclarativeUI::SmartComponent>;
extern template class TooltipManager<DeclarativeUI::IViewControlled>;

} // namespace Quenmar::JuceQuenmarLib
