#include "widgets/TooltipManager.h"

#include <type_traits>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "log/CLog.h"
#include "widgets/ITooltipMessageDisplay.h"
#include "widgets/ITooltipHidingComponent.h"
#include "widgets/Tooltip.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kListenerName = "Tooltip_Listener";

std::weak_ptr<const void> LifetimeOf(const DeclarativeUI::SmartComponent*)
{
    return {};
}
std::weak_ptr<const void> LifetimeOf(const DeclarativeUI::IViewControlled* view)
{
    return view->GetLifetimeToken();
}
} // namespace

template <typename T>
TooltipManager<T>::TooltipManager(juce::Component* display)
    : ISmartComponentListener(kListenerName), mDisplay(display)
{
}

template <typename T> TooltipManager<T>::~TooltipManager()
{
    HideTooltip(kHideDelayMs);
    for (auto& [component, entry] : mWatched)
        component->RemoveListener(this);
    mWatched.clear();
    stopTimer();
}

template <typename T> void TooltipManager<T>::Watch(SmartComponent& component, T* value)
{
    if (mWatched.count(&component) != 0)
        return;
    std::weak_ptr<const void> lifetime = LifetimeOf(value);
    const bool outlivable = !lifetime.expired();
    mWatched.emplace(&component, Entry{value, std::move(lifetime), outlivable});
    component.AddListener(this);
}

template <typename T> bool TooltipManager<T>::HasComponent(const SmartComponent* component) const
{
    return mWatched.count(const_cast<SmartComponent*>(component)) != 0;
}

template <typename T> T* TooltipManager<T>::Find(const SmartComponent* component) const
{
    const auto found = mWatched.find(const_cast<SmartComponent*>(component));
    if (found == mWatched.end() || (found->second.outlivable && found->second.lifetime.expired()))
        return nullptr;
    return found->second.value;
}

template <typename T> ITooltipMessageDisplay* TooltipManager<T>::MessageTarget() const
{
    auto* display = dynamic_cast<ITooltipMessageDisplay*>(mDisplay.getComponent());
    return display == nullptr ? nullptr : &display->GetActiveTarget();
}

template <typename T> Tooltip* TooltipManager<T>::Bubble() const
{
    return dynamic_cast<Tooltip*>(mDisplay.getComponent());
}

template <typename T> void TooltipManager<T>::HideTooltip(int delayMs)
{
    stopTimer();
    if (mCurrent == nullptr)
        return;
    if (ITooltipMessageDisplay* target = MessageTarget())
        target->HideMessage();
    else if (Tooltip* bubble = Bubble())
        // The text tooltips' bubble always fades after its own delay: a delay
        // of 0 would cancel the fade and leave the bubble up.
        bubble->Hide(std::is_same_v<T, DeclarativeUI::SmartComponent> ? kHideDelayMs : delayMs);
    mCurrent = nullptr;
}

template <typename T> void TooltipManager<T>::Track(SmartComponent* component)
{
    mCurrent = component;
    timerCallback();
}

template <typename T> void TooltipManager<T>::timerCallback()
{
    if (mCurrent != nullptr)
    {
        const auto found = mWatched.find(mCurrent);
        if (found == mWatched.end())
            CLog::GetInstance().Log("gui", LogLevel::Error,
                                    "Component " + mCurrent->getName().toStdString() +
                                        " not found in map, should never happen");
        else
            ShowTooltip(Find(mCurrent));
    }
    startTimer(kRefreshIntervalMs);
}

template <typename T>
void TooltipManager<T>::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    // A combobox opens its menu over the tooltip: take the tooltip down.
    if (dynamic_cast<ITooltipHidingComponent*>(component) != nullptr)
    {
        HideTooltip(kHideDelayMs);
        if (mDisplay != nullptr)
        {
            mDisplay->setVisible(false);
            mDisplay->repaint();
        }
        mCurrent = nullptr;
        return;
    }
    Track(component);
}

template <typename T>
void TooltipManager<T>::onSmartComponentDoubleClicked(SmartComponent* component, const juce::MouseEvent&)
{
    Track(component);
}

template <typename T>
void TooltipManager<T>::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&)
{
    Track(component);
}

template <typename T>
void TooltipManager<T>::onSmartComponentMouseExit(SmartComponent*, const juce::MouseEvent&)
{
    HideTooltip(kHideDelayMs);
}

template <typename T>
void TooltipManager<T>::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent&)
{
    if (isTimerRunning())
        return;
    mCurrent = component;
    startTimer(kRefreshIntervalMs);
}

template <typename T> void TooltipManager<T>::onSmartComponentDeleted(SmartComponent* component)
{
    HideTooltip(kHideDelayMs);
    mWatched.erase(component);
}

template class TooltipManager<DeclarativeUI::SmartComponent>;
template class TooltipManager<DeclarativeUI::IViewControlled>;

} // namespace Quenmar::JuceQuenmarLib
