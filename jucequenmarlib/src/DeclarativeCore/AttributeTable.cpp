#include "DeclarativeCore/AttributeTable.h"

#include "DeclarativeCore/AttributesHolder.h"

namespace Quenmar::JuceQuenmarLib
{

AttributeTable::AttributeTable(std::string name, const AttributeTable& base)
    : mName(std::move(name)), mRows(base.mRows), mIndex(base.mIndex)
{
}

const AttributeDesc* AttributeTable::Find(std::string_view name) const
{
    const auto found = mIndex.find(name);
    return found == mIndex.end() ? nullptr : &mRows[found->second].mDesc;
}

AttributeTable& AttributeTable::Add(std::string_view name, AttributeDesc desc)
{
    const auto found = mIndex.find(name);
    if (found != mIndex.end())
    {
        mRows[found->second].mDesc = std::move(desc);
        return *this;
    }
    mRows.push_back(Row{std::string(name), std::move(desc)});
    mIndex.emplace(std::string(name), mRows.size() - 1);
    return *this;
}

AttributeTable& AttributeTable::AddPart(std::string_view prefix, const PartAccessor& partOf,
                                        const AttributeTable& partTable)
{
    for (const Row& row : partTable)
    {
        const std::string& partName = row.mName;
        auto getter = [partOf, partName](const AttributesHolder& holder)
        {
            const AttributesHolder& part = partOf(holder);
            return AttributesHolder::FindAttribute(part.GetAttributeTable(), partName).mGetter(part);
        };
        auto setter = [partOf, partName](AttributesHolder& holder, const AttributeValue& value)
        {
            AttributesHolder& part = partOf(holder);
            AttributesHolder::FindAttribute(part.GetAttributeTable(), partName).mSetter(part, value);
        };
        AttributeDesc forwarding(row.mDesc.mDefaultValue, getter, setter, row.mDesc.mParser,
                                 row.mDesc.mFlags);
        forwarding.mType = row.mDesc.mType;
        Add(std::string(prefix) + partName, std::move(forwarding));
    }
    return *this;
}

} // namespace Quenmar::JuceQuenmarLib
