#include "widgets/TooltipManager.h"

#include <exception>

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SmartComponent.h"
#include "log/CLog.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kListenerName = "TooltipManager_Listener";
constexpr const char* kNameValueSeparator = ": ";
} // namespace

TooltipManager::TooltipManager(Tooltip& display, DisplayMode mode)
    : ISmartComponentListener(kListenerName), mDisplay(display), mMode(mode)
{
}

TooltipManager::~TooltipManager()
{
    stopTimer();
}

void TooltipManager::AddComponent(SmartComponent& component, IViewControlled& view, TooltipManager* manager,
                                  const DeclarativeUI::ParametersAttributes& record)
{
    if (manager == nullptr || !record.tooltip)
        return;
    if (record.tooltipPopup != DeclarativeUI::ParametersAttributes::kPopupNotGiven)
        view.SetTooltipPopup(record.tooltipPopup == 1);
    view.SetTooltipWithDescription(record.tooltipDescription);
    if (manager->mViews.count(&component) != 0)
        return;
    manager->mViews.emplace(&component, ViewLink{&view, view.GetLifetimeToken()});
    component.AddListener(manager);
}

bool TooltipManager::HasComponent(const SmartComponent* component) const
{
    return mViews.count(component) != 0;
}

TooltipManager::IViewControlled* TooltipManager::FindView(const SmartComponent* component) const
{
    const auto found = mViews.find(component);
    if (found == mViews.end() || found->second.lifetime.expired())
        return nullptr;
    return found->second.view;
}

std::vector<Tooltip::Line> TooltipManager::BuildLines(const SmartComponent& component) const
{
    const IViewControlled* found = FindView(&component);
    if (found == nullptr || !found->IsTooltipEnabled())
        return {};
    const IViewControlled& view = *found;
    std::vector<IViewControlled::ParamEntry> entries;
    try
    {
        if (mMode == DisplayMode::Descriptions && view.IsTooltipWithDescription())
            view.CollectParamDescriptionEntries(entries);
        else
            view.CollectParamEntries(entries);
    }
    catch (const std::exception& error)
    {
        // A view without a usable parameter has no tooltip.
        CLog::GetInstance().Log("gui", LogLevel::Debug,
                                "No tooltip for " + component.getName().toStdString() + ": " + error.what());
        return {};
    }
    std::vector<Tooltip::Line> lines;
    for (const IViewControlled::ParamEntry& entry : entries)
    {
        std::string text = entry.displayName;
        if (!component.mTooltipDisplayOnlyParamName && !entry.valueText.empty())
            text += kNameValueSeparator + entry.valueText;
        lines.push_back({text, entry.colour});
    }
    return lines;
}

void TooltipManager::Refresh()
{
    if (mHovered == nullptr)
    {
        StopShowing();
        return;
    }
    const auto elapsed = juce::Time::getMillisecondCounter() - mHoverStartMs;
    if (static_cast<std::int64_t>(elapsed) < mHovered->mTooltipDelayMs)
        return;
    std::vector<Tooltip::Line> lines = BuildLines(*mHovered);
    if (lines.empty())
    {
        mDisplay.Hide();
        return;
    }
    mDisplay.ShowLines(std::move(lines));
    if (FindView(mHovered)->IsTooltipPopup())
        PlaceBeside(*mHovered);
    else
        mDisplay.setSize(mDisplay.GetFittingBounds().getWidth(), mDisplay.GetFittingBounds().getHeight());
}

void TooltipManager::PlaceBeside(const SmartComponent& component)
{
    const juce::Rectangle<int> size = mDisplay.GetFittingBounds();
    juce::Component* container = mDisplay.getParentComponent();
    juce::Rectangle<int> area = component.getLocalBounds();
    if (container != nullptr)
        area = container->getLocalArea(&component, area);
    const int x = component.mTooltipOnLeft ? area.getX() - size.getWidth() - component.mTooltipOffsetXLeft
                                           : area.getX() + component.mTooltipOffsetX;
    mDisplay.setBounds(x, area.getBottom() + component.mTooltipOffsetY, size.getWidth(), size.getHeight());
}

void TooltipManager::StopShowing()
{
    stopTimer();
    mDisplay.Hide();
}

void TooltipManager::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&)
{
    if (!HasComponent(component))
        return;
    mHovered = component;
    mHoverStartMs = juce::Time::getMillisecondCounter();
    Refresh();
    startTimer(kRecheckIntervalMs);
}

void TooltipManager::onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent&)
{
    if (component != mHovered)
        return;
    mHovered = nullptr;
    StopShowing();
}

void TooltipManager::onSmartComponentDeleted(SmartComponent* component)
{
    mViews.erase(component);
    if (component == mHovered)
    {
        mHovered = nullptr;
        StopShowing();
    }
}

void TooltipManager::timerCallback()
{
    Refresh();
}

} // namespace Quenmar::JuceQuenmarLib
