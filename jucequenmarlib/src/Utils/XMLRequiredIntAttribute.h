#pragma once

// The bounded required integer of the readers whose context text names the
// file they read (the controller definitions): the same evaluation and
// bounds as the other bounded readers, with the messages those files' users
// know.

#include "Utils/XMLUtils.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quenmar::XMLUtils
{

/// Required, evaluated without constants: a missing attribute raises "[<context>: ]Attribute
/// (<name>) required not defined", a value above maximum "<context>: attribute <name> too big:
/// <value> (max <maximum>)" (": " even with no context, so the bound message reads the same in
/// every reader).
inline int32_t GetRequiredIntAttributeWithMax(std::string_view name, const Node* element,
                                              std::string_view context, int32_t maximum)
{
    const Attribute* attribute = FindAttribute(name, element, nullptr);
    if (attribute == nullptr)
        Detail::ThrowRequiredNotDefined(name, context);
    return Detail::ConvertWithMax<int32_t>(Detail::Evaluate(attribute, ExpressionHashConstants()), name,
                                           maximum, std::string(context) + ": ");
}

} // namespace Quenmar::XMLUtils
