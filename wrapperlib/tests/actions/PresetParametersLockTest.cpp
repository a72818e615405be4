#include "ActionTestSupport.h"

#include "wrapperlib/src/actions/PresetParametersLock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace
{

class PresetParametersLockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLock = MakeParamId(0, mInstrument.AddFloat("Lock"));
        mTempo = MakeParamId(0, mInstrument.AddFloat("Tempo", 0.5f));
        mSwing = MakeParamId(0, mInstrument.AddFloat("Swing", 0.1f));
        mPattern = MakeParamId(0, mInstrument.AddData("Pattern", 4));
        mFrontEnd.SetSlotInstrument(0, mInstrument);
    }

    std::unique_ptr<PresetParametersLock> Create(const std::string& xml)
    {
        XmlFixture fixture(xml);
        ActionRegistry registry = MakeRegistry();
        return PresetParametersLock::Create(fixture.Root(), "preset_parameters_lock", ResolverOf(mFrontEnd),
                                            &mFrontEnd, registry);
    }
    std::unique_ptr<PresetParametersLock> CreateDefault()
    {
        return Create("<preset_parameters_lock lock='Lock'><param name='Tempo'/><param name='Pattern'/>"
                      "<param name='Tempo'/></preset_parameters_lock>");
    }

    /// A preset load as the preset manager makes it, locks restored afterwards.
    void LoadPreset(PresetParametersLock& lock, const std::vector<std::pair<ParamId, ParamValue>>& values)
    {
        mFrontEnd.mState.applyingPreset = true;
        for (const auto& [id, value] : values)
            mFrontEnd.SetParamValue(4, id, value);
        mFrontEnd.mState.applyingPreset = false;
        mRestored = lock.RestoreLockedValues();
    }

    TestInstrument mInstrument;
    FakeFrontEnd mFrontEnd;
    ParamId mLock, mTempo, mSwing, mPattern;
    bool mRestored = false;
};

TEST_F(PresetParametersLockTest, KeepsTheUsersValueAcrossAPresetLoad)
{
    auto lock = CreateDefault();
    EXPECT_EQ(lock->GetFloatEntries().size(), 1u);
    EXPECT_EQ(lock->GetDataEntries().size(), 1u);
    mFrontEnd.Edit(mLock, 1.0f);
    mFrontEnd.Edit(mTempo, 0.3f);
    const uint8_t pattern[4] = {1, 2, 3, 4};
    mFrontEnd.Edit(mPattern, ParamValue(pattern, 4));

    const uint8_t other[4] = {9, 9, 9, 9};
    LoadPreset(*lock,
               {{mTempo, ParamValue(0.8f)}, {mSwing, ParamValue(0.9f)}, {mPattern, ParamValue(other, 4)}});
    EXPECT_TRUE(mRestored);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mTempo), 0.3f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mSwing), 0.9f); // not locked
    const ParamBytes bytes = mFrontEnd.GetParamData(mPattern);
    EXPECT_THAT(std::vector<uint8_t>(bytes.first, bytes.first + bytes.second), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(mFrontEnd.mPresetReports, ElementsAre(mTempo, mPattern));
    // The restores carry the preset origin.
    EXPECT_EQ(mFrontEnd.WritesTo(mTempo).back().origin, 4);
}

TEST_F(PresetParametersLockTest, LockAtOneHalfIsOff)
{
    auto lock = CreateDefault();
    mFrontEnd.Edit(mLock, 0.5f);
    mFrontEnd.Edit(mTempo, 0.3f);
    LoadPreset(*lock, {{mTempo, ParamValue(0.8f)}});
    EXPECT_FALSE(mRestored);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mTempo), 0.8f);
}

TEST_F(PresetParametersLockTest, UnchangedValuesAreNotWrittenNorReported)
{
    auto lock = CreateDefault();
    mFrontEnd.Edit(mLock, 1.0f);
    LoadPreset(*lock, {{mSwing, ParamValue(0.7f)}});
    EXPECT_FALSE(mRestored);
    EXPECT_TRUE(mFrontEnd.mPresetReports.empty());
}

TEST_F(PresetParametersLockTest, SwitchingTheLockTakesASnapshot)
{
    auto lock = CreateDefault();
    // Values that arrive while a preset is applied (or with origin 1) are not kept.
    mFrontEnd.Edit(mTempo, 0.6f, 1);
    EXPECT_FLOAT_EQ(lock->GetFloatEntries().at(mTempo), 0.5f);
    mFrontEnd.Edit(mLock, 1.0f);
    EXPECT_FLOAT_EQ(lock->GetFloatEntries().at(mTempo), 0.6f);
    mFrontEnd.mState.restoringState = true;
    mFrontEnd.Edit(mTempo, 0.9f);
    mFrontEnd.mState.restoringState = false;
    EXPECT_FLOAT_EQ(lock->GetFloatEntries().at(mTempo), 0.6f);
}

TEST_F(PresetParametersLockTest, DataCopiesKeepTheBufferSize)
{
    auto lock = CreateDefault();
    const uint8_t longer[6] = {5, 6, 7, 8, 9, 10};
    mFrontEnd.Edit(mPattern, ParamValue(longer, 6));
    EXPECT_THAT(lock->GetDataEntries().at(mPattern), ElementsAre(5, 6, 7, 8));
    const uint8_t shorter[2] = {1, 1};
    mFrontEnd.Edit(mPattern, ParamValue(shorter, 2));
    EXPECT_THAT(lock->GetDataEntries().at(mPattern), ElementsAre(1, 1, 7, 8));
}

TEST_F(PresetParametersLockTest, CreationErrors)
{
    EXPECT_THAT(ThrownText([&] { Create("<preset_parameters_lock lock='Nope'/>"); }),
                StartsWith("[PresetParametersLock] Lock parameter not found"));
    EXPECT_THAT(ThrownText(
                    [&]
                    {
                        Create("<preset_parameters_lock lock='Lock'><param name='Nope'/>"
                               "</preset_parameters_lock>");
                    }),
                StartsWith("[PresetParametersLock] Lockable parameter not found: Nope"));
    EXPECT_THAT(ThrownText([&] { Create("<preset_parameters_lock/>"); }),
                StartsWith("Attribute (lock) required not defined"));
}

} // namespace
