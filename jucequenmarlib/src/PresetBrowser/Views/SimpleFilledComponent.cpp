#include "PresetBrowser/Views/SimpleFilledComponent.h"

namespace Quenmar::JuceQuenmarLib
{

SimpleFilledComponent::SimpleFilledComponent(const std::string& name) : SmartComponent(name) {}

SimpleFilledComponent::~SimpleFilledComponent() = default;

std::string SimpleFilledComponent::GetItemAccessibilityTitle(const std::string& itemName) const
{
    return itemName + mAccessibilityTitleEnd;
}

} // namespace Quenmar::JuceQuenmarLib
