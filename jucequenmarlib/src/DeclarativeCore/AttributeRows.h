#pragma once

#include <string_view>
#include <type_traits>
#include <utility>

#include "DeclarativeCore/AttributeTable.h"

namespace Quenmar::JuceQuenmarLib
{

/// Adds a row over two functions of a widget: get(const Widget&) returns the
/// AttributeValue, set(Widget&, value) stores it. The row's kind follows the
/// default. The table is only ever applied to holders of its own widget.
template <class Widget, class Get, class Set>
AttributeTable& AddWidgetRow(AttributeTable& table, std::string_view name, AttributeValue defaultValue,
                             Get get, Set set, int flags = AttributeDesc::kNoFlags)
{
    static_assert(std::is_base_of_v<AttributesHolder, Widget>, "the widget must be an AttributesHolder");
    return table.Add(name, AttributeDesc(
                               std::move(defaultValue),
                               [get](const AttributesHolder& holder) -> AttributeValue
                               { return get(static_cast<const Widget&>(holder)); },
                               [set](AttributesHolder& holder, const AttributeValue& value)
                               { set(static_cast<Widget&>(holder), value); },
                               {}, flags));
}

} // namespace Quenmar::JuceQuenmarLib
