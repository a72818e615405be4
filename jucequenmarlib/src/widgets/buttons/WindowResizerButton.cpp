#include "widgets/buttons/WindowResizerButton.h"

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kIconButtonTag = "icon-button";

bool IsIconTag(const rapidxml::xml_node<>& node)
{
    return std::string(node.name(), node.name_size()) == kIconButtonTag;
}
} // namespace

// ---- WindowResizerButton -------------------------------------------------------------------------------

std::unique_ptr<WindowResizerButton> WindowResizerButton::Create(const Node& node, const std::string& name,
                                                                 DeclarativeUI::SShared& shared)
{
    const ToggleAttributes toggle = GetToggleAttribute(node, shared);
    const ResizerAttributes steps = ResizerAttributes::Read(node, shared);
    auto button = std::make_unique<WindowResizerButton>(name, toggle.bistable, steps);
    button->SetToggleAttributes(toggle);
    if (IsIconTag(node) || HasIconFlag(node, shared.GetPredefinedStyleNode(&node), shared))
        button->SetIconAttributes(GetIconAttribute(node, shared));
    return button;
}

// ---- WindowResizerButtonControlled ---------------------------------------------------------------------

std::unique_ptr<WindowResizerButtonControlled>
WindowResizerButtonControlled::Create(const Node& node, const std::string& name,
                                      DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const ToggleAttributes toggle = GetToggleAttribute(node, shared);
    const ResizerAttributes steps = ResizerAttributes::Read(node, shared);
    auto button = std::make_unique<WindowResizerButtonControlled>(
        name, toggle.bistable, shared.GetParamControllerGenerator(), binding.id, steps);
    button->InitFromXML(node, name, shared, toggle, binding);
    return button;
}

} // namespace Quenmar::JuceQuenmarLib
