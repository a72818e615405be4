#include "Utils/XMLUtils.h"

#include "stlutils/NumberText.h"
#include "xml/xml_tools.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Quenmar::XMLUtils
{

namespace
{

Attribute* FindOn(const Node* element, const Node* style, std::string_view fullName)
{
    if (Attribute* found = FirstAttributeNamed(element, fullName).Get())
        return found;
    if (style != nullptr)
        return FirstAttributeNamed(style, fullName).Get();
    return nullptr;
}

} // namespace

Attribute* FindAttribute(std::string_view name, const Node* element, const Node* style)
{
    if (element == nullptr)
        QUENMAR_THROW("Node null when accessing to attribute " + std::string(name));
    return FindOn(element, style, name);
}

Attribute* FindPrefixedAttribute(std::string_view name, std::string_view statePrefix, const Node* element,
                                 const Node* style)
{
    const std::string fullName = std::string(statePrefix) + std::string(name);
    if (element == nullptr)
        QUENMAR_THROW("Node null when accessing to attribute " + fullName);
    return FindOn(element, style, fullName);
}

std::optional<double> EvaluateAttributeExpression(std::string_view name, const Node* element,
                                                  const Node* style)
{
    const Attribute* attribute = FindAttribute(name, element, style);
    if (attribute == nullptr)
        return std::nullopt;
    return Detail::Evaluate(attribute, ExpressionHashConstants());
}

std::string ResolveConstants(const ConstantContext& context, const std::string& text)
{
    return context.ResolveConstants(text);
}

std::string GetRequiredAttribute(const ConstantContext& context, std::string_view name, const Node* element,
                                 const Node* style, std::string_view componentName)
{
    const Attribute* attribute = FindAttribute(name, element, style);
    if (attribute == nullptr)
        Detail::ThrowRequiredNotDefined(name, componentName);
    // Only the string constants: the registry's "item_list(" form is for
    // the texts that ask for it, not for every required attribute.
    return context.ConstantContext::ResolveConstants(
        std::string(attribute->value(), attribute->value_size()));
}

bool HasAttribute(std::string_view prefix, const Node* element, const Node* style)
{
    for (const Node* node : {element, style})
    {
        if (node == nullptr)
            continue;
        for (const Attribute* attribute = node->first_attribute(); attribute != nullptr;
             attribute = attribute->next_attribute())
        {
            const std::string_view attributeName(attribute->name(), attribute->name_size());
            if (attributeName.substr(0, prefix.size()) == prefix)
                return true;
        }
    }
    return false;
}

std::string GetRequiredStringAttribute(std::string_view name, const Node* element, const Node* style,
                                       std::string_view context)
{
    const Attribute* attribute = FindAttribute(name, element, style);
    if (attribute == nullptr)
        Detail::ThrowRequiredNotDefined(name, context);
    return std::string(attribute->value(), attribute->value_size());
}

std::string GetStringAttribute(std::string_view name, const Node* element, const Node* style,
                               const std::string& defaultText)
{
    const Attribute* attribute = FindAttribute(name, element, style);
    if (attribute == nullptr)
        return defaultText;
    return std::string(attribute->value(), attribute->value_size());
}

bool GetBoolAttribute(std::string_view name, const Node* element, const Node* style, bool defaultValue,
                      const ExpressionHashConstants& constants)
{
    const Attribute* attribute = FindAttribute(name, element, style);
    if (attribute == nullptr)
        return defaultValue;
    // The attribute's name stands for the node in the message as well.
    return xml_tools::ParseAttributeWithConstant<bool>(
        std::string_view(attribute->value(), attribute->value_size()), name, name, constants);
}

bool GetPlainBoolAttribute(std::string_view name, const Node* element, const Node* style, bool defaultValue)
{
    const Attribute* attribute = FindAttribute(name, element, style);
    if (attribute == nullptr)
        return defaultValue;
    return xml_tools::ParseBool(std::string_view(attribute->value(), attribute->value_size()), name, name);
}

namespace Detail
{

std::string ComponentPrefix(std::string_view componentName)
{
    if (componentName.empty())
        return {};
    return std::string(componentName) + ": ";
}

void ThrowRequiredNotDefined(std::string_view name, std::string_view componentName)
{
    QUENMAR_THROW(ComponentPrefix(componentName) + "Attribute (" + std::string(name) +
                  ") required not defined");
}

double Evaluate(const Attribute* attribute, const ExpressionHashConstants& constants)
{
    return ArithmeticExpression::Evaluate(std::string_view(attribute->value(), attribute->value_size()),
                                          constants);
}

std::string IntegerText(double value)
{
    return FormatFixed(value, 0);
}

std::string FixedText(double value)
{
    return FormatFixed(value, kFixedDecimals);
}

void ThrowTooBig(std::string_view prefix, std::string_view name, const std::string& value,
                 const std::string& maximum)
{
    QUENMAR_THROW(std::string(prefix) + "attribute " + std::string(name) + " too big: " + value + " (max " +
                  maximum + ")");
}

void ThrowTooSmall(std::string_view prefix, std::string_view name, const std::string& value,
                   const std::string& minimum)
{
    QUENMAR_THROW(std::string(prefix) + "attribute " + std::string(name) + " too small: " + value + " (min " +
                  minimum + ")");
}

void ThrowNotANumber(std::string_view prefix, std::string_view name)
{
    QUENMAR_THROW(std::string(prefix) + "attribute " + std::string(name) + " is not a number");
}

} // namespace Detail

} // namespace Quenmar::XMLUtils
