#include "debug/WidgetEditorPanel/GuiElementWriter.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "xml/XmlMarkupText.h"
#include "xml/xml_tools.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

namespace
{

namespace fs = std::filesystem;

constexpr const char* kXmlExtension = ".xml";
constexpr const char* kTitleAttribute = "title";
constexpr int kSourceParseFlags = rapidxml::parse_non_destructive | rapidxml::parse_comment_nodes;

std::string TitleOf(const xml_tools::Node& element)
{
    const xml_tools::Attribute* title = element.first_attribute(kTitleAttribute);
    return title == nullptr ? std::string() : std::string(title->value(), title->value_size());
}

/// The first element titled title in document order, depth first.
const xml_tools::Node* FindTitled(const xml_tools::Node* element, const std::string& title)
{
    for (const xml_tools::Node* child = element->first_node(); child != nullptr;
         child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        // Names of a non-destructive parse are not terminated: compare by size.
        const xml_tools::Attribute* attribute = child->first_attribute(kTitleAttribute);
        if (attribute != nullptr && attribute->value_size() == title.size() &&
            std::memcmp(attribute->value(), title.data(), title.size()) == 0)
            return child;
        if (const xml_tools::Node* found = FindTitled(child, title))
            return found;
    }
    return nullptr;
}

bool NameIs(const xml_tools::Node& element, const std::string& name)
{
    return element.name_size() == name.size() && std::memcmp(element.name(), name.data(), name.size()) == 0;
}

/// The first element titled title inside an element named section, else
/// anywhere in the document.
const xml_tools::Node* FindInSection(const xml_tools::Node& document, const std::string& section,
                                     const std::string& title)
{
    std::vector<const xml_tools::Node*> pending{&document};
    while (!pending.empty())
    {
        const xml_tools::Node* element = pending.back();
        pending.pop_back();
        if (element->type() == rapidxml::node_element && NameIs(*element, section))
            if (const xml_tools::Node* found = FindTitled(element, title))
                return found;
        std::vector<const xml_tools::Node*> children;
        for (const xml_tools::Node* child = element->first_node(); child != nullptr;
             child = child->next_sibling())
            if (child->type() == rapidxml::node_element)
                children.push_back(child);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return FindTitled(&document, title);
}

GuiElementWriter::Result Failure(std::string error)
{
    return {GuiElementWriter::Outcome::kFailed, std::move(error)};
}

} // namespace

std::optional<std::size_t> GuiElementWriter::FindElementEnd(const std::string& text, std::size_t start)
{
    int depth = 0;
    std::size_t at = start;
    while (at < text.size())
    {
        if (text[at] != '<')
        {
            ++at;
            continue;
        }
        if (const std::optional<std::size_t> skipped = xml_tools::SkipNonElementMarkup(text, at))
        {
            if (*skipped == std::string_view::npos)
                return std::nullopt;
            at = *skipped;
            continue;
        }
        const bool closing = at + 1 < text.size() && text[at + 1] == '/';
        const std::size_t end = xml_tools::TagEnd(text, at + 1);
        if (end == std::string_view::npos)
            return std::nullopt;
        const bool selfClosing = text[end - 1] == '/';
        if (closing)
            --depth;
        else if (!selfClosing)
            ++depth;
        at = end + 1;
        if (depth <= 0)
            return at;
    }
    return std::nullopt;
}

std::optional<std::string> GuiElementWriter::ConfinedPath(const std::string& resourcesFolder,
                                                          const std::string& fileName)
{
    if (resourcesFolder.empty() || fileName.empty())
        return std::nullopt;
    const fs::path relative(fileName);
    if (relative.is_absolute() || relative.extension() != kXmlExtension)
        return std::nullopt;
    std::error_code error;
    const fs::path root = fs::weakly_canonical(fs::path(resourcesFolder), error);
    if (error)
        return std::nullopt;
    const fs::path full = fs::weakly_canonical(root / relative, error);
    if (error)
        return std::nullopt;
    const fs::path inside = full.lexically_relative(root);
    if (inside.empty() || *inside.begin() == "..")
        return std::nullopt;
    return full.string();
}

GuiElementWriter::Result GuiElementWriter::Save(const std::string& resourcesFolder,
                                                const std::string& fileName, const std::string& section,
                                                const std::string& elementText)
{
    const std::optional<std::string> path = ConfinedPath(resourcesFolder, fileName);
    if (!path)
        return Failure("Refused to write outside the GUI folder: " + fileName);
    try
    {
        std::unique_ptr<xml_tools::TextDocument> edited =
            xml_tools::TextDocument::FromString(elementText, false);
        const xml_tools::Node* element = edited->GetRoot();
        if (element == nullptr || element->type() != rapidxml::node_element)
            return Failure("The text holds no element");
        const std::string title = TitleOf(*element);
        if (title.empty())
            return Failure("The element has no title");

        std::string text = xml_tools::ReadFileToString(*path);
        if (text.empty())
            return Failure("Cannot read " + *path);
        // The element is located in the file's own tree: the edited one may
        // have other children, which must not decide where the old one ends.
        std::string parsed = text;
        xml_tools::Document source;
        source.parse<kSourceParseFlags>(parsed.data());
        const xml_tools::Node* old = FindInSection(source, section, title);
        if (old == nullptr)
            return Failure("No element titled " + title + " in " + fileName);
        const std::size_t first = static_cast<std::size_t>(old->name() - parsed.data()) - 1;
        const std::optional<std::size_t> end = FindElementEnd(text, first);
        if (!end)
            return Failure("The element titled " + title + " is not closed in " + fileName);

        const std::string printed = xml_tools::PrintToString(element);
        std::unique_ptr<xml_tools::TextDocument> current =
            xml_tools::TextDocument::FromString(text.substr(first, *end - first), false);
        if (xml_tools::PrintToString(current->GetRoot()) == printed)
            return {Outcome::kUnchanged, {}};
        // The printed element ends with a line feed; the file keeps what followed the old one.
        std::string replacement = printed;
        while (!replacement.empty() && (replacement.back() == '\n' || replacement.back() == '\r'))
            replacement.pop_back();
        text.replace(first, *end - first, replacement);
        std::error_code error;
        if (!xml_tools::WriteFileAtomically(*path, text, error))
            return Failure("Cannot write " + *path + ": " + error.message());
        return {Outcome::kWritten, {}};
    }
    catch (const std::exception& exception)
    {
        return Failure(exception.what());
    }
}

} // namespace Quenmar::JuceQuenmarLib::Debug
