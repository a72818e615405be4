#include "actions/ActionSupport.h"

#include <algorithm>

#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib::ActionSupport
{

DeclarativeUI::SmartComponent* FindComponent(DeclarativeUI::SShared& registry, const std::string& name)
{
    const auto found = registry.GetComponents().find(name);
    if (found == registry.GetComponents().end())
        return nullptr;
    return dynamic_cast<DeclarativeUI::SmartComponent*>(found->second);
}

DeclarativeUI::SmartComponent* FindUnderRoot(DeclarativeUI::SShared& registry, const std::string& name)
{
    DeclarativeUI::SmartComponent* root =
        FindComponent(registry, std::string(DeclarativeUI::kRootComponentName));
    return root != nullptr ? root->FindChild(name, true) : nullptr;
}

int DiscreteIndexOf(const DeclarativeUI::IViewControlled& view)
{
    const DeclarativeUI::IParameterController& controller = view.GetParameterController(-1);
    const int count = controller.GetNbValues();
    if (count <= 0)
        return 0;
    const int index = static_cast<int>(static_cast<float>(count) * controller.GetValue());
    return std::clamp(index, 0, count - 1);
}

bool ReadResolved(DeclarativeUI::SShared& registry, const char* name, const rapidxml::xml_node<>& element,
                  std::string& out)
{
    if (XMLUtils::FindAttribute(name, &element, nullptr) == nullptr)
        return false;
    out = XMLUtils::GetRequiredAttribute(registry, name, &element, nullptr, "");
    return true;
}

void CheckEnvelopeBinding(const std::vector<int>& ids, int envelopeCount)
{
    if (envelopeCount < 0 || static_cast<int>(ids.size()) != envelopeCount + 1)
        QUENMAR_THROW("[Envelope Panel Manager] Wrong number of parameters, expected : " +
                      std::to_string(envelopeCount + 1) + ", actual : " + std::to_string(ids.size()));
}

} // namespace Quenmar::JuceQuenmarLib::ActionSupport
