#include "jucequenmarlib/tests/Midi/MidiTestSupport.h"

#include "Midi/MidiHostMapping.h"

#include <gtest/gtest.h>

#include <limits>

namespace MidiTest
{

namespace
{

constexpr int32_t kFirst = 264; // first helper, after the instrument's own parameters

/// The instrument binds the modulation wheel on every channel and pitch bend
/// on channel 3 only; MPE parameters exist for pressure on the note
/// channels and for slide on the global channel.
class Bindings : public IMidiHostMappingSource
{
public:
    std::optional<int32_t> FindMpeParam(int32_t channel, int32_t controller) const override
    {
        if (controller == 128 && channel >= 0)
            return 5000 + channel;
        if (controller == 74 && channel == -1)
            return 6000;
        return std::nullopt;
    }
    std::optional<int32_t> FindDeclaredControllerParam(int32_t controller, int32_t channel) const override
    {
        if (controller == 1)
            return 259;
        if (controller == 129 && channel == 2)
            return 258;
        return std::nullopt;
    }
};

} // namespace

TEST(MidiHelperIds, IdsNamesAndTheirRange)
{
    EXPECT_EQ(MidiHelperIds::ToHelperId(kFirst, 0, 0), kFirst);
    EXPECT_EQ(MidiHelperIds::ToHelperId(kFirst, 129, 15), kFirst + 2079);
    EXPECT_EQ(MidiHelperIds::ToHelperId(kFirst, 7, 2), kFirst + 267);
    struct Case
    {
        int32_t mId;
        bool mHelper;
        int32_t mController;
        int32_t mChannel;
    };
    for (const Case& test :
         {Case{kFirst, true, 0, 0}, Case{kFirst + 267, true, 7, 2}, Case{kFirst + 2079, true, 129, 15},
          Case{kFirst - 1, false, 0, 0}, Case{kFirst + 2080, false, 0, 0}})
    {
        int32_t controller = -1;
        int32_t channel = -1;
        EXPECT_EQ(MidiHelperIds::FromHelperId(kFirst, test.mId, controller, channel), test.mHelper)
            << test.mId;
        if (test.mHelper)
        {
            EXPECT_EQ(controller, test.mController);
            EXPECT_EQ(channel, test.mChannel);
        }
    }
}

TEST(MidiHostMapping, AnswersAndRefusals)
{
    struct Case
    {
        const char* mWhat;
        MidiHostMappingSettings mSettings;
        int32_t mBus;
        int32_t mChannel;
        int32_t mController;
        std::optional<int32_t> mExpected;
    };
    MidiHostMappingSettings all;
    MidiHostMappingSettings onlyThree;
    onlyThree.mMidiChannelIndex = 3;
    MidiHostMappingSettings lowerZone;
    lowerZone.mMpeEnabled = true;
    lowerZone.mMpeNoteChannels = 7;
    lowerZone.mMidiChannelIndex = 3; // ignored while MPE is on
    MidiHostMappingSettings upperZone = lowerZone;
    upperZone.mMpeGlobalChannel = 15;
    upperZone.mMpeSlideController = 11;

    const Case cases[] = {
        {"a helper", all, 0, 2, 7, kFirst + 2 * 130 + 7},
        {"channel pressure helper", all, 0, 0, 128, kFirst + 128},
        {"the description's controller on any channel", all, 0, 9, 1, 259},
        {"the description's pitch bend on its channel", all, 0, 2, 129, 258},
        {"pitch bend elsewhere is a helper", all, 0, 4, 129, kFirst + 4 * 130 + 129},
        {"other buses use helpers only", all, 1, 9, 1, kFirst + 9 * 130 + 1},
        {"controller 130 refused", all, 0, 0, 130, std::nullopt},
        {"channel 16 refused", all, 0, 16, 7, std::nullopt},
        {"channel filter: its channel", onlyThree, 0, 2, 7, kFirst + 2 * 130 + 7},
        {"channel filter: another channel", onlyThree, 0, 3, 7, std::nullopt},
        {"MPE pressure on a note channel", lowerZone, 0, 4, 128, 5004},
        {"MPE slide on the global channel", lowerZone, 0, 0, 74, 6000},
        {"MPE outside the lower zone", lowerZone, 0, 8, 7, std::nullopt},
        {"MPE ignores the channel filter", lowerZone, 0, 5, 7, kFirst + 5 * 130 + 7},
        {"MPE upper zone refuses low channels", upperZone, 0, 7, 7, std::nullopt},
        {"MPE upper zone slide controller", upperZone, 0, 15, 11, 6000},
        {"MPE upper zone note channel", upperZone, 0, 8, 128, 5008},
    };
    Bindings bindings;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        EXPECT_EQ(ResolveHostControllerMapping(test.mBus, test.mChannel, test.mController, test.mSettings,
                                               kFirst, &bindings),
                  test.mExpected);
    }
    EXPECT_EQ(ResolveHostControllerMapping(0, 0, 1, all, kFirst, nullptr), kFirst + 1);
}

TEST(MidiHostMapping, ProgramChanges)
{
    constexpr int32_t kFirstProgram = 7000;
    struct Case
    {
        int32_t mId;
        float mValue;
        int32_t mChannelIndex;
        bool mAccepted;
        int32_t mChannel;
        int32_t mProgram;
    };
    const Case cases[] = {
        {kFirstProgram, 0.0f, 0, true, 0, 0},       {kFirstProgram + 3, 10.0f / 127.0f, 0, true, 3, 10},
        {kFirstProgram + 3, 0.5f, 4, true, 3, 64}, // 63.5 rounds up
        {kFirstProgram + 3, 0.5f, 5, false, 0, 0},  {kFirstProgram + 15, 1.0f, 0, true, 15, 127},
        {kFirstProgram + 16, 1.0f, 0, false, 0, 0}, {kFirstProgram - 1, 1.0f, 0, false, 0, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mId);
        const auto change = DecodeProgramChange(kFirstProgram, test.mId, test.mValue, test.mChannelIndex);
        ASSERT_EQ(change.has_value(), test.mAccepted);
        if (change)
        {
            EXPECT_EQ(change->mChannel, test.mChannel);
            EXPECT_EQ(change->mProgram, test.mProgram);
        }
    }
}

// Each MPE setting read from its parameter's value, in sequence: whether the
// stored setting changed, and what it holds afterwards.
TEST(MidiHostMapping, MpeSettingsFromTheirParameters)
{
    struct Step
    {
        const char* mName;
        MpeSetting mSetting;
        float mValue;
        bool mChanged;
        int32_t mStored; // the setting afterwards (enabled as 0/1)
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Step steps[] = {
        {"enabled from 0.5", MpeSetting::Enabled, 0.5f, true, 1},
        {"enabled again", MpeSetting::Enabled, 1.0f, false, 1},
        {"disabled below 0.5", MpeSetting::Enabled, 0.49f, true, 0},
        {"upper zone above 0.5", MpeSetting::GlobalChannel, 0.51f, true, 15},
        {"0.5 is the lower zone", MpeSetting::GlobalChannel, 0.5f, true, 0},
        {"note channels at 0 give 1", MpeSetting::NoteChannels, 0.0f, true, 1},
        {"note channels at 1 give 15", MpeSetting::NoteChannels, 1.0f, true, 15},
        {"note channels at 0.5 give 8", MpeSetting::NoteChannels, 0.5f, true, 8},
        {"slide at 0 is controller 0", MpeSetting::SlideController, 0.0f, true, 0},
        {"slide at 1 is held at 119", MpeSetting::SlideController, 1.0f, true, 119},
        {"slide 74", MpeSetting::SlideController, 74.5f / 120.0f, true, 74},
        {"slide that is no number reads 0", MpeSetting::SlideController, nan, true, 0},
    };
    MidiHostMappingSettings settings;
    EXPECT_FALSE(settings.mMpeEnabled);
    EXPECT_EQ(settings.mMpeGlobalChannel, 0);
    EXPECT_EQ(settings.mMpeNoteChannels, 15);
    EXPECT_EQ(settings.mMpeSlideController, 74);
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mName);
        EXPECT_EQ(UpdateMpeSetting(settings, step.mSetting, step.mValue), step.mChanged);
        switch (step.mSetting)
        {
        case MpeSetting::Enabled:
            EXPECT_EQ(settings.mMpeEnabled ? 1 : 0, step.mStored);
            break;
        case MpeSetting::GlobalChannel:
            EXPECT_EQ(settings.mMpeGlobalChannel, step.mStored);
            break;
        case MpeSetting::NoteChannels:
            EXPECT_EQ(settings.mMpeNoteChannels, step.mStored);
            break;
        case MpeSetting::SlideController:
            EXPECT_EQ(settings.mMpeSlideController, step.mStored);
            break;
        }
    }
    for (uint32_t id : {1u, 50u, 60u})
        EXPECT_TRUE(IsMultiInstrumentHost(id)) << id;
    for (uint32_t id : {0u, 5u, 51u})
        EXPECT_FALSE(IsMultiInstrumentHost(id)) << id;
}

} // namespace MidiTest
