#pragma once

#include <string_view>

#include <rapidxml/rapidxml.hpp>

#include "constants/ConstantSubstitution.h"
#include "math/ArithmeticExpression.h"

namespace Quenmar::xml_tools
{

/// Attribute readers that accept a numeric constant in place of the value,
/// used by the parameter and action descriptions. Only bool is provided.
/// They keep no state and may run on any thread that owns the tree and tables.

/// The value, or the constant it names (bare, or in braces after a dollar
/// sign), read as a bool: a constant's number is rounded to the nearest
/// integer, which must then be 0 or 1. Errors are ParseBool's.
template <class T>
T ParseAttributeWithConstant(std::string_view value, std::string_view nodeName,
                             std::string_view attributeName, const ExpressionHashConstants& numericConstants);

template <>
bool ParseAttributeWithConstant<bool>(std::string_view value, std::string_view nodeName,
                                      std::string_view attributeName,
                                      const ExpressionHashConstants& numericConstants);

/// ParseAttributeWithConstant of the attribute's value; a null attribute
/// raises CException "Attribute empty for node <node>".
template <class T>
T GetAttributeValue(const rapidxml::xml_attribute<>* attribute, std::string_view nodeName,
                    const ExpressionHashConstants& numericConstants);

template <>
bool GetAttributeValue<bool>(const rapidxml::xml_attribute<>* attribute, std::string_view nodeName,
                             const ExpressionHashConstants& numericConstants);

/// As above, but a value other than the four bool spellings first has its
/// string constants substituted (braced notation tolerating unknown names
/// when braced is set, bare notation otherwise).
template <class T>
T GetAttributeValue(const rapidxml::xml_attribute<>* attribute, std::string_view nodeName,
                    const ExpressionHashConstants& numericConstants, const StringConstants& stringConstants,
                    bool braced);

template <>
bool GetAttributeValue<bool>(const rapidxml::xml_attribute<>* attribute, std::string_view nodeName,
                             const ExpressionHashConstants& numericConstants,
                             const StringConstants& stringConstants, bool braced);

} // namespace Quenmar::xml_tools
