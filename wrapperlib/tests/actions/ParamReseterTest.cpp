#include "ActionTestSupport.h"

#include "wrapperlib/src/actions/ParamReseter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace
{

class ParamReseterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mMode = Id(mInstrument.AddDiscrete("Mode", {"A", "B", "C"}));
        mBypass = Id(mInstrument.AddFloat("Bypass"));
        mX = Id(mInstrument.AddFloat("X", 0.9f));
        mY = Id(mInstrument.AddFloat("Y", 0.9f));
        mZ = Id(mInstrument.AddFloat("Z", 0.9f));
        mCutoff = Id(mInstrument.AddMapped("Cutoff", 20.0f, 20020.0f, 0.9f));
        mSteps = Id(mInstrument.AddDiscrete("Steps", {"1", "2", "3", "4", "5"}, 1.0f));
        mSingle = Id(mInstrument.AddDiscrete("Single", {"only"}, 0.0f));
        mBlock = Id(mInstrument.AddData("Block", 8));
        mInstrument.Mutable(GetInSlotParamIdx(mX)).mResetValue = 0.42f;
        mFrontEnd.SetSlotInstrument(0, mInstrument);
    }
    static ParamId Id(uint32_t index) { return MakeParamId(0, index); }

    std::unique_ptr<ParamReseter> Create(const std::string& xml)
    {
        XmlFixture fixture(xml);
        ActionRegistry registry = MakeRegistry();
        registry.AddDoubleConstant("ONE", 1, false);
        return ParamReseter::Create(fixture.Root(), "param_reseter", ResolverOf(mFrontEnd), &mFrontEnd,
                                    registry);
    }
    std::unique_ptr<ParamReseter> CreateDefault(const std::string& attributes = "")
    {
        return Create("<param_reseter src='Mode' " + attributes +
                      "><child name='A'><param name='X' defaultvalnorm='0.1'/></child>"
                      "<child name='B'><param name='Y' defaultvalnorm='0.2'/></child>"
                      "<child name='C'><param first='X' nb='3' defaultvalnorm='0.3'/></child>"
                      "<all><param name='Z' defaultvalnorm='0.5'/></all></param_reseter>");
    }
    void ResetAll()
    {
        for (ParamId id : {mX, mY, mZ})
            mFrontEnd.Edit(id, 0.9f);
    }
    std::vector<float> Values() const
    {
        return {mFrontEnd.Value(mX), mFrontEnd.Value(mY), mFrontEnd.Value(mZ)};
    }

    TestInstrument mInstrument;
    FakeFrontEnd mFrontEnd;
    ParamId mMode, mBypass, mX, mY, mZ, mCutoff, mSteps, mSingle, mBlock;
};

TEST_F(ParamReseterTest, ResetsTheItemsListThenTheCommonOne)
{
    auto reseter = CreateDefault();
    struct Case
    {
        float value;
        std::vector<float> expected;
    };
    const std::vector<Case> cases = {
        {0.5f, {0.9f, 0.2f, 0.5f}}, // 1.5 -> B
        {1.0f, {0.3f, 0.3f, 0.5f}}, // 3 clamped -> C: X and the two ids after it, then Z
        {0.3f, {0.1f, 0.9f, 0.5f}}, // 0.9 -> A
    };
    for (const Case& c : cases)
    {
        ResetAll();
        mFrontEnd.Edit(mMode, c.value);
        EXPECT_THAT(Values(), ElementsAre(c.expected[0], c.expected[1], c.expected[2])) << c.value;
    }
}

TEST_F(ParamReseterTest, TheSameValueResetsNothingAnotherValueResetsAgain)
{
    auto reseter = CreateDefault();
    mFrontEnd.Edit(mMode, 0.5f);
    ResetAll();
    mFrontEnd.mNotifier.NotifyListeners(mMode, ParamValue(0.5f), 0);
    EXPECT_THAT(Values(), ElementsAre(0.9f, 0.9f, 0.9f));
    mFrontEnd.Edit(mMode, 0.6f); // still B, but another value
    EXPECT_THAT(Values(), ElementsAre(0.9f, 0.2f, 0.5f));
}

TEST_F(ParamReseterTest, SuspendedWhileBypassedLoadingOrReplaying)
{
    auto reseter = CreateDefault("bypass-param='Bypass' bypass-on-undo-redo='1'");
    mFrontEnd.Edit(mBypass, 0.5f);
    mFrontEnd.Edit(mMode, 0.5f);
    EXPECT_THAT(Values(), ElementsAre(0.9f, 0.9f, 0.9f));
    mFrontEnd.Edit(mBypass, 0.2f);
    // The last value seen while bypassed counts: the same value resets nothing.
    mFrontEnd.mNotifier.NotifyListeners(mMode, ParamValue(0.5f), 0);
    EXPECT_THAT(Values(), ElementsAre(0.9f, 0.9f, 0.9f));

    mFrontEnd.Edit(mMode, 0.0f, 4);
    mFrontEnd.Edit(mMode, 0.9f, 1);
    mFrontEnd.mState.restoringState = true;
    mFrontEnd.Edit(mMode, 0.1f);
    mFrontEnd.mState.restoringState = false;
    mFrontEnd.mState.undoReplaying = true;
    mFrontEnd.Edit(mMode, 0.5f);
    mFrontEnd.mState.undoReplaying = false;
    EXPECT_THAT(Values(), ElementsAre(0.9f, 0.9f, 0.9f));
    mFrontEnd.Edit(mMode, 0.0f);
    EXPECT_THAT(Values(), ElementsAre(0.1f, 0.9f, 0.5f));
}

TEST_F(ParamReseterTest, FloatResetValues)
{
    ActionRegistry registry = MakeRegistry();
    struct Case
    {
        ParamId id;
        std::string entry;
        float expected;
    };
    const std::vector<Case> cases = {
        {mX, "<param/>", 0.42f},
        {mX, "<param defaultvalnorm='ONE / 4'/>", 0.25f},
        {mCutoff, "<param defaultvalmapped='440'/>", 0.021f},
        {mSteps, "<param default_item='2'/>", 0.5f},
        {mSingle, "<param default_item='0'/>", 0.0f},
    };
    registry.AddDoubleConstant("ONE", 1, false);
    for (const Case& c : cases)
    {
        XmlFixture entry(c.entry);
        EXPECT_FLOAT_EQ(
            ParamReseter::ReadFloatResetValue(mFrontEnd.GetDescriptor(c.id), entry.Root(), registry),
            c.expected)
            << c.entry;
    }
    XmlFixture outside("<param default_item='5'/>");
    EXPECT_THAT(ThrownText(
                    [&] {
                        ParamReseter::ReadFloatResetValue(mFrontEnd.GetDescriptor(mSteps), outside.Root(),
                                                          registry);
                    }),
                StartsWith("[ParamReseter] Steps: default_item 5 invalid. Parameter has 5 discrete values."));
    XmlFixture both("<param defaultvalnorm='1' default_item='1'/>");
    EXPECT_THAT(
        ThrownText(
            [&]
            { ParamReseter::ReadFloatResetValue(mFrontEnd.GetDescriptor(mSteps), both.Root(), registry); }),
        StartsWith("[ParamReseter] param Steps: \"defaultvalnorm\", \"defaultvalmapped\", and "
                   "\"default_item\" are exclusive"));
}

TEST_F(ParamReseterTest, DataResetValues)
{
    const ParamDescriptor& block = mFrontEnd.GetDescriptor(mBlock);
    auto read = [&](const std::string& xml)
    {
        XmlFixture entry(xml);
        return ParamReseter::ReadDataResetValue(block, entry.Root());
    };
    const std::vector<uint8_t> floats = read("<param datainitval='0.25'/>");
    float first = 0.0f;
    float second = 0.0f;
    std::memcpy(&first, floats.data(), 4);
    std::memcpy(&second, floats.data() + 4, 4);
    EXPECT_EQ(first, 0.25f);
    EXPECT_EQ(second, 0.25f);
    EXPECT_THAT(read("<param datainitval=' 7x' datainitype='byte'/>"), ElementsAre(7, 7, 7, 7, 7, 7, 7, 7));
    EXPECT_THAT(read("<param datainitval='1,2,3,4,5,6,7,255' datainitype='bytes'/>"),
                ElementsAre(1, 2, 3, 4, 5, 6, 7, 255));
    EXPECT_THAT(read("<param datainitval='9' datainitype='other'/>"), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0));

    const std::vector<std::pair<std::string, std::string>> errors = {
        {"<param/>", "[ParamReseter] When using data, you must provide a data reset value."},
        {"<param datainitval='300' datainitype='byte'/>", "byte datainitval must be between 0 and 255."},
        {"<param datainitval='1,2,3' datainitype='bytes'/>",
         "bytes datainitval : you need to provide as many values as there are bytes in the data. Expected "
         "`8` but "
         "found `3`"},
        {"<param datainitval='1,2,3,4,5,6,7,256' datainitype='bytes'/>",
         "bytes datainitval must be between 0 and 255 (received token `256` at index 7)"},
        {"<param datainitval='x' datainitype='byte'/>", "invalid stoi argument"},
    };
    for (const auto& [xml, error] : errors)
        EXPECT_THAT(ThrownText([&] { read(xml); }), StartsWith(error)) << xml;

    TestInstrument odd;
    odd.AddData("Odd", 6);
    XmlFixture entry("<param datainitval='1'/>");
    EXPECT_THAT(ThrownText(
                    [&] {
                        ParamReseter::ReadDataResetValue(odd.GetDesc().GetDescriptor(kInternalParamBit),
                                                         entry.Root());
                    }),
                StartsWith("When using datainitval, the datasize should be a multiple of 4"));
}

TEST_F(ParamReseterTest, CreationErrors)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<param_reseter/>", "Attribute (src) required not defined"},
        {"<param_reseter src='Nope'/>", "[ParamReseter] master param not found"},
        {"<param_reseter src='X'/>", "[ParamReseter] SrcParam must be discrete: X [param_reseter]"},
        {"<param_reseter src='Mode'><child name='D'/></param_reseter>",
         "[ParamReseter] Child name:  D not in params names."},
        {"<param_reseter src='Mode'><every/></param_reseter>", "[ParamReseter] Unknown node every"},
        {"<param_reseter src='Mode'><child name='A'/><child name='B'/></param_reseter>",
         "[ParamReseter] Number of child:  2 != Numbers of param values: 3"},
        {"<param_reseter src='Mode'><all><param name='X' nb='2'/></all></param_reseter>",
         "[ParamReseter] param must either have a \"name\" attribute, or have the \"first\" and \"nb\" "
         "attributes"},
        {"<param_reseter src='Mode'><all><param first='X'/></all></param_reseter>",
         "[ParamReseter] param must either have a \"name\" attribute, or have the \"first\" and \"nb\" "
         "attributes"},
        {"<param_reseter src='Mode'><all><param first='Nope' nb='2'/></all></param_reseter>",
         "[ParamReseter] first param not found: Nope"},
    };
    for (const auto& [xml, error] : cases)
        EXPECT_THAT(ThrownText([&] { Create(xml); }), StartsWith(error)) << xml;
}

TEST_F(ParamReseterTest, ResetOnLoadWritesTheResetValueOnEveryPresetLoad)
{
    XmlFixture fixture("<param_reseter_onload param='X'/>");
    ActionRegistry registry = MakeRegistry();
    auto reseter = ParamReseterOnLoad::Create(fixture.Root(), "param_reseter_onload", ResolverOf(mFrontEnd),
                                              &mFrontEnd, registry);
    mFrontEnd.Edit(mX, 0.7f);
    mFrontEnd.LoadPreset({{mX, 0.8f}});
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mX), 0.42f);
    EXPECT_EQ(mFrontEnd.WritesTo(mX).back().origin, 2);

    mFrontEnd.Edit(mX, 0.7f);
    mFrontEnd.mState.restoringState = true;
    mFrontEnd.LoadPreset({{mX, 0.8f}});
    mFrontEnd.mState.restoringState = false;
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mX), 0.8f);

    reseter.reset();
    EXPECT_EQ(mFrontEnd.mPresets.ListenerCount(), 0u);
    XmlFixture missing("<param_reseter_onload/>");
    EXPECT_THAT(ThrownText(
                    [&] {
                        ParamReseterOnLoad::Create(missing.Root(), "t", ResolverOf(mFrontEnd), &mFrontEnd,
                                                   registry);
                    }),
                StartsWith("Attribute (param) required not defined"));
}

} // namespace
