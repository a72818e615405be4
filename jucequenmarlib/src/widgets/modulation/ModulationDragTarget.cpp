#include "widgets/modulation/ModulationDragTarget.h"

#include <climits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib
{

std::unique_ptr<DeclarativeUI::SmartComponent> ModulationDragTarget::Create(const rapidxml::xml_node<>& node,
                                                                            const std::string& name,
                                                                            DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto* viewAttribute = XMLUtils::FindAttribute("view", &node, style);
    const std::string view = viewAttribute == nullptr
                                 ? std::string("button")
                                 : XMLUtils::ResolveConstants(shared, viewAttribute->value());
    const int delay = XMLUtils::GetAttributeWithMax<int>(
        "timer-delay", &node, style, shared.GetDoubleConstants(), kDefaultDelayMs, INT_MAX);
    if (view == "smartcomponent")
        return std::make_unique<ModulationDragTargetT<DeclarativeUI::SmartComponent>>(delay, name);
    if (view == "smartcomponentmousegroup")
        return std::make_unique<ModulationDragTargetT<DeclarativeUI::SmartComponentMouseGroup>>(delay, name);
    if (view == "button")
    {
        auto button = std::make_unique<ModulationDragTargetT<Button>>(delay, name, true);
        button->SetToggleAttributes(Button::GetToggleAttribute(node, shared));
        return button;
    }
    QUENMAR_THROW("[ModulationDragTarget] Unsupported view: " + view +
                  ". You might need to implement it in ModulationDragTarget.h file first.");
}

} // namespace Quenmar::JuceQuenmarLib
