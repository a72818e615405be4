#include "ActionTestSupport.h"

#include "wrapperlib/src/actions/ParamForcer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace
{

class RecordingListener : public IParamListener
{
public:
    void ParamChangedNotification(ParamId, const ParamValue& value, int) override
    {
        mValues.push_back(value.GetFloat());
    }
    std::vector<float> mValues;
};

class ParamForcerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mVst = MakeParamId(0, mInstrument.AddFloat("Cutoff", 0.0f, true));
        mVst2 = MakeParamId(0, mInstrument.AddFloat("Resonance", 0.0f, true));
        mB = MakeParamId(0, mInstrument.AddFloat("CutoffView"));
        mC = MakeParamId(0, mInstrument.AddFloat("CutoffMacro"));
        mFrontEnd.SetSlotInstrument(0, mInstrument);
    }

    template <class Action> std::unique_ptr<Action> Create(const std::string& xml)
    {
        XmlFixture fixture(xml);
        ActionRegistry registry = MakeRegistry();
        if constexpr (std::is_same_v<Action, ParamForcer>)
            return ParamForcer::Create(fixture.Root(), ResolverOf(mFrontEnd), &mFrontEnd, registry);
        else
            return ProxyParam::Create(fixture.Root(), "proxy_param", ResolverOf(mFrontEnd), &mFrontEnd,
                                      registry);
    }

    TestInstrument mInstrument;
    FakeFrontEnd mFrontEnd;
    ParamId mVst, mVst2, mB, mC;
};

TEST_F(ParamForcerTest, ForcerWritesItsValueBack)
{
    auto forcer = Create<ParamForcer>("<param_forcer val='0.5'><multiple_params param='CutoffView'/>"
                                      "<multiple_params param='CutoffMacro'/></param_forcer>");
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mB), 0.0f); // not set at creation
    RecordingListener listener;
    mFrontEnd.mNotifier.AddListener(&listener, mB, false);
    // (the listener drops its registration when it goes, before the front end)
    for (int origin : {0, 1, 4, 2})
    {
        listener.mValues.clear();
        mFrontEnd.Edit(mB, 0.8f, origin);
        EXPECT_FLOAT_EQ(mFrontEnd.Value(mB), 0.5f) << origin;
        // Two notifications; the last one carries the forced value back.
        ASSERT_EQ(listener.mValues.size(), 2u) << origin;
        EXPECT_FLOAT_EQ(listener.mValues.back(), 0.5f) << origin;
    }
}

TEST_F(ParamForcerTest, ForcerValueChecks)
{
    auto accepts = [&](const std::string& value)
    {
        return Create<ParamForcer>("<param_forcer val='" + value +
                                   "'><multiple_params param='CutoffView'/>"
                                   "</param_forcer>")
            ->GetValue();
    };
    EXPECT_EQ(accepts("1"), 1.0f);
    EXPECT_EQ(accepts("-0"), 0.0f);
    const std::vector<std::pair<std::string, std::string>> errors = {
        {"<param_forcer val='1.01'><multiple_params param='CutoffView'/></param_forcer>",
         "ParamForcer: val attribute's value must be 0 <= x <= 1, but is 1.010000"},
        {"<param_forcer val='nan'><multiple_params param='CutoffView'/></param_forcer>",
         "ParamForcer: val attribute's value must be 0 <= x <= 1, but is nan"},
        {"<param_forcer><multiple_params param='CutoffView'/></param_forcer>",
         "ParamForcer: you must specify a val "},
        {"<param_forcer><multiple_params param='Nope'/></param_forcer>", "ParamForcer: unknown param "},
        {"<param_forcer val='0'><multiple_params/></param_forcer>", "Attribute (param) required not defined"},
    };
    for (const auto& [xml, error] : errors)
        EXPECT_THAT(ThrownText([&] { Create<ParamForcer>(xml); }), StartsWith(error)) << xml;
}

TEST_F(ParamForcerTest, ProxyKeepsItsParametersEqual)
{
    auto proxy =
        Create<ProxyParam>("<proxy_param><multiple_params param='Cutoff'/>"
                           "<multiple_params param='CutoffView'/><multiple_params param='CutoffMacro'/>"
                           "</proxy_param>");
    mFrontEnd.Edit(mB, 0.3f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mVst), 0.3f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mC), 0.3f);
    EXPECT_EQ(mFrontEnd.WritesTo(mVst).back().origin, proxy->GetOrigin());
    EXPECT_EQ(mFrontEnd.mWrites.size(), 3u); // the echoes write nothing more

    mFrontEnd.mWrites.clear();
    mFrontEnd.mNotifier.NotifyListeners(mC, ParamValue(0.3f), 0);
    EXPECT_TRUE(mFrontEnd.mWrites.empty());

    EXPECT_THAT(
        ThrownText(
            [&]
            {
                Create<ProxyParam>("<proxy_param><multiple_params param='Cutoff'/>"
                                   "<multiple_params param='Resonance'/></proxy_param>");
            }),
        StartsWith("ParamForcer: Only one param should be vst(usualy the param used by engine) , others "
                   "should be internal "));
}

} // namespace
