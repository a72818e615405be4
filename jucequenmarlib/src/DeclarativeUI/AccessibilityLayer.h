#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class SmartComponent;

/// An ordered group of components for keyboard navigation: Tab and Shift+Tab
/// walk it, and key presses can be bound to a component that then takes the
/// focus. Layers may be chained under one first layer, whose first component
/// is where navigation restarts. Components are not owned: a component
/// leaves its layer when it is destroyed, and a layer destroyed first is
/// forgotten by its components. Message thread only.
class AccessibilityLayer
{
public:
    explicit AccessibilityLayer(std::string name, const AccessibilityLayer* firstLayer = nullptr)
        : mName(std::move(name)), mFirstLayer(firstLayer)
    {
    }
    /// Its components forget it (a layer may go before its components).
    ~AccessibilityLayer();
    AccessibilityLayer(const AccessibilityLayer&) = delete;
    AccessibilityLayer& operator=(const AccessibilityLayer&) = delete;

    const std::string& GetName() const { return mName; }

    /// Appends the component and makes this its layer; a component is in one
    /// layer at a time, so it leaves the layer it was in.
    void Add(SmartComponent& component);
    /// Drops the component (and its key bindings); nothing when absent.
    void Remove(const SmartComponent& component);

    /// The component after (forward) or before `from`; null at either end or
    /// when `from` is not in the layer.
    SmartComponent* GetNext(const SmartComponent& from, bool forward) const;
    /// The first component of the layers: the first layer's, else this one's.
    SmartComponent* GetFirstComponent() const;

    void SetCurrent(SmartComponent* component) { mCurrent = component; }
    SmartComponent* GetCurrent() const { return mCurrent; }

    void BindKey(const juce::KeyPress& key, SmartComponent& component);
    /// The component bound to that key code and modifiers, else null.
    SmartComponent* GetComponentForKey(const juce::KeyPress& key) const;

private:
    using KeyId = std::pair<int, int>;
    static KeyId KeyIdOf(const juce::KeyPress& key);

    std::string mName;
    const AccessibilityLayer* mFirstLayer;
    std::vector<SmartComponent*> mComponents;
    std::map<KeyId, SmartComponent*> mKeyBindings;
    SmartComponent* mCurrent = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
