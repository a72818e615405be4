#pragma once

#include "DeclarativeUI/SmartComponent.h"
#include "widgets/TooltipManager.h"

namespace Quenmar::JuceQuenmarLib
{

/// Shows the "tooltip" text of the component under the mouse, in a speech
/// bubble or on the message display (its text, and its pop-up when the
/// display has text pop-ups on). Components with an empty text are not
/// watched. Message thread only.
class TextTooltipManager : public TooltipManager<DeclarativeUI::SmartComponent>
{
public:
    explicit TextTooltipManager(juce::Component* display);

    /// Watches the component when its "tooltip" text is not empty.
    void AddComponent(SmartComponent& component);
    /// Every built widget is offered to the text tooltips.
    void OnComponentBuilt(SmartComponent& component) override { AddComponent(component); }

    void ShowTooltip(SmartComponent* component) override;
    void onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(SmartComponent*, const juce::MouseEvent&) override {}
};

} // namespace Quenmar::JuceQuenmarLib
