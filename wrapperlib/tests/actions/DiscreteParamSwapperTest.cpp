#include "ActionTestSupport.h"

#include "wrapperlib/src/actions/DiscreteParamSwapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using ::testing::StartsWith;

namespace
{

class DiscreteParamSwapperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSelector = MakeParamId(0, mInstrument.AddDiscrete("Lfo", {"1", "2", "3"}));
        mTarget = MakeParamId(0, mInstrument.AddFloat("Rate", 0.0f, true));
        for (int i = 0; i < 3; ++i)
            mProxies.push_back(MakeParamId(0, mInstrument.AddFloat("Rate" + std::to_string(i))));
        mInstrument.AddFloat("VstRate", 0.0f, true);
        mFrontEnd.SetSlotInstrument(0, mInstrument);
    }

    std::unique_ptr<DiscreteParamSwapper> Create(const std::string& proxies)
    {
        XmlFixture fixture("<discrete_param_swapper selector_param='Lfo' target_param='Rate'>" + proxies +
                           "</discrete_param_swapper>");
        ActionRegistry registry = MakeRegistry();
        return DiscreteParamSwapper::Create(fixture.Root(), "discrete_param_swapper", ResolverOf(mFrontEnd),
                                            &mFrontEnd, registry);
    }
    std::unique_ptr<DiscreteParamSwapper> CreateDefault()
    {
        return Create("<for src='i' from='0' to='2'><proxy_param title='Ratei'/></for>");
    }

    TestInstrument mInstrument;
    FakeFrontEnd mFrontEnd;
    ParamId mSelector, mTarget;
    std::vector<ParamId> mProxies;
};

TEST_F(DiscreteParamSwapperTest, TargetAndChosenProxyFollowEachOther)
{
    mFrontEnd.Edit(mTarget, 0.6f);
    auto swapper = CreateDefault();
    mFrontEnd.Edit(mSelector, 0.5f);
    EXPECT_EQ(swapper->GetCurrentIndex(), 1u);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mProxies[1]), 0.6f);

    mFrontEnd.Edit(mTarget, 0.2f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mProxies[1]), 0.2f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mProxies[0]), 0.0f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mProxies[2]), 0.0f);

    mFrontEnd.Edit(mProxies[1], 0.9f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mTarget), 0.9f);
    mFrontEnd.Edit(mProxies[2], 0.4f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mTarget), 0.9f);
}

TEST_F(DiscreteParamSwapperTest, CreationErrors)
{
    EXPECT_THAT(
        ThrownText([&] { Create("<proxy_param title='Rate0'/><proxy_param title='Rate1'/>"); }),
        StartsWith("[DISCRETE PARAM SWAPPER] You should specify as much proxy_param (2) as items number in "
                   "selector_param (3)"));
    EXPECT_THAT(
        ThrownText(
            [&] {
                Create(
                    "<proxy_param title='Rate0'/><proxy_param title='VstRate'/><proxy_param title='Rate2'/>");
            }),
        StartsWith("ParamForcer (discrete_param_swapper) : Only one param should be vst (usualy the param "
                   "used by engine), others should be internal"));
    EXPECT_THAT(ThrownText([&] { Create("<proxy_param title='Nope'/>"); }),
                StartsWith("[DISCRETE PARAM SWAPPER]  One of the Proxy Params ID undefined"));
    const std::vector<std::pair<std::string, std::string>> attributes = {
        {"selector_param='Nope' target_param='Rate'",
         "[DISCRETE PARAM SWAPPER] Selector: Unknown Param ID: Nope"},
        {"selector_param='Lfo' target_param='Nope'",
         "[DISCRETE PARAM SWAPPER] Target: Unknown Param ID: Nope"},
        {"target_param='Rate'", "Attribute (selector_param) required not defined"},
    };
    for (const auto& [attribute, error] : attributes)
    {
        XmlFixture fixture("<discrete_param_swapper " + attribute + "/>");
        ActionRegistry registry = MakeRegistry();
        EXPECT_THAT(ThrownText(
                        [&] {
                            DiscreteParamSwapper::Create(fixture.Root(), "s", ResolverOf(mFrontEnd),
                                                         &mFrontEnd, registry);
                        }),
                    StartsWith(error));
    }
}

} // namespace
