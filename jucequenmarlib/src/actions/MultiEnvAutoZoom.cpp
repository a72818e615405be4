#include "actions/MultiEnvAutoZoom.h"

#include <algorithm>
#include <functional>

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "actions/ActionSupport.h"

namespace Quenmar::JuceQuenmarLib
{

MultiEnvAutoZoom::MultiEnvAutoZoom(const std::string& title) : ISmartComponentListener(title)
{
    RegisterSlot<>(kAskedSlot, std::function<void()>([this] { SendLastPointPosition(); }));
    RegisterSignal<double>(kSendSignal, &mSendLastPtPosition);
}

std::unique_ptr<MultiEnvAutoZoom> MultiEnvAutoZoom::Create(const rapidxml::xml_node<>& element,
                                                           const std::string& title,
                                                           DeclarativeUI::SShared& registry)
{
    auto zoom = std::make_unique<MultiEnvAutoZoom>(title);
    for (const rapidxml::xml_node<>* child = element.first_node(); child != nullptr;
         child = child->next_sibling())
    {
        const std::string tag(child->name(), child->name_size());
        const rapidxml::xml_attribute<>* name = child->first_attribute("name");
        if (tag != "comp" || name == nullptr)
            QUENMAR_THROW("[MultiEnvAutoZoom] Unknown node " + tag + ", or missing name attribute");
        const std::string componentName(name->value(), name->value_size());
        DeclarativeUI::SmartComponent* component = ActionSupport::FindComponent(registry, componentName);
        if (component == nullptr)
            QUENMAR_THROW("The component " + componentName + " has not been found.");
        auto* owner = dynamic_cast<DraggablePoint::Owner*>(component);
        if (owner == nullptr)
            QUENMAR_THROW("[MultiEnvAutoZoom] Node " + tag + " is not a DraggablePoint::Owner");
        zoom->AddEditor(*owner, *component);
    }
    return zoom;
}

void MultiEnvAutoZoom::AddEditor(DraggablePoint::Owner& owner, DeclarativeUI::SmartComponent& component)
{
    mEditors.emplace_back(&owner, &component);
}

void MultiEnvAutoZoom::SendLastPointPosition()
{
    double last = 0.0;
    for (const auto& [owner, component] : mEditors)
        if (component != nullptr)
            last = std::max(last, static_cast<double>(owner->GetLastPointPosition()));
    mSendLastPtPosition(last);
}

} // namespace Quenmar::JuceQuenmarLib
