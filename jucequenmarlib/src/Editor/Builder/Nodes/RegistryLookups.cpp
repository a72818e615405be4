#include "Editor/Builder/Nodes/RegistryLookups.h"

#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::UIBuilderUtils
{

rapidxml::xml_node<>* GetStyleNode(const rapidxml::xml_attribute<>* attribute,
                                   const SShared::StyleMap& styles)
{
    if (attribute == nullptr)
        return nullptr;
    const std::string name(attribute->value(), attribute->value_size());
    const auto found = styles.find(name);
    if (found == styles.end())
        QUENMAR_THROW("Style " + name + " not existing");
    return found->second;
}

std::vector<std::uint32_t> GetColourListAttribute(const std::string& name,
                                                  const rapidxml::xml_node<>* element,
                                                  const rapidxml::xml_node<>* style, const SShared& registry,
                                                  const std::string& separators)
{
    std::vector<std::uint32_t> colours;
    for (const std::string& piece : registry.GetAttributeAsList(element, style, name, separators))
        colours.push_back(registry.ReadColour(piece));
    return colours;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::UIBuilderUtils
