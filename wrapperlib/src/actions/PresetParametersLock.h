#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The "preset_parameters_lock" element: while its lock parameter is on
/// (above 0.5), loading a preset does not change the listed parameters. The
/// lock keeps the values they had at the last change outside a preset load
/// and writes them back once the preset's values are applied
/// (RestoreLockedValues, called by the preset load). Message thread only.
class PresetParametersLock : public IParamAction
{
public:
    /// Reads the element; throws CException on bad input.
    static std::unique_ptr<PresetParametersLock> Create(const ActionNode& node, const std::string& tag,
                                                        const ParamIdResolver& resolver,
                                                        IParamManager* manager, ActionRegistry& registry);

    /// Ids in the order the element lists them (a name listed twice keeps its first entry).
    PresetParametersLock(ParamId lockId, const std::vector<ParamId>& ids, IParamManager* manager);

    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override;

    /// Writes the kept values back when the lock is on; true when it wrote any.
    bool RestoreLockedValues();

    ParamId GetLockParamId() const { return mLockId; }
    const std::unordered_map<ParamId, float>& GetFloatEntries() const { return mFloatEntries; }
    const std::unordered_map<ParamId, std::vector<uint8_t>>& GetDataEntries() const { return mDataEntries; }

private:
    static void CopyInto(std::vector<uint8_t>& entry, const uint8_t* bytes, size_t length);

    ParamId mLockId;
    std::unordered_map<ParamId, float> mFloatEntries;
    std::unordered_map<ParamId, std::vector<uint8_t>> mDataEntries;
    /// The entries in the order of the element, so that restores are made in that order.
    std::vector<ParamId> mOrder;
    IParamManager* mManager;
};

} // namespace Quenmar::WrapperLib
