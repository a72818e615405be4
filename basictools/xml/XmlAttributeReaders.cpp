#include "xml/xml_tools.h"

#include <cmath>
#include <cstdio>

#include "error/CException.h"

namespace Quenmar::xml_tools
{

namespace
{

std::string_view NameOf(const Attribute* attribute)
{
    return {attribute->name(), attribute->name_size()};
}

std::string_view ValueOf(const Attribute* attribute)
{
    return {attribute->value(), attribute->value_size()};
}

[[noreturn]] void ThrowEmptyAttribute(std::string_view nodeName)
{
    QUENMAR_THROW("Attribute empty for node " + std::string(nodeName));
}

/// A rounded number written in decimal without fraction.
std::string IntegerText(double rounded)
{
    if (std::isfinite(rounded) && std::fabs(rounded) < 1e18)
        return std::to_string(static_cast<long long>(rounded));
    char buffer[400];
    std::snprintf(buffer, sizeof(buffer), "%.0f", rounded);
    return buffer;
}

} // namespace

bool ParseBool(std::string_view value, std::string_view nodeName, std::string_view attributeName)
{
    if (value == "0" || value == "false")
        return false;
    if (value == "1" || value == "true")
        return true;
    QUENMAR_THROW("Invalid argument for attribute " + std::string(attributeName) + " in node " +
                  std::string(nodeName) +
                  ": required one of 0, false, 1, true instead of : " + std::string(value));
}

bool AttributeToBool(const Attribute* attribute, std::string_view nodeName)
{
    if (attribute == nullptr)
        ThrowEmptyAttribute(nodeName);
    return ParseBool(ValueOf(attribute), nodeName, NameOf(attribute));
}

std::string GetRequiredAttribute(const Node* element, std::string_view name)
{
    const Attribute* attribute = XMLUtils::FirstAttributeNamed(element, name).Get();
    if (attribute == nullptr)
        QUENMAR_THROW("Attribute (" + std::string(name) + ") required not defined");
    return std::string(ValueOf(attribute));
}

bool ReadVersionAttribute(const Node* element, int& major, int& minor, int& patch)
{
    const std::string value = GetRequiredAttribute(element, "version");
    const std::size_t firstDot = value.find('.');
    if (firstDot == std::string::npos)
        QUENMAR_THROW("Version without . : " + value);
    const std::size_t secondDot = value.find('.', firstDot + 1);
    if (secondDot == std::string::npos)
        QUENMAR_THROW("Version without 2 . : " + value);
    major = std::stoi(value);
    minor = std::stoi(value.substr(firstDot + 1));
    patch = std::stoi(value.substr(secondDot + 1));
    return true;
}

template <>
bool ParseAttributeWithConstant<bool>(std::string_view value, std::string_view nodeName,
                                      std::string_view attributeName,
                                      const ExpressionHashConstants& numericConstants)
{
    std::string_view name = value;
    if (value.size() >= 3 && value.substr(0, 2) == "${" && value.back() == '}')
        name = value.substr(2, value.size() - 3);
    const auto constant = numericConstants.find(std::string(name));
    if (constant != numericConstants.end())
        return ParseBool(IntegerText(std::round(constant->second)), nodeName, attributeName);
    return ParseBool(value, nodeName, attributeName);
}

template <>
bool GetAttributeValue<bool>(const rapidxml::xml_attribute<>* attribute, std::string_view nodeName,
                             const ExpressionHashConstants& numericConstants)
{
    if (attribute == nullptr)
        ThrowEmptyAttribute(nodeName);
    return ParseAttributeWithConstant<bool>(ValueOf(attribute), nodeName, NameOf(attribute),
                                            numericConstants);
}

template <>
bool GetAttributeValue<bool>(const rapidxml::xml_attribute<>* attribute, std::string_view nodeName,
                             const ExpressionHashConstants& numericConstants,
                             const StringConstants& stringConstants, bool braced)
{
    if (attribute == nullptr)
        ThrowEmptyAttribute(nodeName);
    const std::string_view value = ValueOf(attribute);
    if (value == "0" || value == "false")
        return false;
    if (value == "1" || value == "true")
        return true;
    const std::string text(value);
    const std::string substituted =
        braced ? ExpandVariables(text, stringConstants) : stlutils::ReplaceConstants(text, stringConstants);
    return ParseAttributeWithConstant<bool>(substituted, nodeName, NameOf(attribute), numericConstants);
}

} // namespace Quenmar::xml_tools
