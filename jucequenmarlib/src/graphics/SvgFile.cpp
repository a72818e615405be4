#include "graphics/SvgFile.h"

#include <exception>
#include <optional>
#include <string_view>

#include "log/LogLevel.h"
#include "xml/xml_tools.h"
#include "graphics/GraphicsLog.h"
#include "graphics/ImageFileDecoder.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr std::string_view kSvgRoot = "svg";

juce::String Text(const char* text, std::size_t size)
{
    return juce::String::fromUTF8(text, static_cast<int>(size));
}

constexpr std::string_view kImageTag = "image";
constexpr const char* kImageLink = "xlink:href";

/// The picture an "image" element names, as JUCE's SVG parser would find it:
/// embedded data, else a file. None when it names no file there is; invalid
/// when the data or file does not decode.
std::optional<juce::Image> LinkedPicture(const juce::String& link, const std::string& source)
{
    if (!link.startsWith("data:"))
    {
        const juce::File file = juce::File().getParentDirectory().getChildFile(link);
        if (!file.existsAsFile())
            return std::nullopt;
        return ImageFileDecoder::ReadFile(file);
    }
    const int comma = link.indexOf(",");
    juce::MemoryOutputStream bytes;
    if (comma < 0 ||
        !juce::Base64::convertFromBase64(bytes, link.substring(comma + 1).removeCharacters("\t\n\r ")))
        return juce::Image();
    return ImageFileDecoder::Decode(bytes.getData(), bytes.getDataSize(), source + " (embedded picture)");
}

/// JUCE's SVG parser decodes an element's picture with JUCE's own readers,
/// which crash on a damaged one: an element is kept only when its picture
/// decodes here (a missing one draws nothing either way).
bool KeepsItsPicture(const xml_tools::Node& element, const std::string& source)
{
    const xml_tools::Attribute* link = element.first_attribute(kImageLink);
    if (link == nullptr)
        return true;
    const std::optional<juce::Image> picture = LinkedPicture(Text(link->value(), link->value_size()), source);
    if (!picture || picture->isValid())
        return true;
    GraphicsLog::Log(LogLevel::Error, "[QuenmarImageManager] SVG file ", source,
                     ": a picture that cannot be decoded is left out");
    return false;
}

/// Copies the node's attributes and children below target. The parse has
/// bounded the nesting, so the recursion stays shallow.
void CopyContent(const xml_tools::Node& node, juce::XmlElement& target, const std::string& source)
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
        if (name == juce::String(kImageTag.data(), kImageTag.size()) && !KeepsItsPicture(*child, source))
            continue;
        if (juce::XmlElement::isValidXmlName(name))
            CopyContent(*child, *target.createNewChildElement(name), source);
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
    CopyContent(*root, *svg, path);
    return svg;
}

} // namespace Quenmar::JuceQuenmarLib
