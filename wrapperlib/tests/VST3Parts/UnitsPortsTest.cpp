// The units alone, on fakes of the parameters, the descriptions and the
// instance's host side: the sections and shortened names built from slot 0's
// instrument, the units and program lists handed to the VST3 base and the
// parameters placed in them, the event bus's channels, the key colours that
// follow the keyboard parameters and the small keyboard's knob list.
#include "tests/VST3Midi/MidiPortFakes.h"

#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VST3/ControllerUnits.h"
#include "wrapperlib/src/VST3/NKSHostNotifier.h"
#include "wrapperlib/src/VST3/ReservedParams.h"

#include "public.sdk/source/vst/vsteditcontroller.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using namespace Steinberg;

namespace
{
/// An instrument of this program's own (descriptions are kept per process).
constexpr uint32_t kInstrument = 9101;
/// The host-visible parameters of the live bank.
constexpr int32 kHostParamCount = 10;
/// Where the program-change parameters start: only the first two fit in the bank.
constexpr ParamId kFirstProgramChange = 8;

std::string FromSdk(const Vst::String128 text)
{
    std::string result;
    for (int i = 0; i < 128 && text[i] != 0; ++i)
        result += static_cast<char>(text[i]);
    return result;
}

ParamDescriptor Described(const std::string& section, const std::string& group, const std::string& name)
{
    ParamDescriptor descriptor;
    descriptor.mParentGroupName = section;
    descriptor.mGroupName = group;
    descriptor.mName = name;
    return descriptor;
}

/// Slot 0's instrument: index 3 is hidden from hosts, index 4 saved nowhere.
void DescribeInstrument()
{
    if (GetVstParamDescriptorCount(kInstrument) != 0)
        return;
    AddInstrument(kInstrument);
    InstrumentParamDesc& description = *GetInstrumentParamDesc(kInstrument);
    ParamDescriptor hidden = Described("Osc 1", "", "Osc 1 Hidden");
    hidden.mVstFlags = 0x400u;
    ParamDescriptor unsaved = Described("Osc 1", "", "Osc 1 Unsaved");
    unsaved.mFlags = 0;
    const std::vector<ParamDescriptor> descriptors{
        Described("Osc 1", "Shape", "Osc 1 Shape Wave"),
        Described("Osc 1", "", "Osc 1 Level"),
        Described("", "", "Volume"),
        hidden,
        unsaved,
        Described("Filter", "Filter Env", "Filter Env Attack"),
        Described("Env2A", "Time", "Env2 Time Decay"),
        Described("Osc 1", "", "Osc 1 2x"),
    };
    for (size_t i = 0; i < descriptors.size(); ++i)
        description.AddDescriptor(descriptors[i], static_cast<uint32_t>(i));
}

class SlotInstrument : public FakeMidiDescriptions
{
public:
    uint32_t GetFirstSlotInstrumentId() const override { return mInstrument; }
    uint32_t mInstrument = kInstrument;
};

struct AddedUnit
{
    std::string mName;
    Vst::UnitID mId;
    Vst::UnitID mParent;
    Vst::ProgramListID mProgramList;
};

class FakeUnitsHost : public IUnitsHost
{
public:
    FakeUnitsHost()
    {
        for (int32 i = 0; i < kHostParamCount; ++i)
            mParameters.addParameter(STR16("p"), nullptr, 0, 0.0, Vst::ParameterInfo::kCanAutomate, i);
    }
    void AddHostUnit(Vst::Unit* unit) override
    {
        const Vst::UnitInfo& info = unit->getInfo();
        mUnits.push_back({FromSdk(info.name), info.id, info.parentUnitId, info.programListId});
        unit->release();
    }
    void AddHostProgramList(Vst::ProgramList* list) override { mLists.emplace_back(list, false); }
    void ClearHostUnits() override { ++mClears; }
    Vst::ParameterContainer& GetHostParameters() override { return mParameters; }
    void SendKeyColour(int key, int colour) override { mColours.emplace_back(key, colour); }
    int32_t GetAssignedParamForController(const std::string& name, int controller) const override
    {
        mAskedControllers.push_back(name);
        const auto found = mKnobs.find(controller);
        return found == mKnobs.end() ? -1 : found->second;
    }

    Vst::UnitID UnitOf(int32 index) { return mParameters.getParameterByIndex(index)->getInfo().unitId; }

    std::vector<AddedUnit> mUnits;
    std::vector<IPtr<Vst::ProgramList>> mLists;
    std::vector<std::pair<int, int>> mColours;
    std::map<int, int32_t> mKnobs;
    mutable std::vector<std::string> mAskedControllers;
    int mClears = 0;

private:
    Vst::ParameterContainer mParameters;
};

class UnitsOnFakes : public ::testing::Test
{
protected:
    void SetUp() override { DescribeInstrument(); }

    void SetValue(ParamId id, float value) { mParams.SetParamValue(0, id, ParamValue(value)); }

    std::vector<std::pair<int, int>> Range(int from, int to, int colour) const
    {
        std::vector<std::pair<int, int>> colours;
        for (int key = from; key < to; ++key)
            colours.emplace_back(key, colour);
        return colours;
    }

    FakeUnitsHost mHost;
    FakeMidiParams mParams;
    SlotInstrument mDescriptions;
    Quenmar::NKSHostNotifier mKeyboard;
    ControllerUnits mUnits{{mHost, mParams, mDescriptions, mKeyboard}};
};

TEST_F(UnitsOnFakes, SectionsPutMasterAndMainFirstAndShortenNames)
{
    using Entries = std::vector<std::pair<uint32_t, std::string>>;
    const ParameterSections sections = mUnits.BuildParameterSections();

    std::vector<std::string> names;
    for (const auto& section : sections.mSections)
        names.push_back(section.mName);
    ASSERT_EQ(names, (std::vector<std::string>{"Master", "Osc 1", "Filter", "Env2A"}));

    const auto& osc = sections.mSections[1].mGroups;
    ASSERT_EQ(osc.size(), 2u);
    EXPECT_EQ(osc[0].mName, "Main");
    // A rest starting with a digit keeps its prefix.
    EXPECT_EQ(osc[0].mEntries, (Entries{{1, "Level"}, {7, "Osc 1 2x"}}));
    EXPECT_EQ(osc[1].mName, "Shape");
    EXPECT_EQ(osc[1].mEntries, (Entries{{0, "Wave"}}));
    EXPECT_EQ(sections.mSections[0].mGroups[0].mEntries, (Entries{{2, "Volume"}}));
    // The group loses its section's name; the name loses the group's.
    EXPECT_EQ(sections.mSections[2].mGroups[0].mName, "Env");
    EXPECT_EQ(sections.mSections[2].mGroups[0].mEntries, (Entries{{5, "Attack"}}));
    // "Env2A" shortens names by its numbered stem "Env2" too.
    EXPECT_EQ(sections.mSections[3].mGroups[0].mEntries, (Entries{{6, "Decay"}}));
}

TEST_F(UnitsOnFakes, NoSectionsWithoutAnInstrument)
{
    mDescriptions.mInstrument = 0;
    EXPECT_TRUE(mUnits.BuildParameterSections().mSections.empty());
    mUnits.InitUnitsAndProgramLists();
    ASSERT_EQ(mHost.mUnits.size(), 1u);
    EXPECT_EQ(mHost.mUnits[0].mName, "Root");
}

TEST_F(UnitsOnFakes, UnitsHoldTheChannelsProgramsAndTheSections)
{
    mParams.mVst[ReservedParams::kVstProgramChange0] = kFirstProgramChange;
    mUnits.InitUnitsAndProgramLists();

    ASSERT_EQ(mHost.mUnits.size(), 1u + 16u + 6u);
    EXPECT_EQ(mHost.mUnits[0].mId, Vst::kRootUnitId);
    EXPECT_EQ(mHost.mUnits[0].mParent, Vst::kNoParentUnitId);
    for (int channel = 1; channel <= 16; ++channel)
    {
        const AddedUnit& unit = mHost.mUnits[static_cast<size_t>(channel)];
        EXPECT_EQ(unit.mName, "Program Ch" + std::to_string(channel));
        EXPECT_EQ(unit.mId, channel);
        EXPECT_EQ(unit.mParent, Vst::kRootUnitId);
        EXPECT_EQ(unit.mProgramList, channel - 1);
    }
    ASSERT_EQ(mHost.mLists.size(), 16u);
    const Vst::ProgramListInfo& list = mHost.mLists[15]->getInfo();
    EXPECT_EQ(FromSdk(list.name), "ProgramList Ch16");
    EXPECT_EQ(list.id, 15);
    EXPECT_EQ(list.programCount, 128);
    Vst::String128 program{};
    ASSERT_EQ(mHost.mLists[15]->getProgramName(127, program), kResultTrue);
    EXPECT_EQ(FromSdk(program), "ProgramChange 128");

    // Sections from unit 17; only a section of several groups gets a unit per group.
    std::vector<std::pair<std::string, Vst::UnitID>> sectionUnits;
    for (size_t i = 17; i < mHost.mUnits.size(); ++i)
        sectionUnits.emplace_back(mHost.mUnits[i].mName, mHost.mUnits[i].mParent);
    EXPECT_EQ(sectionUnits,
              (std::vector<std::pair<std::string, Vst::UnitID>>{
                  {"Master", 0}, {"Osc 1", 0}, {"Main", 18}, {"Shape", 18}, {"Filter", 0}, {"Env2A", 0}}));

    const std::vector<std::pair<int32, Vst::UnitID>> placed{{0, 20}, {1, 19}, {2, 17}, {3, 0}, {4, 0},
                                                            {5, 21}, {6, 22}, {7, 19}, {8, 1}, {9, 2}};
    for (const auto& [index, unit] : placed)
        EXPECT_EQ(mHost.UnitOf(index), unit) << "parameter " << index;
}

TEST_F(UnitsOnFakes, WithoutProgramChangesOnlyTheRootAndTheSections)
{
    mUnits.InitUnitsAndProgramLists();
    ASSERT_EQ(mHost.mUnits.size(), 1u + 6u);
    EXPECT_TRUE(mHost.mLists.empty());
    EXPECT_EQ(mHost.mUnits[1].mName, "Master");
    EXPECT_EQ(mHost.mUnits[1].mId, 17);
    EXPECT_EQ(mHost.UnitOf(8), Vst::kRootUnitId);

    mUnits.ClearUnitsAndProgramLists();
    EXPECT_EQ(mHost.mClears, 1);
}

TEST_F(UnitsOnFakes, EventInputChannelsMapToTheirProgramUnits)
{
    struct Case
    {
        Vst::MediaType mType;
        Vst::BusDirection mDirection;
        int32 mBus;
        int32 mChannel;
        tresult mResult;
        Vst::UnitID mUnit;
    };
    const Case cases[] = {
        {Vst::kEvent, Vst::kInput, 0, 0, kResultTrue, 1},
        {Vst::kEvent, Vst::kInput, 0, 15, kResultTrue, 16},
        {Vst::kEvent, Vst::kInput, 0, 16, kResultFalse, -7},
        {Vst::kEvent, Vst::kInput, 0, -1, kResultFalse, -7},
        {Vst::kEvent, Vst::kInput, 1, 0, kResultFalse, -7},
        {Vst::kEvent, Vst::kOutput, 0, 0, kResultFalse, -7},
        {Vst::kAudio, Vst::kInput, 0, 0, kResultFalse, -7},
    };
    for (const Case& c : cases)
    {
        Vst::UnitID unit = -7;
        EXPECT_EQ(mUnits.getUnitByBus(c.mType, c.mDirection, c.mBus, c.mChannel, unit), c.mResult)
            << "bus " << c.mBus << " channel " << c.mChannel;
        EXPECT_EQ(unit, c.mUnit);
    }
}

TEST_F(UnitsOnFakes, KeyColoursFollowTheSplitAndTheNoteColours)
{
    const ParamId point = mParams.AddGeneral(ReservedParams::kSplitPoint, 100);
    const ParamId mode = mParams.AddGeneral(ReservedParams::kSplitMode, 101);
    const ParamId firstColour = mParams.AddGeneral(ReservedParams::kNoteColor1, 200);
    mParams.Add(firstColour + 3);
    SetValue(point, 0.5f);
    SetValue(mode, 1.0f);
    SetValue(firstColour + 3, 5.0f);

    mUnits.UpdateKeyboardColours(-1);
    auto expected = Range(0, 64, 1);
    const auto upper = Range(64, 128, 6);
    expected.insert(expected.end(), upper.begin(), upper.end());
    EXPECT_EQ(mHost.mColours, expected);

    mHost.mColours.clear();
    SetValue(mode, 0.0f);
    mUnits.UpdateKeyboardColours(static_cast<int32_t>(mode));
    EXPECT_EQ(mHost.mColours, Range(0, 128, 16));

    mHost.mColours.clear();
    mUnits.UpdateKeyboardColours(static_cast<int32_t>(firstColour + 3));
    EXPECT_EQ(mHost.mColours, (std::vector<std::pair<int, int>>{{3, 5}}));

    // A parameter that is none of the keyboard's changes no key.
    mHost.mColours.clear();
    mUnits.UpdateKeyboardColours(static_cast<int32_t>(mParams.Add(55)));
    EXPECT_TRUE(mHost.mColours.empty());
}

TEST_F(UnitsOnFakes, SmallKeyboardKnobsListTheAssignedControllersInOrder)
{
    mParams.Add(10);
    mParams.Add(11);
    mParams.mDescriptors[10].mDisplayName = "Cutoff";
    mParams.mDescriptors[11].mName = "Reso";
    mHost.mKnobs = {{76, 11}, {74, 10}};

    const std::vector<KnobAssignment> knobs = mUnits.GetSmallKeyboardKnobAssignments();
    ASSERT_EQ(knobs.size(), 2u);
    EXPECT_EQ(knobs[0].mParamId, 10);
    EXPECT_EQ(knobs[0].mName, "Cutoff");
    EXPECT_EQ(knobs[1].mParamId, 11);
    EXPECT_EQ(knobs[1].mName, "Reso");
    ASSERT_FALSE(mHost.mAskedControllers.empty());
    for (const std::string& name : mHost.mAskedControllers)
        EXPECT_EQ(name, "Pocketra 3");
}

} // namespace
