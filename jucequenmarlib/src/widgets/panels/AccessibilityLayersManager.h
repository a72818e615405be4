#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/SharedComponentMakers.h"
#include "DeclarativeUI/AccessibilityLayer.h"
#include "widgets/panels/AccessibilityShortcut.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class IFilterListAccessibility;
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/// Reads the keyboard-navigation layers of a GUI description, merges layers
/// declared more than once, gives the listed components their screen-reader
/// texts, keeps the shortcuts, and once the GUI is complete makes the layer
/// objects, nests them and picks the root layer ("Main Layer"). Owned by the
/// GUI build; message thread only. Errors in the description are
/// CExceptions thrown while the GUI is built.
class AccessibilityLayersManager : public DeclarativeUI::IShortcutLookup,
                                   public DeclarativeUI::IAccessibilityLayers
{
public:
    using Node = rapidxml::xml_node<>;
    static constexpr const char* kRootName = "Main Layer";

    struct Description
    {
        std::string mName;
        std::vector<std::string> mComponents;
        std::string mParent;
        int mOrder = 0;
        bool mKeepFocus = false;
    };

    struct ShortcutRecord
    {
        AccessibilityShortcut mShortcut;
        DeclarativeUI::SmartComponent* mComponent = nullptr;
    };

    explicit AccessibilityLayersManager(DeclarativeUI::SShared& registry) : mRegistry(registry) {}

    /// One "accessibilitylayer" element: top level with an empty parent and
    /// order 0, nested with the enclosing layer's name and its place there.
    void ParseLayer(const Node& node, const std::string& name, const std::string& parent, int order) override;
    /// Makes the layers of the descriptions: those nested somewhere and the
    /// root; top-level ones with another name make nothing.
    void BuildLayers() override;
    /// The first (forward) or last component reachable from the root layer.
    DeclarativeUI::SmartComponent* GetEdgeComponent(bool forward) const;

    DeclarativeUI::AccessibilityLayer* GetRootLayer() const { return mRootLayer; }
    DeclarativeUI::AccessibilityLayer* GetLayer(const std::string& name) const;
    const std::map<std::string, Description>& GetDescriptions() const { return mDescriptions; }
    const std::unordered_map<std::string, ShortcutRecord>& GetShortcuts() const { return mShortcuts; }
    DeclarativeUI::SmartComponent* FindShortcutTarget(const juce::KeyPress& key) const override;

private:
    void ParseLayerEntry(const Node& entry, Description& layer, int& nestedCount);
    void ReadComponentEntry(const Node& entry, Description& layer);
    /// The filter-list settings of a component entry.
    void ReadFilterListEntry(const Node& entry, DeclarativeUI::IFilterListAccessibility& filterList);
    void StoreDescription(Description description);
    std::string Attribute(const Node& node, const char* name) const;

    DeclarativeUI::SShared& mRegistry;
    std::map<std::string, std::unique_ptr<DeclarativeUI::AccessibilityLayer>> mLayers;
    std::map<std::string, Description> mDescriptions;
    DeclarativeUI::AccessibilityLayer* mRootLayer = nullptr;
    std::unordered_map<std::string, ShortcutRecord> mShortcuts;
};

} // namespace Quenmar::JuceQuenmarLib
