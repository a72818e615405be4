#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The values of a discrete parameter: item texts, and the value sent to the
/// engine for each. Owned by the instrument's descriptions and shared by
/// pointer between parameters. Written while the description is read, then
/// read-only (any thread).
struct ItemList
{
    static constexpr size_t kMaxItemTextLength = 256;

    std::vector<std::string> mItems;
    std::vector<int32_t> mProcessorValues;
    /// True while every item got its engine value by counting (0, 1, 2, ...).
    bool mAutomaticValues = true;

    size_t Size() const { return mItems.size(); }
    void AddItem(const std::string& text, int32_t processorValue)
    {
        mItems.push_back(text);
        mProcessorValues.push_back(processorValue);
    }

    /// Appends other's items, its engine values shifted by this list's count.
    /// Both lists must be automatic (throws CException otherwise).
    void Append(const ItemList& other);
};

} // namespace Quenmar::WrapperLib
