// The audio thread's mapping look-ups while the message thread remaps,
// re-bases and republishes: no allocation on the audio thread, totals always
// from a whole snapshot. The program counts allocations
// (tarvex_counting_allocator), so it is a test program of its own; run under
// ThreadSanitizer it also checks the hand-over.

#include "MappingFixture.h"

#include "basictools/tests/CountingAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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
                rig.mManager.PrepareBaseValues(bases);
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

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest
