#include "graphics/SvgFile.h"

#include <exception>
#include <string_view>

#include "log/LogLevel.h"
#include "xml/xml_tools.h"
#include "graphics/GraphicsLog.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr std::string_view kSvgRoot = "svg";

juce::String Text(const char* text, std::size_t size)
{
    return juce::String::fromUTF8(text, static_cast<int>(size));
}

/// Copies the node's attributes and children below target. The parse has
/// bounded the nesting, so the recursion stays shallow.
void CopyContent(const xml_tools::Node& node, juce::XmlElement& target)
{
    for (const xml_tools::Attribute* a = node.first_attribute(); a != nullptr; a = a->next_attribute())
    {
        const juce::String name = Text(a->name(), a->name_size());
        if (juce::XmlElement::isValidXmlName(name))
            target.setAttribute(name, Text(a->value(), a->value_size()));
    }
    for (const xml_tools::Node* child = node.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() == rapidxml::node_data || child->type() == rapidxml::node_cdata)
        {
            target.addTextElement(Text(child->value(), child->value_size()));
            continue;
        }
        if (child->type() != rapidxml::node_element)
            continue;
        const juce::String name = Text(child->name(), child->name_size());
        if (juce::XmlElement::isValidXmlName(name))
            CopyContent(*child, *target.createNewChildElement(name));
    }
}

} // namespace

std::unique_ptr<juce::XmlElement> ReadSvgFile(const std::string& path)
{
    std::string text = xml_tools::ReadFileToString(path);
    if (text.empty())
    {
        GraphicsLog::Log(LogLevel::Error, "[QuenmarImageManager] SVG file ", path, " cannot be read");
        return nullptr;
    }
    std::unique_ptr<xml_tools::TextDocument> document;
    try
    {
        document = xml_tools::TextDocument::FromString(std::move(text), false);
    }
    catch (const std::exception& error)
    {
        GraphicsLog::Log(LogLevel::Error, "[QuenmarImageManager] SVG file ", path,
                         " skipped: ", error.what());
        return nullptr;
    }
    const xml_tools::Node* root = document->GetRoot();
    if (root == nullptr || root->type() != rapidxml::node_element ||
        !Text(root->name(), root->name_size())
             .equalsIgnoreCase(juce::String(kSvgRoot.data(), kSvgRoot.size())))
    {
        GraphicsLog::Log(LogLevel::Error, "[QuenmarImageManager] SVG file ", path, " has no \"svg\" root");
        return nullptr;
    }
    auto svg = std::make_unique<juce::XmlElement>(Text(root->name(), root->name_size()));
    CopyContent(*root, *svg);
    return svg;
}

} // namespace Quenmar::JuceQuenmarLib
