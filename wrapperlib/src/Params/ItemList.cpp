#include "wrapperlib/src/Params/ItemList.h"

#include "error/CException.h"

namespace Quenmar::WrapperLib
{

void ItemList::Append(const ItemList& other)
{
    if (!mAutomaticValues || !other.mAutomaticValues)
        QUENMAR_THROW("Can't use item_list with processor_value attributes when it's not the only node.");
    const auto offset = static_cast<int32_t>(mItems.size());
    mItems.insert(mItems.end(), other.mItems.begin(), other.mItems.end());
    for (int32_t value : other.mProcessorValues)
        mProcessorValues.push_back(value + offset);
}

} // namespace Quenmar::WrapperLib
