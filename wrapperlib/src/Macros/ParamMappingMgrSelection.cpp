// The GUI's side of assignment: the selected macro, the control selected for
// assignment, assignments made by pointing at a parameter or by choosing in a
// selector's menu, the look-ups behind them and the configuration's
// parameter links.

#include "wrapperlib/src/Macros/IMacroPanelView.h"
#include "wrapperlib/src/Macros/MappingParamNames.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::WrapperLib
{

namespace
{
using MappingParamNames::kAssignTarget;
using MappingParamNames::kMacroEdited;
using MappingParamNames::kMidiLearnTarget;
constexpr const char* kHardwareMappingChanged = "HardwareMappingChanged";

std::string MacroFamilyName(int macro)
{
    return "Macro" + std::to_string(macro + 1) + "_Mapped";
}
} // namespace

int32_t ParamMappingMgr::GetCurrentMapAssignTarget() const
{
    const std::optional<ParamId> id = SlotZeroParam(kAssignTarget);
    if (!id)
        return -1;
    const float value = ValueOf(*id);
    return value < 0.0f ? -1 : static_cast<int32_t>(value);
}

bool ParamMappingMgr::IsMappingActive() const
{
    const std::optional<ParamId> id = SlotZeroParam("MapAssignModeOn");
    return id && ValueOf(*id) > 0.0f;
}

int ParamMappingMgr::GetSelectedMacro() const
{
    const std::optional<ParamId> id = SlotZeroParam(kMacroEdited);
    if (!id)
        return -1;
    const int count = static_cast<int>(Descriptor(*id).GetItemList().Size());
    if (count < 1)
        return 0;
    return std::clamp(static_cast<int>(static_cast<float>(count) * ValueOf(*id)), 0, count - 1);
}

void ParamMappingMgr::SelectMacro(int index)
{
    const std::optional<ParamId> id = SlotZeroParam(kMacroEdited);
    if (!id)
        return;
    const int count = static_cast<int>(Descriptor(*id).GetItemList().Size());
    const float value = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
    Write(OriginCode(ChangeOrigin::kMappingAssign), *id, value);
}

bool ParamMappingMgr::FindControlMapping(const std::string& controlName, int32_t& target, size_t k,
                                         unsigned slot) const
{
    if (mLoadingSlot > 2)
        return false;
    for (const SlotMappingTable& table : mActiveTables)
        for (const ParamId control : table.mMappableOrder)
        {
            const MappableControl& record = table.mMappableIndex.at(control);
            const int32_t own = record.mSlot == -1 ? static_cast<int32_t>(mLoadingSlot) : record.mSlot;
            if (record.mParamName == controlName && own == static_cast<int32_t>(slot))
                return FindParamMapping(control, target, k);
        }
    return false;
}

bool ParamMappingMgr::GetTotalValueParam(ParamId control, ParamId& out) const
{
    uint32_t tableSlot = 0;
    const MappableControl* record = FindControl(control, tableSlot);
    if (record == nullptr || mLoadingSlot > 2)
        return false;
    const uint32_t slot = record->mSlot == -1 ? mLoadingSlot : static_cast<uint32_t>(record->mSlot);
    if (slot > 2)
        return false;
    const auto family = mActiveTables[slot].mFamilies.find(record->mFamily);
    if (family == mActiveTables[slot].mFamilies.end())
        return false;
    const FamilyMappings& mappings = family->second;
    for (size_t entry = 0; entry < mappings.mSources.size(); ++entry)
        if (mappings.mSources[entry] == control && entry < mappings.mTotalValueParams.size())
        {
            out = mappings.mTotalValueParams[entry];
            return true;
        }
    return false;
}

bool ParamMappingMgr::GetMacroNumber(ParamId id, int& out) const
{
    // Bounded: single mappings cannot chain deeper than the engine follows them.
    for (int step = 0; step <= MappingSnapshot::kMaxChainDepth; ++step)
    {
        if (mLoadingSlot > 2 || SlotOfParamId(id) > 2)
            return false;
        const auto& macros = mActiveTables[SlotOfParamId(id)].mMacroParams;
        const auto found = std::find(macros.begin(), macros.end(), id);
        if (found != macros.end())
        {
            out = static_cast<int>(found - macros.begin()) + 1;
            return true;
        }
        int32_t target = -1;
        if (!GetParamMapping(id, target))
            return false;
        id = static_cast<ParamId>(target);
    }
    return false;
}

bool ParamMappingMgr::IsParamMappedToMacro(ParamId control) const
{
    int32_t target = -1;
    return FindParamMapping(control, target, 0) && Descriptor(static_cast<ParamId>(target)).mNbMapping > 1;
}

bool ParamMappingMgr::IsDirectControl(ParamId control) const
{
    uint32_t tableSlot = 0;
    if (FindControl(control, tableSlot) == nullptr)
        return false;
    int32_t target = -1;
    if (FindParamMapping(control, target, 0))
        return !IsMappable(static_cast<ParamId>(target));
    return mCurrentSlot == 0;
}

bool ParamMappingMgr::IsListenedTarget(ParamId id) const
{
    if (mRestoringState || mReloadRunning || mControllerReloadRunning)
        return true;
    return mCurrentSlot < 3 && mActiveTables[mCurrentSlot].mListened.count(id) != 0;
}

// ---- Assignment from the GUI ------------------------------------------------------------------------

void ParamMappingMgr::AssignToSelectedMacro(int32_t paramId)
{
    if (paramId == -1 || mCurrentSlot > 2)
        return;
    const int macro = GetSelectedMacro();
    SlotMappingTable& table = mActiveTables[mCurrentSlot];
    const auto found = table.mFamilies.find(MacroFamilyName(macro));
    if (macro < 0 || found == table.mFamilies.end())
        return;
    FamilyMappings& family = found->second;
    if (mCurrentSlot != 0 && SlotOfParamId(static_cast<ParamId>(paramId)) == 0)
    {
        Log().Log("macro", LogLevel::Warning, "Cannot assign main parameter on a macro of a part.");
        return;
    }
    const int32_t slot = family.mDestSlot != -1 ? family.mDestSlot : static_cast<int32_t>(mCurrentSlot);
    const size_t entries = family.mMappingParams.size();
    for (size_t entry = 0; entry < entries; ++entry)
        if (GetMappedParamId(family.mMappingParams[entry], slot) == paramId)
        {
            SetCurrentMapAssignTarget(paramId);
            if (mMacroPanelView != nullptr)
                mMacroPanelView->RefreshRows();
            return;
        }
    // The free place starts the run of unassigned entries that ends the family.
    size_t place = entries;
    while (place > 0 && GetMappedParamId(family.mMappingParams[place - 1], -2) == -1)
        --place;
    if (place == entries || family.mSources.empty())
        return;
    const ParamId mappingParam = family.mMappingParams[place];
    mSelectedSource = static_cast<int32_t>(family.mSources.front());
    AssignMapping(family.mSources.front(), paramId, static_cast<int>(OccurrenceOf(family, place)));
    SetCurrentMapAssignTarget(paramId);
    if (mMacroPanelView != nullptr && mMacroPanelView->IsPanelOpen())
    {
        mMacroPanelView->ReleaseMappingButton();
        SetMappingActive(false);
        SetCurrentMapAssignTarget(-1);
        NotifyMacroAssignedParamIdChanged(-1, false);
        mMacroPanelView->RefreshRows();
    }
    // The assignment may have moved entries: find this family again.
    const auto again = mActiveTables[mCurrentSlot].mFamilies.find(MacroFamilyName(macro));
    if (again != mActiveTables[mCurrentSlot].mFamilies.end() && place < again->second.mTargets.size())
    {
        const int32_t resolved = GetMappedParamId(mappingParam, static_cast<int32_t>(mCurrentSlot));
        again->second.mTargets[place] = resolved == -1 ? kInvalidParamId : static_cast<ParamId>(resolved);
    }
}

bool ParamMappingMgr::AssignFromSelector(const std::string& controlName, const std::string& targetName,
                                         int index, int depth)
{
    SetMappingActive(false);
    const std::optional<ParamId> control = SlotZeroParam(controlName);
    uint32_t tableSlot = 0;
    const MappableControl* record = control ? FindControl(*control, tableSlot) : nullptr;
    if (record == nullptr)
        return false;
    const int32_t slot = EntryTargetSlot(*record, FindConfig(record->mFamily));
    const std::optional<ParamId> named =
        slot >= 0 ? SlotParam(static_cast<uint32_t>(slot), targetName) : std::optional<ParamId>();
    int32_t target = named ? static_cast<int32_t>(*named) : -1;
    for (; depth > 0 && target != -1 && IsMappable(static_cast<ParamId>(target)); --depth)
    {
        int32_t next = -1;
        target = GetParamMapping(static_cast<ParamId>(target), next) ? next : -1;
    }
    if (const std::optional<ParamId> changed = SlotParam(mCurrentSlot, kHardwareMappingChanged))
        Write(OriginCode(ChangeOrigin::kMappingAssign), *changed, 1.0f);
    AssignMapping(*control, target, index);
    if (mController != nullptr)
        mController->ReportPresetParamChanged(kInvalidParamId, 0);
    return named.has_value();
}

int32_t ParamMappingMgr::SelectControlForAssignment(int32_t control)
{
    mSelectedSource = -1;
    const ParamId id = static_cast<ParamId>(control);
    const uint32_t slot = control == -1 ? 0 : SlotOfParamId(id);
    const MappableControl* record = nullptr;
    if (control != -1 && slot < 3)
    {
        const auto found = mActiveTables[slot].mMappableIndex.find(id);
        if (found != mActiveTables[slot].mMappableIndex.end())
            record = &found->second;
    }
    if (record != nullptr && IsMappable(id) && record->mNbMapping == 1)
    {
        int32_t target = -1;
        if ((Descriptor(id).mMappingFlags & MappingFlags::kMapAssignable) != 0)
            mSelectedSource = control;
        else if (FindParamMapping(id, target, 0))
            mSelectedSource = target;
        else
        {
            const SlotMappingTable& table = mActiveTables[slot];
            for (const ParamId candidate : table.mMappableOrder)
            {
                const ParamDescriptor& descriptor = Descriptor(candidate);
                int32_t mapped = -1;
                if (IsMappable(candidate) && (descriptor.mMappingFlags & MappingFlags::kMapAssignable) != 0 &&
                    descriptor.mMappedSlot == static_cast<int32_t>(mCurrentSlot) &&
                    !FindParamMapping(candidate, mapped, 0))
                {
                    mSelectedSource = static_cast<int32_t>(candidate);
                    AssignMapping(id, mSelectedSource, 0);
                    break;
                }
            }
        }
    }
    int32_t shown = -1;
    const bool several = record != nullptr && record->mNbMapping > 1;
    if (mSelectedSource != -1 && !several &&
        !FindParamMapping(static_cast<ParamId>(mSelectedSource), shown, 0))
        shown = -1;
    if (const std::optional<ParamId> assignTarget = SlotZeroParam(kAssignTarget))
        Write(OriginCode(ChangeOrigin::kProgram), *assignTarget, static_cast<float>(several ? -1 : shown));
    return mSelectedSource;
}

void ParamMappingMgr::OnSelectorActivated(const std::string& paramName)
{
    const std::optional<ParamId> id = SlotZeroParam(paramName);
    if (!id)
        return;
    SetMappingActive(true);
    int32_t selected = SelectControlForAssignment(static_cast<int32_t>(*id));
    int32_t target = -1;
    if (IsParamMappedToMacro(*id))
    {
        mSelectedSource = -1;
        selected = -1;
    }
    else if (IsDirectControl(*id) && FindParamMapping(*id, target, 0))
    {
        mSelectedSource = static_cast<int32_t>(*id);
        SetCurrentMapAssignTarget(target);
        selected = target;
    }
    if (selected == -1)
        return;
    if (const std::optional<ParamId> learn = SlotZeroParam(kMidiLearnTarget))
        Write(OriginCode(ChangeOrigin::kProgram), *learn, static_cast<float>(selected));
}

// ---- Parameter links -------------------------------------------------------------------------------

void ParamMappingMgr::ApplyParamLinks(ParamId id)
{
    const uint32_t slot = mLoadingSlot;
    if (slot > 2 || mController == nullptr)
        return;
    const uint32_t instrument = mActiveTables[slot].mInstrument;
    if (instrument >= mInstrumentData.size())
        return;
    const int origin = OriginCode(ChangeOrigin::kProgram);
    auto apply = [&](const std::string& name, float ifValue, float value)
    {
        const std::optional<ParamId> linked = SlotParam(slot, name);
        if (!linked)
            return;
        if (ifValue != -1.0f && ValueOf(*linked) != ifValue)
            return;
        Write(origin, *linked, value);
    };
    for (const ParamLink& link : mInstrumentData[instrument].mLinks)
    {
        if (SlotParam(slot, link.mName) != std::optional<ParamId>(id))
            continue;
        apply(link.mLinkedParam, link.mLinkedIfValue, link.mLinkedValue);
        apply(link.mLinkedParam2, link.mLinkedIfValue2, link.mLinkedValue2);
    }
}

} // namespace Quenmar::WrapperLib
