#include "wrapperlib/src/actions/PresetParametersLock.h"

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/actions/ActionConstants.h"
#include "wrapperlib/src/actions/ActionHelpers.h"

#include <algorithm>
#include <cstring>

namespace Quenmar::WrapperLib
{

std::unique_ptr<PresetParametersLock> PresetParametersLock::Create(const ActionNode& node, const std::string&,
                                                                   const ParamIdResolver& resolver,
                                                                   IParamManager* manager,
                                                                   ActionRegistry& registry)
{
    const ParamId lockId =
        ActionHelpers::Resolve(resolver, ActionHelpers::ReadRequired(registry, node, "lock"));
    if (lockId == kInvalidParamId)
        QUENMAR_THROW("[PresetParametersLock] Lock parameter not found");
    std::vector<ParamId> ids = ActionHelpers::ReadNamedParams(
        node, registry, resolver, "[PresetParametersLock] Lockable parameter not found: ");
    if (manager == nullptr)
        QUENMAR_THROW("[PresetParametersLock] needs a parameter manager");
    return std::make_unique<PresetParametersLock>(lockId, ids, manager);
}

PresetParametersLock::PresetParametersLock(ParamId lockId, const std::vector<ParamId>& ids,
                                           IParamManager* manager)
    : mLockId(lockId), mManager(manager)
{
    for (ParamId id : ids)
    {
        if (mFloatEntries.count(id) != 0 || mDataEntries.count(id) != 0)
            continue;
        const ParamDescriptor& descriptor = mManager->GetDescriptor(id);
        if (descriptor.mDefaultValue.IsFloat())
            mFloatEntries.emplace(id, mManager->GetParamFloatValue(id));
        else
            mDataEntries.emplace(id, std::vector<uint8_t>(descriptor.mDefaultValue.GetLength(), 0));
        mOrder.push_back(id);
    }
    for (ParamId id : mOrder)
        if (mFloatEntries.count(id) != 0)
            mManager->AddParamListener(id, this, false);
    for (ParamId id : mOrder)
        if (mDataEntries.count(id) != 0)
            mManager->AddParamListener(id, this, false);
    mManager->AddParamListener(mLockId, this, false);
}

void PresetParametersLock::CopyInto(std::vector<uint8_t>& entry, const uint8_t* bytes, size_t length)
{
    // The kept buffer never changes size: a longer value is cut, a shorter
    // one fills only its own length.
    const size_t count = std::min(entry.size(), length);
    if (count != 0 && bytes != nullptr)
        std::memcpy(entry.data(), bytes, count);
}

void PresetParametersLock::ParamChangedNotification(ParamId id, const ParamValue& value, int origin)
{
    if (mManager == nullptr || ActionHelpers::IsFrontEndSuspended(*mManager) ||
        ActionHelpers::IsNonUserOrPresetOrigin(origin))
        return;
    if (id == mLockId)
    {
        for (auto& [entryId, entry] : mFloatEntries)
            entry = mManager->GetParamFloatValue(entryId);
        for (auto& [entryId, entry] : mDataEntries)
        {
            const ParamBytes bytes = mManager->GetParamData(entryId);
            CopyInto(entry, bytes.first, bytes.second);
        }
        return;
    }
    if (auto it = mFloatEntries.find(id); it != mFloatEntries.end())
    {
        it->second = value.GetFloat();
        return;
    }
    if (auto it = mDataEntries.find(id); it != mDataEntries.end())
    {
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        value.GetData(bytes, length);
        CopyInto(it->second, bytes, length);
    }
}

bool PresetParametersLock::RestoreLockedValues()
{
    if (mManager == nullptr || !(mManager->GetParamFloatValue(mLockId) > 0.5f))
        return false;
    bool wrote = false;
    for (ParamId id : mOrder)
    {
        auto it = mFloatEntries.find(id);
        if (it == mFloatEntries.end() || mManager->GetParamFloatValue(id) == it->second)
            continue;
        mManager->SetParamValue(OriginCode(ChangeOrigin::kPreset), id, ParamValue(it->second));
        mManager->ReportPresetParamChanged(id, SlotOfParamId(id));
        wrote = true;
    }
    for (ParamId id : mOrder)
    {
        auto it = mDataEntries.find(id);
        if (it == mDataEntries.end())
            continue;
        const std::vector<uint8_t>& kept = it->second;
        const ParamBytes current = mManager->GetParamData(id);
        const bool same = current.second >= kept.size() &&
                          (kept.empty() || std::memcmp(current.first, kept.data(), kept.size()) == 0);
        if (same)
            continue;
        mManager->SetParamValue(OriginCode(ChangeOrigin::kPreset), id, ParamValue(kept.data(), kept.size()));
        mManager->ReportPresetParamChanged(id, SlotOfParamId(id));
        wrote = true;
    }
    return wrote;
}

} // namespace Quenmar::WrapperLib
