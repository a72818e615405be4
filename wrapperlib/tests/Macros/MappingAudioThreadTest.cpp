// The audio thread's mapping look-ups while the message thread remaps,
// re-bases and republishes: no allocation or lock on the audio thread, totals
// always from a whole snapshot, replaced snapshots freed once unread. The program counts allocations
// (tarvex_counting_allocator), so it is a test program of its own; run under
// ThreadSanitizer it also checks the hand-over.

#include "MappingFixture.h"

#include "basictools/tests/CountingAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace Quenmar::WrapperLib::MacrosTest
{
namespace
{

TEST(MappingAudioThread, LookUpsAllocateNothingWhileTheTablesChange)
{
    MappingRig rig;
    rig.Map("Macro1_Mapped1", "Cutoff");
    rig.Map("__HW_Mapped__0", "Reso");
    const ParamId macro = MappingRig::Id("Macro1");
    const ParamId knob = MappingRig::Id("HW_Knob1");
    const ParamId cutoff = MappingRig::Id("Cutoff");
    const ParamId reso = MappingRig::Id("Reso");

    std::atomic<bool> stop{false};
    std::atomic<long> audioAllocations{-1};
    std::atomic<int> outOfRange{0};
    std::atomic<int> strangers{0};
    std::atomic<int> computed{0};
    std::thread audio(
        [&]
        {
            // The engine host reserves its scratch once, before the audio thread runs.
            MappingValuePairs out;
            MappingValuePairs bases;
            out.reserve(256);
            bases.reserve(256);
            std::vector<float> vst(16, 0.3f);
            MappingValueTables tables;
            tables.mVst[0] = &vst;
            const Quenmar::Testing::ThreadAllocationCounter counter;
            for (int block = 0; !stop.load() || block < 2000; ++block)
            {
                rig.mManager.CopyBaseValues(bases);
                const float value = static_cast<float>(block % 100) / 99.0f;
                rig.mManager.ComputeMappedValues(macro, ParamValue(value), tables, out, bases);
                for (const auto& [id, total] : out)
                {
                    outOfRange += total < 0.0f || total > 1.0f ? 1 : 0;
                    // The knob is echoed with the base when it sets the reso's base.
                    strangers += id != cutoff && id != reso && id != knob ? 1 : 0;
                    ++computed;
                }
                (void)rig.mManager.FindParamMapping(knob);
            }
            audioAllocations = counter.Count();
        });
    // Meanwhile the message thread edits: the macro changes target, targets are
    // moved by the user, the knob sets its target's base.
    for (int round = 0; round < 300; ++round)
    {
        rig.Map("Macro1_Mapped1", round % 2 == 0 ? "Reso" : "Cutoff");
        rig.mManager.OnTargetChanged(0, round % 2 == 0 ? reso : cutoff,
                                     static_cast<float>(round % 10) / 10.0f);
        rig.mManager.EditSingleMappingControl(0, knob, ParamValue(static_cast<float>(round % 7) / 7.0f));
    }
    stop = true;
    audio.join();
    EXPECT_EQ(audioAllocations.load(), 0);
    EXPECT_EQ(outOfRange.load(), 0);
    EXPECT_EQ(strangers.load(), 0);
    EXPECT_GT(computed.load(), 0);
}

/// A snapshot whose every source names its generation: a reader that sees two
/// generations in one snapshot read a half-made or freed one.
std::unique_ptr<MappingSnapshot> Generation(ParamId generation)
{
    auto snapshot = std::make_unique<MappingSnapshot>();
    snapshot->mSources.assign(16, MappingSnapshot::Source{generation});
    return snapshot;
}

TEST(MappingAudioThread, ReadersHoldWholeSnapshotsAcrossSwapsWithoutLockingOrAllocating)
{
    MappingSnapshotPublisher publisher;
    publisher.Publish(Generation(1));

    // A reader keeps its snapshot alive across a swap; it goes once the reader does.
    {
        const MappingSnapshotPublisher::Reader held(publisher);
        ASSERT_NE(held.Get(), nullptr);
        publisher.Publish(Generation(2));
        EXPECT_EQ(publisher.RetiredCount(), 1u);
        EXPECT_EQ(held.Get()->mSources.front().mId, 1u);
        EXPECT_EQ(publisher.Current().mSources.front().mId, 2u);
    }
    publisher.Publish(Generation(3));
    EXPECT_EQ(publisher.RetiredCount(), 0u);

    // More readers at once than slots: the extra one holds nothing instead of waiting.
    {
        std::vector<std::unique_ptr<MappingSnapshotPublisher::Reader>> readers;
        for (size_t i = 0; i < MappingSnapshotPublisher::kReaderSlots; ++i)
            readers.push_back(std::make_unique<MappingSnapshotPublisher::Reader>(publisher));
        const MappingSnapshotPublisher::Reader extra(publisher);
        EXPECT_EQ(extra.Get(), nullptr);
        EXPECT_NE(readers.back()->Get(), nullptr);
    }

    // Audio threads read while the message thread swaps thousands of times.
    constexpr int kReaders = 3;
    constexpr int kSwaps = 3000;
    std::atomic<bool> stop{false};
    std::atomic<long> allocations{0};
    std::atomic<long> locks{0};
    std::atomic<int> torn{0};
    std::atomic<long> reads{0};
    std::vector<std::thread> audio;
    for (int r = 0; r < kReaders; ++r)
        audio.emplace_back(
            [&]
            {
                const Quenmar::Testing::ThreadAllocationCounter counter;
                const Quenmar::Testing::NoLockScope noLock;
                long own = 0;
                while (!stop.load() || own < 1000)
                {
                    const MappingSnapshotPublisher::Reader reader(publisher);
                    const MappingSnapshot* snapshot = reader.Get();
                    if (snapshot == nullptr)
                        continue;
                    const ParamId generation = snapshot->mSources.front().mId;
                    for (const MappingSnapshot::Source& source : snapshot->mSources)
                        torn += source.mId != generation ? 1 : 0;
                    ++own;
                }
                reads += own;
                allocations += counter.Count();
                locks += noLock.Locks();
            });
    for (int swap = 0; swap < kSwaps; ++swap)
        publisher.Publish(Generation(static_cast<ParamId>(10 + swap)));
    stop = true;
    for (std::thread& thread : audio)
        thread.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(allocations.load(), 0);
    if (Quenmar::Testing::LockCountingAvailable())
        EXPECT_EQ(locks.load(), 0);
    EXPECT_GE(reads.load(), kReaders * 1000L);
    publisher.Publish(Generation(0));
    EXPECT_EQ(publisher.RetiredCount(), 0u) << "every replaced snapshot freed once no reader holds it";
}

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest
