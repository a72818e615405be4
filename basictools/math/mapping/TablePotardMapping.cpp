#include "math/mapping/TablePotardMapping.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Quenmar::MappingTools
{

TablePotardMapping::TablePotardMapping(std::vector<float>&& table) : mTable(std::move(table))
{
    if (mTable.empty())
    {
        throw std::invalid_argument("TablePotardMapping: empty table.");
    }
    for (size_t i = 1; i < mTable.size(); ++i)
    {
        if (!(mTable[i] > mTable[i - 1]))
        {
            throw std::invalid_argument("TablePotardMapping: table is not striclty increasing.");
        }
    }
    mTable.push_back(mTable.back());
}

float TablePotardMapping::MapClamped(float position) const
{
    const size_t given = mTable.size() - 1;
    const float x = position >= 1.0f ? 1.0f : (position > 0.0f ? position : 0.0f);
    const float d = static_cast<float>(given - 1) * x;
    size_t i = static_cast<size_t>(std::floor(d));
    if (i > given - 1)
    {
        i = given - 1;
    }
    return mTable[i] + (d - static_cast<float>(i)) * (mTable[i + 1] - mTable[i]);
}

float TablePotardMapping::Map(float position) const
{
    return MapClamped(position);
}

float TablePotardMapping::Unmap(float value) const
{
    const size_t given = mTable.size() - 1;
    const auto found = std::lower_bound(mTable.begin(), mTable.begin() + static_cast<long>(given), value);
    if (found == mTable.begin())
    {
        return 0.0f;
    }
    const size_t i = static_cast<size_t>(found - mTable.begin());
    const float step = mTable[i] - mTable[i - 1];
    return (static_cast<float>(i - 1) * step + value - mTable[i - 1]) /
           (static_cast<float>(given - 1) * step);
}

void TablePotardMapping::MapBlock(float* values, uint32_t count) const
{
    for (uint32_t i = 0; i < count; ++i)
    {
        values[i] = MapClamped(values[i]);
    }
}

} // namespace Quenmar::MappingTools
