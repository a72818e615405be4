#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <rapidxml/rapidxml.hpp>

#include "error/CException.h"
#include "math/ArithmeticExpression.h"
#include "xml/XmlCursors.h"
#include "Utils/SSharedConstants.h"

/// Attribute readers of the GUI and action descriptions. They look an
/// attribute up on the element and then on its style element, substitute the
/// description's constants or evaluate the text as an arithmetic expression,
/// convert it to the wanted type and check it against a maximum. What they
/// cannot accept they report by raising CException; none logs. They keep no
/// state and may run on any thread that owns the tree and the tables.
namespace Quenmar::XMLUtils
{

using Node = rapidxml::xml_node<>;
using Attribute = rapidxml::xml_attribute<>;
using ConstantContext = JuceQuenmarLib::DeclarativeUI::SSharedConstants;

/// The element's first attribute named so (its first attribute for an empty
/// name), else the style element's; null when neither has it. A null element
/// raises CException "Node null when accessing to attribute <name>".
Attribute* FindAttribute(std::string_view name, const Node* element, const Node* style);

/// FindAttribute of statePrefix + name ("hover-" + "colour").
Attribute* FindPrefixedAttribute(std::string_view name, std::string_view statePrefix, const Node* element,
                                 const Node* style);

/// The attribute's text evaluated as an arithmetic expression without
/// constants; empty when the attribute is absent.
std::optional<double> EvaluateAttributeExpression(std::string_view name, const Node* element,
                                                  const Node* style);

/// The attribute's text with the context's constants substituted (braced or
/// bare notation). Absent: CException "[<component>: ]Attribute (<name>)
/// required not defined".
std::string GetRequiredAttribute(const ConstantContext& context, std::string_view name, const Node* element,
                                 const Node* style, std::string_view componentName);

/// The text with the context's constants substituted, as the context
/// resolves them (a derived registry may add forms of its own).
std::string ResolveConstants(const ConstantContext& context, const std::string& text);

/// True when the element or the style (either may be null) has an attribute
/// whose name begins with prefix (an exact name counts).
bool HasAttribute(std::string_view prefix, const Node* element, const Node* style);

/// The raw text. Absent: CException "[<context>: ]Attribute (<name>) required
/// not defined".
std::string GetRequiredStringAttribute(std::string_view name, const Node* element, const Node* style,
                                       std::string_view context);

/// The raw text; the default when absent.
std::string GetStringAttribute(std::string_view name, const Node* element, const Node* style,
                               const std::string& defaultText);

/// "0"/"false" or "1"/"true", or a double constant named bare or as "${NAME}"
/// (rounded to the nearest integer); the default when absent. Other texts
/// raise "Invalid argument for attribute <name> in node <name>: ...".
bool GetBoolAttribute(std::string_view name, const Node* element, const Node* style, bool defaultValue,
                      const ExpressionHashConstants& constants);

/// As GetBoolAttribute without the constant lookup.
bool GetPlainBoolAttribute(std::string_view name, const Node* element, const Node* style, bool defaultValue);

namespace Detail
{

template <class T> struct NoDeduce
{
    using Type = T;
};

std::string ComponentPrefix(std::string_view componentName);
/// "[<component>: ]Attribute (<name>) required not defined".
[[noreturn]] void ThrowRequiredNotDefined(std::string_view name, std::string_view componentName);
/// The attribute's text evaluated with the constants.
double Evaluate(const Attribute* attribute, const ExpressionHashConstants& constants);
/// A whole number written without fraction.
std::string IntegerText(double value);
/// The value in fixed notation with six decimals and a '.' (any locale).
std::string FixedText(double value);
[[noreturn]] void ThrowTooBig(std::string_view prefix, std::string_view name, const std::string& value,
                              const std::string& maximum);
[[noreturn]] void ThrowTooSmall(std::string_view prefix, std::string_view name, const std::string& value,
                                const std::string& minimum);
[[noreturn]] void ThrowNotANumber(std::string_view prefix, std::string_view name);

/// A number as std::to_string writes it (floating-point values with six
/// decimals), but always with a '.', whatever locale the host has set.
template <class T> std::string NumberText(T value)
{
    if constexpr (std::is_same_v<T, bool>)
        return std::to_string(static_cast<int>(value));
    else if constexpr (std::is_floating_point_v<T>)
        return FixedText(static_cast<double>(value));
    else
        return std::to_string(value);
}

/// Converts an evaluated attribute to T and checks it against maximum. The
/// range of T is checked on the double before converting, so that a value
/// that does not fit (300 or -1 read as an 8-bit unsigned) is refused rather
/// than wrapped. prefix is put in front of the messages.
template <class T> T ConvertWithMax(double value, std::string_view name, T maximum, std::string_view prefix)
{
    T converted;
    if constexpr (std::is_same_v<T, bool>)
    {
        converted = (value != 0.0);
    }
    else if constexpr (std::is_integral_v<T>)
    {
        if (std::isnan(value))
            ThrowNotANumber(prefix, name);
        const double whole = std::trunc(value);
        const double lowest = static_cast<double>(std::numeric_limits<T>::min());
        // 2^digits is the first whole number above the type's range, exact
        // in a double.
        const double beyond = std::ldexp(1.0, std::numeric_limits<T>::digits);
        if (whole < lowest)
            ThrowTooSmall(prefix, name, IntegerText(whole), NumberText(std::numeric_limits<T>::min()));
        if (whole >= beyond)
            ThrowTooBig(prefix, name, IntegerText(whole), NumberText(maximum));
        converted = static_cast<T>(whole);
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        constexpr double kLargest = std::numeric_limits<float>::max();
        if (value > kLargest)
            converted = std::numeric_limits<float>::infinity();
        else if (value < -kLargest)
            converted = -std::numeric_limits<float>::infinity();
        else
            converted = static_cast<float>(value);
    }
    else
    {
        static_assert(std::is_same_v<T, double>, "unsupported attribute type");
        converted = value;
    }
    if (converted > maximum)
        ThrowTooBig(prefix, name, NumberText(converted), NumberText(maximum));
    return converted;
}

} // namespace Detail

// ---- Bounded readers ----------------------------------------------------------
// Value types: int, unsigned int, std::uint64_t, std::uint8_t, bool, float,
// double. The maximum itself is accepted. A value outside T's range (below 0
// for the unsigned types) is refused with "attribute <name> too small: ..." or
// "too big: ..." before any conversion. Integers are truncated toward zero.

/// Required: absent raises "[<component>: ]Attribute (<name>) required not
/// defined"; above maximum "[<component>: ]attribute <name> too big: <value>
/// (max <maximum>)".
template <class T>
T GetRequiredAttributeWithMax(std::string_view name, const Node* element, const Node* style,
                              const ExpressionHashConstants& constants, std::string_view componentName,
                              T maximum)
{
    const Attribute* attribute = FindAttribute(name, element, style);
    if (attribute == nullptr)
        Detail::ThrowRequiredNotDefined(name, componentName);
    return Detail::ConvertWithMax<T>(Detail::Evaluate(attribute, constants), name, maximum,
                                     Detail::ComponentPrefix(componentName));
}

/// Required, evaluated without constants.
template <class T>
T GetRequiredAttributeWithMax(std::string_view name, const Node* element, const Node* style,
                              std::string_view componentName, T maximum)
{
    return GetRequiredAttributeWithMax<T>(name, element, style, ExpressionHashConstants(), componentName,
                                          maximum);
}

/// Absent: the default, unchecked.
template <class T>
T GetAttributeWithMax(std::string_view name, const Node* element, const Node* style,
                      const ExpressionHashConstants& constants,
                      typename Detail::NoDeduce<T>::Type defaultValue, T maximum)
{
    const Attribute* attribute = FindAttribute(name, element, style);
    if (attribute == nullptr)
        return defaultValue;
    return Detail::ConvertWithMax<T>(Detail::Evaluate(attribute, constants), name, maximum, {});
}

/// Absent: the default, unchecked; evaluated without constants.
template <class T>
T GetAttributeWithMax(std::string_view name, const Node* element, const Node* style,
                      typename Detail::NoDeduce<T>::Type defaultValue, T maximum)
{
    return GetAttributeWithMax<T>(name, element, style, ExpressionHashConstants(), defaultValue, maximum);
}

/// Absent: empty.
template <class T>
std::optional<T> GetOptionalAttributeWithMax(std::string_view name, const Node* element, const Node* style,
                                             const ExpressionHashConstants& constants, T maximum)
{
    const Attribute* attribute = FindAttribute(name, element, style);
    if (attribute == nullptr)
        return std::nullopt;
    return Detail::ConvertWithMax<T>(Detail::Evaluate(attribute, constants), name, maximum, {});
}

/// The attribute statePrefix + name; absent: empty.
template <class T>
std::optional<T> GetOptionalAttributeWithMax(std::string_view name, std::string_view statePrefix,
                                             const Node* element, const Node* style,
                                             const ExpressionHashConstants& constants, T maximum)
{
    const Attribute* attribute = FindPrefixedAttribute(name, statePrefix, element, style);
    if (attribute == nullptr)
        return std::nullopt;
    const std::string fullName = std::string(statePrefix) + std::string(name);
    return Detail::ConvertWithMax<T>(Detail::Evaluate(attribute, constants), fullName, maximum, {});
}

// ---- Named members of the bounded family ------------------------------------

inline int GetIntAttributeWithMax(std::string_view name, const Node* element, const Node* style,
                                  int defaultValue, const ExpressionHashConstants& constants, int maximum)
{
    return GetAttributeWithMax<int>(name, element, style, constants, defaultValue, maximum);
}

inline unsigned int GetUnsignedAttributeWithMax(std::string_view name, const Node* element, const Node* style,
                                                unsigned int defaultValue,
                                                const ExpressionHashConstants& constants,
                                                unsigned int maximum)
{
    return GetAttributeWithMax<unsigned int>(name, element, style, constants, defaultValue, maximum);
}

inline float GetFloatAttributeWithMax(std::string_view name, const Node* element, const Node* style,
                                      float defaultValue, const ExpressionHashConstants& constants,
                                      float maximum)
{
    return GetAttributeWithMax<float>(name, element, style, constants, defaultValue, maximum);
}

/// A float size or position: as GetFloatAttributeWithMax up to the largest
/// float, and a value that is no number ("0/0" evaluates to NaN) refused with
/// "attribute <name> is not a number", as the integer readers refuse it.
inline float GetNumberFloatAttribute(std::string_view name, const Node* element, const Node* style,
                                     float defaultValue, const ExpressionHashConstants& constants)
{
    const float value = GetFloatAttributeWithMax(name, element, style, defaultValue, constants,
                                                 std::numeric_limits<float>::max());
    if (std::isnan(value))
        Detail::ThrowNotANumber({}, name);
    return value;
}

/// Required; the bound message always starts with "<context>: ".
inline float GetFloatAttributeWithMaxFor(std::string_view name, const Node* element, const Node* style,
                                         const ExpressionHashConstants& constants, std::string_view context,
                                         float maximum)
{
    return GetRequiredAttributeWithMax<float>(name, element, style, constants, context, maximum);
}

inline unsigned int GetUnsignedAttributeWithMaxFor(std::string_view name, const Node* element,
                                                   const Node* style,
                                                   const ExpressionHashConstants& constants,
                                                   std::string_view context, unsigned int maximum)
{
    return GetRequiredAttributeWithMax<unsigned int>(name, element, style, constants, context, maximum);
}

} // namespace Quenmar::XMLUtils
