#include "widgets/buttons/IButtonFactory.h"

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/ParameterWidgetBinding.h"
#include "widgets/buttons/ButtonComposer.h"

namespace Quenmar::JuceQuenmarLib::IButtonFactory
{

namespace
{
template <class Widget>
std::unique_ptr<DeclarativeUI::SmartComponent> Make(const rapidxml::xml_node<>& node, const std::string& name,
                                                    DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    if (binding.id == -1)
        return std::make_unique<Widget>(name);
    auto button = std::make_unique<Widget>(name, shared.GetParamControllerGenerator(), binding.id);
    ParameterWidgetBinding::Bind(node, name, shared, binding, *button, *button, *button, nullptr, false);
    return button;
}
} // namespace

std::unique_ptr<DeclarativeUI::SmartComponent> Create(const rapidxml::xml_node<>& node,
                                                      const std::string& name, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    std::string type;
    if (const auto* attribute = XMLUtils::FindAttribute("type", &node, style))
        type = shared.ResolveConstants(std::string(attribute->value(), attribute->value_size()));
    if (type.empty())
        return Make<IButton>(node, name, shared);
    if (type == MouseGroupButton::kType)
        return Make<MouseGroupIButton>(node, name, shared);
    if (type == ToggleSwitch::kType)
        return Make<ToggleSwitchIButton>(node, name, shared);
    if (type == IconButton::kType)
        return Make<IconIButton>(node, name, shared);
    if (type == IncrementButton::kType)
        return Make<IncrementIButton>(node, name, shared);
    QUENMAR_THROW("IButton: Button unknown type='" + type + "'");
}

} // namespace Quenmar::JuceQuenmarLib::IButtonFactory
