#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/SShared.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::UIBuilderUtils
{

/// The style that the attribute's value names, the value taken as written
/// (no constant substitution); null for a null attribute. An unknown name
/// raises CException "Style <name> not existing".
rapidxml::xml_node<>* GetStyleNode(const rapidxml::xml_attribute<>* attribute,
                                   const SShared::StyleMap& styles);

/// The attribute (element, then style) read as a list of colours: the text
/// with the constants substituted, split at any of the separators (empty
/// pieces dropped, blanks kept), each piece read by the registry's colour
/// reader. Absent: an empty list.
std::vector<std::uint32_t> GetColourListAttribute(const std::string& name,
                                                  const rapidxml::xml_node<>* element,
                                                  const rapidxml::xml_node<>* style, const SShared& registry,
                                                  const std::string& separators);

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::UIBuilderUtils
