#pragma once

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

namespace juce
{
class Component;
}

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class ISampleMemory;
class ITooltipOverlay;
class SShared;
class SmartComponent;

/// A tooltip manager of one build, as the builder drives it.
class IBuildTooltips
{
public:
    virtual ~IBuildTooltips() = default;
    /// A component the build has just finished, its children included.
    virtual void OnComponentBuilt(SmartComponent& component) = 0;
    /// Takes the tooltip down (a bubble fades after the delay).
    virtual void HideTooltip(int delayMs) = 0;
};

/// The keyboard-navigation layers of one build, as the builder feeds them.
class IAccessibilityLayers
{
public:
    virtual ~IAccessibilityLayers() = default;
    /// One "accessibilitylayer" element: top level with an empty parent and
    /// order 0, nested with the enclosing layer's name and its place there.
    virtual void ParseLayer(const rapidxml::xml_node<>& node, const std::string& name,
                            const std::string& parent, int order) = 0;
    /// Makes the layers once the whole GUI is built.
    virtual void BuildLayers() = 0;
};

/// How the widget folders make the objects a whole build shares: the
/// tooltips and the message manager of "sharedcomponents", the keyboard
/// layers of the actions. The builder owns what they make and decides when;
/// a maker left null means this build has no such object, and the element
/// that asks for one is logged and skipped.
struct SharedComponentMakers
{
    /// The speech bubble that "text_tooltip" shows its texts in.
    std::unique_ptr<juce::Component> (*mTooltipDisplay)() = nullptr;
    /// The text tooltips of the built widgets, shown in display (the bubble
    /// or the message manager), which outlives them.
    std::unique_ptr<IBuildTooltips> (*mTextTooltips)(juce::Component& display) = nullptr;
    /// The message manager that a "messagemanager" element describes; it
    /// owns overlay and shows its tooltips there (none: its own pop-up).
    std::unique_ptr<SmartComponent> (*mMessageManager)(const rapidxml::xml_node<>& element,
                                                       const std::string& name, SShared& registry,
                                                       std::unique_ptr<ITooltipOverlay> overlay) = nullptr;
    /// The parameter tooltips of the widgets bound in registry, shown in the
    /// message manager; they are the registry's tooltip manager from then on
    /// (the builder takes them out of it before it drops them).
    std::unique_ptr<IBuildTooltips> (*mParamTooltips)(juce::Component& messageManager,
                                                      SShared& registry) = nullptr;
    std::unique_ptr<IAccessibilityLayers> (*mAccessibilityLayers)(SShared& registry) = nullptr;
    /// The sample memory that a "multi_sample_memory" or "swappable_sample_memory"
    /// element (its tag) describes; configuration errors raise CException.
    std::unique_ptr<ISampleMemory> (*mSampleMemory)(const rapidxml::xml_node<>& element,
                                                    const std::string& tag, SShared& registry) = nullptr;
    /// The tooltip bubble named name that the message manager is handed.
    std::unique_ptr<ITooltipOverlay> (*mTooltipOverlay)(const std::string& name) = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
