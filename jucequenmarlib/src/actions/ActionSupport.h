#pragma once

#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
class IViewControlled;
} // namespace DeclarativeUI

/// Small look-ups shared by the positioning and selection actions.
namespace ActionSupport
{

/// The registry's component of that name, null when there is none (or when
/// the entry is no smart component).
DeclarativeUI::SmartComponent* FindComponent(DeclarativeUI::SShared& registry, const std::string& name);

/// The component of that name anywhere under the GUI's root component (a
/// depth-first search of its children), null when there is none.
DeclarativeUI::SmartComponent* FindUnderRoot(DeclarativeUI::SShared& registry, const std::string& name);

/// The bound parameter's value as a value index: the number of values times
/// the normalized value, truncated and kept inside the valid indexes; 0 for a
/// parameter without values.
int DiscreteIndexOf(const DeclarativeUI::IViewControlled& view);

/// The text of the element's attribute with the registry's constants
/// substituted; empty when absent.
bool ReadResolved(DeclarativeUI::SShared& registry, const char* name, const rapidxml::xml_node<>& element,
                  std::string& out);

/// Throws CException unless the binding holds the selector and one
/// parameter per envelope (envelopeCount of them, not negative).
void CheckEnvelopeBinding(const std::vector<int>& ids, int envelopeCount);

} // namespace ActionSupport
} // namespace Quenmar::JuceQuenmarLib
