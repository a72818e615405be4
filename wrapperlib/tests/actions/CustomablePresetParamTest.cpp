#include "ActionTestSupport.h"

#include "wrapperlib/src/actions/CustomablePresetParam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using ::testing::StartsWith;

namespace
{

class CustomablePresetParamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mPreset = MakeParamId(0, mInstrument.AddDiscrete("Shape", {"Soft", "Hard", "Custom"}));
        mA = MakeParamId(0, mInstrument.AddFloat("A"));
        mB = MakeParamId(0, mInstrument.AddFloat("B"));
        mLock = MakeParamId(0, mInstrument.AddFloat("Lock"));
        mContinuous = MakeParamId(0, mInstrument.AddFloat("Continuous"));
        mFrontEnd.SetSlotInstrument(0, mInstrument);
    }

    std::unique_ptr<CustomablePresetParam> Create(const std::string& attributes,
                                                  const std::string& extra = "")
    {
        XmlFixture fixture(
            "<customablepresetparam " + attributes +
            "><preset_param name='Shape'/><param name='A'/><param name='B'/>"
            "<preset values='0.1,0.2'/><preset><value value='0.7'/><value value='0.8'/></preset>" +
            extra + "</customablepresetparam>");
        ActionRegistry registry = MakeRegistry();
        return CustomablePresetParam::Create(fixture.Root(), ResolverOf(mFrontEnd), &mFrontEnd, registry);
    }

    void ExpectValues(float a, float b, const char* where)
    {
        EXPECT_FLOAT_EQ(mFrontEnd.Value(mA), a) << where;
        EXPECT_FLOAT_EQ(mFrontEnd.Value(mB), b) << where;
    }

    TestInstrument mInstrument;
    FakeFrontEnd mFrontEnd;
    ParamId mPreset, mA, mB, mLock, mContinuous;
};

TEST_F(CustomablePresetParamTest, StoredSetsAndCustomValues)
{
    auto action = Create("");
    mFrontEnd.Edit(mPreset, 0.0f);
    mFrontEnd.Edit(mPreset, 0.5f);
    ExpectValues(0.7f, 0.8f, "set 1");
    mFrontEnd.Edit(mPreset, 0.2f);
    ExpectValues(0.1f, 0.2f, "set 0");

    // A hand edit switches to the custom value and remembers every value.
    mFrontEnd.Edit(mA, 0.4f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mPreset), 1.0f);
    EXPECT_FLOAT_EQ(action->GetRecallValues()[0], 0.4f);
    EXPECT_FLOAT_EQ(action->GetRecallValues()[1], 0.2f);

    mFrontEnd.Edit(mPreset, 0.5f);
    ExpectValues(0.7f, 0.8f, "set 1 again");
    mFrontEnd.Edit(mPreset, 1.0f);
    ExpectValues(0.4f, 0.2f, "custom restored");
}

TEST_F(CustomablePresetParamTest, LockFreezesTheAffectedParameters)
{
    auto action = Create("", "<lock_param name='Lock'/>");
    mFrontEnd.Edit(mLock, 0.5f);
    EXPECT_TRUE(action->IsLocked());
    mFrontEnd.Edit(mPreset, 0.5f);
    ExpectValues(0.0f, 0.0f, "locked");
    mFrontEnd.Edit(mLock, 0.49f);
    mFrontEnd.Edit(mPreset, 0.4f);
    ExpectValues(0.7f, 0.8f, "unlocked");
}

TEST_F(CustomablePresetParamTest, NoRecall)
{
    auto action = Create("no-recall='1'");
    mFrontEnd.Edit(mPreset, 0.5f);
    mFrontEnd.Edit(mB, 0.3f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mPreset), 1.0f);
    ExpectValues(0.7f, 0.3f, "custom selected, nothing written");
}

TEST_F(CustomablePresetParamTest, PresetLoadsRefreshOrClearTheRecallValues)
{
    auto keep = Create("");
    mFrontEnd.LoadPreset({{mA, 0.6f}, {mB, 0.9f}, {mPreset, 1.0f}});
    EXPECT_FLOAT_EQ(keep->GetRecallValues()[0], 0.6f);
    keep.reset();

    auto clear = Create("clear-recall-values-on-preset-loading='1'");
    mFrontEnd.LoadPreset({{mA, 0.5f}, {mPreset, 0.5f}});
    ExpectValues(0.5f, 0.9f, "a preset's values are not overridden by the stored set");
    mFrontEnd.Edit(mPreset, 1.0f);
    ExpectValues(0.0f, 0.0f, "cleared recall values");
}

TEST_F(CustomablePresetParamTest, BusyUndoSystemStopsTheAction)
{
    auto action = Create("");
    mFrontEnd.mState.undoBusy = true;
    mFrontEnd.Edit(mPreset, 0.5f);
    ExpectValues(0.0f, 0.0f, "undo busy");
}

TEST_F(CustomablePresetParamTest, ValueListsSkipEmptyItems)
{
    XmlFixture fixture("<customablepresetparam><preset_param name='Shape'/><param name='A'/><param name='B'/>"
                       "<preset values='0.5,,1'/><preset values='HALF, HALF * 2'/></customablepresetparam>");
    ActionRegistry registry = MakeRegistry();
    registry.AddDoubleConstant("HALF", 0.5, false);
    auto action = CustomablePresetParam::Create(fixture.Root(), ResolverOf(mFrontEnd), &mFrontEnd, registry);
    mFrontEnd.Edit(mPreset, 0.5f);
    ExpectValues(0.5f, 1.0f, "second set");
}

TEST_F(CustomablePresetParamTest, CreationErrors)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<customablepresetparam><param name='A'/></customablepresetparam>",
         "[CustomablePresetParam] should declare one preset_param node"},
        {"<customablepresetparam><preset_param name='Nope'/></customablepresetparam>",
         "[CustomablePresetParam] should declare one preset_param node"},
        {"<customablepresetparam><preset_param name='Shape'/><param name='A'/><preset values='1,2'/>"
         "</customablepresetparam>",
         "[CustomablePresetParam] not enough or too many values given in preset node according to the number "
         "of "
         "affected parameter given"},
        {"<customablepresetparam><preset_param name='Continuous'/><param name='A'/></customablepresetparam>",
         "[CustomablePresetParam] preset param must be discrete"},
        {"<customablepresetparam><preset_param name='Shape'/><param name='A'/><preset values='1'/>"
         "</customablepresetparam>",
         "[CustomablePresetParam] not enough preset nodes were given"},
        {"<customablepresetparam><preset_param name='Shape'/><param name='A'/><preset><value/></preset>"
         "</customablepresetparam>",
         "Attribute (value) required not defined"},
    };
    for (const auto& [xml, error] : cases)
    {
        XmlFixture fixture(xml);
        ActionRegistry registry = MakeRegistry();
        EXPECT_THAT(ThrownText(
                        [&] {
                            CustomablePresetParam::Create(fixture.Root(), ResolverOf(mFrontEnd), &mFrontEnd,
                                                          registry);
                        }),
                    StartsWith(error))
            << xml;
    }
    // A failed creation leaves no registration behind.
    EXPECT_EQ(mFrontEnd.mNotifier.GetListenerCount(mA, false), 0u);
}

} // namespace
