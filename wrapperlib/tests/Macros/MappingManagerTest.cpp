// The mapping manager over a small instrument: macros and hardware controls
// drive their targets on the message thread, and the published snapshot
// gives the audio thread the same totals.

#include "MappingFixture.h"

#include "basictools/tests/SingletonLogCapture.h"

#include <gtest/gtest.h>

namespace Quenmar::WrapperLib::MacrosTest
{
namespace
{

constexpr int kHost = 0;

MappingValuePairs Reserved(size_t capacity)
{
    MappingValuePairs pairs;
    pairs.reserve(capacity);
    return pairs;
}

TEST(MappingManager, AMacroMovesItsTargetsAndTheAudioThreadComputesTheSameTotal)
{
    MappingRig rig;
    rig.Map("Macro1_Mapped1", "Cutoff");
    rig.Map("Macro1_Mapped2", "Reso");
    // Amounts 1.0 (full range) and 0.75 (half range).
    rig.mFrontEnd.Set("Macro1_Amount2", 0.75f);
    rig.mFrontEnd.Set("Macro1", 0.5f);
    rig.mManager.OnMacroEdited(MappingRig::Id("Macro1"), ParamValue(0.5f));
    EXPECT_FLOAT_EQ(rig.mFrontEnd.Get("Cutoff"), 0.2f + 0.5f);
    EXPECT_FLOAT_EQ(rig.mFrontEnd.Get("Reso"), 0.4f + 0.25f);
    // The entries' displays follow: minimum = base, maximum = base + amount.
    EXPECT_FLOAT_EQ(rig.mFrontEnd.Get("Macro1_Min2"), 0.4f);
    EXPECT_FLOAT_EQ(rig.mFrontEnd.Get("Macro1_Max2"), 0.9f);

    // The host turns the macro to 0.8 in a block.
    MappingValuePairs out = Reserved(32);
    MappingValuePairs bases = Reserved(32);
    rig.mManager.CopyBaseValues(bases);
    rig.mManager.ComputeMappedValues(MappingRig::Id("Macro1"), ParamValue(0.8f), MappingValueTables{}, out,
                                     bases);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].first, MappingRig::Id("Cutoff"));
    EXPECT_FLOAT_EQ(out[0].second, 1.0f);
    EXPECT_EQ(out[1].first, MappingRig::Id("Reso"));
    EXPECT_FLOAT_EQ(out[1].second, 0.4f + 0.4f);

    // The user moves the cutoff: its base follows so that the total stays what was given.
    rig.mFrontEnd.Set("Cutoff", 0.9f);
    rig.mManager.OnTargetChanged(kHost, MappingRig::Id("Cutoff"), 0.9f);
    ASSERT_TRUE(rig.mManager.FindBaseValue(MappingRig::Id("Cutoff")));
    EXPECT_FLOAT_EQ(*rig.mManager.FindBaseValue(MappingRig::Id("Cutoff")), 0.4f);
    rig.mManager.CopyBaseValues(bases);
    rig.mManager.ComputeMappedValues(MappingRig::Id("Macro1"), ParamValue(0.5f), MappingValueTables{}, out,
                                     bases);
    ASSERT_FALSE(out.empty());
    EXPECT_FLOAT_EQ(out[0].second, 0.9f);

    // Unmapped: the audio thread reaches nothing any more.
    rig.Map("Macro1_Mapped1", "");
    rig.Map("Macro1_Mapped2", "");
    rig.mManager.ComputeMappedValues(MappingRig::Id("Macro1"), ParamValue(0.5f), MappingValueTables{}, out,
                                     bases);
    EXPECT_TRUE(out.empty());
}

TEST(MappingManager, AHardwareControlIsFoundByTheAudioThreadAndSetsItsTargetsBase)
{
    MappingRig rig;
    EXPECT_FALSE(rig.mManager.FindParamMapping(MappingRig::Id("HW_Knob1")));
    rig.Map("__HW_Mapped__0", "Reso");
    EXPECT_EQ(rig.mManager.FindParamMapping(MappingRig::Id("HW_Knob1")), MappingRig::Id("Reso"));
    rig.mManager.EditSingleMappingControl(kHost, MappingRig::Id("HW_Knob1"), ParamValue(0.7f));
    EXPECT_FLOAT_EQ(rig.mFrontEnd.Get("Reso"), 0.7f);
}

TEST(MappingManager, MappedToMappedLoopsStopAtTheChainLimitWithALoggedError)
{
    Quenmar::Testing::SingletonLogCapture log;
    MappingRig rig;
    // Each hardware control drives the other.
    rig.Map("__HW_Mapped__0", "HW_Knob2");
    rig.Map("__HW_Mapped__1", "HW_Knob1");
    rig.mManager.EditSingleMappingControl(kHost, MappingRig::Id("HW_Knob1"), ParamValue(0.6f));
    EXPECT_GT(log.LinesWith("mapping chain deeper than"), 0);

    // The macro reaches the first control, the chain goes on to the audio thread's limit.
    rig.Map("Macro1_Mapped1", "HW_Knob1");
    MappingValuePairs out = Reserved(64);
    MappingValuePairs bases = Reserved(64);
    rig.mManager.ComputeMappedValues(MappingRig::Id("Macro1"), ParamValue(0.5f), MappingValueTables{}, out,
                                     bases);
    EXPECT_FALSE(out.empty());
    EXPECT_LE(out.size(), 2u * MappingSnapshot::kMaxChainDepth);
    rig.mManager.PublishSnapshot();
    EXPECT_GT(log.LinesWith("was cut on the audio thread"), 0);
}

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest
