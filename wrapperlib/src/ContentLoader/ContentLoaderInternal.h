#pragma once

// Helpers shared by the ContentLoader sources (not part of its interface).

#include "error/CException.h"
#include "xml/xml_tools.h"
#include "stlutils/NumberText.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace Quenmar::WrapperLib::ContentLoaderInternal
{

inline std::string NameOf(const xml_tools::Node* node)
{
    return std::string(node->name(), node->name_size());
}

inline std::string ValueOf(const xml_tools::Attribute* attribute)
{
    return std::string(attribute->value(), attribute->value_size());
}

inline bool NameIs(const xml_tools::Node* node, std::string_view name)
{
    return std::string_view(node->name(), node->name_size()) == name;
}

inline bool IsElement(const xml_tools::Node* node)
{
    return node->type() == rapidxml::node_element;
}

/// The attribute named so (exact, case-sensitive), or null.
inline const xml_tools::Attribute* FindAttribute(const xml_tools::Node* element, std::string_view name)
{
    for (const xml_tools::Attribute* a = element->first_attribute(); a != nullptr; a = a->next_attribute())
        if (std::string_view(a->name(), a->name_size()) == name)
            return a;
    return nullptr;
}

/// "Attribute (<name>) required not defined", with "<prefix>: " first when a prefix is given.
[[noreturn]] inline void ThrowMissingAttribute(std::string_view name,
                                               const std::string& prefix = std::string())
{
    QUENMAR_THROW((prefix.empty() ? std::string() : prefix + ": ") + "Attribute (" + std::string(name) +
                  ") required not defined");
}

inline std::string RequiredValue(const xml_tools::Node* element, std::string_view name,
                                 const std::string& prefix = std::string())
{
    const xml_tools::Attribute* attribute = FindAttribute(element, name);
    if (attribute == nullptr)
        ThrowMissingAttribute(name, prefix);
    return ValueOf(attribute);
}

[[noreturn]] inline void ThrowMissingNode(std::string_view name)
{
    QUENMAR_THROW("Node (" + std::string(name) + ") required not defined ");
}

/// The first child element named so, or null.
inline const xml_tools::Node* FirstChild(const xml_tools::Node* node, std::string_view name)
{
    for (const xml_tools::Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
        if (IsElement(child) && NameIs(child, name))
            return child;
    return nullptr;
}

} // namespace Quenmar::WrapperLib::ContentLoaderInternal

namespace Quenmar::WrapperLib
{
class ContentParseContext;
}

namespace Quenmar::WrapperLib::ContentLoaderInternal
{

/// The "constant" of an if element: string constants replaced, evaluated,
/// truncated; it must give 0 or 1 (CException otherwise).
bool ReadIfConstant(const xml_tools::Node* element, ContentParseContext& context);

/// Runs the current walk (parameters, counting or items) on an if element
/// when its constant is 1.
template <class Walk>
void ReadIfElement(const xml_tools::Node* element, ContentParseContext& context, Walk&& walk)
{
    if (ReadIfConstant(element, context))
        walk(element);
}

} // namespace Quenmar::WrapperLib::ContentLoaderInternal
