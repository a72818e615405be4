#include "widgets/TextTooltipManager.h"

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kListenerName = "TextTooltipManager_Listener";
}

TextTooltipManager::TextTooltipManager(Tooltip& display)
    : ISmartComponentListener(kListenerName), mDisplay(display)
{
}

void TextTooltipManager::AddComponent(SmartComponent& component)
{
    if (!mComponents.insert(&component).second)
        return;
    component.AddListener(this);
}

void TextTooltipManager::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&)
{
    if (!HasComponent(component) || component->mTooltip.empty())
        return;
    mShown = component;
    mDisplay.ShowLines({{component->mTooltip, Tooltip::kNoColour}});
    const juce::Rectangle<int> size = mDisplay.GetFittingBounds();
    mDisplay.setSize(size.getWidth(), size.getHeight());
}

void TextTooltipManager::onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent&)
{
    if (component != mShown)
        return;
    mShown = nullptr;
    mDisplay.Hide();
}

void TextTooltipManager::onSmartComponentDeleted(SmartComponent* component)
{
    mComponents.erase(component);
    if (component == mShown)
    {
        mShown = nullptr;
        mDisplay.Hide();
    }
}

} // namespace Quenmar::JuceQuenmarLib
