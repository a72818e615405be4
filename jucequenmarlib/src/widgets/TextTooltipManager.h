#pragma once

#include <set>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "widgets/Tooltip.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SmartComponent;
}

/// Shows, in its Tooltip, the text tooltip ("tooltip" attribute) of the
/// component under the mouse, for every component added to it. It keeps the
/// set of its components, listens to them and forgets a deleted one.
/// Message thread only.
class TextTooltipManager : public DeclarativeUI::ISmartComponentListener
{
public:
    using SmartComponent = DeclarativeUI::SmartComponent;

    explicit TextTooltipManager(Tooltip& display);

    void AddComponent(SmartComponent& component);
    bool HasComponent(const SmartComponent* component) const { return mComponents.count(component) != 0; }

    void onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(SmartComponent* component) override;

private:
    Tooltip& mDisplay;
    std::set<const SmartComponent*> mComponents;
    const SmartComponent* mShown = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
