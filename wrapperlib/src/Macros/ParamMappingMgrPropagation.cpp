// The mapping manager's propagation: base values, each source's
// contribution to a target's total, and what an edit of a target, a macro or
// a mapping control changes.

#include "wrapperlib/src/Macros/MappingParamNames.h"
#include "wrapperlib/src/Macros/MappingSnapshot.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Quenmar::WrapperLib
{

namespace
{
/// Counts one step of a mapped-to-mapped propagation while it lives.
class ChainStep
{
public:
    explicit ChainStep(int& depth) : mDepth(depth) { ++mDepth; }
    ~ChainStep() { --mDepth; }
    ChainStep(const ChainStep&) = delete;
    ChainStep& operator=(const ChainStep&) = delete;
    bool TooDeep() const { return mDepth > MappingSnapshot::kMaxChainDepth; }

private:
    int& mDepth;
};
} // namespace

// ---- Contributions and bases -------------------------------------------------------------------------

std::optional<float> ParamMappingMgr::FindBaseValue(ParamId target) const
{
    for (const auto& [id, base] : mBaseValues)
        if (id == target)
            return base;
    return std::nullopt;
}

float ParamMappingMgr::GetBaseValue(ParamId target)
{
    if (const auto base = FindBaseValue(target))
        return *base;
    const float current = ValueOf(target);
    mBaseValues.emplace_back(target, current);
    return current;
}

void ParamMappingMgr::SetStoredBase(ParamId target, float base)
{
    for (auto& [id, stored] : mBaseValues)
    {
        if (id == target)
        {
            stored = base;
            return;
        }
    }
    mBaseValues.emplace_back(target, base);
}

void ParamMappingMgr::EraseStoredBase(ParamId target)
{
    mBaseValues.erase(std::remove_if(mBaseValues.begin(), mBaseValues.end(),
                                     [target](const auto& pair) { return pair.first == target; }),
                      mBaseValues.end());
}

ParamMappingMgr::ContributionRecord ParamMappingMgr::ContributionRecord::OfEntry(const FamilyMappings& family,
                                                                                 size_t entry)
{
    ContributionRecord record;
    record.mSource = family.mSources[entry];
    record.mBaseValue = family.mBaseValueParams[entry];
    record.mTotalValue = family.mTotalValueParams[entry];
    record.mMin = family.mMinParams[entry];
    record.mMax = family.mMaxParams[entry];
    record.mAmount = family.mAmounts[entry];
    record.mEnvelope = family.mEnvelopes[entry];
    return record;
}

std::vector<ParamMappingMgr::ContributionRecord> ParamMappingMgr::GetContributions(ParamId target) const
{
    std::vector<ContributionRecord> records;
    if (target == kInvalidParamId)
        return records;
    for (const SlotMappingTable& table : mActiveTables)
    {
        for (const auto& [name, family] : table.mFamilies)
        {
            for (size_t entry = 0; entry < family.mTargets.size(); ++entry)
            {
                if (family.mTargets[entry] != target)
                    continue;
                const ParamId source = family.mSources[entry];
                if (family.mType == MappingType::Slot && source != kInvalidParamId &&
                    SlotOfParamId(source) != mCurrentSlot)
                    continue;
                if (records.size() >= kMaxContributions)
                    throw std::out_of_range("more than 36 mappings reach parameter " +
                                            std::to_string(target));
                records.push_back(ContributionRecord::OfEntry(family, entry));
            }
        }
    }
    return records;
}

MappingEnvelopeValues ParamMappingMgr::EnvelopeValues(const MappingEnvelopeParams& envelope) const
{
    MappingEnvelopeValues values;
    if (envelope.mStepParam == kInvalidParamId)
        return values;
    values.mPoints = static_cast<uint32_t>(std::min(envelope.mPoints, MappingEnvelopeValues::kMaxPoints));
    values.mStep = ValueOf(envelope.mStepParam);
    for (size_t i = 0; i < values.mPoints; ++i)
    {
        values.mX[i] = ValueOf(envelope.mXParams[i]);
        values.mY[i] = ValueOf(envelope.mYParams[i]);
    }
    return values;
}

float ParamMappingMgr::Contribution(const ContributionRecord& record, bool twoValued) const
{
    if (record.mSource == kInvalidParamId || record.mAmount == kInvalidParamId)
        return 0.0f;
    return MappingContribution(EnvelopeValues(record.mEnvelope), ValueOf(record.mAmount),
                               ValueOf(record.mSource), twoValued);
}

float ParamMappingMgr::ComputeTotal(ParamId target, float base) const
{
    const ParamDescriptor& descriptor = Descriptor(target);
    const bool twoValued = descriptor.GetItemList().Size() == 2;
    float sum = 0.0f;
    for (const ContributionRecord& record : GetContributions(target))
        sum += Contribution(record, twoValued);
    return std::clamp(base + sum, 0.0f, 1.0f);
}

// ---- Changes -------------------------------------------------------------------------------------------

bool ParamMappingMgr::FindEntry(ParamId mappingParam, FamilyMappings*& family, size_t& entry, uint32_t& slot)
{
    for (uint32_t s = 0; s < 3; ++s)
    {
        for (auto& [name, mappings] : mActiveTables[s].mFamilies)
        {
            const auto found =
                std::find(mappings.mMappingParams.begin(), mappings.mMappingParams.end(), mappingParam);
            if (found != mappings.mMappingParams.end())
            {
                family = &mappings;
                entry = static_cast<size_t>(found - mappings.mMappingParams.begin());
                slot = s;
                return true;
            }
        }
    }
    return false;
}

void ParamMappingMgr::SetMapping(ParamId mappingParam, int32_t slot, int32_t target,
                                 const std::string& family, std::optional<size_t> index)
{
    const PublishScope publish(*this);
    mMacrosModified = true;
    if (target != -1 && slot != 0 && slot != -2 &&
        static_cast<int32_t>(SlotOfParamId(static_cast<ParamId>(target))) != slot)
    {
        Log().Log("parameters", LogLevel::Error, "Can't set mapping: paramid ", target,
                  " doesn't belong to slot ", slot);
        return;
    }
    int32_t stored = target;
    if (target != -1 && slot != 0 && slot != -2)
        stored = static_cast<int32_t>(static_cast<uint32_t>(target) -
                                      static_cast<uint32_t>(slot) * kParamIdsPerSlot);

    FamilyMappings* mappings = nullptr;
    size_t entry = 0;
    uint32_t tableSlot = 0;
    if (FindEntry(mappingParam, mappings, entry, tableSlot))
    {
        if (index && *index < mappings->mTargets.size())
            entry = *index;
        if (entry < mappings->mTargets.size())
            mappings->mTargets[entry] = target == -1 ? kInvalidParamId : static_cast<ParamId>(target);
        if (target != -1)
        {
            mActiveTables[tableSlot].mListened.insert(static_cast<ParamId>(target));
            NoteExtraName(family, *mappings, static_cast<ParamId>(target));
        }
    }
    if (mController != nullptr)
        mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), mappingParam,
                                   ParamValue(&stored, sizeof(stored)));
}

void ParamMappingMgr::SetBaseValue(int origin, int32_t target, float base)
{
    const PublishScope publish(*this);
    if (target == -1 || mController == nullptr)
        return;
    const ChainStep step(mChainDepth);
    if (step.TooDeep())
    {
        Log().Log("parameters", LogLevel::Error, "ParamMappingMgr: mapping chain deeper than ",
                  MappingSnapshot::kMaxChainDepth, " at parameter ", target, "; stopped there");
        return;
    }
    const ParamId id = static_cast<ParamId>(target);
    mMacrosModified = true;
    const std::vector<ContributionRecord> records = GetContributions(id);
    const float total = ComputeTotal(id, base);
    SetStoredBase(id, base);

    const bool listened = mReloadRunning || mRestoringState ||
                          (mCurrentSlot < 3 && mActiveTables[mCurrentSlot].mListened.count(id) != 0) ||
                          IsOnMappingPage(id);
    if (listened)
    {
        for (const ContributionRecord& record : records)
            if (record.mAmount == kInvalidParamId && record.mSource != kInvalidParamId)
                Write(OriginCode(ChangeOrigin::kMapping), record.mSource, std::clamp(base, 0.0f, 1.0f));
        Write(OriginCode(ChangeOrigin::kMapping), id, total);
    }
    for (const ContributionRecord& record : records)
    {
        if (record.mSource == kInvalidParamId || record.mAmount == kInvalidParamId)
            continue;
        const float amount = (ValueOf(record.mAmount) - 0.5f) * 2.0f;
        Write(OriginCode(ChangeOrigin::kMapping), record.mBaseValue, base);
        Write(OriginCode(ChangeOrigin::kMapping), record.mTotalValue, total);
        Write(OriginCode(ChangeOrigin::kMapping), id, total);
        Write(OriginCode(ChangeOrigin::kMapping), record.mMin, base);
        Write(OriginCode(ChangeOrigin::kMapping), record.mMax, base + amount);
    }
    if (origin == OriginCode(ChangeOrigin::kHost) || origin > OriginCode(ChangeOrigin::kOneShot))
    {
        const bool hostParam = !IsInternalParamId(id) && id < kParamIdsPerSlot;
        // Inside a gesture already open (the control's own) the write joins it.
        const bool gesture = hostParam && mController->GetOpenHostGesture() == -1;
        if (hostParam)
            mController->ReportPresetParamChanged(id, 0);
        if (gesture)
            mController->BeginEdit(OriginCode(ChangeOrigin::kMappingAssign), id);
        Write(OriginCode(ChangeOrigin::kMappingFollow), id, total);
        if (gesture)
            mController->EndEdit(OriginCode(ChangeOrigin::kMappingAssign), id);
    }
    const ParamDescriptor& descriptor = Descriptor(id);
    if (SlotOfParamId(id) != 0 && (descriptor.mMappingFlags & MappingFlags::kMappable) != 0 &&
        descriptor.mNbMapping > 1)
    {
        for (size_t k = 0; k < descriptor.mNbMapping && k < MappingSnapshot::kMaxTargetsPerSource; ++k)
        {
            int32_t child = -1;
            if (FindParamMapping(id, child, k) && static_cast<ParamId>(child) != id)
                SetBaseValue(OriginCode(ChangeOrigin::kProgram), child,
                             GetBaseValue(static_cast<ParamId>(child)));
        }
    }
}

void ParamMappingMgr::OnTargetChanged(int origin, ParamId target, float value)
{
    const PublishScope publish(*this);
    if (target == kInvalidParamId || mController == nullptr)
        return;
    const std::vector<ContributionRecord> records = GetContributions(target);
    const ParamDescriptor& descriptor = Descriptor(target);
    const bool twoValued = descriptor.GetItemList().Size() == 2;
    float sum = 0.0f;
    for (const ContributionRecord& record : records)
        sum += Contribution(record, twoValued);
    const float base = value - sum;
    SetStoredBase(target, base);
    mMacrosModified = true;
    const float clamped = std::clamp(base, 0.0f, 1.0f);
    for (const ContributionRecord& record : records)
    {
        if (record.mSource == kInvalidParamId)
            continue;
        if (record.mAmount == kInvalidParamId)
        {
            Write(OriginCode(ChangeOrigin::kMapping), record.mSource, clamped);
            if (origin == OriginCode(ChangeOrigin::kHost) || origin > OriginCode(ChangeOrigin::kOneShot))
                Write(OriginCode(ChangeOrigin::kMappingFollow), record.mSource, clamped);
            continue;
        }
        const float amount = (ValueOf(record.mAmount) - 0.5f) * 2.0f;
        Write(OriginCode(ChangeOrigin::kMapping), record.mBaseValue, base);
        Write(OriginCode(ChangeOrigin::kMapping), record.mTotalValue, value);
        Write(OriginCode(ChangeOrigin::kMapping), record.mMin, base);
        Write(OriginCode(ChangeOrigin::kMapping), record.mMax, base + amount);
    }
}

// ---- Edit hooks -------------------------------------------------------------------------------------------

void ParamMappingMgr::OnMacroEdited(ParamId macro, const ParamValue& value)
{
    const PublishScope publish(*this);
    if (mController == nullptr || !value.IsFloat())
        return;
    const ParamDescriptor& descriptor = Descriptor(macro);
    if (descriptor.mNbMapping == 1)
        return;
    Write(OriginCode(ChangeOrigin::kMapping), macro, value.GetFloat());
    for (size_t k = 0; k < descriptor.mNbMapping && k < MappingSnapshot::kMaxTargetsPerSource; ++k)
    {
        int32_t target = -1;
        if (FindParamMapping(macro, target, k))
            SetBaseValue(OriginCode(ChangeOrigin::kProgram), target,
                         GetBaseValue(static_cast<ParamId>(target)));
    }
}

void ParamMappingMgr::EditSingleMappingControl(int origin, ParamId control, const ParamValue& value)
{
    const PublishScope publish(*this);
    if (mController == nullptr || !value.IsFloat())
        return;
    const ChainStep step(mChainDepth);
    if (step.TooDeep())
    {
        Log().Log("parameters", LogLevel::Error, "ParamMappingMgr: mapping chain deeper than ",
                  MappingSnapshot::kMaxChainDepth, " at parameter ", control, "; stopped there");
        return;
    }
    int32_t mapped = -1;
    if (!FindParamMapping(control, mapped, 0))
        return;
    const ParamId target = static_cast<ParamId>(mapped);
    const ParamDescriptor& own = Descriptor(control);
    const bool plain =
        (own.mMappingFlags & MappingFlags::kMappable) != 0 && own.mNbMapping == 1 && own.mMappedSlot == -1;
    const ParamDescriptor& descriptor = Descriptor(target);
    const bool targetMappable = (descriptor.mMappingFlags & MappingFlags::kMappable) != 0;
    const float v = value.GetFloat();
    if (!targetMappable)
    {
        int o = OriginCode(ChangeOrigin::kMapping);
        if (!plain)
            SetStoredBase(control, v);
        else
            o = (origin == OriginCode(ChangeOrigin::kHost) || origin == OriginCode(ChangeOrigin::kMidiLearn))
                    ? OriginCode(ChangeOrigin::kProgram)
                    : OriginCode(ChangeOrigin::kMappingAssign);
        SetBaseValue(o, mapped, v);
        ApplyParamLinks(target);
        return;
    }
    if (descriptor.mNbMapping == 1)
    {
        EditSingleMappingControl(origin, target, value);
    }
    else
    {
        SetStoredBase(target, v);
        SetBaseValue(OriginCode(ChangeOrigin::kMapping), mapped, v);
        OnMacroEdited(target, ParamValue(ValueOf(target)));
    }
    if (origin == OriginCode(ChangeOrigin::kMidiLearn) || origin > OriginCode(ChangeOrigin::kMappingFollow))
    {
        const bool gesture = plain && origin != OriginCode(ChangeOrigin::kMidiLearn) &&
                             mController->GetOpenHostGesture() == -1;
        if (gesture)
            mController->BeginEdit(OriginCode(ChangeOrigin::kMappingAssign), target);
        if (plain)
            mController->ReportPresetParamChanged(target, SlotOfParamId(target));
        Write(origin == OriginCode(ChangeOrigin::kMidiLearn) ? OriginCode(ChangeOrigin::kMapping)
                                                             : OriginCode(ChangeOrigin::kMappingFollow),
              target, descriptor.mNbMapping == 1 ? v : ValueOf(target));
        if (gesture)
            mController->EndEdit(OriginCode(ChangeOrigin::kMappingAssign), target);
    }
}

void ParamMappingMgr::OnMappingControlEdited(int origin, ParamId id)
{
    const PublishScope publish(*this);
    const ParamDescriptor& descriptor = Descriptor(id);
    const uint32_t controlRoles =
        MappingFlags::kIsMappingAmountParam | MappingFlags::kIsMappingAmountEnvParam |
        MappingFlags::kIsMappingMinValueParam | MappingFlags::kIsMappingMaxValueParam;
    if ((descriptor.mMappingFlags & controlRoles) == 0 || descriptor.mMappingIndex < 0)
        return;
    const uint32_t slot = SlotOfParamId(id);
    if (slot > 2)
        return;
    const int32_t mapped = FindParamMapping(descriptor.mMappableParam, descriptor.mMappingIndex, slot);
    if (mapped == -1)
        return;
    const ParamId target = static_cast<ParamId>(mapped);
    std::vector<ContributionRecord> records = GetContributions(target);
    if (Descriptor(target).GetItemList().Size() == 2)
    {
        for (const ContributionRecord& record : records)
        {
            if (record.mMin != kInvalidParamId && ValueOf(record.mMin) != 0.0f)
                Write(OriginCode(ChangeOrigin::kMapping), record.mMin, 0.0f);
            if (record.mMax != kInvalidParamId && ValueOf(record.mMax) != 1.0f)
                Write(OriginCode(ChangeOrigin::kMapping), record.mMax, 1.0f);
        }
    }
    for (const ContributionRecord& record : records)
    {
        if (record.mMin == kInvalidParamId || record.mMax == kInvalidParamId)
        {
            SetBaseValue(origin, static_cast<int32_t>(record.mSource), GetBaseValue(target));
            return;
        }
        const float low = ValueOf(record.mMin);
        const float high = ValueOf(record.mMax);
        const float amount = (high - low + 1.0f) * 0.5f;
        if (id == record.mMin)
        {
            Write(OriginCode(ChangeOrigin::kMapping), record.mBaseValue, low);
            Write(OriginCode(ChangeOrigin::kMapping), record.mAmount, amount);
            SetBaseValue(origin, mapped, low);
            return;
        }
        if (id == record.mMax)
            Write(OriginCode(ChangeOrigin::kMapping), record.mAmount, amount);
    }
    SetBaseValue(origin, mapped, GetBaseValue(target));
}

void ParamMappingMgr::OnBaseValueParamEdited(int origin, ParamId id, const ParamValue& value)
{
    const ParamDescriptor& descriptor = Descriptor(id);
    if (!value.IsFloat() || descriptor.mMappingIndex < 0)
        return;
    const uint32_t slot = SlotOfParamId(id);
    const int32_t target = FindParamMapping(descriptor.mMappableParam, descriptor.mMappingIndex, slot);
    if (target != -1)
        SetBaseValue(origin, target, value.GetFloat());
}

void ParamMappingMgr::OnTotalValueParamEdited(int origin, ParamId id, const ParamValue& value)
{
    const ParamDescriptor& descriptor = Descriptor(id);
    if (mController == nullptr || descriptor.mMappingIndex < 0)
        return;
    const uint32_t slot = SlotOfParamId(id);
    const int32_t target = FindParamMapping(descriptor.mMappableParam, descriptor.mMappingIndex, slot);
    if (target != -1)
        mController->SetParamValue(origin, static_cast<ParamId>(target), value);
}

void ParamMappingMgr::OnMacroNameEdited(ParamId id)
{
    if (mSuspended || mController == nullptr)
        return;
    const uint32_t slot = SlotOfParamId(id);
    if (slot > 2)
        return;
    SlotMappingTable& table = mActiveTables[slot];
    const auto found = std::find(table.mMacroNameParams.begin(), table.mMacroNameParams.end(), id);
    if (found == table.mMacroNameParams.end())
        return;
    mMacrosModified = true;
    const size_t position = static_cast<size_t>(found - table.mMacroNameParams.begin());
    const auto [bytes, length] = mController->GetParamData(id);
    std::string name;
    if (bytes != nullptr)
        name.assign(reinterpret_cast<const char*>(bytes), length);
    name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
    if (position < table.mMacroNames.size())
        table.mMacroNames[position] = name;
    if (position < table.mMacroParams.size())
        mController->SetParamTitle(table.mMacroParams[position], name);
}

} // namespace Quenmar::WrapperLib
