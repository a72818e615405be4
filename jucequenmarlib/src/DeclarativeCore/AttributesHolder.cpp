#include "DeclarativeCore/AttributesHolder.h"

#include <stdexcept>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// Sets the destination's row to the source value unless it already holds
/// an equal value of the same kind.
void CopyValue(const AttributeDesc& destinationRow, AttributesHolder& destination,
               const AttributeValue& value)
{
    const AttributeValue current = destinationRow.mGetter(destination);
    if (current.GetType() == value.GetType() && current == value)
        return;
    destinationRow.mSetter(destination, value);
}

} // namespace

const AttributeDesc& AttributesHolder::FindAttribute(const AttributeTable& table, std::string_view name)
{
    const AttributeDesc* desc = table.Find(name);
    if (desc == nullptr)
        throw std::out_of_range("attribute " + std::string(name) + " not found.");
    return *desc;
}

AttributeValue AttributesHolder::GetAttribute(std::string_view name) const
{
    return FindAttribute(GetAttributeTable(), name).mGetter(*this);
}

void AttributesHolder::SetAttribute(std::string_view name, const AttributeValue& value)
{
    FindAttribute(GetAttributeTable(), name).mSetter(*this, value);
}

void AttributesHolder::CopyAttributes(const AttributesHolder& source)
{
    const AttributeTable& destinationTable = GetAttributeTable();
    const AttributeTable& sourceTable = source.GetAttributeTable();
    for (const AttributeTable::Row& row : destinationTable)
    {
        if ((row.mDesc.mFlags & AttributeDesc::kNotCopied) != 0)
            continue;
        const AttributeDesc* sourceRow = &row.mDesc;
        if (&sourceTable != &destinationTable)
        {
            sourceRow = sourceTable.Find(row.mName);
            if (sourceRow == nullptr || sourceRow->mType != row.mDesc.mType)
                continue;
        }
        CopyValue(row.mDesc, *this, sourceRow->mGetter(source));
    }
}

} // namespace Quenmar::JuceQuenmarLib
