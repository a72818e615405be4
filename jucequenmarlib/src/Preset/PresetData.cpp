#include "Preset/PresetData.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"

#include "Preset/PresetLog.h"

#include "stlutils/Version.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
void LogMissingSlot(unsigned index, std::size_t count)
{
    PresetLog::Log("preset", LogLevel::Info, "Cannot get instrument on slot ", index, " - only ", count,
                   " slots availables");
}

bool ParamsDiffer(const std::map<std::string, float>& a, const std::map<std::string, float>& b)
{
    if (a.size() != b.size())
    {
        return true;
    }
    for (auto itA = a.begin(), itB = b.begin(); itA != a.end(); ++itA, ++itB)
    {
        // The difference is taken in single precision, the comparison made in double.
        const float difference = std::fabs(itA->second - itB->second);
        if (itA->first != itB->first || !(static_cast<double>(difference) < 1e-5))
        {
            PresetLog::Log("preset", LogLevel::Info, "Preset are different ", itA->first, " : ", itA->second,
                           " =/= ", itB->first, " : ", itB->second);
            return true;
        }
    }
    return false;
}
} // namespace

std::pair<std::int32_t, unsigned> PresetData::GetPartInstrument() const
{
    if (IsHostInstrument(mId.mInstrumentId) && !mId.IsTwoPartMulti())
    {
        if (mId.mInstrumentPart1 != 0)
        {
            return {mId.mInstrumentPart1, 1};
        }
        if (mId.mInstrumentPart2 != 0)
        {
            return {mId.mInstrumentPart2, 2};
        }
        if (mChildren.size() >= 2)
        {
            if (mChildren[0].mInstrumentId != 0)
            {
                return {mChildren[0].mInstrumentId, 1};
            }
            if (mChildren[1].mInstrumentId != 0)
            {
                return {mChildren[1].mInstrumentId, 2};
            }
        }
        return {0, 0};
    }
    return {mId.mInstrumentId, 0};
}

std::int32_t PresetData::GetDisplayedInstrument() const
{
    if (IsHostInstrument(mId.mInstrumentId) && mId.mMode != PresetDataId::eMode_Multi)
    {
        return mChildren.size() >= 2 ? mChildren[0].mInstrumentId : 0;
    }
    return mId.mInstrumentId;
}

std::int32_t PresetData::GetInstrumentOfChild(unsigned index) const
{
    if (index == 0)
    {
        return mId.mInstrumentId;
    }
    if (index > mChildren.size())
    {
        LogMissingSlot(index, mChildren.size());
        return 0;
    }
    return mChildren[index - 1].mInstrumentId;
}

std::vector<std::int32_t> PresetData::GetAllInstruments() const
{
    std::vector<std::int32_t> instruments;
    instruments.reserve(mChildren.size() + 1);
    instruments.push_back(mId.mInstrumentId);
    for (const PresetDataId& child : mChildren)
    {
        instruments.push_back(child.mInstrumentId);
    }
    return instruments;
}

std::int32_t PresetData::GetVariationIdxOfChild(unsigned index) const
{
    if (index == 0)
    {
        return mId.mVariationIdx;
    }
    if (index > mChildren.size())
    {
        LogMissingSlot(index, mChildren.size());
        return -1;
    }
    return std::max(mChildren[index - 1].mVariationIdx, 0);
}

std::string PresetData::GetInstrumentVersionOfChild(unsigned index) const
{
    if (index == 0)
    {
        return mId.mInstrumentVersion;
    }
    if (index > mChildren.size())
    {
        LogMissingSlot(index, mChildren.size());
        return {};
    }
    return mChildren[index - 1].mInstrumentVersion;
}

std::array<std::int32_t, 3> PresetData::GetInstrumentVersionNumbersOfChild(int index) const
{
    std::string version = GetInstrumentVersionOfChild(static_cast<unsigned>(index));
    if (version.empty())
    {
        return {0, 0, 0};
    }
    // Keep the first three numbers of longer texts.
    while (std::count(version.begin(), version.end(), '.') > 2)
    {
        version.erase(version.rfind('.'));
    }
    const Version numbers = ParseVersion(version);
    return {numbers.mMajor, numbers.mMinor, numbers.mPatch};
}

bool PresetData::operator!=(const PresetData& other) const
{
    if (mId != other.mId)
    {
        return true;
    }
    if (ParamsDiffer(mParams, other.mParams))
    {
        return true;
    }
    if (mData != other.mData)
    {
        return true;
    }
    if (mChildren != other.mChildren)
    {
        return true;
    }
    return mChildGroups != other.mChildGroups;
}

} // namespace Quenmar::JuceQuenmarLib
