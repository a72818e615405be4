#include "DeclarativeUI/AccessibilityLayer.h"

#include <algorithm>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

AccessibilityLayer::~AccessibilityLayer()
{
    for (SmartComponent* component : mComponents)
        if (component->GetAccessibilityLayer() == this)
            component->SetAccessibilityLayer(nullptr);
}

void AccessibilityLayer::Add(SmartComponent& component)
{
    if (AccessibilityLayer* previous = component.GetAccessibilityLayer();
        previous != nullptr && previous != this)
        previous->Remove(component);
    mComponents.push_back(&component);
    component.SetAccessibilityLayer(this);
}

void AccessibilityLayer::Remove(const SmartComponent& component)
{
    mComponents.erase(std::remove(mComponents.begin(), mComponents.end(), &component), mComponents.end());
    for (auto binding = mKeyBindings.begin(); binding != mKeyBindings.end();)
        binding = binding->second == &component ? mKeyBindings.erase(binding) : std::next(binding);
    if (mCurrent == &component)
        mCurrent = nullptr;
}

SmartComponent* AccessibilityLayer::GetNext(const SmartComponent& from, bool forward) const
{
    const auto found = std::find(mComponents.begin(), mComponents.end(), &from);
    if (found == mComponents.end())
        return nullptr;
    if (forward)
        return std::next(found) == mComponents.end() ? nullptr : *std::next(found);
    return found == mComponents.begin() ? nullptr : *std::prev(found);
}

SmartComponent* AccessibilityLayer::GetFirstComponent() const
{
    if (mFirstLayer != nullptr && mFirstLayer != this)
        return mFirstLayer->GetFirstComponent();
    return mComponents.empty() ? nullptr : mComponents.front();
}

AccessibilityLayer::KeyId AccessibilityLayer::KeyIdOf(const juce::KeyPress& key)
{
    return {key.getKeyCode(), key.getModifiers().getRawFlags() & juce::ModifierKeys::allKeyboardModifiers};
}

void AccessibilityLayer::BindKey(const juce::KeyPress& key, SmartComponent& component)
{
    mKeyBindings[KeyIdOf(key)] = &component;
}

SmartComponent* AccessibilityLayer::GetComponentForKey(const juce::KeyPress& key) const
{
    const auto found = mKeyBindings.find(KeyIdOf(key));
    return found == mKeyBindings.end() ? nullptr : found->second;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
