#pragma once

#include <string>

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class ITagBuildContext;
class ISmartComponentListener;
} // namespace DeclarativeUI

/// The finishing steps of every tabbed-group tag, once the group is built and
/// its attributes read: one page per "controller" child (loops and groups
/// expanded), then the starting page from the first "default" child, then,
/// when the build checks bindings, the group's binding check. An action that
/// is no tabbed group is left alone. Faults raise CException.
void BuildTabbedGroupControllers(DeclarativeUI::ITagBuildContext& context,
                                 DeclarativeUI::ISmartComponentListener& action,
                                 const rapidxml::xml_node<>& element, const std::string& title);

/// The first child element of that name, null when there is none.
const rapidxml::xml_node<>* FirstChildNamed(const rapidxml::xml_node<>& element, const char* name);

} // namespace Quenmar::JuceQuenmarLib
