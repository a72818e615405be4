#include "DeclarativeCore/ComponentTemplate.h"

#include <cmath>
#include <limits>

#include "error/CException.h"
#include "log/CLog.h"
#include "math/ArithmeticExpression.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using Node = rapidxml::xml_node<>;
using Attribute = rapidxml::xml_attribute<>;

constexpr std::string_view kTemplateTag = "template";
constexpr std::string_view kTemplateFileTag = "template-xml-file";
constexpr std::string_view kAttributeTag = "attribute";
constexpr std::string_view kIdAttribute = "id";
constexpr std::string_view kStyleAttribute = "predefined-style";
constexpr std::string_view kTitleAttribute = "title";
constexpr std::string_view kInstanceContext = "template:";

std::string_view NameOf(const Node& node)
{
    return {node.name(), node.name_size()};
}
std::string_view NameOf(const Attribute& attribute)
{
    return {attribute.name(), attribute.name_size()};
}
std::string_view ValueOf(const Attribute& attribute)
{
    return {attribute.value(), attribute.value_size()};
}

TemplateAttributeType ParseType(const std::string& word)
{
    if (word == "double")
        return TemplateAttributeType::Double;
    if (word == "string")
        return TemplateAttributeType::String;
    if (word == "color")
        return TemplateAttributeType::Colour;
    if (word == "index")
        return TemplateAttributeType::Index;
    QUENMAR_THROW("<attribute>: type " + word +
                  " is not supported. Supported types: 'double', 'string', 'color'");
}

[[noreturn]] void ThrowAlreadyDefined(const std::string& key)
{
    QUENMAR_THROW(std::string(kInstanceContext) + ": attribute " + key +
                  " is already defined in the map, probably declared twice in the definition node");
}

void DefineDouble(TemplateInstanceContext& context, SShared& registry, const std::string& key, double value)
{
    auto& constants = registry.GetDoubleConstants();
    if (auto existing = constants.find(key); existing != constants.end())
    {
        if (!registry.IsInsideTemplate())
            ThrowAlreadyDefined(key);
        context.shadowed.push_back({key, existing->second});
    }
    registry.SetDoubleConstant(key, value);
}

void DefineString(TemplateInstanceContext& context, SShared& registry, const std::string& key,
                  const std::string& value)
{
    const auto& constants = registry.GetStringConstants();
    if (auto existing = constants.find(key); existing != constants.end())
    {
        if (!registry.IsInsideTemplate())
            ThrowAlreadyDefined(key);
        context.shadowed.push_back({key, existing->second});
    }
    registry.SetStringConstant(key, value);
}

void DefineColour(TemplateInstanceContext& context, SShared& registry, const std::string& key,
                  std::uint32_t value)
{
    const auto& constants = registry.GetColourConstants();
    if (auto existing = constants.find(key); existing != constants.end())
    {
        if (!registry.IsInsideTemplate())
            ThrowAlreadyDefined(key);
        context.shadowed.push_back({key, existing->second});
    }
    registry.SetColourConstant(key, value);
}

int TruncateToInt(double value)
{
    if (std::isnan(value) || value >= static_cast<double>(std::numeric_limits<int>::max()) + 1.0 ||
        value <= static_cast<double>(std::numeric_limits<int>::min()) - 1.0)
        QUENMAR_THROW(std::string(kInstanceContext) + ": index value out of range: " + std::to_string(value));
    return static_cast<int>(std::trunc(value));
}

} // namespace

ComponentTemplateDefinition::ComponentTemplateDefinition(const Node& element, const SShared& registry)
    : mNode(&element)
{
    for (const Node* child = element.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element || NameOf(*child) != kAttributeTag)
            continue;
        const std::string typeWord = XMLUtils::GetRequiredAttribute(registry, "type", child, nullptr, {});
        const TemplateAttributeType type = ParseType(typeWord);
        std::string name = XMLUtils::GetRequiredAttribute(registry, "name", child, nullptr, {});
        if (name == kStyleAttribute)
            QUENMAR_THROW("Template: attribute name '" + name + "' is not allowed.");
        std::string defaultValue;
        if (const Attribute* given = XMLUtils::FindAttribute("default", child, nullptr))
            defaultValue = registry.ResolveConstants(std::string(ValueOf(*given)));
        mAttributes.push_back({std::move(name), std::move(defaultValue), type});
    }
}

ComponentTemplateDefinition::ComponentTemplateDefinition(const ComponentTemplateDefinition& base,
                                                         const Node& element, const SShared& registry)
    : mNode(base.mNode), mAttributes(base.mAttributes)
{
    if (const Node* style = registry.GetPredefinedStyleNode(&element))
        ApplyOverrides(*style);
    ApplyOverrides(element);
    if (element.first_node() != nullptr)
        QUENMAR_THROW(
            "Template: defining extra XML nodes is not supported when inheriting from a base template.");
}

void ComponentTemplateDefinition::ApplyOverrides(const Node& source)
{
    for (const Attribute* attribute = source.first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
    {
        const std::string_view name = NameOf(*attribute);
        if (name == kIdAttribute || name == kStyleAttribute || name == kTitleAttribute)
            continue;
        bool found = false;
        for (TemplateAttribute& declared : mAttributes)
        {
            if (declared.name != name)
                continue;
            declared.defaultValue = std::string(ValueOf(*attribute));
            found = true;
            break;
        }
        if (!found)
            CLog::GetInstance().Log("gui", LogLevel::Warning,
                                    "Inherited template defines an attribute \"" + std::string(name) +
                                        "\" but this attribute is not defined in the base template.");
    }
}

namespace ComponentTemplate
{

void ReadTemplates(const Node& templates, SShared& registry, const TemplateFileLoader& loadFile)
{
    auto& map = registry.GetComponentTemplates();
    for (const Node* child = templates.first_node(); child != nullptr; child = child->next_sibling())
    {
        const bool isElement = child->type() == rapidxml::node_element;
        if (isElement && NameOf(*child) == kTemplateFileTag)
        {
            loadFile(*child);
            continue;
        }
        if (!isElement || NameOf(*child) != kTemplateTag)
        {
            // Comments and the XML declaration carry nothing.
            if (child->type() == rapidxml::node_comment)
                continue;
            QUENMAR_THROW("templates can only have template children");
        }
        const std::string id = XMLUtils::GetRequiredAttribute(registry, kIdAttribute, child, nullptr, {});
        const std::size_t colon = id.find(':');
        if (colon == std::string::npos)
        {
            if (map.find(id) == map.end())
                map.emplace(id, ComponentTemplateDefinition(*child, registry));
            continue;
        }
        const std::string name = id.substr(0, colon);
        const std::string baseName = id.substr(colon + 1);
        const auto base = map.find(baseName);
        if (base == map.end())
            QUENMAR_THROW("template: trying to inherit from undefined template \"" + baseName + "\"");
        if (map.find(name) == map.end())
            map.emplace(name, ComponentTemplateDefinition(base->second, *child, registry));
    }
}

void CollectInstanceAttributes(TemplateInstanceContext& context, const Node& element)
{
    for (const Attribute* attribute = element.first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
    {
        if (attribute->value_size() == 0)
            QUENMAR_THROW(std::string(kInstanceContext) + ": attribute has no value");
        const std::string_view name = NameOf(*attribute);
        if (name == kIdAttribute || name == kStyleAttribute)
            continue;
        context.values[name] = ValueOf(*attribute);
    }
}

std::string StringKey(const SShared& registry, const std::string& name)
{
    if (registry.IsBracedSyntax())
        return name;
    return "${" + name + "}";
}

void BindTemplateAttributes(TemplateInstanceContext& context, SShared& registry,
                            const ComponentTemplateDefinition& definition)
{
    for (const TemplateAttribute& declared : definition.GetAttributes())
    {
        std::string text;
        if (auto value = context.values.find(declared.name); value != context.values.end())
            text = std::string(value->second);
        else if (declared.type == TemplateAttributeType::String || !declared.defaultValue.empty())
            text = declared.defaultValue;
        else
            QUENMAR_THROW(std::string(kInstanceContext) + ": attribute " + declared.name +
                          " must be defined or have a default value");

        switch (declared.type)
        {
        case TemplateAttributeType::Double:
            DefineDouble(context, registry, declared.name,
                         ArithmeticExpression::Evaluate(registry.ResolveConstants(text),
                                                        registry.GetDoubleConstants()));
            break;
        case TemplateAttributeType::String:
            DefineString(context, registry, StringKey(registry, declared.name),
                         registry.ResolveConstants(text));
            break;
        case TemplateAttributeType::Colour:
            DefineColour(context, registry, declared.name, registry.ReadColour(text));
            break;
        case TemplateAttributeType::Index:
        {
            const int index =
                TruncateToInt(ArithmeticExpression::Evaluate(text, registry.GetDoubleConstants()));
            DefineDouble(context, registry, declared.name, index);
            DefineString(context, registry, StringKey(registry, declared.name), std::to_string(index));
            break;
        }
        }
    }
}

void UnbindTemplateAttributes(SShared& registry, const ComponentTemplateDefinition& definition)
{
    for (const TemplateAttribute& declared : definition.GetAttributes())
    {
        switch (declared.type)
        {
        case TemplateAttributeType::Double:
            registry.RemoveDoubleConstant(declared.name);
            break;
        case TemplateAttributeType::String:
            registry.RemoveStringConstant(StringKey(registry, declared.name));
            break;
        case TemplateAttributeType::Colour:
            registry.RemoveColourConstant(declared.name);
            break;
        case TemplateAttributeType::Index:
            registry.RemoveDoubleConstant(declared.name);
            registry.RemoveStringConstant(StringKey(registry, declared.name));
            break;
        }
    }
}

void RestoreShadowedConstants(SShared& registry, const TemplateInstanceContext& context)
{
    for (const ShadowedConstant& shadowed : context.shadowed)
    {
        if (const double* number = std::get_if<double>(&shadowed.previous))
            registry.SetDoubleConstant(shadowed.key, *number);
        else if (const std::string* text = std::get_if<std::string>(&shadowed.previous))
            registry.SetStringConstant(shadowed.key, *text);
        else
            registry.SetColourConstant(shadowed.key, std::get<std::uint32_t>(shadowed.previous));
    }
}

} // namespace ComponentTemplate

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
