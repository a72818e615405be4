#pragma once

#include <string>
#include <vector>

#include "DeclarativeCore/IViewControlled.h"
#include "widgets/TooltipManager.h"

namespace Quenmar::JuceQuenmarLib
{

/// Shows, on the message display, the names and values of the parameters
/// of the view bound to the component under the mouse: as the display's
/// text and, for views with the pop-up switch, in its pop-up. On a bound
/// display the hovered view is handed to it to describe. A bubble display
/// shows nothing. Message thread only.
class ParamTooltipManager : public TooltipManager<DeclarativeUI::IViewControlled>
{
public:
    using IViewControlled = DeclarativeUI::IViewControlled;
    static constexpr const char* kLabelSeparator = ", ";
    static constexpr const char* kNameValueSeparator = ": ";

    explicit ParamTooltipManager(juce::Component* display);

    /// Registers a freshly bound widget (nothing without a manager or when
    /// the element switched its tooltip off) and copies the element's
    /// tooltip switches into the view.
    static void AddComponent(SmartComponent& component, IViewControlled& view, ParamTooltipManager* manager,
                             const DeclarativeUI::ParametersAttributes& record);

    /// The text the display gets for the view on the component (mode: "show-description").
    static std::string BuildText(const SmartComponent* component, const IViewControlled& view, int mode,
                                 bool bound);
    /// Makes the component current and binds its view to a bound display.
    void SelectView(SmartComponent* component);
    /// Nothing: the widgets come through their parameter bindings (AddComponent).
    void OnComponentBuilt(SmartComponent& /*component*/) override {}

    void ShowTooltip(IViewControlled* view) override;
    void onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseMove(SmartComponent* component, const juce::MouseEvent& event) override;

private:
    IViewControlled* ViewOf(SmartComponent* component) const;
    bool BoundTarget() const;

    std::vector<IViewControlled::ParamEntry> mPopupEntries;
    std::vector<IViewControlled::ParamEntry> mTextEntries;
};

} // namespace Quenmar::JuceQuenmarLib
