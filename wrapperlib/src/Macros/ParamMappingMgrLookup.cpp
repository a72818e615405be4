// The mapping manager's look-ups: which parameter a mapping entry or a
// control names, and what maps to a target.

#include "wrapperlib/src/Macros/MappingParamNames.h"
#include "wrapperlib/src/Macros/MappingSnapshot.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Macros/TrailingNumber.h"
#include "wrapperlib/src/Params/IParamManager.h"

#include <algorithm>
#include <cstring>

namespace Quenmar::WrapperLib
{

namespace
{
using MappingParamNames::kHardwareFamily;
} // namespace

int32_t ParamMappingMgr::GetMappedParamId(ParamId mappingParam, int32_t slot) const
{
    if (mController == nullptr || mappingParam == kInvalidParamId)
        return -1;
    const auto [bytes, length] = mController->GetParamData(mappingParam);
    if (bytes == nullptr || length < sizeof(int32_t))
        return -1;
    int32_t stored = -1;
    std::memcpy(&stored, bytes, sizeof(stored));
    if (stored == -1)
        return -1;
    if (slot == -2)
        return stored;
    return static_cast<int32_t>(static_cast<uint32_t>(stored) +
                                static_cast<uint32_t>(slot) * kParamIdsPerSlot);
}

const MappableControl* ParamMappingMgr::FindControl(ParamId control, uint32_t& tableSlot) const
{
    for (uint32_t slot = 0; slot < 3; ++slot)
    {
        const auto found = mActiveTables[slot].mMappableIndex.find(control);
        if (found != mActiveTables[slot].mMappableIndex.end())
        {
            tableSlot = slot;
            return &found->second;
        }
    }
    return nullptr;
}

bool ParamMappingMgr::ResolveEntryTarget(ParamId control, const MappableControl& record, int32_t& target,
                                         size_t k) const
{
    if (k >= record.mNbMapping)
        return false;
    const uint32_t slot = record.mSlot == -1 ? mLoadingSlot : static_cast<uint32_t>(record.mSlot);
    if (slot > 2)
        return false;
    const auto family = mActiveTables[slot].mFamilies.find(record.mFamily);
    if (family == mActiveTables[slot].mFamilies.end())
        return false;
    const FamilyMappings& mappings = family->second;
    size_t occurrence = 0;
    for (size_t entry = 0; entry < mappings.mSources.size(); ++entry)
    {
        if (mappings.mSources[entry] != control)
            continue;
        if (occurrence++ != k)
            continue;
        const int32_t destination =
            mappings.mDestSlot != -1 ? mappings.mDestSlot : static_cast<int32_t>(slot);
        target = GetMappedParamId(mappings.mMappingParams[entry], destination);
        return target != -1;
    }
    return false;
}

bool ParamMappingMgr::FindParamMapping(ParamId control, int32_t& target, size_t k) const
{
    if (mLoadingSlot > 2)
        return false;
    uint32_t slot = 0;
    const MappableControl* record = FindControl(control, slot);
    return record != nullptr && ResolveEntryTarget(control, *record, target, k);
}

bool ParamMappingMgr::GetParamMapping(ParamId control, int32_t& target) const
{
    uint32_t slot = 0;
    const MappableControl* record = FindControl(control, slot);
    if (record == nullptr || record->mNbMapping > 1)
        return false;
    return FindParamMapping(control, target, 0);
}

int32_t ParamMappingMgr::FindParamMapping(const std::string& key, int32_t index, uint32_t slot) const
{
    if (index < 0 || slot > 2)
        return -1;
    const auto& families = mActiveTables[slot].mFamilies;
    auto family = families.find(key);
    if (family == families.end())
        family = families.find(StemOf(key));
    if (family == families.end())
        return -1;
    const FamilyMappings& mappings = family->second;
    const size_t entry = static_cast<size_t>(index);
    if (entry >= mappings.mTargets.size() || mappings.mTargets[entry] == kInvalidParamId)
        return -1;
    return static_cast<int32_t>(mappings.mTargets[entry]);
}

std::vector<ParamMappingMgr::MappingIndexEntry> ParamMappingMgr::GetMappingIndexForParam(ParamId target) const
{
    std::vector<MappingIndexEntry> entries;
    if (target == kInvalidParamId)
        return entries;
    for (const SlotMappingTable& table : mActiveTables)
    {
        for (const auto& [name, family] : table.mFamilies)
        {
            for (size_t entry = 0; entry < family.mTargets.size(); ++entry)
            {
                if (family.mTargets[entry] != target || family.mSources[entry] == kInvalidParamId)
                    continue;
                const ParamId source = family.mSources[entry];
                uint32_t slot = 0;
                const MappableControl* control = FindControl(source, slot);
                entries.push_back({static_cast<int32_t>(source), control != nullptr ? control->mSlot : -1});
            }
        }
    }
    return entries;
}

bool ParamMappingMgr::IsOnMappingPage(ParamId id) const
{
    return std::any_of(mActiveTables.begin(), mActiveTables.end(),
                       [id](const SlotMappingTable& table) { return table.mListened.count(id) != 0; });
}

bool ParamMappingMgr::IsParamMappedToHardware(ParamId id) const
{
    for (const SlotMappingTable& table : mActiveTables)
    {
        const auto family = table.mFamilies.find(kHardwareFamily);
        if (family == table.mFamilies.end())
            continue;
        const FamilyMappings& mappings = family->second;
        for (size_t entry = 0; entry < mappings.mSources.size(); ++entry)
            if (mappings.mSources[entry] == id && mappings.mTargets[entry] != kInvalidParamId)
                return true;
    }
    return false;
}

std::vector<ParamId> ParamMappingMgr::GetControlsMappedTo(ParamId target) const
{
    std::vector<ParamId> controls;
    const uint32_t slot = SlotOfParamId(target);
    if (slot > 2)
        return controls;
    const SlotMappingTable& table = mActiveTables[slot];
    for (const ParamId control : table.mMappableOrder)
    {
        const MappableControl& record = table.mMappableIndex.at(control);
        for (size_t k = 0; k < record.mNbMapping && k < MappingSnapshot::kMaxTargetsPerSource; ++k)
        {
            int32_t mapped = -1;
            if (ResolveEntryTarget(control, record, mapped, k) && static_cast<ParamId>(mapped) == target)
                controls.push_back(control);
        }
    }
    return controls;
}

} // namespace Quenmar::WrapperLib
