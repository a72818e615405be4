#include "ActionTestSupport.h"

#include "wrapperlib/src/actions/ParamLinked.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace
{

class ParamLinkedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mA = MakeParamId(0, mInstrument.AddFloat("A"));
        mB = MakeParamId(0, mInstrument.AddFloat("B"));
        mC = MakeParamId(0, mInstrument.AddFloat("C"));
        mLink = MakeParamId(0, mInstrument.AddFloat("Link"));
        mData = MakeParamId(0, mInstrument.AddData("Data", 4));
        mVst = MakeParamId(0, mInstrument.AddFloat("Vst", 0.0f, true));
        mFrontEnd.SetSlotInstrument(0, mInstrument);

        // Slot 1: a master and a reversed, non-transmitted, non-automatable member.
        mPartMaster = MakeParamId(1, mPart.AddFloat("Pan", 0.0f, true));
        ParamDescriptor reversed;
        reversed.mName = "PanMirror";
        reversed.mTransmission = Transmission::NotTransmitted;
        reversed.mVstFlags = 0;
        mPartReversedIndex = mPart.Add(reversed, true);
        mPartReversed = MakeParamId(1, mPartReversedIndex);
        ParamDescriptor automatable = reversed;
        automatable.mName = "Automatable";
        automatable.mVstFlags = VstFlags::kCanAutomate;
        mPart.Add(automatable, true);
        ParamDescriptor transmitted = reversed;
        transmitted.mName = "Transmitted";
        transmitted.mTransmission = Transmission::Processor;
        mPart.Add(transmitted, true);
        mFrontEnd.SetSlotInstrument(1, mPart);
    }

    std::unique_ptr<ParamLinked> Create(const std::string& xml, uint32_t slot = 0)
    {
        XmlFixture fixture(xml);
        ActionRegistry registry = MakeRegistry(slot);
        return ParamLinked::Create(fixture.Root(), "param_linked", ResolverOf(mFrontEnd, slot), &mFrontEnd,
                                   registry);
    }

    TestInstrument mInstrument;
    TestInstrument mPart;
    FakeFrontEnd mFrontEnd;
    ParamId mA, mB, mC, mLink, mData, mVst, mPartMaster, mPartReversed;
    uint32_t mPartReversedIndex = 0;
};

TEST_F(ParamLinkedTest, WithoutLinkTheGroupIsCoupledAndReversedMembersMirror)
{
    auto linked = Create("<param_linked><param name='A'/><param name='B'/><param name='C' reverse='1'/>"
                         "</param_linked>");
    ASSERT_TRUE(linked);
    EXPECT_TRUE(linked->IsLinked());
    mFrontEnd.Edit(mA, 0.3f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mB), 0.3f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mC), 0.7f);
    mFrontEnd.Edit(mC, 0.1f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mA), 0.9f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mB), 0.9f);
    // User edits are framed by gestures with origin 2.
    EXPECT_THAT(mFrontEnd.mGestures, ElementsAre("begin " + std::to_string(mB), "end " + std::to_string(mB),
                                                 "begin " + std::to_string(mC), "end " + std::to_string(mC),
                                                 "begin " + std::to_string(mA), "end " + std::to_string(mA),
                                                 "begin " + std::to_string(mB), "end " + std::to_string(mB)));
}

TEST_F(ParamLinkedTest, LinkParameterSwitchesTheCoupling)
{
    auto linked = Create("<param_linked link='Link'><param name='A'/><param name='B'/></param_linked>");
    mFrontEnd.Edit(mA, 0.4f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mB), 0.0f);
    mFrontEnd.mGestures.clear();
    mFrontEnd.Edit(mLink, 1.0f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mB), 0.4f);
    EXPECT_EQ(mFrontEnd.mGestures.size(), 4u); // both members, the first one included
    mFrontEnd.Edit(mLink, 0.0f);
    mFrontEnd.Edit(mA, 0.6f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mB), 0.4f);
    mFrontEnd.Edit(mLink, 1.0f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mB), 0.6f);
}

TEST_F(ParamLinkedTest, OneWayModeOnlyMastersDrive)
{
    auto linked = Create("<param_linked unidirectional='1'><param name='A' master='1'/><param name='B'/>"
                         "</param_linked>");
    mFrontEnd.Edit(mB, 0.5f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mA), 0.0f);
    mFrontEnd.Edit(mA, 0.25f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mB), 0.25f);
}

TEST_F(ParamLinkedTest, DuringAPresetOnlyMastersPropagate)
{
    auto linked = Create("<param_linked><param name='A' master='1'/><param name='B'/><param name='C'/>"
                         "</param_linked>");
    mFrontEnd.mState.applyingPreset = true;
    mFrontEnd.Edit(mB, 0.5f, 4);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mC), 0.0f);
    mFrontEnd.Edit(mA, 0.8f, 4);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mC), 0.8f);
    mFrontEnd.mState.applyingPreset = false;
    EXPECT_TRUE(mFrontEnd.mGestures.empty());

    auto withLink = Create("<param_linked link='Link'><param name='A'/><param name='B'/></param_linked>");
    mFrontEnd.mState.applyingPreset = true;
    mFrontEnd.Edit(mLink, 1.0f, 4);
    mFrontEnd.mState.applyingPreset = false;
    EXPECT_TRUE(withLink->IsLinked());
}

TEST_F(ParamLinkedTest, NonUserOriginsPropagateWithoutGestures)
{
    auto linked = Create("<param_linked><param name='A'/><param name='B'/></param_linked>");
    for (int origin : {1, 4, 8})
    {
        mFrontEnd.Edit(mA, 0.1f * static_cast<float>(origin), origin);
        EXPECT_FLOAT_EQ(mFrontEnd.Value(mB), 0.1f * static_cast<float>(origin));
    }
    mFrontEnd.mState.buildingUserInterface = true;
    mFrontEnd.Edit(mA, 0.95f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mB), 0.95f);
    EXPECT_TRUE(mFrontEnd.mGestures.empty());
}

TEST_F(ParamLinkedTest, ReversedPartMemberGetsTheMasterAsCompanion)
{
    auto linked = Create("<param_linked><param name='Pan' master='1'/><param name='PanMirror' reverse='1'/>"
                         "</param_linked>",
                         1);
    ASSERT_TRUE(linked);
    EXPECT_EQ(mPart.GetDesc().GetDescriptor(mPartReversedIndex).mCompanionParamId,
              static_cast<int32_t>(mPartMaster));
}

TEST_F(ParamLinkedTest, CorvaneElementsCreateNothing)
{
    EXPECT_FALSE(Create("<param_linked corvane='1'><param name='A'/></param_linked>"));
    EXPECT_EQ(mFrontEnd.mNotifier.GetListenerCount(mA, false), 0u);
    EXPECT_TRUE(Create("<param_linked corvane='0'><param name='A'/></param_linked>"));
}

TEST_F(ParamLinkedTest, CreationErrors)
{
    struct Case
    {
        std::string xml;
        uint32_t slot;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"<param_linked link='Data'><param name='A'/></param_linked>", 0,
         "[ParamLinked] Link param must be a float param"},
        {"<param_linked><other/></param_linked>", 0, "[ParamLinked] Unknown node other"},
        {"<param_linked><param/></param_linked>", 0, "Attribute (name) required not defined"},
        {"<param_linked><param name='Vst'/></param_linked>", 0,
         "ParamLinked must be used with internal parameters only"},
        {"<param_linked><param name='Pan' master='1'/><param name='Transmitted' reverse='1'/></param_linked>",
         1, "Reversed ParamLinked must be used with vst non transmitted to processor only"},
        {"<param_linked><param name='Pan' master='1'/><param name='Automatable' reverse='1'/></param_linked>",
         1, "Reversed ParamLinked must be used with vst non automatable only"},
        {"<param_linked><param name='PanMirror' reverse='1'/><param name='Pan' master='1'/></param_linked>",
         1, "Reversed ParamLinked must be associated with a master parameter"},
        {"<param_linked link='Link'><param name='A'/><param name='B' reverse='1'/></param_linked>", 0,
         "[ParamLinked] reverse and link_param does not work well together"},
        {"<param_linked/>", 0, "[ParamLinked] Found no parameters to link "},
        {"<param_linked><param name='A' master='2'/></param_linked>", 0, "Invalid argument for attribute"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(ThrownText([&] { Create(c.xml, c.slot); }), StartsWith(c.error)) << c.xml;
}

} // namespace
