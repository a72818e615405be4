#include "widgets/panels/AccessibilityLayersManager.h"

#include <algorithm>
#include <string_view>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "DeclarativeCore/IFilterListAccessibility.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::AccessibilityLayer;
using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kTitle = "title";
constexpr const char* kComponentTag = "smartcomponent";
constexpr const char* kLayerTag = "accessibilitylayer";
constexpr const char* kKeepFocus = "keep-focus";
constexpr const char* kArrowKeysNavigation = "simplefilled-arrow-keys-navigation";
constexpr const char* kAccessibilityTitleEnd = "simplefilled-accessibility-title-end";
/// Nesting is acyclic; the bound only keeps a broken tree from looping.
constexpr int kMaxEdgeDepth = 64;
} // namespace

std::string AccessibilityLayersManager::Attribute(const Node& node, const char* name) const
{
    const rapidxml::xml_attribute<>* attribute = XMLUtils::FindAttribute(name, &node, nullptr);
    if (attribute == nullptr)
        return {};
    return XMLUtils::ResolveConstants(mRegistry, std::string(attribute->value(), attribute->value_size()));
}

void AccessibilityLayersManager::ParseLayer(const Node& node, const std::string& name,
                                            const std::string& parent, int order)
{
    Description description;
    description.mName = name;
    description.mParent = parent;
    description.mOrder = order;
    description.mKeepFocus =
        XMLUtils::GetBoolAttribute(kKeepFocus, &node, nullptr, false, mRegistry.GetDoubleConstants());
    int nestedCount = 0;
    DeclarativeUI::UIBuilderUtils::ForEachChild(
        node, mRegistry, [&](Node& child) { ParseLayerEntry(child, description, nestedCount); },
        DeclarativeUI::UIBuilderUtils::kExpandNumericAliases);
    StoreDescription(std::move(description));
}

void AccessibilityLayersManager::ParseLayerEntry(const Node& entry, Description& layer, int& nestedCount)
{
    const std::string_view tag(entry.name(), entry.name_size());
    if (tag == kComponentTag)
        ReadComponentEntry(entry, layer);
    else if (tag == kLayerTag)
    {
        const std::string nested = XMLUtils::GetRequiredAttribute(mRegistry, kTitle, &entry, nullptr, tag);
        ParseLayer(entry, nested, layer.mName, nestedCount);
        ++nestedCount;
    }
    else
        QUENMAR_THROW("[AccessibilityLayersManager] Unknown node " + std::string(tag) + " ");
}

void AccessibilityLayersManager::ReadComponentEntry(const Node& entry, Description& layer)
{
    const std::string title =
        XMLUtils::GetRequiredAttribute(mRegistry, kTitle, &entry, nullptr, kComponentTag);
    layer.mComponents.push_back(title);
    const auto found = mRegistry.GetComponents().find(title);
    auto* component =
        found == mRegistry.GetComponents().end() ? nullptr : dynamic_cast<SmartComponent*>(found->second);
    if (component == nullptr)
        return;
    std::string help = Attribute(entry, "help");
    if (XMLUtils::FindAttribute("shortcut", &entry, nullptr) != nullptr)
    {
        const std::string shortcut = Attribute(entry, "shortcut");
        help = "Shortcut: " + shortcut + " . " + help;
        ShortcutRecord record;
        record.mShortcut.Parse(shortcut);
        record.mComponent = component;
        if (!mShortcuts.emplace(AccessibilityShortcut::KeyText(shortcut), record).second)
            QUENMAR_THROW("[AccessibilityLayersManager] The shortcut " + shortcut + " is already used ");
    }
    component->SetAccessibilityTexts(Attribute(entry, "name"), Attribute(entry, "description"), help, false);
    if (auto* filterList = dynamic_cast<DeclarativeUI::IFilterListAccessibility*>(component))
        ReadFilterListEntry(entry, *filterList);
}

void AccessibilityLayersManager::ReadFilterListEntry(const Node& entry,
                                                     DeclarativeUI::IFilterListAccessibility& filterList)
{
    // Each setting only when declared: the list keeps its own otherwise.
    if (XMLUtils::FindAttribute(kArrowKeysNavigation, &entry, nullptr) != nullptr)
        filterList.SetArrowKeysNavigation(XMLUtils::GetBoolAttribute(kArrowKeysNavigation, &entry, nullptr,
                                                                     false, mRegistry.GetDoubleConstants()));
    if (XMLUtils::FindAttribute(kAccessibilityTitleEnd, &entry, nullptr) != nullptr)
        filterList.SetAccessibilityTitleEnd(Attribute(entry, kAccessibilityTitleEnd));
}

void AccessibilityLayersManager::StoreDescription(Description description)
{
    const auto found = mDescriptions.find(description.mName);
    if (found == mDescriptions.end())
    {
        const std::string name = description.mName;
        mDescriptions.emplace(name, std::move(description));
        return;
    }
    Description& stored = found->second;
    if (!description.mParent.empty())
    {
        // A nested reference attaches the layer; its components were given elsewhere.
        stored.mParent = description.mParent;
        stored.mOrder = description.mOrder;
        return;
    }
    stored.mComponents = std::move(description.mComponents);
    stored.mKeepFocus = stored.mKeepFocus || description.mKeepFocus;
}

void AccessibilityLayersManager::BuildLayers()
{
    // The root first, so that every other layer restarts navigation there.
    const auto rootDescription = mDescriptions.find(kRootName);
    AccessibilityLayer* root = nullptr;
    if (rootDescription != mDescriptions.end())
    {
        auto layer = std::make_unique<AccessibilityLayer>(kRootName);
        root = layer.get();
        mLayers.emplace(kRootName, std::move(layer));
    }
    for (const auto& [name, description] : mDescriptions)
    {
        if (name == kRootName || description.mParent.empty())
            continue;
        if (mLayers.find(name) != mLayers.end())
            QUENMAR_THROW("[AccessibilityLayersManager] The name " + name +
                          " is already taken by an other layer ");
        mLayers.emplace(name, std::make_unique<AccessibilityLayer>(name, root));
    }
    std::map<std::string, std::vector<const Description*>> groups;
    for (auto& [name, layer] : mLayers)
    {
        const Description& description = mDescriptions.at(name);
        layer->SetKeepFocus(description.mKeepFocus);
        layer->SetShortcutLookup(this);
        for (const std::string& title : description.mComponents)
        {
            const auto found = mRegistry.GetComponents().find(title);
            auto* component = found == mRegistry.GetComponents().end()
                                  ? nullptr
                                  : dynamic_cast<SmartComponent*>(found->second);
            if (component == nullptr)
                QUENMAR_LOG("gui", LogLevel::Error, "[AccessibilityLayer] ", name, ": component ", title,
                            " not found");
            else
                layer->Add(*component);
        }
        if (!description.mParent.empty() && mLayers.find(description.mParent) != mLayers.end())
            groups[description.mParent].push_back(&description);
    }
    for (auto& [parent, group] : groups)
    {
        std::stable_sort(group.begin(), group.end(),
                         [](const Description* a, const Description* b) { return a->mOrder < b->mOrder; });
        for (const Description* nested : group)
            mLayers.at(parent)->AddNestedLayer(*mLayers.at(nested->mName));
    }
    mRootLayer = root;
}

AccessibilityLayer* AccessibilityLayersManager::GetLayer(const std::string& name) const
{
    const auto found = mLayers.find(name);
    return found == mLayers.end() ? nullptr : found->second.get();
}

SmartComponent* AccessibilityLayersManager::GetEdgeComponent(bool forward) const
{
    // Own components first; an empty layer hands over to its first (or last) nested layer.
    const AccessibilityLayer* layer = mRootLayer;
    for (int depth = 0; layer != nullptr && depth <= kMaxEdgeDepth; ++depth)
    {
        const auto& components = layer->GetComponents();
        if (!components.empty())
            return forward ? components.front() : components.back();
        const auto& nested = layer->GetNestedLayers();
        if (nested.empty())
            return nullptr;
        layer = forward ? nested.front() : nested.back();
    }
    return nullptr;
}

SmartComponent* AccessibilityLayersManager::FindShortcutTarget(const juce::KeyPress& key) const
{
    if (mShortcuts.empty())
        return nullptr;
    const juce::ModifierKeys modifiers = key.getModifiers();
    std::uint32_t mask = 0;
    if (modifiers.isShiftDown())
        mask |= AccessibilityShortcut::kShift;
    if (modifiers.isCtrlDown() || modifiers.isCommandDown())
        mask |= AccessibilityShortcut::kCtrl;
    if (modifiers.isAltDown())
        mask |= AccessibilityShortcut::kAlt;
    const auto found = mShortcuts.find(AccessibilityShortcut::FormatShortcutKey(key.getKeyCode(), mask));
    return found == mShortcuts.end() ? nullptr : found->second.mComponent;
}

} // namespace Quenmar::JuceQuenmarLib
