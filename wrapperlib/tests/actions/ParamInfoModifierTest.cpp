#include "ActionTestSupport.h"

#include "wrapperlib/src/actions/ParamInfoModifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using ::testing::StartsWith;

namespace
{

class ParamInfoModifierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mMode = MakeParamId(0, mInstrument.AddDiscrete("LfoMode", {"Free", "Sync", "Env"}));
        mRate = MakeParamId(0, mInstrument.AddFloat("LfoRate", 0.5f));
        mInstrument.Mutable(GetInSlotParamIdx(mRate)).mUnit = "Hz";
        mFrontEnd.SetSlotInstrument(0, mInstrument);
    }

    std::unique_ptr<ParamInfoModifier> Create(FakeFrontEnd& frontEnd, const std::string& children)
    {
        XmlFixture fixture("<param_info_modifier src='LfoMode' dest='LfoRate'>" + children +
                           "</param_info_modifier>");
        ActionRegistry registry = MakeRegistry();
        registry.AddDoubleConstant("TOP", 20020, false);
        return ParamInfoModifier::Create(fixture.Root(), ResolverOf(frontEnd), &frontEnd, registry);
    }

    const std::string kChildren =
        "<child name='Rate' mapping='linear' mapping-min='20' mapping-max='TOP' defaultvalmapped='440' "
        "unit='Hz'/>"
        "<child name='Division' defaultvalnorm='0.25' reset_on_change='0' unit='bars'/>"
        "<child name='' reset_on_change='1'/>";

    TestInstrument mInstrument;
    FakeFrontEnd mFrontEnd;
    ParamId mMode, mRate;
};

TEST_F(ParamInfoModifierTest, EachItemPresentsTheDestinationItsWay)
{
    auto modifier = Create(mFrontEnd, kChildren);
    ASSERT_EQ(modifier->GetEntries().size(), 3u);
    EXPECT_NEAR(*modifier->GetEntries()[0].mDefaultValue, 0.021f, 1e-6f);

    mFrontEnd.Edit(mMode, 0.5f); // (3 - 1) x 0.5 = 1: the second entry
    EXPECT_EQ(mFrontEnd.Param(mRate).GetTitle(), "Division");
    EXPECT_EQ(mFrontEnd.GetDescriptor(mRate).mUnit, "bars");
    EXPECT_FLOAT_EQ(mFrontEnd.Param(mRate).GetDefaultValue(), 0.25f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mRate), 0.25f); // the attribute's presence counts

    mFrontEnd.Edit(mMode, 0.49f); // 0.98: the first entry
    EXPECT_EQ(mFrontEnd.Param(mRate).GetTitle(), "Rate");
    EXPECT_FLOAT_EQ(mFrontEnd.GetDescriptor(mRate).mMapping.NormalizedToValue(1.0f), 20020.0f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mRate), 0.25f); // no reset_on_change

    mFrontEnd.Edit(mMode, 1.0f, 4); // any origin; an empty title restores the described name
    EXPECT_EQ(mFrontEnd.Param(mRate).GetTitle(), "LfoRate");
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mRate), 0.25f); // reset_on_change without default: value stays
}

TEST_F(ParamInfoModifierTest, AModeSwitchDoesNotChangeOtherInstances)
{
    FakeFrontEnd other;
    other.SetSlotInstrument(0, mInstrument);
    auto mine = Create(mFrontEnd, kChildren);
    auto theirs = Create(other, kChildren);

    mFrontEnd.Edit(mMode, 0.0f);
    mFrontEnd.Edit(mMode, 0.4f);
    EXPECT_FLOAT_EQ(mFrontEnd.GetDescriptor(mRate).mMapping.GetMaximum(), 20020.0f);
    mFrontEnd.Edit(mMode, 0.5f);
    EXPECT_EQ(mFrontEnd.GetDescriptor(mRate).mUnit, "bars");

    // The shared description and the other instance are untouched.
    EXPECT_EQ(mInstrument.GetDesc().GetDescriptor(GetInSlotParamIdx(mRate)).mUnit, "Hz");
    EXPECT_FLOAT_EQ(mInstrument.GetDesc().GetDescriptor(GetInSlotParamIdx(mRate)).mMapping.GetMaximum(),
                    1.0f);
    EXPECT_EQ(other.GetDescriptor(mRate).mUnit, "Hz");
    EXPECT_FLOAT_EQ(other.GetDescriptor(mRate).mMapping.GetMaximum(), 1.0f);
}

TEST_F(ParamInfoModifierTest, DescriptorOverridesAreKeptPerInstrumentAndSlot)
{
    ParamDescriptorOverrides overrides;
    const ParamDescriptor& shared = mInstrument.GetDesc().GetDescriptor(GetInSlotParamIdx(mRate));
    overrides.SetUnit(mRate, 1, shared, "ms");
    overrides.SetUnit(MakeParamId(1, GetInSlotParamIdx(mRate)), 1, shared, "s");
    EXPECT_EQ(overrides.Get(mRate, 1, shared).mUnit, "ms");
    EXPECT_EQ(&overrides.Get(mRate, 2, shared), &shared);
    overrides.ClearSlot(1);
    EXPECT_EQ(overrides.Size(), 1u);
    EXPECT_EQ(overrides.Get(mRate, 1, shared).mUnit, "ms");
}

TEST_F(ParamInfoModifierTest, CreationErrors)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<entry name='x'/>", "[DISCRETE PARAM CONVERTER] Unknown node entry"},
        {"<child/>", "Attribute (name) required not defined"},
        {"<child name='x' defaultvalnorm='0.1' defaultvalmapped='1' mapping='linear' mapping-min='0' "
         "mapping-max='1'/>",
         "Param x: can't have both defaultvalnorm and defaultvalmapped."},
        {"<child name='x' defaultvalmapped='1'/>", "Param x: can't defaultvalmapped without a mapping."},
        {"<child name='a'/><child name='b'/>",
         "[DISCRETE PARAM CONVERTER] Number of child:  2 < Numbers of param values: 3"},
    };
    for (const auto& [children, error] : cases)
        EXPECT_THAT(ThrownText([&] { Create(mFrontEnd, children); }), StartsWith(error)) << children;

    XmlFixture fixture(
        "<param_info_modifier src='LfoRate' dest='LfoRate'><child name='a'/></param_info_modifier>");
    ActionRegistry registry = MakeRegistry();
    EXPECT_THAT(
        ThrownText(
            [&] { ParamInfoModifier::Create(fixture.Root(), ResolverOf(mFrontEnd), &mFrontEnd, registry); }),
        StartsWith("[DISCRETE PARAM CONVERTER] source param must be discrete: LfoRate"));
}

} // namespace
