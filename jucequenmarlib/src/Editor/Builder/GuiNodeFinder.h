#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "xml/xml_tools.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class SShared;

/// Where a component's element was found in the GUI files: the element (null
/// when not found), the file as it was named, and the loop values under which
/// its title matched (empty outside a loop).
struct GuiNodeLocation
{
    rapidxml::xml_node<>* mNode = nullptr;
    std::string mFileName;
    std::map<std::string, std::string> mLoopValues;
};

/// The first element, depth first starting with element itself, whose title
/// ("title" with constants substituted, cut before the first ':') is title.
rapidxml::xml_node<>* FindNodeByTitle(rapidxml::xml_node<>* element, const std::string& title,
                                      const SShared& registry);

/// Every element, depth first starting with element itself, of that tag.
std::vector<rapidxml::xml_node<>*> FindNodesByName(rapidxml::xml_node<>* element, const std::string& tag);

/// Searches folder + fileName for the element titled title in its section
/// (also inside every "for" loop, round by round), then the files its
/// "xmlfile_component" elements name, level by level. Each file loaded
/// replaces the holder's document, so the found element lives as long as the
/// holder and no later search replaces it. Loop constants are defined in the
/// registry while a loop is searched and removed after a match. Files are
/// searched at most kMaxSearchDepth levels deep and never inside themselves.
GuiNodeLocation FindNodeInGuiFiles(const std::string& folder, const std::string& fileName,
                                   const std::string& title, const std::string& sectionName,
                                   std::unique_ptr<xml_tools::TextDocument>& holder, SShared& registry,
                                   bool skipSearch, bool descend);

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
