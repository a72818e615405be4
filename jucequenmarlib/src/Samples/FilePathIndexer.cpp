#include "Samples/FilePathIndexer.h"

#include "Samples/SamplePaths.h"

namespace Quenmar::JuceQuenmarLib
{

bool FilePathIndexer::AddPath(const std::string& path, std::int32_t& index)
{
    if (path.empty() || path.size() > kMaxAddedPathBytes || mCount >= kCapacity)
    {
        index = -1;
        return false;
    }
    const std::string normalised = SamplePaths::NormalizePathLexically(path);
    for (std::int32_t slot = 0; slot < kCapacity; ++slot)
    {
        if (!mSlots[slot].empty() && mSlots[slot] == normalised)
        {
            index = slot;
            return true;
        }
    }
    for (std::int32_t slot = 0; slot < kCapacity; ++slot)
    {
        if (mSlots[slot].empty())
        {
            mSlots[slot] = normalised;
            ++mCount;
            index = slot;
            return true;
        }
    }
    return false;
}

bool FilePathIndexer::SetPath(std::int32_t index, const std::string& path)
{
    if (path.size() > kMaxSetPathBytes || !IsValidIndex(index))
        return false;
    std::string& slot = mSlots[index];
    const bool wasOccupied = !slot.empty();
    slot = path.empty() ? std::string() : SamplePaths::NormalizePathLexically(path);
    if (wasOccupied && slot.empty())
        --mCount;
    else if (!wasOccupied && !slot.empty())
        ++mCount;
    return true;
}

bool FilePathIndexer::GetPath(std::int32_t index, std::string& path) const
{
    if (!IsValidIndex(index) || mSlots[index].empty())
        return false;
    path = mSlots[index];
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
