#pragma once

#include <string>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class SmartComponent;

/// Finds the component a key press jumps to across every layer of a GUI
/// (the shortcuts its description declares).
class IShortcutLookup
{
public:
    virtual ~IShortcutLookup() = default;
    virtual SmartComponent* FindShortcutTarget(const juce::KeyPress& key) const = 0;
};

/// An ordered group of components for keyboard navigation: Tab and Shift+Tab
/// walk it, and a key press the GUI's shortcuts bind to a component gives that
/// component the focus. Layers may be chained under one first layer, whose first component
/// is where navigation restarts. A layer may also hold nested layers, walked
/// after its own components in their order; Tab runs through the whole tree
/// of the outermost layer, and a layer that keeps the focus wraps around
/// inside itself instead of leaving. Components are not owned: a component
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
    /// Puts the component at the position of the order (0 to the number of
    /// components) and makes it a focus stop of this layer; false, doing
    /// nothing, for a null component or a position out of that range; throws
    /// CException when the component is in the order already.
    bool InsertComponent(SmartComponent* component, int position);
    /// Drops the component; nothing when absent.
    void Remove(const SmartComponent& component);

    /// The component after (forward) or before `from` in the focus order of
    /// its navigation scope; at either end null, or the other end when the
    /// scope keeps the focus; null when `from` is not in the layer.
    SmartComponent* GetNext(const SmartComponent& from, bool forward) const;
    /// The first component of the layers: the first layer's, else this one's.
    SmartComponent* GetFirstComponent() const;

    void SetCurrent(SmartComponent* component) { mCurrent = component; }
    SmartComponent* GetCurrent() const { return mCurrent; }

    /// Nested layers (not owned), walked after this layer's own components.
    void AddNestedLayer(AccessibilityLayer& layer);
    const std::vector<AccessibilityLayer*>& GetNestedLayers() const { return mNestedLayers; }
    AccessibilityLayer* GetParentLayer() const { return mParentLayer; }
    const std::vector<SmartComponent*>& GetComponents() const { return mComponents; }
    void SetKeepFocus(bool keep) { mKeepFocus = keep; }
    bool GetKeepFocus() const { return mKeepFocus; }
    /// Every component of this layer, then of its nested layers, depth first.
    std::vector<SmartComponent*> GetFocusOrder() const;
    /// Shortcuts shared by all the layers of a GUI, asked before the layer's own keys.
    void SetShortcutLookup(const IShortcutLookup* lookup) { mShortcutLookup = lookup; }

    /// The component the shortcuts bind to that key press, else null.
    SmartComponent* GetComponentForKey(const juce::KeyPress& key) const;

private:
    /// The layer whose focus order Tab walks: the nearest one that keeps the
    /// focus, else the outermost.
    const AccessibilityLayer& NavigationScope() const;
    void AppendFocusOrder(std::vector<SmartComponent*>& order, int depth) const;

    std::string mName;
    const AccessibilityLayer* mFirstLayer;
    AccessibilityLayer* mParentLayer = nullptr;
    std::vector<AccessibilityLayer*> mNestedLayers;
    bool mKeepFocus = false;
    const IShortcutLookup* mShortcutLookup = nullptr;
    std::vector<SmartComponent*> mComponents;
    SmartComponent* mCurrent = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
