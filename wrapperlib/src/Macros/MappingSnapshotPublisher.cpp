#include "wrapperlib/src/Macros/MappingSnapshotPublisher.h"

#include <algorithm>

namespace Quenmar::WrapperLib
{

namespace
{
/// Marks a reader slot as taken before the reader has chosen its snapshot.
const MappingSnapshot gClaimed;
} // namespace

MappingSnapshotPublisher::MappingSnapshotPublisher()
{
    for (auto& hazard : mHazards)
        hazard.store(nullptr);
    mPublished.store(new MappingSnapshot());
}

MappingSnapshotPublisher::~MappingSnapshotPublisher()
{
    // The owner is being destroyed: no reader runs any more.
    delete mPublished.exchange(nullptr);
    for (const MappingSnapshot* retired : mRetired)
        delete retired;
}

void MappingSnapshotPublisher::Publish(std::unique_ptr<MappingSnapshot> snapshot)
{
    if (!snapshot)
        snapshot = std::make_unique<MappingSnapshot>();
    // Room first, so that nothing can fail once the old one is unpublished.
    mRetired.reserve(mRetired.size() + 1);
    const MappingSnapshot* old = mPublished.exchange(snapshot.release(), std::memory_order_seq_cst);
    mRetired.push_back(old);
    FreeRetired();
}

void MappingSnapshotPublisher::FreeRetired()
{
    auto inUse = [this](const MappingSnapshot* snapshot)
    {
        return std::any_of(mHazards.begin(), mHazards.end(),
                           [snapshot](const auto& hazard)
                           { return hazard.load(std::memory_order_seq_cst) == snapshot; });
    };
    const auto keep = std::partition(mRetired.begin(), mRetired.end(), inUse);
    for (auto it = keep; it != mRetired.end(); ++it)
        delete *it;
    mRetired.erase(keep, mRetired.end());
}

MappingSnapshotPublisher::Reader::Reader(const MappingSnapshotPublisher& publisher)
{
    for (auto& hazard : publisher.mHazards)
    {
        const MappingSnapshot* expected = nullptr;
        if (hazard.compare_exchange_strong(expected, &gClaimed, std::memory_order_seq_cst))
        {
            mSlot = &hazard;
            break;
        }
    }
    if (mSlot == nullptr)
        return;
    // Announce, then check that it is still the published one: from then on
    // the publisher sees the announcement before it frees anything.
    const MappingSnapshot* snapshot = publisher.mPublished.load(std::memory_order_seq_cst);
    for (;;)
    {
        mSlot->store(snapshot, std::memory_order_seq_cst);
        const MappingSnapshot* again = publisher.mPublished.load(std::memory_order_seq_cst);
        if (again == snapshot)
            break;
        snapshot = again;
    }
    mSnapshot = snapshot;
}

MappingSnapshotPublisher::Reader::~Reader()
{
    if (mSlot != nullptr)
        mSlot->store(nullptr, std::memory_order_release);
}

} // namespace Quenmar::WrapperLib
