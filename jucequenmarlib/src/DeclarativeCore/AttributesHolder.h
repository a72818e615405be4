#pragma once

#include <string_view>

#include "DeclarativeCore/AttributeTable.h"

namespace Quenmar::JuceQuenmarLib
{

/// An object whose visual settings can be read and written by name at run
/// time, with typed values, without knowing its class. Each concrete class
/// returns its own static AttributeTable, built once on first use:
///
///     const AttributeTable& GetAttributeTable() const override
///     {
///         static const AttributeTable table = BuildTable();
///         return table;
///     }
///
/// (a table that fails to build leaves the static unset, and the next call
/// builds it again). Holders carry only their property values.
class AttributesHolder
{
public:
    virtual ~AttributesHolder() = default;

    virtual const AttributeTable& GetAttributeTable() const = 0;

    /// The row of that name in the table; an unknown name throws
    /// std::out_of_range "attribute <name> not found.".
    static const AttributeDesc& FindAttribute(const AttributeTable& table, std::string_view name);

    /// The value of the named attribute through this holder's own table.
    AttributeValue GetAttribute(std::string_view name) const;
    /// Sets the named attribute through this holder's own table: the same
    /// effect as the class's typed setter.
    void SetAttribute(std::string_view name, const AttributeValue& value);

    /// Copies the source's attribute values onto this holder. Rows flagged
    /// not-copied are skipped; a row whose value already equals the source's
    /// (same kind, equal by ==) is left alone, its setter not called. Between
    /// classes with different tables only names present in both with the same
    /// kind are copied. Conversion errors of a setter propagate.
    void CopyAttributes(const AttributesHolder& source);

protected:
    AttributesHolder() = default;
    AttributesHolder(const AttributesHolder&) = default;
    AttributesHolder& operator=(const AttributesHolder&) = default;
};

} // namespace Quenmar::JuceQuenmarLib
