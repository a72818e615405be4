#include "widgets/TextTooltipManager.h"

#include "widgets/ITooltipMessageDisplay.h"
#include "widgets/Tooltip.h"

namespace Quenmar::JuceQuenmarLib
{

TextTooltipManager::TextTooltipManager(juce::Component* display) : TooltipManager(display) {}

void TextTooltipManager::AddComponent(SmartComponent& component)
{
    if (!component.mTooltip.empty())
        Watch(component, &component);
}

void TextTooltipManager::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&)
{
    ITooltipMessageDisplay* target = MessageTarget();
    if (target != nullptr && target->IsTextPopupActive())
    {
        const bool watched = HasComponent(component);
        target->SetTooltipArmed(watched);
        if (watched)
        {
            target->AimPopupAt(component);
            target->StopPopupDelay();
            target->StartPopupDelay(component->mTooltipDelayMs);
        }
    }
    Track(component);
}

void TextTooltipManager::ShowTooltip(SmartComponent* component)
{
    if (component == nullptr)
        return;
    if (ITooltipMessageDisplay* target = MessageTarget())
    {
        target->ShowMessage(component->mTooltip);
        if (target->IsTextPopupActive())
        {
            DeclarativeUI::IViewControlled::ParamEntry entry;
            entry.valueText = component->mTooltip;
            entry.colour = target->GetPopupTextColour();
            target->ShowTooltip({entry}, component);
        }
    }
    else if (Tooltip* bubble = Bubble())
        bubble->ShowText(*component, component->mTooltip);
}

} // namespace Quenmar::JuceQuenmarLib
