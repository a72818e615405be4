// The end of a slot load: every entry's target is re-based on the value the
// load left it, entries without a target get neutral controls, and the
// selectors, titles and hardware controls show what the slot now maps.

#include "wrapperlib/src/Macros/IMappingSelector.h"
#include "wrapperlib/src/Macros/IMidiAssignmentQuery.h"
#include "wrapperlib/src/Macros/MappingParamNames.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "Preset/IPresetManager.h"
#include "wrapperlib/src/Params/IParamManager.h"

#include <algorithm>
#include <set>

namespace Quenmar::WrapperLib
{

namespace
{
using MappingParamNames::kHardwareFamily;
using MappingParamNames::kMappedFamily;
/// The discrete parameters an indicator marks: on and off.
constexpr size_t kTwoValues = 2;
} // namespace

void ParamMappingMgr::ClearSelectorTexts(uint32_t slot)
{
    if (slot > 2)
        return;
    for (const auto& [control, selectors] : mActiveTables[slot].mSelectors)
        for (IMappingSelector* selector : std::vector<IMappingSelector*>(selectors))
            selector->ShowMappedLabel(std::string());
}

std::vector<ParamId> ParamMappingMgr::RebaseLoadedTargets(int origin, uint32_t slot)
{
    std::vector<ParamId> sources;
    std::set<ParamId> rebased;
    for (auto& [name, family] : mActiveTables[slot].mFamilies)
    {
        for (size_t entry = 0; entry < family.mMappingParams.size(); ++entry)
        {
            const ParamId source = family.mSources[entry];
            if (source == kInvalidParamId)
                continue;
            const size_t k = OccurrenceOf(family, entry);
            ParamId mappingParam = kInvalidParamId;
            ContributionRecord record;
            std::string recordFamily;
            size_t recordEntry = 0;
            ParamId target = family.mTargets[entry];
            if (target != kInvalidParamId && Descriptor(target).mName.empty())
            {
                Log().Log("common", LogLevel::Error, "Mapped Param Id not found ", target);
                SetMapping(family.mMappingParams[entry], -2, -1, name, entry);
                target = kInvalidParamId;
            }
            const bool found = GetEntryRecord(source, k, mappingParam, record, recordFamily, recordEntry);
            // An entry the load left without a target keeps no stale range or envelope.
            if (found && record.mAmount != kInvalidParamId && GetMappedParamId(mappingParam, -2) == -1)
                ResetEntryControls(record);
            if (target != kInvalidParamId && rebased.insert(target).second)
                RebaseTarget(origin, source, found ? record : ContributionRecord{}, target);
            UpdateSelectorTexts(static_cast<int32_t>(source),
                                target == kInvalidParamId ? -1 : static_cast<int32_t>(target),
                                static_cast<int>(k));
            if (std::find(sources.begin(), sources.end(), source) == sources.end())
                sources.push_back(source);
        }
    }
    return sources;
}

void ParamMappingMgr::RebaseTarget(int origin, ParamId source, const ContributionRecord& record,
                                   ParamId target)
{
    if (record.mMin != kInvalidParamId && record.mMax != kInvalidParamId)
    {
        const float low = ValueOf(record.mMin);
        const float high = ValueOf(record.mMax);
        // A range outside the target's travel cannot say where the target rests: its minimum does.
        if (low < 0.0f || low > 1.0f || high < 0.0f || high > 1.0f)
            SetBaseValue(origin, static_cast<int32_t>(target), low);
        else
            OnTargetChanged(origin, target, ValueOf(target));
        return;
    }
    if (Descriptor(target).mNbMapping < 2)
    {
        OnTargetChanged(origin, target, ValueOf(target));
        return;
    }
    // A macro driven by a control: the control shows where the macro stands,
    // and the macro's own targets follow it.
    float base = 0.0f;
    if (const std::optional<float> stored = FindBaseValue(target))
    {
        base = *stored;
    }
    else
    {
        base = ValueOf(target);
        SetStoredBase(target, base);
    }
    const ParamId control = record.mSource != kInvalidParamId ? record.mSource : source;
    const int mapping = OriginCode(ChangeOrigin::kMapping);
    Write(mapping, control, base);
    for (const ParamId driver : GetControlsMappedTo(control))
        Write(mapping, driver, base);
    OnMacroEdited(target, ParamValue(base));
}

void ParamMappingMgr::FinishSlotLoad(uint32_t slot, const std::vector<ParamId>& sources)
{
    for (const ParamId source : sources)
        RefreshMappedTitle(static_cast<int32_t>(source));
    SlotMappingTable& table = mActiveTables[slot];
    // The names the preset or the defaults gave the macros.
    for (const ParamId name : table.mMacroNameParams)
        if (name != kInvalidParamId)
            OnMacroNameEdited(name);
    // A control with one mapping stands where its target is.
    const auto mapped = table.mFamilies.find(kMappedFamily);
    if (mapped != table.mFamilies.end())
    {
        const FamilyMappings& family = mapped->second;
        for (size_t entry = 0; entry < family.mSources.size() && entry < family.mTargets.size(); ++entry)
        {
            const ParamId source = family.mSources[entry];
            const ParamId target = family.mTargets[entry];
            if (source != kInvalidParamId && target != kInvalidParamId && Descriptor(source).mNbMapping <= 1)
                Write(OriginCode(ChangeOrigin::kMappingFollow), source, ValueOf(target));
        }
    }
    RefreshMappingIndicators();
}

void ParamMappingMgr::RebaseLegacyAmounts()
{
    // Presets from before amounts hold exactly 0.5 or 1.0 there. Every table
    // is visited: a part's macros may drive the slot just loaded.
    for (SlotMappingTable& table : mActiveTables)
    {
        for (auto& [name, family] : table.mFamilies)
        {
            if (family.mType == MappingType::BuiltIn)
                continue;
            for (size_t entry = 0; entry < family.mMappingParams.size(); ++entry)
            {
                const ParamId target = family.mTargets[entry];
                if (target == kInvalidParamId)
                    continue;
                const ParamId minimum = family.mMinParams[entry];
                const ParamId maximum = family.mMaxParams[entry];
                if (family.mBaseValueParams[entry] != kInvalidParamId && minimum != kInvalidParamId)
                    SetStoredBase(target, ValueOf(minimum));
                const ParamId amount = family.mAmounts[entry];
                if (amount != kInvalidParamId && minimum != kInvalidParamId && maximum != kInvalidParamId)
                {
                    const float v = ValueOf(amount);
                    if (v == 0.5f || v == 1.0f)
                        Write(OriginCode(ChangeOrigin::kMapping), amount,
                              (ValueOf(maximum) + 1.0f - ValueOf(minimum)) * 0.5f);
                }
            }
        }
    }
}

std::vector<ParamMappingMgr::MappedParamInfo> ParamMappingMgr::CollectMappedParams() const
{
    std::vector<MappedParamInfo> records;
    if (mLoadingSlot > 2)
        return records;
    for (const auto& [name, family] : mActiveTables[mLoadingSlot].mFamilies)
    {
        if (name == kMappedFamily)
            continue;
        const bool hardware = name == kHardwareFamily;
        for (size_t entry = 0; entry < family.mSources.size() && entry < family.mTargets.size(); ++entry)
        {
            MappedParamInfo record;
            record.mSource = family.mSources[entry];
            record.mTarget = family.mTargets[entry];
            record.mIndex = entry;
            if (hardware)
            {
                // Entries of one control follow each other: they count from 0.
                const bool sameAsPrevious = !records.empty() && records.back().mSource == record.mSource &&
                                            entry > 0 && family.mSources[entry - 1] == record.mSource;
                record.mIndex = sameAsPrevious ? records.back().mIndex + 1 : 0;
                int32_t second = -1;
                if (record.mTarget != kInvalidParamId && FindParamMapping(record.mTarget, second, 0))
                    record.mSecondTarget = static_cast<ParamId>(second);
            }
            records.push_back(record);
        }
    }
    return records;
}

void ParamMappingMgr::RefreshMappingIndicators()
{
    if (mLoadingSlot > 2)
        return;
    const SlotMappingTable& table = mActiveTables[mLoadingSlot];
    const std::vector<std::string>& bipolar = GetInstrumentData(table.mInstrument).mBipolar;
    for (const MappedParamInfo& record : CollectMappedParams())
    {
        const auto found = table.mSelectors.find(record.mSource);
        if (found == table.mSelectors.end())
            continue;
        const std::vector<IMappingSelector*>& selectors = found->second;
        for (IMappingSelector* selector : selectors)
            selector->ResetMappingIndicators();
        if (mMidiConfigManager == nullptr || record.mSecondTarget == kInvalidParamId ||
            !mMidiConfigManager->HasMidiAssignment(record.mSource))
            continue;
        const ParamDescriptor& second = Descriptor(record.mSecondTarget);
        const bool isBipolar = std::find(bipolar.begin(), bipolar.end(), second.mName) != bipolar.end();
        const bool isTwoValued = second.GetItemList().Size() == kTwoValues;
        for (IMappingSelector* selector : selectors)
        {
            if (isBipolar)
                selector->SetBipolarIndicator(true);
            if (isTwoValued)
                selector->SetDiscretizationIndicator(static_cast<int>(kTwoValues));
        }
    }
}

void ParamMappingMgr::StoreForEngine(ParamId id, float value) const
{
    if (mPresetManager != nullptr && id != kInvalidParamId)
        mPresetManager->SetProcessCachedValue(static_cast<std::int32_t>(id), value);
}

} // namespace Quenmar::WrapperLib
