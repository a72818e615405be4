// The controller keyboards' browsing and part edits alone, on fakes of the
// parameters, the services, the host, the edits, the mappings' controlled part
// and the timers: which browsing changes are the keyboard's, the part
// parameters the keyboard steps (clamped to their lists, undeclared ones left
// alone), the encoder steps handed to the edits, and the buttons' long-press
// timers. Without a preset manager nothing may reach the browser.
#include "tests/VST3Midi/MidiPortFakes.h"

#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/Params/ItemList.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/ControllerHardwareBrowsing.h"
#include "wrapperlib/src/VST3/ReservedParams.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

namespace
{
using Listener = BaseControllerMessageListener;

constexpr int kLongPressMs = 1000;

struct RelativeStep
{
    ParamId mId = 0;
    std::pair<int32_t, float> mStep;
};

class FakeEdits : public IRelativeControllerChange
{
public:
    void ApplyRelativeControllerChange(ParamId id, std::pair<int32_t, float> step) override
    {
        mSteps.push_back({id, step});
    }

    std::vector<RelativeStep> mSteps;
};

class FakePartTab : public IControlledPartTab
{
public:
    uint32_t GetControlledPartTab() override { return mCurrent; }
    void ChangeControlledPartTab(uint32_t from, uint32_t to) override { mChanges.emplace_back(from, to); }

    uint32_t mCurrent = 0;
    std::vector<std::pair<uint32_t, uint32_t>> mChanges;
};

struct TimerSwitch
{
    int mId = 0;
    bool mStart = false;
    int mPeriodMs = 0;

    bool operator==(const TimerSwitch& other) const
    {
        return mId == other.mId && mStart == other.mStart && mPeriodMs == other.mPeriodMs;
    }
};

class FakeTimers : public IProcessingMessages
{
public:
    void PostToMessageThread(int, int, float) override { ++mPosts; }
    void SwitchTimer(int timerId, bool start, int periodMs) override
    {
        mSwitches.push_back({timerId, start, periodMs});
    }

    int mPosts = 0;
    std::vector<TimerSwitch> mSwitches;
};

/// Reserved parameters of slot 0 get ids from here on (general table).
constexpr ParamId kFirstPartParam = 40;

class HardwareBrowsingPortsTest : public ::testing::Test
{
protected:
    /// Declares slot 0's reserved parameter of that name, with that many entries in its list.
    ParamId DeclarePartParam(const std::string& name, size_t entries)
    {
        const auto index = ReservedParams::FindReservedIndex(name);
        EXPECT_TRUE(index.has_value()) << name;
        const ParamId id = kFirstPartParam + static_cast<ParamId>(mLists.size());
        std::vector<std::string> items;
        for (size_t i = 0; i < entries; ++i)
            items.push_back(std::to_string(i));
        mLists[id].mItems = items;
        mParams.AddGeneral(static_cast<uint32_t>(*index), id, items);
        mParams.mDescriptors[id].mItemList = &mLists[id];
        return id;
    }
    void SetValue(ParamId id, float value)
    {
        mParams.SetParamValue(OriginCode(ChangeOrigin::kHost), id, ParamValue(value));
        mParams.mEdits.clear();
    }
    /// The values the browsing set on a parameter, in order.
    std::vector<float> ValuesSet(ParamId id) const
    {
        std::vector<float> values;
        for (const ParamEdit& edit : mParams.EditsOf(id))
        {
            EXPECT_EQ(edit.mOrigin, OriginCode(ChangeOrigin::kProgram));
            values.push_back(edit.mValue.GetFloat());
        }
        return values;
    }

    std::map<ParamId, ItemList> mLists;
    FakeMidiParams mParams;
    FakeMidiServices mServices;
    FakeMidiHost mHost;
    FakeEdits mEdits;
    FakePartTab mPartTab;
    FakeTimers mTimers;
    ControllerHardwareBrowsing mBrowsing{{mParams, mServices, mHost, mEdits, mPartTab, mTimers}};
};

TEST_F(HardwareBrowsingPortsTest, OnlyTheKeyboardsSourcesBrowse)
{
    const std::vector<std::pair<ChangeOrigin, bool>> cases{
        {ChangeOrigin::kHost, false},          {ChangeOrigin::kMidiLearn, false},
        {ChangeOrigin::kMappingAssign, false}, {ChangeOrigin::kProgram, true},
        {ChangeOrigin::kSilent, true},         {ChangeOrigin::kPreset, true},
        {ChangeOrigin::kMapping, true},        {ChangeOrigin::kFirstRegistered, true},
    };
    for (const auto& [origin, ignored] : cases)
        EXPECT_EQ(mBrowsing.IsHardwareBrowseChangeIgnored(OriginCode(origin)), ignored)
            << "origin " << OriginCode(origin);
}

TEST_F(HardwareBrowsingPortsTest, WithoutAPresetManagerBrowsingDoesNothing)
{
    mBrowsing.BrowseFilterFromHardware(2, 0.0f, true);
    mBrowsing.ValidateFilterFromHardware(false);
    mBrowsing.BrowsePresetFromHardware(-1, 0.0f);
    mBrowsing.ValidatePresetFromHardware(true);
    mBrowsing.ValidatePresetFromHardware(false);
    mBrowsing.OnValidateLongPress(true);
    mBrowsing.ShowBrowserStateOnHardware();
    mBrowsing.RefreshHiddenBrowserView();
    mBrowsing.CycleControlledPart();

    EXPECT_TRUE(mHost.mUsageEvents.empty());
    EXPECT_TRUE(mTimers.mSwitches.empty());
    EXPECT_TRUE(mParams.mEdits.empty());
    EXPECT_TRUE(mPartTab.mChanges.empty());
    EXPECT_FALSE(mBrowsing.IsValidateLongPressed());
}

TEST_F(HardwareBrowsingPortsTest, TheMidiChannelStepsAlongItsListAndStopsAtItsEnds)
{
    // "All" and 16 channels: entry n is the value n / 16.
    constexpr size_t kEntries = 17;
    const ParamId part1 = DeclarePartParam("Slot1_MidiChannel", kEntries);
    const ParamId part2 = DeclarePartParam("Slot2_MidiChannel", kEntries);
    struct Case
    {
        float mStart;
        int32_t mDelta;
        float mExpected;
    };
    const std::vector<Case> cases{
        {0.0f, 1, 1.0f / 16.0f},          {0.0f, -1, 0.0f}, {0.0f, 40, 1.0f},
        {5.0f / 16.0f, -2, 3.0f / 16.0f}, {1.0f, 1, 1.0f},  {1.0f, -16, 0.0f},
    };
    for (const Case& step : cases)
    {
        SetValue(part2, step.mStart);
        mBrowsing.StepPartMidiChannel(2, step.mDelta);
        EXPECT_EQ(ValuesSet(part2), std::vector<float>{step.mExpected})
            << "from " << step.mStart << " by " << step.mDelta;
        EXPECT_TRUE(ValuesSet(part1).empty());
    }
}

TEST_F(HardwareBrowsingPortsTest, APartThatIsNotDeclaredOrNotAPartIsLeftAlone)
{
    const ParamId part1 = DeclarePartParam("Slot1_MidiChannel", 17);
    for (const int32_t part : {0, 3, -1})
        mBrowsing.StepPartMidiChannel(part, 1);
    // Part 2 declares no channel parameter; nor transpose for either part.
    mBrowsing.StepPartMidiChannel(2, 1);
    mBrowsing.StepPartTransposeOrOctave(1, 1, true);
    mBrowsing.StepPartTransposeOrOctave(2, -1, false);

    EXPECT_TRUE(mParams.mEdits.empty());
    EXPECT_TRUE(mEdits.mSteps.empty());
    mBrowsing.StepPartMidiChannel(1, 1);
    EXPECT_EQ(ValuesSet(part1).size(), 1u);
}

TEST_F(HardwareBrowsingPortsTest, TransposeAndOctaveStepsGoToTheEditsOfTheirPart)
{
    const ParamId transpose1 = DeclarePartParam("Slot1_Transpose", 25);
    const ParamId octave2 = DeclarePartParam("Slot2_TransposeOctave", 5);
    DeclarePartParam("Slot2_Transpose", 25);

    mBrowsing.StepPartTransposeOrOctave(1, 3, true);
    mBrowsing.StepPartTransposeOrOctave(2, -1, false);

    ASSERT_EQ(mEdits.mSteps.size(), 2u);
    EXPECT_EQ(mEdits.mSteps[0].mId, transpose1);
    EXPECT_EQ(mEdits.mSteps[0].mStep, std::make_pair(3, 0.0f));
    EXPECT_EQ(mEdits.mSteps[1].mId, octave2);
    EXPECT_EQ(mEdits.mSteps[1].mStep, std::make_pair(-1, 0.0f));
    // The edits make the change; the browsing sets nothing itself.
    EXPECT_TRUE(mParams.mEdits.empty());
}

TEST_F(HardwareBrowsingPortsTest, AValueFallsOnTheEntryOfItsList)
{
    const ParamId id = DeclarePartParam("Slot1_HighNote", 4);
    const std::vector<std::pair<float, size_t>> cases{
        {0.0f, 0}, {0.24f, 0}, {0.25f, 1}, {0.74f, 2}, {0.99f, 3}, {1.0f, 3},
    };
    for (const auto& [value, entry] : cases)
    {
        SetValue(id, value);
        EXPECT_EQ(mBrowsing.ValueIndex(id), std::make_pair(entry, size_t{4})) << value;
    }
    const ParamId continuous = mParams.Add(90);
    EXPECT_EQ(mBrowsing.ValueIndex(continuous), std::make_pair(size_t{0}, size_t{0}));
}

TEST_F(HardwareBrowsingPortsTest, ThePartButtonsLongPressIsTimed)
{
    mBrowsing.OnPartButton(true);
    mBrowsing.OnPartButtonLongPress();
    mBrowsing.OnPartButton(false);

    const std::vector<TimerSwitch> expected{{Listener::kPartButtonTimer, true, kLongPressMs},
                                            {Listener::kPartButtonTimer, false, 0},
                                            {Listener::kPartButtonTimer, false, kLongPressMs}};
    EXPECT_EQ(mTimers.mSwitches, expected);
    EXPECT_TRUE(mPartTab.mChanges.empty());
    EXPECT_TRUE(mParams.mEdits.empty());
}

} // namespace
