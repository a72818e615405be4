#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <juce_events/juce_events.h>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "widgets/Tooltip.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class IViewControlled;
class SmartComponent;
struct ParametersAttributes;
} // namespace DeclarativeUI

/// The parameter tooltip manager: shows, in its Tooltip, the parameter
/// entries of the view bound to the component under the mouse, and keeps
/// them current while the mouse stays (the value can change meanwhile).
/// A component is registered once, with its first view; the manager listens
/// to it and forgets it when it is deleted. Message thread only.
class TooltipManager : public DeclarativeUI::ISmartComponentListener, private juce::Timer
{
public:
    using IViewControlled = DeclarativeUI::IViewControlled;
    using SmartComponent = DeclarativeUI::SmartComponent;

    /// What the tooltip shows of a parameter.
    enum class DisplayMode
    {
        /// Name and current value text.
        Values,
        /// Name and description.
        Descriptions,
    };
    /// How often the tooltip is checked while the mouse is over a component.
    static constexpr int kRecheckIntervalMs = 50;

    TooltipManager(Tooltip& display, DisplayMode mode);
    ~TooltipManager() override;

    /// Registers a freshly bound widget with the manager (nothing without a
    /// manager or when the element switched its tooltip off) and copies the
    /// element's tooltip switches into the view.
    static void AddComponent(SmartComponent& component, IViewControlled& view, TooltipManager* manager,
                             const DeclarativeUI::ParametersAttributes& record);

    bool HasComponent(const SmartComponent* component) const;
    std::size_t GetComponentCount() const { return mViews.size(); }
    DisplayMode GetDisplayMode() const { return mMode; }
    void SetDisplayMode(DisplayMode mode) { mMode = mode; }

    /// The lines the tooltip shows for the component now (empty: none).
    std::vector<Tooltip::Line> BuildLines(const SmartComponent& component) const;
    /// Shows or hides the tooltip for the component under the mouse.
    void Refresh();

    void onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(SmartComponent* component) override;

private:
    void timerCallback() override;
    /// Places the display beside the component (popup views).
    void PlaceBeside(const SmartComponent& component);
    void StopShowing();

    Tooltip& mDisplay;
    DisplayMode mMode;
    struct ViewLink
    {
        IViewControlled* view;
        /// A view can be destroyed before its component.
        std::weak_ptr<const void> lifetime;
    };
    /// The registered view of the component while it lives, else null.
    IViewControlled* FindView(const SmartComponent* component) const;

    std::map<const SmartComponent*, ViewLink> mViews;
    SmartComponent* mHovered = nullptr;
    std::uint32_t mHoverStartMs = 0;
};

} // namespace Quenmar::JuceQuenmarLib
