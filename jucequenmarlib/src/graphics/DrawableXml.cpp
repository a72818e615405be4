#include "graphics/DrawableXml.h"

#include <limits>

#include "xml/XmlConstantReaders.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"

namespace Quenmar::JuceQuenmarLib::DrawableXml
{

namespace
{

std::string_view NodeName(const Node* node)
{
    return node != nullptr ? std::string_view(node->name(), node->name_size()) : std::string_view();
}

bool HasAttributeStartingWith(std::string_view prefix, const Node* node)
{
    if (node == nullptr)
        return false;
    for (const auto* attribute = node->first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
    {
        const std::string_view name(attribute->name(), attribute->name_size());
        if (name.substr(0, prefix.size()) == prefix)
            return true;
    }
    return false;
}

} // namespace

std::optional<juce::Colour> ReadColour(const std::string& name, const Node* node, const Node* style,
                                       const DeclarativeUI::SShared& shared)
{
    const auto* attribute = XMLUtils::FindAttribute(name, node, style);
    if (attribute == nullptr)
        return std::nullopt;
    return AColour::ColourFromXmlAttribute(attribute, shared);
}

std::optional<bool> ReadBool(const std::string& name, const Node* node, const Node* style,
                             const DeclarativeUI::SShared& shared)
{
    const auto* attribute = XMLUtils::FindAttribute(name, node, style);
    if (attribute == nullptr)
        return std::nullopt;
    return xml_tools::GetAttributeValue<bool>(attribute, NodeName(node), shared.GetDoubleConstants(),
                                              shared.GetStringConstants(), shared.IsBracedSyntax());
}

std::optional<float> ReadFloat(const std::string& name, const Node* node, const Node* style,
                               const DeclarativeUI::SShared& shared)
{
    return XMLUtils::GetOptionalAttributeWithMax<float>(name, node, style, shared.GetDoubleConstants(),
                                                        std::numeric_limits<float>::max());
}

std::optional<int> ReadInt(const std::string& name, const Node* node, const Node* style,
                           const DeclarativeUI::SShared& shared)
{
    return XMLUtils::GetOptionalAttributeWithMax<int>(name, node, style, shared.GetDoubleConstants(),
                                                      std::numeric_limits<int>::max());
}

std::optional<std::string> ReadText(const std::string& name, const Node* node, const Node* style,
                                    const DeclarativeUI::SShared& shared)
{
    const auto* attribute = XMLUtils::FindAttribute(name, node, style);
    if (attribute == nullptr)
        return std::nullopt;
    return XMLUtils::ResolveConstants(shared, std::string(attribute->value(), attribute->value_size()));
}

bool HasAttributeStartingWith(std::string_view prefix, const Node* node, const Node* style)
{
    return HasAttributeStartingWith(prefix, node) || HasAttributeStartingWith(prefix, style);
}

} // namespace Quenmar::JuceQuenmarLib::DrawableXml
