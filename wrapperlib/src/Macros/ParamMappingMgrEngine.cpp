// The mapping manager's side of the audio thread: the snapshot it publishes
// after every change, and the engine-side operations that read it.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "wrapperlib/src/Params/IParamManager.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace Quenmar::WrapperLib
{

ParamMappingMgr::PublishScope::~PublishScope()
{
    if (--mOwner.mPublishNesting == 0)
        mOwner.PublishSnapshot();
}

void ParamMappingMgr::PublishSnapshot()
{
    if (const size_t dropped = mDroppedOnAudioThread.exchange(0); dropped != 0)
        Log().Log("parameters", LogLevel::Error, "ParamMappingMgr: ", dropped,
                  " mapped values did not fit the audio thread's scratch and were left out");
    if (mChainCutOnAudioThread.exchange(false))
        Log().Log("parameters", LogLevel::Error, "ParamMappingMgr: a chain of mapped parameters deeper than ",
                  MappingSnapshot::kMaxChainDepth, " was cut on the audio thread");
    mPublisher.Publish(BuildSnapshot());
}

std::unique_ptr<MappingSnapshot> ParamMappingMgr::BuildSnapshot() const
{
    auto snapshot = std::make_unique<MappingSnapshot>();
    if (mController == nullptr)
        return snapshot;
    std::set<ParamId> targets;
    std::set<ParamId> sources;
    for (const SlotMappingTable& table : mActiveTables)
    {
        for (const ParamId control : table.mMappableOrder)
        {
            const MappableControl& record = table.mMappableIndex.at(control);
            MappingSnapshot::Source source;
            source.mId = control;
            source.mFirstTarget = static_cast<uint32_t>(snapshot->mSourceTargets.size());
            source.mSingle = record.mNbMapping == 1;
            const size_t count = std::min<uint64_t>(record.mNbMapping, MappingSnapshot::kMaxTargetsPerSource);
            for (size_t k = 0; k < count; ++k)
            {
                int32_t target = -1;
                if (!ResolveEntryTarget(control, record, target, k))
                    continue;
                snapshot->mSourceTargets.push_back(static_cast<ParamId>(target));
                targets.insert(static_cast<ParamId>(target));
                ++source.mTargetCount;
            }
            if (source.mTargetCount != 0 && sources.insert(control).second)
                snapshot->mSources.push_back(source);
        }
    }
    for (const ParamId target : targets)
        AddSnapshotTarget(*snapshot, target);
    snapshot->mBaseValues = mBaseValues;
    snapshot->Seal();
    return snapshot;
}

void ParamMappingMgr::AddSnapshotTarget(MappingSnapshot& snapshot, ParamId target) const
{
    std::vector<ContributionRecord> records;
    try
    {
        records = GetContributions(target);
    }
    catch (const std::out_of_range& error)
    {
        Log().Log("parameters", LogLevel::Error, "ParamMappingMgr: ", error.what(),
                  "; the audio thread leaves this target alone");
        return;
    }
    const ParamDescriptor& descriptor = Descriptor(target);
    MappingSnapshot::Target entry;
    entry.mId = target;
    entry.mTwoValued = descriptor.GetItemList().Size() == 2;
    entry.mMappable = (descriptor.mMappingFlags & MappingFlags::kMappable) != 0;
    entry.mCurrent = ValueOf(target);
    entry.mFirstRecord = static_cast<uint32_t>(snapshot.mRecords.size());
    entry.mRecordCount = static_cast<uint32_t>(records.size());
    for (const ContributionRecord& record : records)
    {
        MappingSnapshot::Record copy;
        copy.mSource = record.mSource;
        copy.mDirect = record.mAmount == kInvalidParamId;
        copy.mAmountParamValue = copy.mDirect ? 0.5f : ValueOf(record.mAmount);
        copy.mHasMin = record.mMin != kInvalidParamId;
        copy.mMin = ValueOf(record.mMin);
        copy.mSourceValue = ValueOf(record.mSource);
        copy.mEnvelope = EnvelopeValues(record.mEnvelope);
        snapshot.mRecords.push_back(copy);
    }
    snapshot.mTargets.push_back(entry);
}

void ParamMappingMgr::CopyBaseValues(ValuePairs& baseValues) const
{
    const MappingSnapshotPublisher::Reader reader(mPublisher);
    if (reader.Get() == nullptr)
    {
        baseValues.clear();
        return;
    }
    if (CopyMappingBaseValues(*reader.Get(), baseValues) != 0)
        mDroppedOnAudioThread.fetch_add(1, std::memory_order_relaxed);
}

void ParamMappingMgr::ComputeMappedValues(ParamId source, const ParamValue& value, const ValueTables& tables,
                                          ValuePairs& result, ValuePairs& baseValues) const
{
    result.clear();
    if (!value.IsFloat())
        return;
    const MappingSnapshotPublisher::Reader reader(mPublisher);
    if (reader.Get() == nullptr)
        return;
    const MappingComputeResult outcome =
        ComputeMappedParamValues(*reader.Get(), source, value.GetFloat(), tables, result, baseValues);
    if (outcome.mDropped != 0)
        mDroppedOnAudioThread.fetch_add(outcome.mDropped, std::memory_order_relaxed);
    if (outcome.mChainCut)
        mChainCutOnAudioThread.store(true, std::memory_order_relaxed);
}

std::optional<ParamId> ParamMappingMgr::FindParamMapping(ParamId id) const
{
    const MappingSnapshotPublisher::Reader reader(mPublisher);
    const MappingSnapshot* snapshot = reader.Get();
    if (snapshot == nullptr)
        return std::nullopt;
    const MappingSnapshot::Source* source = snapshot->FindSource(id);
    if (source == nullptr || !source->mSingle || source->mTargetCount == 0)
        return std::nullopt;
    return snapshot->mSourceTargets[source->mFirstTarget];
}

} // namespace Quenmar::WrapperLib
