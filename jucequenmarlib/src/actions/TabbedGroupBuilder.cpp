#include "actions/TabbedGroupBuilder.h"

#include <cstdlib>
#include <vector>

#include "error/CException.h"
#include "stlutils/utils.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/TagRows.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "actions/TabbedGroup.h"
#include "widgets/buttons/ButtonBase.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;
using DeclarativeUI::SmartComponent;

constexpr const char* kControllerTag = "controller";
constexpr const char* kDefaultTag = "default";
constexpr const char* kControlAttribute = "control";
constexpr const char* kComponentAttribute = "component";
constexpr const char* kOffAttribute = "component_off";
constexpr const char* kIndexAttribute = "idx";
constexpr const char* kPageSeparator = ",";

std::string Text(const rapidxml::xml_attribute<>& attribute)
{
    return std::string(attribute.value(), attribute.value_size());
}

/// Every piece of every "component" attribute, in order, each a registered component.
std::vector<SmartComponent*> PageComponents(const Node& controller, DeclarativeUI::SShared& registry,
                                            const std::string& title)
{
    std::vector<SmartComponent*> components;
    for (const rapidxml::xml_attribute<>* attribute = controller.first_attribute(kComponentAttribute);
         attribute != nullptr; attribute = attribute->next_attribute(kComponentAttribute))
    {
        std::vector<std::string> pieces;
        // Cut at every comma: an empty piece names no component and fails below.
        stlutils::Split(XMLUtils::ResolveConstants(registry, Text(*attribute)), pieces, kPageSeparator, true);
        for (const std::string& piece : pieces)
        {
            components.push_back(
                registry.GetRequiredComponentAs<SmartComponent>(piece, title, std::string()));
        }
    }
    return components;
}

void AddController(DeclarativeUI::ITagBuildContext& context, TabbedGroup& group, const Node& controller,
                   const std::string& title)
{
    ButtonBase* button = nullptr;
    if (SmartComponent* control = context.GetComponentFromAttribute(
            controller.first_attribute(kControlAttribute), kControlAttribute, title, false))
    {
        button = dynamic_cast<ButtonBase*>(control);
        if (button == nullptr)
            QUENMAR_THROW("Controller (" + control->getName().toStdString() + ") on group " + title +
                          " should be a ButtonBase object (button, ibutton)");
    }
    std::vector<SmartComponent*> pages = PageComponents(controller, context.GetRegistry(), title);
    SmartComponent* off = context.GetComponentFromAttribute(controller.first_attribute(kOffAttribute),
                                                            kOffAttribute, title, false);
    group.AddPage(button, std::move(pages), off);
}

void SelectStartingPage(DeclarativeUI::ITagBuildContext& context, TabbedGroup& group, const Node& start,
                        const std::string& title)
{
    if (const rapidxml::xml_attribute<>* attribute = start.first_attribute(kComponentAttribute))
    {
        SmartComponent* component =
            context.GetComponentFromAttribute(attribute, kComponentAttribute, title, true);
        const auto& pages = group.GetPages();
        if (pages.size() == 1)
        {
            group.SetToggleOpen(component != group.GetToggleOffComponent());
            return;
        }
        if (!group.GetSetActiveOnShow())
            return;
        for (std::size_t index = 0; index < pages.size(); ++index)
            for (const SmartComponent* held : pages[index].components)
                if (held == component)
                {
                    group.SetActivePage(static_cast<int>(index), false);
                    break;
                }
        return;
    }
    if (!group.GetSetActiveOnShow())
        return;
    const rapidxml::xml_attribute<>* index = start.first_attribute(kIndexAttribute);
    group.SetActivePage(index != nullptr ? std::atoi(Text(*index).c_str()) : -1, false);
}

} // namespace

const Node* FirstChildNamed(const Node& element, const char* name)
{
    return element.first_node(name);
}

void BuildTabbedGroupControllers(DeclarativeUI::ITagBuildContext& context,
                                 DeclarativeUI::ISmartComponentListener& action, const Node& element,
                                 const std::string& title)
{
    auto* group = dynamic_cast<TabbedGroup*>(&action);
    if (group == nullptr)
        return;
    const Node* start = FirstChildNamed(element, kDefaultTag);
    DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
        element, context.GetRegistry(), kControllerTag,
        [&](Node& controller) { AddController(context, *group, controller, title); }, 0);
    if (start != nullptr)
        SelectStartingPage(context, *group, *start, title);
    if (context.ChecksBindings())
        group->CheckParameterBinding();
}

} // namespace Quenmar::JuceQuenmarLib
