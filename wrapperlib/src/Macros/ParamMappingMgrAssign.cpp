// Assigning a target to one mapping entry, with undo, and the rule that a
// target belongs to one macro entry only.

#include "wrapperlib/src/Macros/IMacroPanelView.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "Undo/IUndoSystem.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

#include <algorithm>

namespace Quenmar::WrapperLib
{

namespace
{
bool IsMacroFamilyName(const std::string& name)
{
    const std::string prefix = "Macro";
    const std::string suffix = "_Mapped";
    return name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}
} // namespace

bool ParamMappingMgr::GetEntryRecord(ParamId control, size_t k, ParamId& mappingParam,
                                     ContributionRecord& record, std::string& familyName, size_t& entry) const
{
    uint32_t tableSlot = 0;
    const MappableControl* owner = FindControl(control, tableSlot);
    if (owner == nullptr || k >= owner->mNbMapping || mLoadingSlot > 2)
        return false;
    const auto family = mActiveTables[mLoadingSlot].mFamilies.find(owner->mFamily);
    if (family == mActiveTables[mLoadingSlot].mFamilies.end())
        return false;
    const FamilyMappings& mappings = family->second;
    size_t occurrence = 0;
    for (size_t j = 0; j < mappings.mSources.size(); ++j)
    {
        if (mappings.mSources[j] != control || occurrence++ != k)
            continue;
        mappingParam = mappings.mMappingParams[j];
        // An entry without an amount contributes nothing: its record stays empty.
        record = mappings.mAmounts[j] != kInvalidParamId ? ContributionRecord::OfEntry(mappings, j)
                                                         : ContributionRecord{};
        familyName = family->first;
        entry = j;
        return true;
    }
    return false;
}

void ParamMappingMgr::ResetEntryControls(const ContributionRecord& record)
{
    if (record.mAmount == kInvalidParamId)
        return;
    const int origin = OriginCode(ChangeOrigin::kMapping);
    Write(origin, record.mAmount, 1.0f);
    Write(origin, record.mBaseValue, 0.0f);
    Write(origin, record.mTotalValue, 0.0f);
    Write(origin, record.mMin, 0.0f);
    Write(origin, record.mMax, 1.0f);
    const MappingEnvelopeParams& envelope = record.mEnvelope;
    if (envelope.mStepParam == kInvalidParamId || envelope.mPoints < 2)
        return;
    Write(origin, envelope.mXParams[0], 0.0f);
    Write(origin, envelope.mYParams[0], 0.0f);
    Write(origin, envelope.mXParams[1], 1.0f);
    Write(origin, envelope.mYParams[1], 1.0f);
    Write(origin, envelope.mStepParam, 1.0f / static_cast<float>(envelope.mPoints));
}

void ParamMappingMgr::ListenToParam(ParamId id)
{
    if (id == kInvalidParamId || mLoadingSlot > 2)
        return;
    mActiveTables[mLoadingSlot].mListened.insert(id);
}

float ParamMappingMgr::StoredBaseOrCurrent(ParamId id)
{
    return GetBaseValue(id);
}

std::string ParamMappingMgr::AssignmentName(ParamId id) const
{
    if (id == kInvalidParamId)
        return {};
    const std::string shown = GetMappedParamDisplayName(static_cast<int32_t>(id), true);
    return shown.empty() ? Descriptor(id).mName : shown;
}

void ParamMappingMgr::AssignMapping(ParamId control, int32_t target, int index)
{
    const PublishScope publish(*this);
    uint32_t tableSlot = 0;
    const MappableControl* record = FindControl(control, tableSlot);
    if (record == nullptr || mController == nullptr)
        return;
    const bool single = record->mNbMapping <= 1;
    if (index == -1 && !single)
        return;
    const size_t k = index == -1 ? 0 : static_cast<size_t>(index);
    if (k >= record->mNbMapping)
        return;

    ParamId mappingParam = kInvalidParamId;
    ContributionRecord contribution;
    std::string familyName;
    size_t entry = 0;
    if (!GetEntryRecord(control, k, mappingParam, contribution, familyName, entry))
        return;
    FamilyMappings& family = mActiveTables[mLoadingSlot].mFamilies[familyName];
    int32_t slot = record->mSlot == -1 ? static_cast<int32_t>(mLoadingSlot) : record->mSlot;
    if (family.mDestSlot != -1)
        slot = family.mDestSlot;

    mMacrosModified = true;
    const int32_t old = GetMappedParamId(mappingParam, slot);
    if (mUndoSystem != nullptr && !mUndoSystem->IsPerformingUndoRedo() && old != target)
    {
        const std::string name = Title(control) + " : " + AssignmentName(static_cast<ParamId>(old)) +
                                 " --> " + AssignmentName(static_cast<ParamId>(target));
        // Replaying also makes the control the one the GUI assigns next.
        auto replay = [this, control, index](int32_t assigned)
        {
            AssignMapping(control, assigned, index);
            SelectControlForAssignment(static_cast<int32_t>(control));
            return true;
        };
        mUndoSystem->AddLambdaChange([replay, target] { return replay(target); },
                                     [replay, old] { return replay(old); }, name);
    }
    SetMapping(mappingParam, slot, target, familyName, entry);

    if (old != -1)
    {
        const ParamId previous = static_cast<ParamId>(old);
        if (single)
        {
            EditSingleMappingControl(OriginCode(ChangeOrigin::kProgram), previous,
                                     ParamValue(StoredBaseOrCurrent(previous)));
        }
        else
        {
            ResetEntryControls(contribution);
            OnTargetChanged(OriginCode(ChangeOrigin::kProgram), previous, ValueOf(previous));
        }
    }
    if (target == -1)
    {
        AfterAssignment(control, target, index);
        return;
    }
    const ParamId next = static_cast<ParamId>(target);
    ListenToParam(next);
    if (single)
    {
        EditSingleMappingControl(OriginCode(ChangeOrigin::kProgram), next,
                                 ParamValue(StoredBaseOrCurrent(next)));
        AfterAssignment(control, target, index);
        return;
    }
    // A target belongs to one macro entry only.
    for (SlotMappingTable& table : mActiveTables)
        for (auto& [name, other] : table.mFamilies)
        {
            if (!IsMacroFamilyName(name))
                continue;
            for (size_t j = 0; j < other.mTargets.size(); ++j)
                if (other.mTargets[j] == next && !(&other == &family && j == entry) &&
                    other.mSources[j] != kInvalidParamId)
                    AssignMapping(other.mSources[j], -1, static_cast<int>(OccurrenceOf(other, j)));
        }
    const float value = ValueOf(next);
    ResetEntryControls(contribution);
    const int origin = OriginCode(ChangeOrigin::kMapping);
    Write(origin, contribution.mTotalValue, value);
    Write(origin, contribution.mAmount, 1.0f);
    Write(origin, contribution.mBaseValue, 0.0f);
    Write(origin, contribution.mMin, 0.0f);
    Write(origin, contribution.mMax, 1.0f);
    SetStoredBase(next, 0.0f);
    AdaptMappingToCurrentValue(family, entry);
    AfterAssignment(control, target, index);
}

void ParamMappingMgr::AfterAssignment(ParamId control, int32_t target, int index)
{
    UpdateSelectorTexts(static_cast<int32_t>(control), target, index);
    RefreshMappedTitle(static_cast<int32_t>(control));
    // A control mapped to this one shows what it reaches through it.
    if (index != -1)
    {
        const std::vector<ParamId> drivers = GetControlsMappedTo(control);
        if (!drivers.empty())
            UpdateSelectorTexts(static_cast<int32_t>(drivers.front()), static_cast<int32_t>(control), index);
    }
    if (mMacroPanelView != nullptr && mMacroPanelView->IsPanelOpen())
        mMacroPanelView->RefreshRows();
}

std::optional<ParamId> ParamMappingMgr::SlotZeroParam(const std::string& name) const
{
    const std::optional<uint32_t> index = GetParamIdFromName(mActiveTables[0].mInstrument, name);
    if (!index)
        return std::nullopt;
    return MakeParamId(0, *index);
}

void ParamMappingMgr::SetMappingActive(bool on)
{
    if (const std::optional<ParamId> id = SlotZeroParam("MapAssignModeOn"))
        Write(OriginCode(ChangeOrigin::kProgram), *id, on ? 1.0f : 0.0f);
}

void ParamMappingMgr::SetCurrentMapAssignTarget(int32_t paramId)
{
    if (const std::optional<ParamId> id = SlotZeroParam("CurrentMapAssignTargetParamId"))
        Write(OriginCode(ChangeOrigin::kProgram), *id, paramId == -1 ? -1.0f : static_cast<float>(paramId));
}

void ParamMappingMgr::NotifyMacroAssignedParamIdChanged(int32_t paramId, bool flag)
{
    const std::optional<ParamId> id = SlotZeroParam("MacroAssignedParamIdChanged");
    if (!id || mController == nullptr)
        return;
    const int32_t words[2] = {paramId, flag ? 1 : 0};
    mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), *id, ParamValue(words, sizeof(words)));
}

void ParamMappingMgr::SetSplitPointMode(bool on)
{
    if (const std::optional<ParamId> id = SlotZeroParam("SplitPointMode"))
        Write(OriginCode(ChangeOrigin::kProgram), *id, on ? 1.0f : 0.0f);
}

bool ParamMappingMgr::IsMacroMappedInSlot(uint32_t slot, uint32_t macro) const
{
    if (slot > 2)
        return false;
    const SlotMappingTable& table = mActiveTables[slot];
    if (macro >= table.mMacroParams.size())
        return false;
    const auto found = table.mFamilies.find("Macro" + std::to_string(macro + 1) + "_Mapped");
    if (found == table.mFamilies.end())
        return false;
    return std::any_of(found->second.mMappingParams.begin(), found->second.mMappingParams.end(),
                       [this](ParamId mappingParam) { return GetMappedParamId(mappingParam, -2) != -1; });
}

bool ParamMappingMgr::HasMacroMappedToInternalParam() const
{
    if (mCurrentSlot > 2)
        return false;
    const SlotMappingTable& table = mActiveTables[mCurrentSlot];
    const size_t macros = MacroEditedCount(table.mInstrument).value_or(0);
    for (size_t macro = 0; macro < macros; ++macro)
    {
        const auto found = table.mFamilies.find("Macro" + std::to_string(macro + 1) + "_Mapped");
        if (found == table.mFamilies.end())
            continue;
        // An internal target's id has the top bit set: stored, it reads below -1.
        if (std::any_of(found->second.mMappingParams.begin(), found->second.mMappingParams.end(),
                        [this](ParamId mappingParam) { return GetMappedParamId(mappingParam, -2) < -1; }))
            return true;
    }
    return false;
}

bool ParamMappingMgr::HasAnyMacroMapped() const
{
    if (mCurrentSlot > 2)
        return false;
    // "Macro Edited" is slot 0's: its value texts are the macros the GUI offers.
    const size_t macros = MacroEditedCount(mActiveTables[0].mInstrument).value_or(0);
    for (size_t macro = 0; macro < macros; ++macro)
        if (IsMacroMapped(static_cast<uint32_t>(macro)))
            return true;
    return false;
}

size_t ParamMappingMgr::OccurrenceOf(const FamilyMappings& family, size_t entry)
{
    size_t occurrence = 0;
    for (size_t j = 0; j < entry; ++j)
        occurrence += family.mSources[j] == family.mSources[entry] ? 1 : 0;
    return occurrence;
}

} // namespace Quenmar::WrapperLib
