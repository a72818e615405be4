#include "widgets/editors/NodeAttributeReader.h"

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "stlutils/NumberText.h"
#include "xml/xml_tools.h"

namespace Quenmar::JuceQuenmarLib
{

NodeAttributeReader::NodeAttributeReader(const rapidxml::xml_node<>& node,
                                         const DeclarativeUI::SShared& shared, bool withStyle)
    : mNode(node), mStyle(withStyle ? shared.GetPredefinedStyleNode(&node) : nullptr), mShared(shared)
{
}

const rapidxml::xml_attribute<>* NodeAttributeReader::Find(const char* name) const
{
    return XMLUtils::FindAttribute(name, &mNode, mStyle);
}

int NodeAttributeReader::Int(const char* name, int defaultValue) const
{
    const auto* attribute = Find(name);
    return attribute == nullptr ? defaultValue : ParseLeadingInt(attribute->value());
}

bool NodeAttributeReader::Bool(const char* name, bool defaultValue) const
{
    const auto* attribute = Find(name);
    return attribute == nullptr ? defaultValue : xml_tools::AttributeToBool(attribute, mNode.name());
}

bool NodeAttributeReader::Flag(const char* name, bool defaultValue) const
{
    const auto* attribute = Find(name);
    return attribute == nullptr ? defaultValue : ParseLeadingInt(attribute->value()) == 1;
}

juce::Colour NodeAttributeReader::Colour(const char* name, juce::Colour defaultValue) const
{
    const auto* attribute = Find(name);
    return attribute == nullptr ? defaultValue : AColour::ColourFromXmlAttribute(attribute, mShared);
}

std::string NodeAttributeReader::Text(const char* name) const
{
    const auto* attribute = Find(name);
    return attribute == nullptr ? std::string() : XMLUtils::ResolveConstants(mShared, attribute->value());
}

} // namespace Quenmar::JuceQuenmarLib
