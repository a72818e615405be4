#pragma once

#include <string>
#include <string_view>

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::XMLUtils
{

/// A position among the children of an element. Advancing moves to the next
/// sibling whose name equals the filter byte for byte; an empty filter takes
/// the next sibling of any name. The cursor is null at the end.
class ChildCursor
{
public:
    ChildCursor(rapidxml::xml_node<>* node, std::string_view name) : mNode(node), mName(name)
    {
        if (mNode != nullptr && !Matches(mNode))
            Advance();
    }

    rapidxml::xml_node<>* Get() const { return mNode; }
    rapidxml::xml_node<>* operator->() const { return mNode; }
    explicit operator bool() const { return mNode != nullptr; }
    const std::string& GetName() const { return mName; }

    void Advance()
    {
        do
        {
            mNode = mNode->next_sibling();
        } while (mNode != nullptr && !Matches(mNode));
    }
    ChildCursor& operator++()
    {
        Advance();
        return *this;
    }

private:
    bool Matches(const rapidxml::xml_node<>* node) const
    {
        return mName.empty() || std::string_view(node->name(), node->name_size()) == mName;
    }

    rapidxml::xml_node<>* mNode;
    std::string mName;
};

/// The same walk over the attributes of an element.
class AttributeCursor
{
public:
    AttributeCursor(rapidxml::xml_attribute<>* attribute, std::string_view name)
        : mAttribute(attribute), mName(name)
    {
        if (mAttribute != nullptr && !Matches(mAttribute))
            Advance();
    }

    rapidxml::xml_attribute<>* Get() const { return mAttribute; }
    rapidxml::xml_attribute<>* operator->() const { return mAttribute; }
    explicit operator bool() const { return mAttribute != nullptr; }
    const std::string& GetName() const { return mName; }

    void Advance()
    {
        do
        {
            mAttribute = mAttribute->next_attribute();
        } while (mAttribute != nullptr && !Matches(mAttribute));
    }
    AttributeCursor& operator++()
    {
        Advance();
        return *this;
    }

private:
    bool Matches(const rapidxml::xml_attribute<>* attribute) const
    {
        return mName.empty() || std::string_view(attribute->name(), attribute->name_size()) == mName;
    }

    rapidxml::xml_attribute<>* mAttribute;
    std::string mName;
};

/// The cursor on the parent's first child named so (any name when empty).
inline ChildCursor FindChild(const rapidxml::xml_node<>* parent, std::string_view name)
{
    return ChildCursor(parent != nullptr ? parent->first_node() : nullptr, name);
}

/// The cursor on the element's first attribute named so (any name when empty).
inline AttributeCursor FirstAttributeNamed(const rapidxml::xml_node<>* element, std::string_view name)
{
    return AttributeCursor(element != nullptr ? element->first_attribute() : nullptr, name);
}

} // namespace Quenmar::XMLUtils
