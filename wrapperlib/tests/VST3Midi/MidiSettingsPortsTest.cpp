// The MIDI settings alone, on fakes: every reserved MIDI change reaches the
// learn parameters' reactions first, learn mode holds the other reactions
// back, the MIDI channel filter and the pick-up mode follow their parameters,
// and a controller chosen in the instance (not by the host) opens its ports in
// the standalone application.
#include "tests/VST3Midi/MidiPortFakes.h"

#include "math/mapping/IPotardMapping.h"
#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/VST3/ControllerMidiSettings.h"
#include "wrapperlib/src/VST3/ReservedParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

namespace
{
float ValueOfIndex(int index, int count)
{
    return MappingTools::IndexToNormalized(index, count);
}

class RecordingLearnParams : public IMidiLearnParams
{
public:
    void OnLearnParamChanged(ParamId id, const ParamValue&) override { mIds.push_back(id); }

    std::vector<ParamId> mIds;
};

class MidiSettingsPorts : public ::testing::Test
{
protected:
    MidiSettingsPorts()
    {
        mAssign = mParams.AddInternal(ReservedParams::kMidiAssign);
        mChannel = mParams.AddInternal(ReservedParams::kMidiChannel, ChannelItems());
        mTakeover =
            mParams.AddInternal(ReservedParams::kMidiTakeOverMode, {"None", "Hook", "Scale", "Other"});
        mController = mParams.AddInternal(ReservedParams::kMidiController, {"Generic", "Keyboard"});
        mControllerName = mParams.AddInternal(ReservedParams::kMidiControllerName);
        const char name[32] = {};
        mParams.mDescriptors[mControllerName].mDefaultValue = ParamValue(name, sizeof name);
    }

    bool Change(ParamId id, float value, int origin = OriginCode(ChangeOrigin::kProgram))
    {
        return mSettings.OnMidiReservedParamChanged(id, ParamValue(value), origin);
    }

    FakeMidiParams mParams;
    FakeMidiDescriptions mDescriptions;
    FakeMidiServices mServices;
    FakeMidiHost mHost;
    FakeMidiStandalone mStandalone;
    FakeMidiBrowsingKeys mKeys;
    RecordingLearnParams mLearn;
    JuceQuenmarLib::MidiConfigManager mModel;
    MidiFrontEnd mFrontEnd{mModel};
    int mChannelIndex = 0;
    ControllerMidiSettings mSettings{{mModel, mFrontEnd, mParams, mDescriptions, mServices, mHost,
                                      mStandalone, mKeys, mLearn, mChannelIndex}};
    ParamId mAssign = 0;
    ParamId mChannel = 0;
    ParamId mTakeover = 0;
    ParamId mController = 0;
    ParamId mControllerName = 0;
};

TEST_F(MidiSettingsPorts, EveryChangeReachesTheLearnParamsFirst)
{
    Change(mAssign, 1.0f);
    Change(mChannel, ValueOfIndex(2, 17));
    Change(mTakeover, ValueOfIndex(1, 4));
    Change(mController, ValueOfIndex(1, 2));
    EXPECT_EQ(mLearn.mIds, (std::vector<ParamId>{mAssign, mChannel, mTakeover, mController}));
}

TEST_F(MidiSettingsPorts, LearnModeHoldsTheOtherReactionsBack)
{
    mModel.SetLearnStateActive(true);

    EXPECT_FALSE(Change(mChannel, ValueOfIndex(3, 17)));
    EXPECT_EQ(mChannelIndex, 0);
    EXPECT_FALSE(Change(mTakeover, ValueOfIndex(1, 4)));
    EXPECT_EQ(mModel.GetGlobalTakeoverMode(), JuceQuenmarLib::TakeoverMode::None);
    // "MIDI Assign" and "MIDI Controller" still act.
    EXPECT_TRUE(Change(mAssign, 0.0f));
    EXPECT_TRUE(Change(mController, ValueOfIndex(1, 2)));
}

TEST_F(MidiSettingsPorts, MidiChannelFilterFollowsItsParameter)
{
    EXPECT_TRUE(Change(mChannel, ValueOfIndex(3, 17)));
    EXPECT_EQ(mChannelIndex, 3);
    EXPECT_EQ(mHost.mRestarts, 1);

    // The same channel again asks the host for nothing.
    EXPECT_TRUE(Change(mChannel, ValueOfIndex(3, 17)));
    EXPECT_EQ(mHost.mRestarts, 1);

    EXPECT_TRUE(Change(mChannel, ValueOfIndex(0, 17)));
    EXPECT_EQ(mChannelIndex, 0);
    EXPECT_EQ(mHost.mRestarts, 2);
}

TEST_F(MidiSettingsPorts, PickUpModeFollowsItsParameter)
{
    struct Case
    {
        int index;
        JuceQuenmarLib::TakeoverMode expected;
    };
    // An index past the three modes changes nothing.
    const Case cases[] = {
        {1, JuceQuenmarLib::TakeoverMode::Hook},
        {2, JuceQuenmarLib::TakeoverMode::Scale},
        {3, JuceQuenmarLib::TakeoverMode::Scale},
        {0, JuceQuenmarLib::TakeoverMode::None},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        EXPECT_TRUE(Change(mTakeover, ValueOfIndex(c.index, 4)));
        EXPECT_EQ(mModel.GetGlobalTakeoverMode(), c.expected);
    }
}

TEST_F(MidiSettingsPorts, ControllerChoiceNamesItAndOpensStandalonePortsUnlessTheHostChose)
{
    struct Case
    {
        const char* name;
        int origin;
        int opened;
    };
    const Case cases[] = {
        {"instance", OriginCode(ChangeOrigin::kProgram), 1},
        {"host", OriginCode(ChangeOrigin::kHost), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mStandalone.mOpened = 0;
        mParams.mEdits.clear();
        mSettings.OnMidiControllerChanged(mController, ParamValue(ValueOfIndex(1, 2)), c.origin);

        EXPECT_EQ(mStandalone.mOpened, c.opened);
        const auto names = mParams.EditsOf(mControllerName);
        ASSERT_EQ(names.size(), 1u);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        names[0].mValue.GetData(bytes, length);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), "Keyboard");
        EXPECT_EQ(names[0].mOrigin, c.origin);
    }
}

} // namespace
