#include "xml/xml_tools.h"

#include <algorithm>

namespace Quenmar
{

namespace xml_tools
{

namespace
{

constexpr std::size_t kNotFound = std::string::npos;

const Node* LastElementChild(const Node* element)
{
    const Node* last = nullptr;
    for (const Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() == rapidxml::node_element)
            last = child;
    }
    return last;
}

} // namespace

std::optional<std::size_t> FindAttributeInText(std::string_view text, std::string_view name)
{
    for (const std::string_view form : kAttributeAssignmentForms)
    {
        std::string needle(name);
        needle += form;
        const std::size_t position = text.find(needle);
        if (position != std::string_view::npos)
            return position;
    }
    return std::nullopt;
}

void FindNodeExtentInText(std::string_view text, const Node* element, std::size_t start, std::size_t& first,
                          std::size_t& end)
{
    const Attribute* title =
        element != nullptr ? XMLUtils::FirstAttributeNamed(element, "title").Get() : nullptr;
    if (title == nullptr)
        return;
    std::string needle = "title";
    needle += kAttributeAssignment;
    needle.append(title->value(), title->value_size());
    needle += kQuote;
    const std::size_t match = text.find(needle, start);
    if (match == std::string_view::npos)
    {
        first = end = kNotFound;
        return;
    }
    const std::size_t open = text.rfind('<', match);
    if (open == std::string_view::npos)
    {
        first = end = kNotFound;
        return;
    }
    first = open;
    end = kNotFound;
    if (const Node* lastChild = LastElementChild(element))
    {
        std::size_t childFirst = kNotFound;
        std::size_t childEnd = kNotFound;
        FindNodeExtentInText(text, lastChild, first + 1, childFirst, childEnd);
        if (childEnd != kNotFound)
        {
            const std::size_t close = text.find('>', childEnd);
            if (close != std::string_view::npos)
                end = close + 1;
        }
    }
    else if (element->value_size() == 0)
    {
        const std::size_t close = text.find("/>", first + 1);
        if (close != std::string_view::npos)
            end = close + 2;
    }
    else
    {
        // An element holding only text ends with its closing tag.
        std::string closing = "</";
        closing.append(element->name(), element->name_size());
        const std::size_t closeTag = text.find(closing, match);
        const std::size_t close = closeTag == std::string_view::npos ? closeTag : text.find('>', closeTag);
        if (close != std::string_view::npos)
            end = close + 1;
    }
    if (end == kNotFound)
        first = kNotFound;
}

bool UpdateNodeInFile(const std::string& path, const Node* element)
{
    std::string text = ReadFileToString(path);
    if (text.empty())
        return false;
    std::size_t first = kNotFound;
    std::size_t end = kNotFound;
    FindNodeExtentInText(text, element, 0, first, end);
    if (first == kNotFound || end == kNotFound)
        return false;
    // The span includes the character after the element (normally its line
    // feed), since the printed element ends with one.
    const std::size_t count = std::min(end - first + 1, text.size() - first);
    text.replace(first, count, PrintToString(element));
    return WriteFileAtomically(path, text);
}

} // namespace xml_tools

std::string ExtractDelimitedToken(std::string_view text, std::string_view name, bool stopAtColon)
{
    if (text.empty() || name.empty())
        return {};
    const std::optional<std::size_t> found = xml_tools::FindAttributeInText(text, name);
    if (!found)
        return {};
    const std::size_t open = text.find('"', *found);
    if (open == std::string_view::npos)
        return {};
    std::size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos)
        close = text.size();
    if (stopAtColon)
    {
        const std::size_t colon = text.find(':', open + 1);
        if (colon < close)
            close = colon;
    }
    return std::string(text.substr(open + 1, close - open - 1));
}

} // namespace Quenmar
