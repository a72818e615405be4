#pragma once

// Builds a controller screen description (XML) into a tree of screen
// components below the builder's root, plus its actions (connections and tab
// groups). Every error of the description ends the build: it is logged and
// the answer is false, and the caller discards what was built.

#include <rapidxml/rapidxml.hpp>

#include <functional>
#include <string>

namespace Quenmar::WrapperLib
{

class SysexComponent;
class SysexShared;

namespace SysexUIBuilder
{
using Node = rapidxml::xml_node<>;

bool BuildSysexBrowserFromFile(SysexShared& builder, const std::string& path);
bool BuildSysexBrowserFromXML(SysexShared& builder, const std::string& text, const std::string& name);

void BuildConstantsNode(SysexShared& builder, const Node* constants);
void BuildSysexComponentNode(SysexShared& builder, const Node& element, SysexComponent& parent, int level);
void BuildActionsNode(SysexShared& builder, const Node& actions);
/// Walks the children, expanding "for" and "if", and hands every other element to the callback.
void ForEachSysexChild(const Node& element, SysexShared& builder,
                       const std::function<void(const Node&)>& callback);
} // namespace SysexUIBuilder

} // namespace Quenmar::WrapperLib
