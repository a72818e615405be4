#include "DeclarativeUI/SmartComponentLookAndFeel.h"

#include "DeclarativeUI/SmartComponent.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr const char* kLookAndFeelElement = "lookandfeel";

/// A component's private look-and-feel: its pop-up menu font follows the
/// component's scale at every layout.
class ComponentLookAndFeel : public BaseLookAndFeel, public IScaledLookAndFeel
{
public:
    using BaseLookAndFeel::BaseLookAndFeel;
    void SetComponentScale(float scale) override { ScalePopupMenuFont(scale); }
};

const rapidxml::xml_node<>* FindLookAndFeelNode(const rapidxml::xml_node<>* element,
                                                const rapidxml::xml_node<>* style)
{
    if (element != nullptr)
        if (const auto* node = element->first_node(kLookAndFeelElement))
            return node;
    return style != nullptr ? style->first_node(kLookAndFeelElement) : nullptr;
}

} // namespace

void ReadComponentLookAndFeel(SmartComponent& component, const rapidxml::xml_node<>* element,
                              const rapidxml::xml_node<>* style, const SShared& shared)
{
    const rapidxml::xml_node<>* node = FindLookAndFeelNode(element, style);
    if (node == nullptr)
        return;
    juce::Component* parent = component.getParentComponent();
    juce::LookAndFeel& inherited =
        parent != nullptr ? parent->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();
    auto lookAndFeel = std::make_unique<ComponentLookAndFeel>(component.getName().toStdString(), inherited);
    lookAndFeel->InitFromXML(node, shared);
    component.SetOwnLookAndFeel(std::move(lookAndFeel));
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
