// The creator of "cablemanager" and the jack sub-menus it reads from its
// child elements.

#include <cstdlib>
#include "stlutils/NumberText.h"
#include <string>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "stlutils/utils.h"
#include "widgets/cables/CableManager.h"
#include "xml/xml_tools.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr const char* kInputSubMenu = "input-submenu";
constexpr const char* kOutputSubMenu = "output-submenu";
constexpr const char* kDisplayOrderSeparator = "_";

std::string Text(const rapidxml::xml_attribute<>& attribute)
{
    return {attribute.value(), attribute.value_size()};
}

void ReadDouble(const Node& node, const char* name, double& value)
{
    if (const auto* attribute = node.first_attribute(name))
        value = static_cast<double>(Stof(Text(*attribute)));
}

int RequiredInt(const Node& node, const char* name, const std::string& componentName,
                const DeclarativeUI::SShared& registry)
{
    return std::atoi(registry.GetRequiredAttributeValue(name, &node, componentName).c_str());
}

std::string DisplayOrderError(const std::string& displayOrder, const std::string& managerName,
                              const std::string& detail)
{
    return "display-order " + displayOrder + " attribute on component " + managerName + detail;
}

} // namespace

CablePhysics CableManager::ReadPhysics(const Node& node)
{
    CablePhysics physics;
    ReadDouble(node, "gravity", physics.gravity);
    ReadDouble(node, "spring_damping", physics.springDamping);
    ReadDouble(node, "air_damping", physics.airDamping);
    ReadDouble(node, "spring_strength", physics.springStrength);
    ReadDouble(node, "delta_time", physics.deltaTime);
    if (const auto* attribute = node.first_attribute("finger_active"))
        physics.fingerActive =
            xml_tools::AttributeToBool(attribute, std::string_view(node.name(), node.name_size()));
    ReadDouble(node, "finger_size", physics.fingerSize);
    ReadDouble(node, "finger_strength", physics.fingerStrength);
    ReadDouble(node, "cable_tension", physics.cableTension);
    ReadDouble(node, "mass", physics.mass);
    return physics;
}

std::unique_ptr<DeclarativeUI::SmartComponent> CableManager::Create(const Node& node, const std::string& name,
                                                                    DeclarativeUI::SShared& registry)
{
    const Node* style = registry.GetPredefinedStyleNode(&node);
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, registry, "param");
    std::vector<int> ids = binding.ListOrMainId();
    const int inputs = RequiredInt(node, "nb-inputs", name, registry);
    const int outputs = RequiredInt(node, "nb-outputs", name, registry);
    const int noneIndex = RequiredInt(node, "none-index", name, registry);
    const CablePhysics physics = ReadPhysics(node);
    auto manager =
        std::make_unique<CableManager>(name, binding.generator, ids, inputs, outputs, noneIndex, physics);
    for (const Node* child = node.first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string tag(child->name(), child->name_size());
        if (tag != kInputSubMenu && tag != kOutputSubMenu)
            continue;
        const auto* title = XMLUtils::FindAttribute("title", child, style);
        const auto* order = XMLUtils::FindAttribute("display-order", child, style);
        if (title == nullptr || order == nullptr)
            continue;
        if (tag == kInputSubMenu)
            manager->AddInputSubMenu(Text(*title), Text(*order));
        else
            manager->AddOutputSubMenu(Text(*title), Text(*order));
    }
    return manager;
}

std::vector<CableMenuItem> CableManager::ParseDisplayOrder(const std::string& displayOrder, bool inputs) const
{
    std::vector<std::string> tokens;
    stlutils::Split(displayOrder, tokens, kDisplayOrderSeparator);
    const std::string managerName = getName().toStdString();
    const std::size_t itemCount =
        mParamIds.empty() ? 0 : static_cast<std::size_t>(std::max(GetParamNbValues(mParamIds.front()), 0));
    const std::size_t limit = inputs ? itemCount : mParamIds.size();
    if (limit < tokens.size())
        throw CException(
            DisplayOrderError(displayOrder, managerName, " not well formed (idxVstX_idxVstY_...)"),
            inputs ? "Quenmar::JuceQuenmarLib::CableManager::AddInputSubMenu"
                   : "Quenmar::JuceQuenmarLib::CableManager::AddOutputSubMenu",
            0);
    std::vector<CableMenuItem> items;
    for (std::size_t position = 0; position < tokens.size(); ++position)
    {
        const int value = std::stoi(tokens[position]);
        const std::size_t bound = inputs ? mParamIds.size() : itemCount;
        const char* where = inputs ? "Quenmar::JuceQuenmarLib::CableManager::AddInputSubMenu"
                                   : "Quenmar::JuceQuenmarLib::CableManager::AddOutputSubMenu";
        if (static_cast<std::size_t>(static_cast<unsigned>(value)) >= bound)
            throw CException(DisplayOrderError(displayOrder, managerName,
                                               " out of order for indexParam " + std::to_string(value)),
                             where, 0);
        if (!inputs && position >= itemCount)
            throw CException(DisplayOrderError(displayOrder, managerName,
                                               " out of order for indexDisplay " + std::to_string(position)),
                             where, 0);
        items.push_back({value, true});
    }
    return items;
}

void CableManager::AddInputSubMenu(const std::string& title, const std::string& displayOrder)
{
    mInputMenuGroups.push_back({title, ParseDisplayOrder(displayOrder, true), true});
}

void CableManager::AddOutputSubMenu(const std::string& title, const std::string& displayOrder)
{
    mOutputMenuGroups.push_back({title, ParseDisplayOrder(displayOrder, false), true});
}

} // namespace Quenmar::JuceQuenmarLib
