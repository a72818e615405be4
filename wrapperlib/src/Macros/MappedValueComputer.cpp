#include "wrapperlib/src/Macros/MappedValueComputer.h"

#include <algorithm>

namespace Quenmar::WrapperLib
{

namespace
{
bool Append(MappingValuePairs& pairs, ParamId id, float value, MappingComputeResult& result)
{
    if (pairs.size() >= pairs.capacity())
    {
        ++result.mDropped;
        return false;
    }
    pairs.emplace_back(id, value);
    return true;
}

float* FindPair(MappingValuePairs& pairs, ParamId id)
{
    for (auto& [key, value] : pairs)
        if (key == id)
            return &value;
    return nullptr;
}

/// The block's value of a parameter; fallback when the block has none.
float BlockValue(const MappingValueTables& tables, ParamId id, float fallback)
{
    const uint32_t slot = SlotOfParamId(id);
    if (slot >= MappingValueTables::kSlots)
        return fallback;
    const std::vector<float>* table = IsInternalParamId(id) ? tables.mInternal[slot] : tables.mVst[slot];
    const uint32_t position = GetParamPosition(GetInSlotParamIdx(id));
    return table != nullptr && position < table->size() ? (*table)[position] : fallback;
}

void Compute(const MappingSnapshot& snapshot, ParamId sourceId, float value, const MappingValueTables& tables,
             MappingValuePairs& out, MappingValuePairs& baseValues, int depth, MappingComputeResult& result)
{
    const MappingSnapshot::Source* source = snapshot.FindSource(sourceId);
    if (source == nullptr)
        return;
    const uint32_t targetCount =
        std::min<uint32_t>(source->mTargetCount, MappingSnapshot::kMaxTargetsPerSource);
    for (uint32_t t = 0; t < targetCount; ++t)
    {
        const MappingSnapshot::Target* target =
            snapshot.FindTarget(snapshot.mSourceTargets[source->mFirstTarget + t]);
        if (target == nullptr)
            continue;
        const MappingSnapshot::Record* first = snapshot.mRecords.data() + target->mFirstRecord;
        const MappingSnapshot::Record* last = first + target->mRecordCount;
        const MappingSnapshot::Record* own = std::find_if(
            first, last, [sourceId](const MappingSnapshot::Record& r) { return r.mSource == sourceId; });

        float base = 0.0f;
        float* stored = FindPair(baseValues, target->mId);
        if (own != last && own->mDirect)
        {
            base = value;
            if (stored != nullptr)
                *stored = value;
            else
                Append(baseValues, target->mId, value, result);
        }
        else if (stored != nullptr)
        {
            base = *stored;
        }
        else
        {
            base = own != last && own->mHasMin ? own->mMin : target->mCurrent;
            Append(baseValues, target->mId, base, result);
        }

        float sum = 0.0f;
        for (const MappingSnapshot::Record* r = first; r != last; ++r)
        {
            if (r->mDirect || r->mSource == kInvalidParamId)
                continue;
            const float c = r->mSource == sourceId ? value : BlockValue(tables, r->mSource, r->mSourceValue);
            sum += MappingContribution(r->mEnvelope, r->mAmountParamValue, c, target->mTwoValued);
        }
        const float total = std::clamp(base + sum, 0.0f, 1.0f);
        Append(out, target->mId, total, result);
        for (const MappingSnapshot::Record* r = first; r != last; ++r)
            if (r->mDirect && r->mSource != kInvalidParamId)
                Append(out, r->mSource, base, result);

        if (target->mMappable && target->mId != sourceId)
        {
            if (depth + 1 >= MappingSnapshot::kMaxChainDepth)
                result.mChainCut = true;
            else
                Compute(snapshot, target->mId, total, tables, out, baseValues, depth + 1, result);
        }
    }
}
} // namespace

size_t CopyMappingBaseValues(const MappingSnapshot& snapshot, MappingValuePairs& out)
{
    out.clear();
    const size_t n = std::min(snapshot.mBaseValues.size(), out.capacity());
    out.insert(out.end(), snapshot.mBaseValues.begin(),
               snapshot.mBaseValues.begin() + static_cast<std::ptrdiff_t>(n));
    return snapshot.mBaseValues.size() - n;
}

MappingComputeResult ComputeMappedParamValues(const MappingSnapshot& snapshot, ParamId source, float value,
                                              const MappingValueTables& tables, MappingValuePairs& out,
                                              MappingValuePairs& baseValues)
{
    MappingComputeResult result;
    Compute(snapshot, source, value, tables, out, baseValues, 0, result);
    return result;
}

} // namespace Quenmar::WrapperLib
